#include "cli/interrupt.h"

#include <atomic>

#include "files/atomic_file.h"
#include "files/pending_files.h"

namespace cli {

namespace {

std::atomic<bool> requested{false};
// The status a shell gives a program ended by Ctrl-C.
constexpr int kInterruptedStatus = 130;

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

const std::atomic<bool>& interruptFlag() { return requested; }

std::string_view interruptCause() {
    return interruptStatus() == kInterruptedStatus ? "Ctrl-C" : "a request to terminate";
}

int interruptStatus() {
    const int status = files::firstSignalStatus();
    return status == 0 ? kInterruptedStatus : status;
}

}  // namespace cli
