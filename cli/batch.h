// Many inputs on the machine's cores: a few worker threads take the next index from one
// counter, and each item's message reaches standard error whole and in input order.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace cli {

struct ItemOutcome {
    bool succeeded = true;
    std::string message;  // lines for standard error, each ending in '\n'; may be empty
};

// Called from several threads at once; it must touch nothing shared but what it only reads.
using ItemWork = std::function<ItemOutcome(std::size_t index)>;

struct BatchTally {
    std::size_t finished = 0;  // items run to their end: all of them unless stopped
    std::size_t failures = 0;  // of those, the ones that did not succeed
};

// Runs work(0) to work(count - 1) on up to `jobs` threads, the calling one among them, and
// writes each item's message to `messages` as soon as every earlier item's message is out.
// Returns how many items did not succeed.
std::size_t runBatch(std::size_t count, unsigned jobs, const ItemWork& work,
                     std::ostream& messages);

// The same until `stop` is raised: from then on no further item starts, and those in progress
// finish and say what they have to say, so the items run are always the first ones.
BatchTally runBatchUntil(std::size_t count, unsigned jobs, const ItemWork& work,
                         std::ostream& messages, const std::atomic<bool>& stop);

// The same with a progress line for a terminal: "LABEL: N of M" redrawn in place after each
// item, blanked before a message and at the end, so that the messages stay as they are.
std::size_t runBatchShowingProgress(std::size_t count, unsigned jobs, const ItemWork& work,
                                    std::ostream& messages, std::string_view label);

// The processors the process may run on (under `taskset -c 0,1`: 2), else the machine's
// cores; at least 1.
unsigned defaultJobCount();

}  // namespace cli
