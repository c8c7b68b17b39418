#include <windows.h>

#include <atomic>

#include "cli/interrupt.h"

namespace cli {

namespace {

std::atomic<bool> requested{false};

// Runs on a thread of its own. The first Ctrl-C only asks; for the second one the handler
// declines, and the system's default ends the program.
BOOL WINAPI onControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    return requested.exchange(true) ? FALSE : TRUE;
}

}  // namespace

InterruptCatch::InterruptCatch() {
    requested.store(false);
    ::SetConsoleCtrlHandler(onControl, TRUE);
}

InterruptCatch::~InterruptCatch() { ::SetConsoleCtrlHandler(onControl, FALSE); }

bool interruptRequested() { return requested.load(); }

}  // namespace cli
