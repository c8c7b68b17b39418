// Ctrl-C during a series of captures: the first one asks the series to stop after the capture
// in progress, which then finishes and is saved whole; a second one ends the program at once,
// removing the file being saved, as Ctrl-C always does.
#pragma once

namespace cli {

// Takes over Ctrl-C and a request to terminate until the guard goes.
struct InterruptCatch {
    InterruptCatch();
    ~InterruptCatch();
    InterruptCatch(const InterruptCatch&) = delete;
    InterruptCatch& operator=(const InterruptCatch&) = delete;
};

// Whether Ctrl-C came since the guard was made.
bool interruptRequested();

}  // namespace cli
