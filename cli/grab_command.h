// `velumar grab ADDRESS [options]`: asks the instrument for its display dump, saves the answer
// as an answer file and renders the picture beside it, with no terminal program in between.
#pragma once

#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/command.h"
#include "cli/grab_transport.h"
#include "cli/render_command.h"

namespace cli {

// What the instrument is sent, followed by a line feed: screen dump and source catalog.
inline constexpr std::string_view kDumpCommand = ":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?";
// A display list over 115200 baud takes some seconds; the instrument pauses before it starts.
inline constexpr std::chrono::milliseconds kDefaultGrabTimeout{15000};

struct GrabSettings {
    std::string address;
    std::filesystem::path output;  // empty: velumar-YYYYMMDD-HHMMSS.dump in the current folder
    unsigned baud = kDefaultBaud;
    std::chrono::milliseconds timeout = kDefaultGrabTimeout;
    bool noRender = false;
    PictureOptions picture;
    bool progress = false;  // a progress line on the error stream (set when it is a terminal)
};

// "15s", "300ms", "1.5s" or a bare number of seconds; nothing for anything else or for 0.
std::optional<std::chrono::milliseconds> parseTimeout(std::string_view text);

// Why the settings cannot be used at all (a usage error), or nothing.
std::optional<std::string> grabUsageProblem(const GrabSettings& settings);

// The whole grab: the saved file's name and the picture's on `out`, progress and every
// problem on `err`. Returns the exit status.
int runGrab(const GrabSettings& settings, std::ostream& out, std::ostream& err);

Command addGrabCommand(CLI::App& program);

}  // namespace cli
