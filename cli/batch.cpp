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
};

void emit(BatchState& state, const ItemOutcome& outcome) {
    if (!outcome.succeeded) ++state.failures;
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
                    std::ostream& messages, const std::atomic<bool>* stop) {
    BatchState state{.work = work, .count = count, .messages = messages, .stop = stop};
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

unsigned defaultJobCount() {
    const unsigned usable = usableCpuCount();
    if (usable > 0) return usable;
    return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace cli
