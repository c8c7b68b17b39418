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
    // From the start of one capture to the next; none: at once.
    std::optional<std::chrono::milliseconds> interval;
    std::string nameTemplate;  // --name; empty: kDefaultNameTemplate
    // *IDN? asked before the first dump command of the grab or series, for the pictures and
    // {model}. None: asked over a serial port, where it costs a capture a few per cent, and
    // whenever the name holds {model}; over the network it would cost a fast capture a fifth
    // (README, capture section).
    std::optional<bool> identify;
};

// Whether the grab asks *IDN? before its first capture.
bool asksIdentity(const GrabSettings& settings, const capture::Address& address);

// The saved files' name without extension, in the current folder.
inline constexpr std::string_view kDefaultNameTemplate = "velumar-{ts}";

struct TimeoutParse {
    std::optional<std::chrono::milliseconds> timeout;
    std::string error;  // what is accepted, when timeout is empty
};

// "15s", "300ms", "1.5s" or "1m", from 1 ms to 60 minutes; a number without its unit is
// refused, since 1 could as well mean a millisecond as a second.
TimeoutParse parseTimeout(std::string_view text);

// --interval: the same forms, 0 included (one capture right after the other), and a bare
// number of seconds.
TimeoutParse parseInterval(std::string_view text);

struct CountParse {
    std::optional<unsigned> count;
    std::string error;  // which values --count takes, when count is empty
};
// --count: 0 (until Ctrl-C) or a number of captures.
CountParse parseCount(std::string_view text);

// The instrument's model as a part of a file name: letters, digits, '-', '_' and '+' kept,
// every other byte '_', at most kMaxModelInName of them, a device name of Windows (NUL,
// COM1, ...) with '_' after it, "unknown" for none. Whatever the instrument sends, the name
// stays one name in the folder the pattern gives.
inline constexpr std::size_t kMaxModelInName = 40;
std::string modelForFileName(std::string_view model);

// The name template with {ts} replaced by the local time as YYYYMMDD-HHMMSS, {n} by the
// capture's number and {model} by modelForFileName(model).
std::string expandNameTemplate(std::string_view pattern, const std::tm& localTime, unsigned number,
                               std::string_view model = {});

// Why a --name cannot be used (an unknown placeholder, no file name), or nothing.
std::optional<std::string> nameTemplateProblem(std::string_view pattern);

// The settings checked once, before anything is sent: the address parsed, or why the settings
// cannot be used at all (a usage error).
struct GrabCheck {
    std::optional<capture::Address> address;  // none: problem says why
    std::string problem;
    std::string warning;  // a setting that does nothing; empty: none
};
GrabCheck checkGrab(const GrabSettings& settings);

// The whole grab: the saved file's name and the picture's on `out`, progress and every
// problem on `err`. Returns the exit status.
int runGrab(const GrabSettings& settings, std::ostream& out, std::ostream& err);

Command addGrabCommand(CLI::App& program);

}  // namespace cli
