// What every subcommand of velumar shares: its exit statuses and how a usage error is told.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string_view>
#include <vector>

namespace cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // some input or output gave no result
inline constexpr int kExitUsage = 2;    // the command line itself is wrong

// A subcommand added to the program and what running it returns as the exit status; run is
// called only after the whole command line parsed.
struct Command {
    CLI::App* app = nullptr;
    std::function<int()> run;
};

// The program's own options: --help, --version, one subcommand required.
void setUpProgram(CLI::App& program, std::string_view version);

// Prints the parser's message (help and version on standard output, errors with the usage
// on standard error) and returns the exit status.
int parseErrorExit(CLI::App& program, const CLI::ParseError& error);

// Runs the one subcommand that was given.
int runParsedCommand(const std::vector<Command>& commands);

// For a command line the parser took but the command cannot use: the problem and the
// command's usage on standard error; returns kExitUsage.
int usageError(const CLI::App& command, std::string_view problem);

}  // namespace cli
