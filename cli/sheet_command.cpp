/*
 * Turns the arguments into a list of inputs, sorts it, draws each input as the HTML of one card on
 * several threads, and joins the cards into a page that is written last. The sorted list fixes
 * what follows: an input's index is its slot among the cards and, plus one, its card's number, so
 * the order in which threads finish does not show. An input that cannot be drawn still gets a card
 * with the reason, but the command then ends in failure. Mistaken arguments, or an output that
 * would replace an input, end the run before anything is drawn.
 */
#include "cli/sheet_command.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <memory>
#include <new>
#include <system_error>
#include <tuple>

#include "answer/diagnosis.h"
#include "cli/argument_path.h"
#include "cli/batch.h"
#include "cli/console.h"
#include "cli/diagnosis_text.h"
#include "cli/failure_text.h"
#include "cli/render_command.h"
#include "files/atomic_file.h"
#include "files/path_text.h"
#include "files/same_file.h"
#include "picture/formats.h"
#include "version.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAnswerExtension = ".dump";
// A guard against a typo starting thousands of threads, as render has.
constexpr unsigned kMaxJobs = 1024;
constexpr int kMaxCardsPerPage = 64;

struct SheetSettings {
    std::vector<fs::path> inputs;
    fs::path output;
    unsigned jobs = defaultJobCount();
    std::string sort = "time";
    int cardsPerPage = picture::kDefaultCardsPerPage;
    bool noRepair = false;
    PictureOptions view;  // -s, --no-title, --bw of the cards' pictures
};

// Case is ignored and the length must match: A.DUMP is taken, a.dump2 is not. A file named just
// .dump has no extension to the standard library and is left out. The lambda takes unsigned char
// because std::tolower is undefined for most negative values.
bool isAnswerFileName(const fs::path& path) {
    const std::string extension = path.extension().string();
    return std::equal(extension.begin(), extension.end(), kAnswerExtension.begin(),
                      kAnswerExtension.end(), [](unsigned char a, unsigned char b) {
                          return std::tolower(a) == std::tolower(b);
                      });
}

// The folder's answer files (not those of its subfolders); nothing when it holds none.
std::vector<fs::path> answerFilesIn(const fs::path& folder, std::error_code& error) {
    std::vector<fs::path> found;
    // An error ends the loop with what was found so far, so the caller has to look at `error`
    // before using the list. The directory's order is unspecified; orderInputs settles it later.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        // An entry whose kind cannot be told is kept, since is_directory gives false on an error.
        // That error has its own variable so that it does not end the listing.
        std::error_code ignored;
        if (isAnswerFileName(entry->path()) && !entry->is_directory(ignored))
            found.push_back(entry->path());
    }
    return found;
}

SheetInput inputOf(const fs::path& path) {
    SheetInput input;
    input.path = path;
    input.name = files::utf8Of(path.filename());
    return input;
}

// Every input a card: a folder gives its answer files, any other name (one that cannot be read
// among them) a card of its own. A folder without answer files is a mistake, told as one.
std::optional<std::string> expandInputs(const std::vector<fs::path>& arguments,
                                        std::vector<SheetInput>& inputs) {
    // Nothing removes duplicates: a file named both directly and through its folder gets two
    // cards. On a mistake `inputs` is left partly filled.
    for (const fs::path& argument : arguments) {
        std::error_code error;
        if (!fs::is_directory(argument, error)) {
            inputs.push_back(inputOf(argument));
            continue;
        }
        const std::vector<fs::path> found = answerFilesIn(argument, error);
        // Looked at before the empty check, or a folder that could not be listed might be reported
        // as holding no answer files.
        if (error) return "cannot list the folder " + argumentOf(argument) + ": " + error.message();
        if (found.empty())
            return "the folder " + argumentOf(argument) + " holds no answer files (*" +
                   std::string(kAnswerExtension) + ")";
        for (const fs::path& file : found) inputs.push_back(inputOf(file));
    }
    return std::nullopt;
}

// How every card is loaded and drawn; the cards' HTML goes into `cards`, one slot each, so the
// threads share nothing they write.
struct SheetJob {
    // Both are references to vectors in runSheet, which must outlive the batch and keep their size
    // while it runs; `cards` has to be as long as `inputs` beforehand.
    const std::vector<SheetInput>& inputs;
    std::vector<std::string>& cards;
    files::LoadSettings load;
    screen::RenderOptions view;
};

std::string line(const SheetInput& input, std::string_view text) {
    return argumentOf(input.path) + ": " + std::string(text) + "\n";
}

ItemOutcome makeCard(std::size_t index, const SheetJob& job) {
    const SheetInput& input = job.inputs[index];
    picture::SheetCard card;
    card.name = input.name;
    if (input.captured) card.captureTime = rfc3339(*input.captured);
    files::LoadedAnswer file = files::loadAnswer(input.path, job.load);
    answer::AnswerResult result;
    // A file of another kind is not drawn; `result` then stays as constructed, and verdictOf does
    // not get as far as testing it because it tests the kind first.
    if (file && !isOtherKind(file.diagnosis)) {
        PictureOrigin origin;
        origin.title = input.name;
        origin.sources = traceSources(file.read.bytes);
        origin.captured = input.captured;
        card.sources = origin.sources;
        result = renderAnswer(file.read.bytes, file.read.length, job.view, picture::Format::Svg,
                              origin);
        // Given up only now that the sources and the drawing have been taken from them; for a file
        // that was loaded, the steps below work from the diagnosis and the result.
        file.read.bytes = {};
    }
    const CardVerdict verdict = verdictOf(file, result);
    card.badge = verdict.badge;
    card.reason = verdict.reason;
    card.svg = std::move(result.svg);
    job.cards[index] = picture::sheetCardHtml(card, index + 1);
    // Only a missing picture counts as a failure. A damaged or restored file that was drawn is a
    // success, with at most a warning line.
    if (card.badge == picture::Badge::NoPicture) return {false, line(input, card.reason)};
    const std::string warning = warningText(file.diagnosis, result, file.restoredChosen);
    return {true, warning.empty() ? "" : line(input, "warning: " + warning)};
}

// Memory is the one thing the standard library throws about here; one card goes without.
ItemOutcome makeCardGuarded(std::size_t index, const SheetJob& job) {
    // The fallback card goes into the same slot with the same number, so the file keeps its place
    // on the page. Other exceptions are not caught here.
    try {
        return makeCard(index, job);
    } catch (const std::bad_alloc&) {
        const SheetInput& input = job.inputs[index];
        picture::SheetCard card;
        card.name = input.name;
        card.badge = picture::Badge::NoPicture;
        card.reason = "not enough memory";
        job.cards[index] = picture::sheetCardHtml(card, index + 1);
        return {false, line(input, card.reason)};
    }
}

std::string pageTitle(std::size_t cards) {
    return std::to_string(cards) + (cards == 1 ? " capture" : " captures");
}

// Why the sheet must not go where -o says; nothing when it may.
std::optional<std::string> outputProblem(const std::vector<SheetInput>& inputs,
                                         const fs::path& output) {
    std::vector<fs::path> paths;
    for (const SheetInput& input : inputs) paths.push_back(input.path);
    const std::optional<std::size_t> input = files::findIn(files::fileSetOf(paths), output);
    if (!input) return std::nullopt;
    return "not written: the sheet " + argumentOf(output) + " would replace the input " +
           argumentOf(inputs[*input].path) + "; give -o another name";
}

int runSheet(const CLI::App& command, const SheetSettings& settings) {
    const std::string prefix = commandPath(command) + ": ";
    std::vector<SheetInput> inputs;
    if (const auto problem = expandInputs(settings.inputs, inputs)) {
        std::cerr << prefix << *problem << "\n";
        return kExitFailure;
    }
    if (const auto problem = outputProblem(inputs, settings.output)) {
        std::cerr << prefix << *problem << "\n";
        return kExitFailure;
    }
    // The modification time stands for the capture time. It must be set before orderInputs sorts
    // by it, and the sorting must be done before the batch, which files cards by index.
    for (SheetInput& input : inputs) input.captured = modificationTime(input.path);
    orderInputs(inputs, settings.sort == "name" ? SheetOrder::Name : SheetOrder::CaptureTime);

    // Before the batch's threads start, so that each of them leaves the signals to the cleaning.
    files::endOnSignalsRemovingTemporaries();
    std::vector<std::string> cards(inputs.size());
    const SheetJob job{inputs, cards, {!settings.noRepair}, renderOptionsFor(settings.view)};
    const auto work = [&](std::size_t index) { return makeCardGuarded(index, job); };
    // A thousand captures take a while: a terminal is told how far the cards are.
    const std::size_t failures =
        standardErrorIsTerminal()
            ? runBatchShowingProgress(inputs.size(), settings.jobs, work, std::cerr,
                                      commandPath(command))
            : runBatch(inputs.size(), settings.jobs, work, std::cerr);

    const picture::SheetPage page{pageTitle(inputs.size()),
                                  "velumar " + std::string(velumar::kVersion),
                                  settings.cardsPerPage};
    const std::string html = picture::sheetHtml(page, cards);
    // `html` now holds the text of all the cards; dropping them avoids keeping both during the
    // write.
    cards = {};
    const std::string error = files::writeFileAtomically(
        std::span(reinterpret_cast<const std::uint8_t*>(html.data()), html.size()),
        settings.output);
    if (!error.empty()) {
        std::cerr << prefix << error << "\n";
        return kExitFailure;
    }
    return failures == 0 ? kExitSuccess : kExitFailure;
}

void addSheetOptions(CLI::App& command, SheetSettings& settings) {
    command
        .add_option("INPUT", settings.inputs,
                    "answer files, or folders whose *.dump files are taken")
        ->required()
        ->type_name("FILE|DIR");
    command.add_option("-o,--output", settings.output, "the HTML page to write")
        ->required()
        ->type_name("FILE");
    // The check lets only these two words through, so runSheet can take whatever is not "name" as
    // time.
    command.add_option("--sort", settings.sort, "the cards' order: by capture time, or by name")
        ->type_name("time|name")
        ->check(CLI::IsMember({"time", "name"}))
        ->capture_default_str();
    command
        .add_option("--per-page", settings.cardsPerPage, "cards on a printed A4 page")
        ->type_name("N")
        ->check(CLI::Range(1, kMaxCardsPerPage))
        ->capture_default_str();
    command
        .add_option("-j,--jobs", settings.jobs,
                    "files drawn at once (default: the processors it may use)")
        ->type_name("N")
        ->check(CLI::Range(1u, kMaxJobs));
    command.add_flag("--no-repair", settings.noRepair,
                     "draw a damaged file as its bytes are, even when it can be restored exactly");
    addViewOptions(command, settings.view);
}

// The parser made the paths from the arguments' bytes; they are UTF-8 on every system.
void takePathsAsUtf8(const CLI::App& command, SheetSettings& settings) {
    settings.inputs.clear();
    for (const std::string& input : command.get_option("INPUT")->results())
        settings.inputs.push_back(pathFromArgument(input));
    settings.output = pathFromArgument(command.get_option("--output")->results().back());
}

}  // namespace

void orderInputs(std::vector<SheetInput>& inputs, SheetOrder order) {
    // std::tie makes tuples of references, so comparing copies no strings. Names compare character
    // by character, not by number: 10.dump comes before 9.dump.
    const auto byName = [](const SheetInput& input) { return std::tie(input.name, input.path); };
    if (order == SheetOrder::Name) {
        std::stable_sort(inputs.begin(), inputs.end(),
                         [&](const SheetInput& a, const SheetInput& b) {
                             return byName(a) < byName(b);
                         });
        return;
    }
    std::stable_sort(inputs.begin(), inputs.end(), [&](const SheetInput& a, const SheetInput& b) {
        // When just one of the two has a time, that one goes first. Past this line both have one
        // or neither has.
        if (a.captured.has_value() != b.captured.has_value()) return a.captured.has_value();
        // Two empty times are equal and fall through to the names, so the dereference happens only
        // with both present.
        if (a.captured != b.captured) return *a.captured < *b.captured;
        return byName(a) < byName(b);
    });
}

// The tests build on each other: whether the file was loaded, whether it is of the right kind,
// whether it was drawn, and only then how whole it is. A file drawn despite damage still gets a
// reason, so its card can tell what was wrong.
CardVerdict verdictOf(const files::LoadedAnswer& file, const answer::AnswerResult& result) {
    using picture::Badge;
    if (!file) return {Badge::NoPicture, failureText(file.read)};
    const answer::Diagnosis& diagnosis = file.diagnosis;
    if (isOtherKind(diagnosis)) return {Badge::NoPicture, verdictText(diagnosis)};
    const bool sound = diagnosis.verdict == answer::Verdict::Sound;
    if (!result) {
        // For sound or restored bytes the diagnosis is left out of the reason; it goes in only
        // when the damaged bytes were used as they are.
        return {Badge::NoPicture, sound || file.restoredChosen ? failureText(result)
                                                               : failureText(result, diagnosis)};
    }
    if (sound) return {Badge::Sound, ""};
    return {file.restoredChosen ? Badge::Restored : Badge::Damaged, problemText(diagnosis)};
}

// The lambda's copy of the pointer keeps the settings, into which the parser writes, alive after
// this function returns.
Command addSheetCommand(CLI::App& program) {
    auto settings = std::make_shared<SheetSettings>();
    CLI::App* command = program.add_subcommand(
        "sheet", "put the pictures of many answer files on one HTML page, to view or print");
    addSheetOptions(*command, *settings);
    return Command{command, [command, settings] {
                       takePathsAsUtf8(*command, *settings);
                       return runSheet(*command, *settings);
                   }};
}

}  // namespace cli
