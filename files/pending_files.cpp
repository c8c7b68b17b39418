#include "files/pending_files.h"

#include <array>
#include <atomic>
#include <thread>

#include "files/file_system.h"

namespace files {
namespace {

using Char = std::filesystem::path::value_type;

// One slot for every job the command line can run at once, and a few more for grabs.
constexpr std::size_t kSlots = 1024 + 64;
// The longest path a slot keeps; a longer one is written all the same, untracked.
constexpr std::size_t kPathLength = 4096;

enum SlotState : int { kFree, kNaming, kCreating, kCreated };

struct Slot {
    std::atomic<int> state{kFree};
    std::array<Char, kPathLength> path{};
};

std::array<Slot, kSlots> gSlots;
std::atomic<bool> gEnding{false};
std::atomic<std::atomic<bool>*> gFirstSignalFlag{nullptr};
std::atomic<int> gFirstSignalStatus{0};

bool claim(Slot& slot) {
    int expected = kFree;
    return slot.state.compare_exchange_strong(expected, kNaming);
}

}  // namespace

PendingSlot holdPending(const std::filesystem::path& path) {
    const auto& name = path.native();
    if (name.size() >= kPathLength) return kUntracked;
    for (std::size_t index = 0; index < kSlots; ++index) {
        Slot& slot = gSlots[index];
        if (!claim(slot)) continue;
        std::copy(name.begin(), name.end(), slot.path.begin());
        slot.path[name.size()] = 0;
        // Once the program is ending no file may start: the table may have been walked.
        if (gEnding.load()) {
            slot.state.store(kFree);
            for (;;) std::this_thread::yield();
        }
        slot.state.store(kCreating);
        return static_cast<PendingSlot>(index);
    }
    return kUntracked;
}

void markCreated(PendingSlot slot) {
    if (slot == kUntracked) return;
    gSlots[static_cast<std::size_t>(slot)].state.store(kCreated);
}

void releasePending(PendingSlot slot) {
    if (slot == kUntracked) return;
    gSlots[static_cast<std::size_t>(slot)].state.store(kFree);
}

void askOnFirstSignal(std::atomic<bool>* flag) { gFirstSignalFlag.store(flag); }

bool raiseFirstSignalFlag(int exitStatus) {
    std::atomic<bool>* flag = gFirstSignalFlag.exchange(nullptr);
    if (flag == nullptr) return false;
    gFirstSignalStatus.store(exitStatus);
    flag->store(true);
    return true;
}

int firstSignalStatus() { return gFirstSignalStatus.load(); }

void removeAllPending() {
    gEnding.store(true);
    for (Slot& slot : gSlots) {
        int state = slot.state.load();
        // A file in the middle of its creation exists a moment later.
        while (state == kNaming || state == kCreating) {
            std::this_thread::yield();
            state = slot.state.load();
        }
        if (state == kCreated) os::removeFile(slot.path.data());
    }
}

}  // namespace files
