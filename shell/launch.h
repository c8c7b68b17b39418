// What the command line asks of the desktop program: the files to open at start (as "Open
// with" and a drop on the program's icon hand them over), or a text to print instead of
// opening a window.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shell {

enum class LaunchAction { OpenWindow, PrintHelp, PrintVersion, UsageError };

struct Launch {
    LaunchAction action = LaunchAction::OpenWindow;
    std::vector<std::filesystem::path> files;  // shown at start as if they had been dropped
    std::string instrument;                    // --instrument: the address for this run
    std::string error;                         // UsageError: what is wrong, for the terminal
};

// Each argument as the system hands it over; a path keeps every character of a file name on
// every system. "--" ends the options, so a file may be named like one.
Launch parseLaunch(const std::vector<std::filesystem::path>& arguments);

// The texts printed for --help and --version, each ending in a line feed.
std::string helpText(std::string_view program);
std::string versionText(std::string_view program);

// The process's exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitUsage = 2;

}  // namespace shell
