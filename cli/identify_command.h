// `velumar identify ADDRESS [options]`: asks the thing at the address what it is (*IDN?) and
// prints its maker, model, serial number and firmware, and whether it is a Hameg instrument.
#pragma once

#include <CLI/CLI.hpp>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "capture/identity.h"
#include "capture/transport.h"
#include "cli/command.h"

namespace cli {

struct IdentifySettings {
    std::string address;
    unsigned baud = capture::kDefaultBaud;
    std::chrono::milliseconds timeout = capture::kDefaultIdentifyTimeout;
};

// Why the settings cannot be used at all (a usage error), or nothing.
std::optional<std::string> identifyUsageProblem(const IdentifySettings& settings);

// The identity on `out`, a maker other than Hameg as a warning and every problem on `err`.
// Returns the exit status.
int runIdentify(const IdentifySettings& settings, std::ostream& out, std::ostream& err);

Command addIdentifyCommand(CLI::App& program);

}  // namespace cli
