// The options of the commands that talk to the instrument, --baud and --timeout: how they are
// added, why a rate cannot be used, and the link they set.
#pragma once

#include <CLI/CLI.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "capture/capture.h"

namespace cli {

// Each command tells what its rate and its time are for, and its own default time.
struct LinkOptionHelp {
    std::string_view baud;
    std::string_view timeout;
    std::string_view timeoutDefault;
};

// Adds --baud and --timeout to `command`; they set `baud` and `timeout`, which must outlive the
// parse.
void addLinkOptions(CLI::App& command, unsigned& baud, std::chrono::milliseconds& timeout,
                    const LinkOptionHelp& help);

// Why --baud cannot be used (a usage error), or nothing.
std::optional<std::string> baudProblem(unsigned baud);

capture::CaptureSettings linkSettings(unsigned baud, std::chrono::milliseconds timeout);

}  // namespace cli
