// What every subcommand of velumar shares: its exit statuses and how a usage error is told.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>
#include <string>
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

// Parses the command line, runs the one subcommand given and returns the exit status. Help
// and version go to standard output; a usage error is told on standard error in two lines:
// what is wrong, and where the help is.
int runProgram(CLI::App& program, const std::vector<Command>& commands, int argc,
               const char* const* argv);

// Why the first argument names no subcommand, with what the user more likely meant; nothing
// when it names one, or is an option for the parser to judge.
std::optional<std::string> subcommandProblem(const CLI::App& program,
                                             const std::vector<std::string>& arguments);

// The parser's complaint in plain words, without the program's name. A check's message that
// starts with its option's name ("--jobs wants ...") stands as it is; any other follows the
// option's name and a colon, except for arguments (INPUT), whose placeholder is dropped.
std::string plainProblem(const CLI::Error& error);

// For a command line the parser took but the command cannot use: the problem and where the
// help is, on standard error; returns kExitUsage.
int usageError(const CLI::App& command, std::string_view problem);

// "velumar" or "velumar render": how messages about the command start.
std::string commandPath(const CLI::App& command);

// The two lines of a usage error about `command` (the program or one of its subcommands).
std::string usageText(const CLI::App& command, std::string_view problem);

}  // namespace cli
