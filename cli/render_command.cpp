#include "cli/render_command.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <iostream>
#include <memory>
#include <new>
#include <unordered_map>

#include "answer/diagnosis.h"
#include "answer/render_answer.h"
#include "cli/argument_path.h"
#include "cli/batch.h"
#include "cli/console.h"
#include "cli/diagnosis_text.h"
#include "cli/failure_text.h"
#include "cli/interrupt.h"
#include "cli/output_file.h"
#include "cli/picture_metadata.h"
#include "files/atomic_file.h"
#include "files/file_system.h"
#include "files/load_answer.h"
#include "files/same_file.h"
#include "picture/formats.h"
#include "picture/pdf_file.h"
#include "screen/annotation_words.h"
#include "screen/pdf_canvas.h"
#include "screen/screen_size.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

// In place of a file name: standard input for an answer file, standard output for a picture.
constexpr std::string_view kDash = "-";
constexpr std::string_view kStandardInputName = "standard input";
// A guard against a typo starting thousands of threads.
constexpr unsigned kMaxJobs = 1024;

struct RenderSettings {
    PictureOptions picture;
    std::vector<fs::path> inputs;
    fs::path output;  // empty: each picture beside its input, or in outDir
    fs::path outDir;
    unsigned jobs = defaultJobCount();
    bool noRepair = false;  // damaged files drawn as their bytes are, with the warning
    bool partial = false;   // files cut inside their block drawn from the records that arrived
    std::optional<screen::PdfPaper> paper;  // --page: a PDF's picture on paper, with a caption
};

// The paper --page names.
struct PaperName {
    std::string_view name;
    screen::PdfPaper paper;
};
constexpr PaperName kPapers[] = {{"a4", screen::kA4Paper}, {"letter", screen::kLetterPaper}};
// A report of several inputs is printed, so it is on paper even without --page.
constexpr screen::PdfPaper kReportPaper = kPapers[0].paper;

// One input and where its picture goes.
struct Target {
    fs::path input;
    fs::path output;  // "-": standard output
    picture::Format format = picture::Format::Png;
    std::optional<std::size_t> sameOutputAs;  // an earlier input whose picture goes there too
};

std::vector<int> pictureSides() {
    std::vector<int> sides;
    for (const screen::ScreenSize size : screen::kScreenSizes)
        sides.push_back(screen::geometryOf(size).canvasExtent);
    return sides;
}

screen::ScreenSize screenSizeFor(int side) {
    return screen::sizeWithSide(side).value_or(screen::ScreenSize::Large);
}

bool isStandardOutput(const fs::path& output) { return output == kDash; }

bool isStandardInput(const fs::path& input) { return input == kDash; }

// The input as messages name it.
std::string shownName(const fs::path& input) {
    return isStandardInput(input) ? std::string(kStandardInputName) : input.string();
}

// "png, bmp or svg": the choices as a sentence gives them.
std::string choiceText(const std::vector<std::string>& choices) {
    std::string text;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
        text += choices[i];
    }
    return text;
}

// Each format's name as -f takes it, or with `FormatRow::extension` its extension.
std::vector<std::string> formatWords(std::string_view picture::FormatRow::*word) {
    std::vector<std::string> words;
    for (const picture::FormatRow& row : picture::formats()) words.emplace_back(row.*word);
    return words;
}

// "png|bmp|svg": the choices as the help gives an option's values.
std::string typeNameOf(const std::vector<std::string>& choices) {
    std::string text;
    for (const std::string& choice : choices) text += (text.empty() ? "" : "|") + choice;
    return text;
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// "PNG", "BMP".
std::string formatTitle(picture::Format format) { return upperCase(picture::rowOf(format).name); }

// The format the name's extension stands for; none for no extension or another one.
std::optional<picture::Format> formatOfExtension(const fs::path& output) {
    return picture::formatWithExtension(output.extension().string());
}

CLI::Validator formatName() {
    return CLI::Validator(
        [](const std::string& text) {
            return picture::formatNamed(text)
                       ? std::string()
                       : "--format wants " + choiceText(formatWords(&picture::FormatRow::name)) +
                             ", not '" + text + "'";
        },
        "");
}

std::vector<std::string> sideWords() {
    std::vector<std::string> words;
    for (const int side : pictureSides()) words.push_back(std::to_string(side));
    return words;
}

CLI::Validator pictureSide() {
    return CLI::Validator(
        [](const std::string& text) {
            for (const int side : pictureSides()) {
                if (text == std::to_string(side)) return std::string();
            }
            return "--size wants the picture's side in pixels, " + choiceText(sideWords()) +
                   ", not '" + text + "'";
        },
        "");
}

// A name that is no name at all is a slip rather than a wish for the default.
CLI::Validator nonEmpty(const std::string& problem) {
    return CLI::Validator(
        [problem](const std::string& text) { return text.empty() ? problem : std::string(); }, "");
}

std::optional<unsigned> jobCountIn(const std::string& text) {
    unsigned count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (count < 1 || count > kMaxJobs) return std::nullopt;
    return count;
}

CLI::Validator jobCount() {
    return CLI::Validator(
        [](const std::string& text) {
            if (jobCountIn(text)) return std::string();
            return "--jobs wants a number of files to render at once, from 1 to " +
                   std::to_string(kMaxJobs) + ", not '" + text + "'";
        },
        "");
}

std::vector<std::string> paperWords() {
    std::vector<std::string> words;
    for (const PaperName& paper : kPapers) words.emplace_back(paper.name);
    return words;
}

std::optional<screen::PdfPaper> paperNamed(const std::string& name) {
    for (const PaperName& paper : kPapers)
        if (paper.name == name) return paper.paper;
    return std::nullopt;
}

CLI::Validator paperName() {
    return CLI::Validator(
        [](const std::string& text) {
            return paperNamed(text) ? std::string()
                                    : "--page wants " + choiceText(paperWords()) + ", not '" +
                                          text + "'";
        },
        "");
}

void addRenderOptions(CLI::App& command, RenderSettings& settings) {
    command
        .add_option("INPUT", settings.inputs,
                    "answer files saved from the oscilloscope; - reads one from standard input")
        ->required()
        ->type_name("FILE")
        ->check(nonEmpty("an answer file name is empty"));
    auto* output = command
                       .add_option("-o,--output", settings.output,
                                   "the picture of a single input; - writes to standard output")
                       ->type_name("FILE")
                       ->check(nonEmpty("--output was given an empty file name"));
    command
        .add_option("--out-dir", settings.outDir,
                    "write the pictures into this folder instead of beside their inputs")
        ->type_name("DIR")
        ->check(nonEmpty("--out-dir was given an empty folder name"))
        ->excludes(output);
    command
        .add_option("-j,--jobs", settings.jobs,
                    "files rendered at once (default: the processors it may use)")
        ->type_name("N")
        ->check(jobCount());
    command.add_flag("--partial", settings.partial,
                     "draw a file cut inside its display list from the whole records that "
                     "arrived");
    command.add_flag("--no-repair", settings.noRepair,
                     "draw a damaged file as its bytes are, even when it can be restored exactly");
    command
        .add_option_function<std::string>(
            "--page",
            [&settings](const std::string& name) { settings.paper = paperNamed(name); },
            "put a PDF's picture on a paper page with a caption below (default for a report of "
            "several inputs: " +
                std::string(kPapers[0].name) + ")")
        ->type_name(typeNameOf(paperWords()))
        ->check(paperName());
}

// "-o .", "-o .." or "-o pictures/": written as a folder where a file name belongs; or the
// name of a folder there is, which no picture may replace.
bool namesFolder(const fs::path& output) {
    std::error_code error;
    return !output.has_filename() || output.filename() == "." || output.filename() == ".." ||
           fs::is_directory(output, error);
}

// The format every picture of the batch is written in; nothing when -o names no format.
std::optional<picture::Format> batchFormat(const RenderSettings& settings) {
    if (settings.output.empty()) return settings.picture.format.value_or(picture::Format::Png);
    return formatFor(settings.picture, settings.output);
}

// Several inputs and one -o of a PDF: one document with a page for each.
bool isReport(const RenderSettings& settings) {
    return settings.inputs.size() > 1 && !settings.output.empty() &&
           batchFormat(settings) == picture::Format::Pdf;
}

std::optional<std::string> usageProblem(const RenderSettings& settings) {
    if (settings.paper && batchFormat(settings) &&
        batchFormat(settings) != picture::Format::Pdf) {
        return "--page puts a PDF's picture on paper, but the pictures are written as " +
               formatTitle(*batchFormat(settings)) + "; give -f pdf or a name ending in .pdf";
    }
    if (settings.output.empty()) {
        if (std::any_of(settings.inputs.begin(), settings.inputs.end(), isStandardInput)) {
            return "the picture of standard input needs a name: give -o FILE, or -o - to "
                   "write it to standard output";
        }
        return std::nullopt;
    }
    if (settings.inputs.size() > 1 && !isReport(settings)) {
        return "--output names the picture of one answer file, but " +
               std::to_string(settings.inputs.size()) + " were given; use --out-dir for several";
    }
    if (!isStandardOutput(settings.output) && namesFolder(settings.output)) {
        return settings.output.string() + " is a folder; give a file name or use --out-dir";
    }
    if (!formatFor(settings.picture, settings.output)) {
        return "cannot tell the picture format from the name " + settings.output.string() +
               "; end it in " + choiceText(formatWords(&picture::FormatRow::extension)) +
               ", or give --format";
    }
    return std::nullopt;
}

// What a terminal cannot do: show a picture's bytes, or give an answer file's (the program
// would wait for typing that never comes).
std::optional<std::string> terminalProblem(const RenderSettings& settings) {
    if (isStandardOutput(settings.output) && standardOutputIsTerminal()) {
        return "will not write a picture to the terminal; send standard output into a file or a "
               "program, or give -o FILE";
    }
    const bool readsStandardInput =
        std::any_of(settings.inputs.begin(), settings.inputs.end(), isStandardInput);
    if (readsStandardInput && standardInputIsTerminal()) {
        return "will not read an answer file from the terminal; send one to standard input, "
               "such as < capture.dump";
    }
    return std::nullopt;
}

// --format wins over the name; the user is told, since the name says otherwise.
std::optional<std::string> formatMismatch(const RenderSettings& settings) {
    if (!settings.picture.format || settings.output.empty()) return std::nullopt;
    const std::optional<picture::Format> named = formatOfExtension(settings.output);
    if (!named || *named == *settings.picture.format) return std::nullopt;
    return settings.output.string() + " is written as " + formatTitle(*settings.picture.format) +
           ", as --format asks, though its name says " + formatTitle(*named);
}

// Why the pictures cannot go into --out-dir; nothing when they can, or it is not given.
std::optional<std::string> outDirProblem(const fs::path& outDir) {
    if (outDir.empty()) return std::nullopt;
    std::error_code error;
    const fs::file_status status = fs::status(outDir, error);
    const std::string cannot = "cannot put the pictures into " + outDir.string() + ": ";
    if (const std::error_code refused = files::os::nameProblem(outDir))
        return cannot + refused.message();
    if (error) return cannot + error.message();
    if (!fs::is_directory(status)) return cannot + "it is not a folder";
    return std::nullopt;
}

// The input loaded as every front end loads an answer file; standard input read once.
files::LoadedAnswer loadInput(const fs::path& input, files::LoadSettings settings) {
    if (!isStandardInput(input)) return files::loadAnswer(input, settings);
    readStandardInputAsBytes();
    return files::loadAnswerStream(stdin, settings);
}

fs::path outputFor(const RenderSettings& settings, const fs::path& input, picture::Format format) {
    if (!settings.output.empty()) return settings.output;
    fs::path picture = settings.outDir.empty() ? input : settings.outDir / input.filename();
    return picture.replace_extension(picture::extensionOf(format));
}

std::vector<Target> plan(const RenderSettings& settings) {
    const picture::Format format = *batchFormat(settings);
    const bool report = isReport(settings);
    std::vector<Target> targets;
    targets.reserve(settings.inputs.size());
    std::unordered_map<std::string, std::size_t> firstFor;
    for (const fs::path& input : settings.inputs) {
        Target target{input, outputFor(settings, input, format), format, std::nullopt};
        const auto [first, isNew] =
            firstFor.emplace(target.output.lexically_normal().string(), targets.size());
        if (!isNew && !report) target.sameOutputAs = first->second;
        targets.push_back(std::move(target));
    }
    return targets;
}

std::string line(const fs::path& input, std::string_view text) {
    return shownName(input) + ": " + std::string(text) + "\n";
}

ItemOutcome failure(const fs::path& input, std::string_view text, std::string earlier = "") {
    return ItemOutcome{false, earlier + line(input, text)};
}

// What the batch must not write over: every input, known by its file and by its path.
struct Batch {
    std::vector<Target> targets;
    files::FileSet inputs;
    bool outputNamed = false;  // -o gave the picture's name
};

// Why the picture must not go where it would; "" when it may.
std::string placeProblem(std::size_t index, const Batch& batch) {
    const Target& target = batch.targets[index];
    if (target.sameOutputAs) {
        return "not rendered: its picture " + target.output.string() + " would replace that of " +
               shownName(batch.targets[*target.sameOutputAs].input) +
               "; render it on its own or into another folder";
    }
    if (isStandardOutput(target.output)) return "";
    const std::optional<std::size_t> input = files::findIn(batch.inputs, target.output);
    if (!input) return "";
    if (files::findIn(batch.inputs, target.input) == input) {
        return std::string("not rendered: its picture would replace the file itself; ") +
               (batch.outputNamed ? "give another name" : "give -o FILE or --out-dir DIR");
    }
    return "not rendered: its picture " + target.output.string() + " would replace the input " +
           shownName(batch.targets[*input].input) + "; give -o FILE or --out-dir DIR";
}

// Where the picture comes from: the answer file's name and modification time, the sources of
// the bytes drawn.
PictureOrigin describe(const Target& target, std::span<const std::uint8_t> drawn) {
    if (isStandardInput(target.input)) return originOf({}, drawn, std::nullopt);
    return originOf(target.input, drawn, modificationTime(target.input));
}

// "no trace of CH3 or MA1 to label on this screen"; "" when every label has its trace.
std::string unshownLabelText(std::span<const std::uint8_t> file, std::int64_t length,
                             const screen::RenderOptions& view,
                             const screen::Annotation& annotation) {
    if (annotation.labels.empty()) return "";
    const answer::AnswerScreen screen = answer::answerScreen(file, length);
    if (!answer::givesPicture(screen.status)) return "";
    const std::vector<std::string> unshown =
        screen::unshownSources(screen.list, screen.catalog, view, annotation.labels);
    if (unshown.empty()) return "";
    return "no trace of " + choiceText(unshown) + " to label on this screen";
}

// How every input of the batch is loaded, drawn and written.
struct RenderJob {
    screen::RenderOptions view;
    files::LoadSettings load;
    bool withMetadata = true;
    const AnnotationOptions* annotation = nullptr;
    const LoadedOverlays* overlays = nullptr;
    std::optional<screen::PdfPaper> paper;  // a PDF's picture on paper with its caption
    // A report's pages, one for each input, each set by its own input's work; none: each
    // picture is written as its own file.
    std::vector<std::optional<screen::PdfSheet>>* report = nullptr;
};

// "2026-03-04 05:06:07 UTC".
std::string captionTime(Clock::time_point time) {
    std::string text = rfc3339(time);
    std::replace(text.begin(), text.end(), 'T', ' ');
    if (!text.empty() && text.back() == 'Z') text.replace(text.size() - 1, 1, " UTC");
    return text;
}

// The lines under a picture on paper: the input's name, the time of the capture, the trace
// sources and the note's lines, each when known.
std::vector<std::string> captionOf(const fs::path& input, const PictureOrigin& origin,
                                   const AnnotationOptions& annotation) {
    std::vector<std::string> lines{origin.title.empty() ? shownName(input) : origin.title};
    if (origin.captured) lines.push_back("Captured " + captionTime(*origin.captured));
    if (!origin.sources.empty()) lines.push_back("Sources: " + origin.sources);
    for (const std::string& note : annotation.notes) {
        for (std::size_t start = 0; start <= note.size();) {
            const std::size_t end = std::min(note.find('\n', start), note.size());
            lines.push_back(note.substr(start, end - start));
            start = end + 1;
        }
    }
    return lines;
}

// The page of a report for an input that gave no picture: its name and why.
screen::PdfSheet failedSheet(const fs::path& input, const std::string& why) {
    const std::vector<std::string> lines{shownName(input), "No picture: " + why};
    return screen::paperSheet(kReportPaper, lines);
}

// The picture on paper written as a PDF file of its own.
std::string writeOnPaper(const screen::PdfSheet& sheet, const fs::path& output,
                         std::span<const picture::PngText> texts) {
    const std::vector<std::uint8_t> bytes = picture::encodePdf(std::span(&sheet, 1), texts);
    if (bytes.empty()) return "not enough memory to encode the picture";
    if (isStandardOutput(output)) return writeStandardOutput(bytes);
    return files::writeFileAtomically(bytes, output);
}

ItemOutcome renderOne(std::size_t index, const Batch& batch, const RenderJob& job) {
    const Target& target = batch.targets[index];
    files::LoadedAnswer file = loadInput(target.input, job.load);
    if (!file) return failure(target.input, failureText(file.read));
    const answer::Diagnosis& diagnosis = file.diagnosis;
    // A picture given by mistake (`render shot.png`) is told as what it is, before where its
    // own picture would go; nothing is written for it either way.
    if (isOtherKind(diagnosis)) return failure(target.input, verdictText(diagnosis));
    if (const std::string problem = placeProblem(index, batch); !problem.empty()) {
        return failure(target.input, problem);
    }
    // Without metadata an SVG keeps its title, the input's name, but not the time.
    PictureOrigin origin = describe(target, file.read.bytes);
    const std::optional<screen::Annotation> annotation =
        annotationFor(*job.annotation, *job.overlays, origin.captured, origin.title);
    std::string unshown = annotation ? unshownLabelText(file.read.bytes, file.read.length,
                                                        job.view, *annotation)
                                     : std::string();
    if (!unshown.empty()) unshown = line(target.input, "warning: " + unshown);
    screen::RenderOptions view = job.view;
    if (annotation) view.annotation = &*annotation;
    if (annotation) origin.annotation = screen::annotationText(*annotation);
    if (!job.withMetadata) origin.captured.reset();
    const answer::AnswerResult result =
        renderAnswer(file.read.bytes, file.read.length, view, target.format, origin);
    const std::vector<picture::PngText> texts =
        job.withMetadata && result ? pngTexts(origin) : std::vector<picture::PngText>{};
    file.read.bytes = {};  // only the picture is needed from here on
    if (!result) {
        const bool sound = diagnosis.verdict == answer::Verdict::Sound || file.restoredChosen;
        const std::string partialHint = result.status == answer::AnswerStatus::BlockTooLong
                                            ? "; --partial draws the whole records that arrived"
                                            : "";
        return failure(target.input,
                       (sound ? failureText(result) : failureText(result, diagnosis)) + partialHint);
    }

    std::string warning;
    if (file.partialRecordBytes) {
        warning = line(target.input, "warning: " + partialText(diagnosis, *file.partialRecordBytes));
    } else if (const std::string text = warningText(diagnosis, result, file.restoredChosen);
               !text.empty()) {
        warning = line(target.input, "warning: " + text);
    }
    warning += unshown;
    std::string error;
    if (job.paper && result.pdf) {
        const std::vector<std::string> caption = captionOf(target.input, origin, *job.annotation);
        screen::PdfSheet sheet = screen::paperSheet(*result.pdf, *job.paper, caption);
        if (job.report) {
            (*job.report)[index] = std::move(sheet);
            return ItemOutcome{true, warning};
        }
        error = writeOnPaper(sheet, target.output, texts);
    } else {
        error = writeRendered(result, target.output, target.format, texts);
    }
    if (!error.empty()) return failure(target.input, error, warning);
    return ItemOutcome{true, warning};
}

// "stopped by Ctrl-C: 12 of 64 pictures written".
std::string stoppedText(const BatchTally& tally, std::size_t count) {
    return "stopped by " + std::string(interruptCause()) + ": " +
           std::to_string(tally.finished - tally.failures) + " of " + std::to_string(count) +
           (count == 1 ? " picture" : " pictures") + " written";
}

// Memory is the one thing the standard library throws about here; one file goes without.
ItemOutcome renderGuarded(std::size_t index, const Batch& batch, const RenderJob& job) {
    try {
        return renderOne(index, batch, job);
    } catch (const std::bad_alloc&) {
        return failure(batch.targets[index].input, "not enough memory");
    }
}

// Why an input gave no page: the words its message ends with, after its name.
std::string reasonIn(const ItemOutcome& outcome, const fs::path& input) {
    std::string_view message = outcome.message;
    if (!message.empty() && message.back() == '\n') message.remove_suffix(1);
    const std::size_t lineStart = message.rfind('\n');
    if (lineStart != std::string_view::npos) message.remove_prefix(lineStart + 1);
    const std::string name = shownName(input) + ": ";
    if (message.substr(0, name.size()) == name) message.remove_prefix(name.size());
    return std::string(message);
}

// The input's page of the report: its picture, or why there is none.
ItemOutcome reportPage(std::size_t index, const Batch& batch, const RenderJob& job) {
    const ItemOutcome outcome = renderGuarded(index, batch, job);
    const fs::path& input = batch.targets[index].input;
    std::optional<screen::PdfSheet>& page = (*job.report)[index];
    if (!page) page = failedSheet(input, reasonIn(outcome, input));
    return outcome;
}

// The report's pages in the inputs' order, described by its own name; "" when written.
std::string writeReport(const std::vector<std::optional<screen::PdfSheet>>& pages,
                        const fs::path& output, bool withMetadata) {
    std::vector<screen::PdfSheet> sheets;
    sheets.reserve(pages.size());
    for (const std::optional<screen::PdfSheet>& page : pages) sheets.push_back(*page);
    const std::vector<picture::PngText> texts =
        withMetadata ? pngTexts(originOf(output, {}, std::nullopt))
                     : std::vector<picture::PngText>{};
    const std::vector<std::uint8_t> bytes = picture::encodePdf(sheets, texts);
    if (bytes.empty()) return "not enough memory to encode the report";
    if (isStandardOutput(output)) return writeStandardOutput(bytes);
    return files::writeFileAtomically(bytes, output);
}

int runRender(const CLI::App& command, const RenderSettings& settings) {
    if (const auto problem = usageProblem(settings)) return usageError(command, *problem);
    if (const auto problem = terminalProblem(settings)) return usageError(command, *problem);
    if (const auto problem = annotationProblem(settings.picture.annotation))
        return usageError(command, *problem);
    const std::string prefix = commandPath(command) + ": ";
    const OverlayLoad overlays = loadOverlays(settings.picture.annotation);
    if (!overlays.problem.empty()) {
        std::cerr << prefix << overlays.problem << "\n";
        return kExitFailure;
    }
    if (const auto problem = outDirProblem(settings.outDir)) {
        std::cerr << prefix << *problem << "\n";
        return kExitFailure;
    }
    if (const auto warning = formatMismatch(settings)) {
        std::cerr << prefix << "warning: " << *warning << "\n";
    }
    // Before the batch's threads start, so that each of them leaves the signals to the cleaning.
    const InterruptCatch interrupt;
    const Batch batch{plan(settings), files::fileSetOf(settings.inputs), !settings.output.empty()};
    const bool report = isReport(settings);
    if (report && files::findIn(batch.inputs, settings.output)) {
        std::cerr << prefix << "the report " << settings.output.string()
                  << " would replace one of its inputs; give it another name\n";
        return kExitFailure;
    }
    std::vector<std::optional<screen::PdfSheet>> pages(report ? batch.targets.size() : 0);
    const RenderJob job{renderOptionsFor(settings.picture),
                        {!settings.noRepair, settings.partial},
                        !settings.picture.noMetadata,
                        &settings.picture.annotation,
                        &overlays.overlays,
                        report ? settings.paper.value_or(kReportPaper) : settings.paper,
                        report ? &pages : nullptr};
    const BatchTally tally = runBatchUntil(
        batch.targets.size(), settings.jobs,
        [&](std::size_t index) {
            return report ? reportPage(index, batch, job) : renderGuarded(index, batch, job);
        },
        std::cerr, interruptFlag());
    if (tally.finished < batch.targets.size()) {
        std::cerr << prefix
                  << (report ? "stopped by " + std::string(interruptCause()) +
                                   ": the report was not written"
                             : stoppedText(tally, batch.targets.size()))
                  << "\n";
        return interruptStatus();
    }
    if (report) {
        if (const std::string error = writeReport(pages, settings.output, job.withMetadata);
            !error.empty()) {
            std::cerr << prefix << settings.output.string() << ": " << error << "\n";
            return kExitFailure;
        }
    }
    return tally.failures == 0 ? kExitSuccess : kExitFailure;
}

}  // namespace

void addViewOptions(CLI::App& command, PictureOptions& options) {
    command.add_option("-s,--size", options.side, "picture side in pixels")
        ->type_name(typeNameOf(sideWords()))
        ->check(pictureSide())
        ->capture_default_str();
    command.add_flag("--no-title", options.noTitle, "leave out the dot-matrix title");
    command.add_flag("--bw", options.blackWhite, "black on white");
}

void addPictureOptions(CLI::App& command, PictureOptions& options) {
    addViewOptions(command, options);
    command.add_flag("--no-metadata", options.noMetadata,
                     "leave the program, input, sources and time out of PNG files");
    addAnnotationOptions(command, options.annotation);
    command
        .add_option_function<std::string>(
            "-f,--format",
            [&options](const std::string& name) { options.format = *picture::formatNamed(name); },
            choiceText(formatWords(&picture::FormatRow::name)) +
                " (default: from the output's extension, else " +
                std::string(picture::formats().front().name) + ")")
        ->type_name(typeNameOf(formatWords(&picture::FormatRow::name)))
        ->check(formatName());
}

screen::RenderOptions renderOptionsFor(const PictureOptions& options) {
    return {screenSizeFor(options.side), !options.noTitle, options.blackWhite};
}

std::optional<picture::Format> formatFor(const PictureOptions& options, const fs::path& output) {
    if (options.format) return options.format;
    if (isStandardOutput(output) || output.extension().empty())
        return picture::formats().front().format;
    return formatOfExtension(output);
}

answer::AnswerResult renderAnswer(std::span<const std::uint8_t> file, std::int64_t length,
                                  const screen::RenderOptions& options, picture::Format format,
                                  const PictureOrigin& origin) {
    const screen::SvgDescription description{
        origin.title, origin.captured ? rfc3339(*origin.captured) : std::string(), origin.source,
        origin.annotation};
    return picture::drawFor(format, file, length, options, description);
}

// An empty file is an encoder that had no memory.
std::string writeRendered(const answer::AnswerResult& result, const fs::path& output,
                          picture::Format format, std::span<const picture::PngText> texts) {
    const std::vector<std::uint8_t> bytes =
        picture::encode(format, picture::drawnOf(result), texts);
    if (bytes.empty()) return "not enough memory to encode the picture";
    if (isStandardOutput(output)) return writeStandardOutput(bytes);
    return files::writeFileAtomically(bytes, output);
}

namespace {

// The parser made the paths from the arguments' bytes; they are UTF-8 on every system.
void takePathsAsUtf8(const CLI::App& command, RenderSettings& settings) {
    settings.inputs.clear();
    for (const std::string& input : command.get_option("INPUT")->results()) {
        settings.inputs.push_back(pathFromArgument(input));
    }
    for (auto [name, path] :
         {std::pair{"--output", &settings.output}, std::pair{"--out-dir", &settings.outDir}}) {
        const auto& given = command.get_option(name)->results();
        if (!given.empty()) *path = pathFromArgument(given.back());
    }
}

}  // namespace

Command addRenderCommand(CLI::App& program) {
    auto settings = std::make_shared<RenderSettings>();
    CLI::App* command = program.add_subcommand(
        "render", "turn answer files into pictures of the instrument's screen");
    addRenderOptions(*command, *settings);
    addPictureOptions(*command, settings->picture);
    return Command{command, [command, settings] {
                       takePathsAsUtf8(*command, *settings);
                       return runRender(*command, *settings);
                   }};
}

}  // namespace cli
