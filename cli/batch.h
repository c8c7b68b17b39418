// Many inputs on the machine's cores: a few worker threads take the next index from one
// counter, and each item's message reaches standard error whole and in input order.
#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace cli {

struct ItemOutcome {
    bool succeeded = true;
    std::string message;  // lines for standard error, each ending in '\n'; may be empty
};

// Called from several threads at once; it must touch nothing shared but what it only reads.
using ItemWork = std::function<ItemOutcome(std::size_t index)>;

// Runs work(0) to work(count - 1) on up to `jobs` threads, the calling one among them, and
// writes each item's message to `messages` as soon as every earlier item's message is out.
// Returns how many items did not succeed.
std::size_t runBatch(std::size_t count, unsigned jobs, const ItemWork& work,
                     std::ostream& messages);

// The processors the process may run on (under `taskset -c 0,1`: 2), else the machine's
// cores; at least 1.
unsigned defaultJobCount();

}  // namespace cli
