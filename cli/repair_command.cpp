/*
 * Plans where every restored file would go, then takes the inputs one at a time: read, diagnose,
 * and write the restored bytes when the diagnosis says they can be had. The plan covers the whole
 * run first, because a restored file must not land on an input still to be read or on another
 * input's result. Inputs, outputs and place problems are lists that share one index. An input that
 * fails costs one line on the error stream and the success exit code, not the rest of the run.
 */
#include "cli/repair_command.h"

#include <iostream>
#include <memory>

#include "answer/diagnosis.h"
#include "cli/argument_path.h"
#include "cli/diagnosis_text.h"
#include "cli/failure_text.h"
#include "files/atomic_file.h"
#include "files/read_answer.h"
#include "files/same_file.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

// With --out-dir only the last part of the input's path is kept, so a/x.dump and b/x.dump would
// both go to out/x.dump; placeProblem looks for such clashes.
fs::path outputFor(const RepairSettings& settings, const fs::path& input) {
    if (!settings.output.empty()) return settings.output;
    return settings.outDir / input.filename();
}

// Where each restored file goes, and why it must not go there ("" when it may).
struct RepairRun {
    // Entry i belongs to settings.inputs[i]; planRun fills both lists to the inputs' length, and
    // repairOne indexes them unchecked.
    std::vector<fs::path> outputs;
    std::vector<std::string> placeProblems;
};

// Why the restored file of input `index` must not go where it would: onto an input of the
// run, or onto the restored file of an earlier input; "" when it may.
std::string placeProblem(std::size_t index, const RepairSettings& settings,
                         const std::vector<fs::path>& outputs, const files::FileSet& inputs,
                         const files::FileSet& earlierOutputs) {
    const fs::path& output = outputs[index];
    if (const std::optional<std::size_t> input = files::findIn(inputs, output)) {
        // Both names are looked up in the same set, so what is compared is the position found, not
        // the spelling of the paths; equal positions mean the input is its own target.
        if (files::findIn(inputs, settings.inputs[index]) == input)
            return "the restored file would replace the input itself";
        return "the restored file " + argumentOf(output) + " would replace the input " +
               argumentOf(settings.inputs[*input]);
    }
    // The set was built from all outputs, this one's own included, so a match at its own index is
    // no clash.
    if (const std::optional<std::size_t> earlier = files::findIn(earlierOutputs, output);
        earlier && *earlier != index) {
        return "the restored file " + argumentOf(output) + " would replace that of " +
               argumentOf(settings.inputs[*earlier]) +
               "; repair it on its own or into another folder";
    }
    return "";
}

// Judged before anything is written, while the files on disk are still those named.
RepairRun planRun(const RepairSettings& settings) {
    RepairRun run;
    for (const fs::path& input : settings.inputs) run.outputs.push_back(outputFor(settings, input));
    const files::FileSet inputs = files::fileSetOf(settings.inputs);
    const files::FileSet earlierOutputs = files::fileSetOf(run.outputs);
    for (std::size_t index = 0; index < run.outputs.size(); ++index)
        run.placeProblems.push_back(
            placeProblem(index, settings, run.outputs, inputs, earlierOutputs));
    return run;
}

// Why nothing is written for a file that cannot be restored.
std::string notRestoredText(const answer::Diagnosis& diagnosis) {
    // A sound file is refused like a hopeless one: no copy is written, and repairOne's false makes
    // the run end with kExitFailure.
    if (diagnosis.verdict == answer::Verdict::Sound) return "sound; nothing to restore";
    return verdictText(diagnosis);
}

// What the restoration did: the damage undone, and the bytes supplied when only the picture
// could be restored.
std::string restoredText(const answer::Diagnosis& diagnosis) {
    if (diagnosis.verdict == answer::Verdict::PictureRestored)
        return problemText(diagnosis) + "; the picture restored, CR LF supplied for the missing bytes";
    return problemText(diagnosis);
}

// Each false comes with one line on `err`, true with one on `out`. The planned place is checked
// first, so an input refused for it is not even read.
bool repairOne(const RepairSettings& settings, const RepairRun& run, std::size_t index,
               std::ostream& out, std::ostream& err) {
    const fs::path& input = settings.inputs[index];
    const fs::path& output = run.outputs[index];
    if (!run.placeProblems[index].empty()) {
        err << argumentOf(input) << ": " << run.placeProblems[index] << "\n";
        return false;
    }
    const files::ReadAnswer file = files::readForDiagnosis(input);
    if (file.status != files::ReadStatus::Read) {
        err << argumentOf(input) << ": " << failureText(file) << "\n";
        return false;
    }
    const answer::Diagnosis diagnosis = answer::diagnose(file.bytes, file.length);
    if (!answer::restores(diagnosis.verdict)) {
        err << argumentOf(input) << ": " << notRestoredText(diagnosis) << "\n";
        return false;
    }
    // The bytes go to a temporary file in the output's folder that is then renamed, so a failed
    // write leaves whatever held the name before, and a successful one replaces it.
    if (const std::string error = files::writeFileAtomically(diagnosis.restored, output);
        !error.empty()) {
        err << argumentOf(input) << ": " << error << "\n";
        return false;
    }
    out << argumentOf(input) << ": " << restoredText(diagnosis) << "; restored into "
        << argumentOf(output) << "\n";
    return true;
}

// Giving both options does not get this far, as the parser excludes it. One name for several
// inputs would send them all to the same file.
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
        // An option not given leaves its path empty, which usageProblem, outputFor and runRepair
        // take as absent.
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
    // With an error code passed, a folder that cannot be looked at does not throw but counts as
    // missing. The folder is not created here.
    if (!settings.outDir.empty() && !fs::is_directory(settings.outDir, error)) {
        err << argumentOf(settings.outDir) << ": no such folder\n";
        return kExitFailure;
    }
    const RepairRun run = planRun(settings);
    bool all = true;
    for (std::size_t index = 0; index < settings.inputs.size(); ++index)
        if (!repairOne(settings, run, index, out, err)) all = false;
    return all ? kExitSuccess : kExitFailure;
}

// The parser writes into the settings after this function has returned; the lambda's copy of the
// shared pointer keeps them alive until then and through the run.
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
