// `velumar grab ADDRESS [options]`: asks the instrument for its display dump, saves the answer
// as an answer file and renders the picture beside it, with no terminal program in between.
#pragma once

#include <CLI/CLI.hpp>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "capture/address.h"
#include "capture/capture.h"
#include "cli/command.h"
#include "cli/render_command.h"

namespace cli {

struct GrabSettings {
    std::string address;
    std::filesystem::path output;  // empty: velumar-YYYYMMDD-HHMMSS.dump in the current folder
    unsigned baud = capture::kDefaultBaud;
    std::chrono::milliseconds timeout = capture::kDefaultTimeout;
    bool noRender = false;
    PictureOptions picture;
    bool progress = false;  // a progress line on the error stream (set when it is a terminal)
    unsigned count = 1;     // captures in a series; 0: until Ctrl-C
    std::chrono::milliseconds interval{0};  // from the start of one capture to the next
    std::string nameTemplate;               // --name; empty: kDefaultNameTemplate
};

// The saved files' name without extension, in the current folder.
inline constexpr std::string_view kDefaultNameTemplate = "velumar-{ts}";

struct TimeoutParse {
    std::optional<std::chrono::milliseconds> timeout;
    std::string error;  // what is accepted, when timeout is empty
};

// "15s", "300ms", "1.5s", "1m" or a bare number of seconds, from 1 ms to 60 minutes.
TimeoutParse parseTimeout(std::string_view text);

// --interval: the same forms, 0 included (one capture right after the other).
TimeoutParse parseInterval(std::string_view text);

// The name template with {ts} replaced by the local time as YYYYMMDD-HHMMSS and {n} by the
// capture's number.
std::string expandNameTemplate(std::string_view pattern, const std::tm& localTime, unsigned number);

// Why a --name cannot be used (an unknown placeholder, no file name), or nothing.
std::optional<std::string> nameTemplateProblem(std::string_view pattern);

// The settings checked once, before anything is sent: the address parsed, or why the settings
// cannot be used at all (a usage error).
struct GrabCheck {
    std::optional<capture::Address> address;  // none: problem says why
    std::string problem;
};
GrabCheck checkGrab(const GrabSettings& settings);

// The whole grab: the saved file's name and the picture's on `out`, progress and every
// problem on `err`. Returns the exit status.
int runGrab(const GrabSettings& settings, std::ostream& out, std::ostream& err);

Command addGrabCommand(CLI::App& program);

}  // namespace cli
