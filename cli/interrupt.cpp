#include "cli/interrupt.h"

#include <atomic>

#include "files/atomic_file.h"

namespace cli {

namespace {

std::atomic<bool> requested{false};

}  // namespace

// The files library takes the signals on a path of its own (a thread on POSIX systems, the
// console's handler thread on Windows), so a second Ctrl-C also removes the files in progress.
InterruptCatch::InterruptCatch() {
    requested.store(false);
    files::endOnSignalsRemovingTemporaries();
    files::askOnFirstSignal(&requested);
}

InterruptCatch::~InterruptCatch() { files::askOnFirstSignal(nullptr); }

bool interruptRequested() { return requested.load(); }

}  // namespace cli
