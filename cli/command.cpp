#include "cli/command.h"

#include <iostream>
#include <string>

namespace cli {

namespace {

// The problem in one line, then the usage of the command it concerns.
std::string usageText(const CLI::App& program, std::string_view problem) {
    return "velumar: " + std::string(problem) + "\n\n" + program.help();
}

const CLI::App& programOf(const CLI::App& command) {
    const CLI::App* program = &command;
    while (program->get_parent() != nullptr) program = program->get_parent();
    return *program;
}

}  // namespace

void setUpProgram(CLI::App& program, std::string_view version) {
    program.set_version_flag("--version", "velumar " + std::string(version));
    program.require_subcommand(1);
    program.failure_message(
        [](const CLI::App* app, const CLI::Error& error) { return usageText(*app, error.what()); });
}

int parseErrorExit(CLI::App& program, const CLI::ParseError& error) {
    const int status = program.exit(error);
    return status == static_cast<int>(CLI::ExitCodes::Success) ? kExitSuccess : kExitUsage;
}

int runParsedCommand(const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        if (command.app->parsed()) return command.run();
    }
    return kExitUsage;
}

int usageError(const CLI::App& command, std::string_view problem) {
    // From the top, so that the usage line names the program before the subcommand.
    std::cerr << usageText(programOf(command), problem);
    return kExitUsage;
}

}  // namespace cli
