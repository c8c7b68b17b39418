#include <signal.h>

#include <atomic>

#include "cli/interrupt.h"

namespace cli {

namespace {

std::atomic<bool> requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

struct sigaction previousInterrupt {};
struct sigaction previousTerminate {};

// The first signal only asks; SA_RESETHAND puts the default back, so a second one ends the
// program.
void onSignal(int) { requested.store(true); }

void install(int signal, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, &previous);
}

}  // namespace

InterruptCatch::InterruptCatch() {
    requested.store(false);
    install(SIGINT, previousInterrupt);
    install(SIGTERM, previousTerminate);
}

InterruptCatch::~InterruptCatch() {
    ::sigaction(SIGINT, &previousInterrupt, nullptr);
    ::sigaction(SIGTERM, &previousTerminate, nullptr);
}

bool interruptRequested() { return requested.load(); }

}  // namespace cli
