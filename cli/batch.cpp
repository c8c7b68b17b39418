#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/usable_cpus.h"

namespace cli {

namespace {

// What the workers share besides the read-only work: the counter, and behind the mutex the
// messages that finished ahead of an earlier item and wait for it.
struct BatchState {
    const ItemWork& work;
    std::size_t count;
    std::ostream& messages;
    const std::atomic<bool>* stop;
    std::atomic<std::size_t> next{0};
    std::mutex lock{};
    std::map<std::size_t, ItemOutcome> waiting{};
    std::size_t printed = 0;
    std::size_t failures = 0;
    std::string progress{};       // the progress line's label; empty: no progress line
    std::size_t progressWidth = 0;  // the characters of the progress line on the terminal
};

// Blanks written over the line, not a terminal's erase sequence: a Windows console without
// its escape sequences switched on shows those as text.
void clearProgress(BatchState& state) {
    if (state.progressWidth == 0) return;
    state.messages << '\r' << std::string(state.progressWidth, ' ') << '\r';
    state.progressWidth = 0;
}

void showProgress(BatchState& state) {
    if (state.progress.empty()) return;
    const std::string line = state.progress + ": " + std::to_string(state.printed) + " of " +
                             std::to_string(state.count);
    state.messages << '\r' << line;
    state.progressWidth = line.size();
}

void emit(BatchState& state, const ItemOutcome& outcome) {
    if (!outcome.succeeded) ++state.failures;
    if (!outcome.message.empty()) clearProgress(state);
    state.messages << outcome.message;
    ++state.printed;
}

void finish(BatchState& state, std::size_t index, ItemOutcome outcome) {
    const std::lock_guard<std::mutex> guard(state.lock);
    if (index != state.printed) {
        state.waiting.emplace(index, std::move(outcome));
        return;
    }
    emit(state, outcome);
    auto ready = state.waiting.begin();
    while (ready != state.waiting.end() && ready->first == state.printed) {
        emit(state, ready->second);
        ready = state.waiting.erase(ready);
    }
    showProgress(state);
    state.messages.flush();
}

// The standard library may run out of memory inside an item; that item fails, not the run.
ItemOutcome runItem(const ItemWork& work, std::size_t index) {
    try {
        return work(index);
    } catch (const std::exception& error) {
        return ItemOutcome{false, std::string("internal error: ") + error.what() + "\n"};
    }
}

bool stopRaised(const BatchState& state) { return state.stop != nullptr && state.stop->load(); }

// The stop is looked at before an index is taken, never after: an index taken is always run,
// so no earlier item is missing when a later one's message waits for it.
void workLoop(BatchState& state) {
    while (!stopRaised(state)) {
        const std::size_t index = state.next++;
        if (index >= state.count) return;
        finish(state, index, runItem(state.work, index));
    }
}

}  // namespace

namespace {

BatchTally runItems(std::size_t count, unsigned jobs, const ItemWork& work,
                    std::ostream& messages, const std::atomic<bool>* stop,
                    std::string progress = {}) {
    BatchState state{.work = work,
                     .count = count,
                     .messages = messages,
                     .stop = stop,
                     .progress = std::move(progress)};
    const std::size_t workers = std::min<std::size_t>(std::max(jobs, 1u), count);
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < workers; ++i) {
        // Fewer threads than asked for still finish every item: the calling one works too.
        try {
            threads.emplace_back(workLoop, std::ref(state));
        } catch (const std::system_error&) {
            break;
        }
    }
    workLoop(state);
    for (auto& thread : threads) thread.join();
    clearProgress(state);
    state.messages.flush();
    return BatchTally{state.printed, state.failures};
}

}  // namespace

std::size_t runBatch(std::size_t count, unsigned jobs, const ItemWork& work,
                     std::ostream& messages) {
    return runItems(count, jobs, work, messages, nullptr).failures;
}

BatchTally runBatchUntil(std::size_t count, unsigned jobs, const ItemWork& work,
                         std::ostream& messages, const std::atomic<bool>& stop) {
    return runItems(count, jobs, work, messages, &stop);
}

std::size_t runBatchShowingProgress(std::size_t count, unsigned jobs, const ItemWork& work,
                                    std::ostream& messages, std::string_view label) {
    return runItems(count, jobs, work, messages, nullptr, std::string(label)).failures;
}

unsigned defaultJobCount() {
    const unsigned usable = usableCpuCount();
    if (usable > 0) return usable;
    return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace cli
