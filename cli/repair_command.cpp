#include "cli/repair_command.h"

#include <iostream>
#include <memory>

#include "answer/diagnosis.h"
#include "cli/argument_path.h"
#include "cli/failure_text.h"
#include "files/atomic_file.h"
#include "files/read_answer.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

fs::path outputFor(const RepairSettings& settings, const fs::path& input) {
    if (!settings.output.empty()) return settings.output;
    return settings.outDir / input.filename();
}

// The same file by device and inode, or by its path when the output does not exist yet.
bool isSameFile(const fs::path& input, const fs::path& output) {
    std::error_code error;
    if (fs::equivalent(input, output, error)) return true;
    return fs::absolute(input, error).lexically_normal() ==
           fs::absolute(output, error).lexically_normal();
}

// Why nothing is written for a file that cannot be restored exactly.
std::string notRestoredText(const answer::Diagnosis& diagnosis) {
    switch (diagnosis.verdict) {
        case answer::Verdict::Sound:
            return "sound; nothing to restore";
        case answer::Verdict::Restorable:
            break;
        case answer::Verdict::Damaged:
        case answer::Verdict::NotAnAnswer:
            return answer::verdictText(diagnosis);
    }
    return "";
}

bool repairOne(const RepairSettings& settings, const fs::path& input, std::ostream& out,
               std::ostream& err) {
    const fs::path output = outputFor(settings, input);
    if (isSameFile(input, output)) {
        err << argumentOf(input) << ": the restored file would replace the input itself\n";
        return false;
    }
    const files::ReadAnswer file = files::readWholeFile(input);
    if (file.status != files::ReadStatus::Read) {
        err << argumentOf(input) << ": " << failureText(file) << "\n";
        return false;
    }
    const answer::Diagnosis diagnosis = answer::diagnose(file.bytes);
    if (diagnosis.verdict != answer::Verdict::Restorable) {
        err << argumentOf(input) << ": " << notRestoredText(diagnosis) << "\n";
        return false;
    }
    if (const std::string error = files::writeFileAtomically(diagnosis.restored, output);
        !error.empty()) {
        err << argumentOf(input) << ": " << error << "\n";
        return false;
    }
    out << argumentOf(input) << ": " << answer::problemText(diagnosis) << "; restored into "
        << argumentOf(output) << "\n";
    return true;
}

std::optional<std::string> usageProblem(const RepairSettings& settings) {
    if (settings.output.empty() && settings.outDir.empty())
        return "give the restored file's name with -o, or a folder with --out-dir";
    if (!settings.output.empty() && settings.inputs.size() > 1)
        return "--output takes a single input; give --out-dir for several";
    return std::nullopt;
}

// The parser made the paths from the arguments' bytes; they are UTF-8 on every system.
void takePathsAsUtf8(const CLI::App& command, RepairSettings& settings) {
    settings.inputs.clear();
    for (const std::string& input : command.get_option("INPUT")->results())
        settings.inputs.push_back(pathFromArgument(input));
    for (auto [name, path] :
         {std::pair{"--output", &settings.output}, std::pair{"--out-dir", &settings.outDir}}) {
        const auto& given = command.get_option(name)->results();
        if (!given.empty()) *path = pathFromArgument(given.back());
    }
}

int runRepairCommand(const CLI::App& command, RepairSettings& settings) {
    takePathsAsUtf8(command, settings);
    if (const auto problem = usageProblem(settings)) return usageError(command, *problem);
    return runRepair(settings, std::cout, std::cerr);
}

}  // namespace

int runRepair(const RepairSettings& settings, std::ostream& out, std::ostream& err) {
    std::error_code error;
    if (!settings.outDir.empty() && !fs::is_directory(settings.outDir, error)) {
        err << argumentOf(settings.outDir) << ": no such folder\n";
        return kExitFailure;
    }
    bool all = true;
    for (const fs::path& input : settings.inputs)
        if (!repairOne(settings, input, out, err)) all = false;
    return all ? kExitSuccess : kExitFailure;
}

Command addRepairCommand(CLI::App& program) {
    auto settings = std::make_shared<RepairSettings>();
    CLI::App* command = program.add_subcommand(
        "repair", "restore damaged answer files to exactly what the instrument sent");
    command->add_option("INPUT", settings->inputs, "damaged answer files")
        ->required()
        ->type_name("FILE");
    auto* output = command->add_option("-o,--output", settings->output, "the restored file")
                       ->type_name("FILE");
    command
        ->add_option("--out-dir", settings->outDir,
                     "write each restored file into this folder under its input's name")
        ->type_name("DIR")
        ->excludes(output);
    return Command{command, [command, settings] { return runRepairCommand(*command, *settings); }};
}

}  // namespace cli
