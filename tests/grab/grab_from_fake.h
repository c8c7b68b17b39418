// One grab in process against a fake instrument that behaves as told, with what it printed and
// what the fake saw.
#pragma once

#include "cli/grab_command.h"
#include "tests/capture/fake_instrument.h"
#include "tests/grab/command_run.h"

namespace grabtest {

struct Grab : CommandRun {
    Report report;
};

// The grab goes to the fake's address, whatever the settings name; a fake that cannot start
// fails the test and gives an empty Grab.
Grab grabFrom(Transport transport, Behaviour behaviour, cli::GrabSettings settings);

// Names the transport in a test's trace.
const char* nameOf(Transport transport);

}  // namespace grabtest
