// Ctrl-C during a series of captures or a batch of pictures: the first one asks the work to
// stop after what is in progress, which then finishes and is saved whole; a second one ends the
// program at once, removing the file being saved, as Ctrl-C always does. A request to
// terminate is taken the same way.
#pragma once

#include <atomic>
#include <string_view>

namespace cli {

// Takes over Ctrl-C and a request to terminate until the guard goes.
struct InterruptCatch {
    InterruptCatch();
    ~InterruptCatch();
    InterruptCatch(const InterruptCatch&) = delete;
    InterruptCatch& operator=(const InterruptCatch&) = delete;
};

// Whether Ctrl-C came since the guard was made, and the flag it raises, for work that stops
// when it reads it.
bool interruptRequested();
const std::atomic<bool>& interruptFlag();

// For the last line and the status after the work stopped: "Ctrl-C" or "a request to
// terminate", and the exit status that signal gives (130 or 143).
std::string_view interruptCause();
int interruptStatus();

}  // namespace cli
