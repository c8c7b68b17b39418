#include "cli/grab_command.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <iostream>
#include <memory>
#include <thread>

#include "answer/render_answer.h"
#include "capture/answer.h"
#include "capture/identity.h"
#include "cli/argument_path.h"
#include "cli/console.h"
#include "cli/diagnosis_text.h"
#include "cli/failure_text.h"
#include "cli/grab_save.h"
#include "cli/interrupt.h"
#include "cli/link_options.h"
#include "cli/picture_metadata.h"
#include "files/atomic_file.h"
#include "files/file_names.h"
#include "files/load_answer.h"
#include "screen/annotation_words.h"

namespace cli {

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr char kLineFeed = '\n';
constexpr double kMsPerSecond = 1000.0;
constexpr double kMsPerMinute = 60 * kMsPerSecond;
// An hour of silence is no instrument still answering.
constexpr milliseconds kMaxTimeout{60 * 60 * 1000};
// Past any wait a person means; it keeps the milliseconds far from overflowing.
constexpr double kLongestDurationMs = 1e12;
constexpr std::string_view kStampPlaceholder = "{ts}";
constexpr std::string_view kNumberPlaceholder = "{n}";
constexpr std::string_view kModelPlaceholder = "{model}";
constexpr std::string_view kUnknownModel = "unknown";
constexpr char kNameStandIn = '_';
constexpr std::string_view kTimeoutForms =
    "give a number with ms, s or m after it, such as 500ms, 15s or 1m";
constexpr unsigned kPercent = 100;

// The planned names: the picture shares the answer file's stem and folder.
struct GrabTarget {
    fs::path folder;
    std::string stem;  // from the name template, numbered when taken
    fs::path chosen;   // -o FILE, else empty
    picture::Format format = picture::Format::Png;
};

// What the instrument said it is: asked once a series, on the first connection that got as
// far as the question.
struct KnownInstrument {
    bool asked = false;
    std::optional<capture::Identity> identity;
};

std::tm localTimeNow() {
    const std::time_t now = std::time(nullptr);
    // Copied at once: the standard's localtime hands out one shared record.
    return *std::localtime(&now);
}

const std::string& nameTemplateOf(const GrabSettings& settings) {
    static const std::string kDefault(kDefaultNameTemplate);
    return settings.nameTemplate.empty() ? kDefault : settings.nameTemplate;
}

GrabTarget planTarget(const GrabSettings& settings, unsigned number, const std::tm& when,
                      std::string_view model) {
    GrabTarget target;
    target.format = settings.picture.format.value_or(picture::Format::Png);
    if (!settings.output.empty()) {
        target.chosen = settings.output;
        target.folder = settings.output.has_parent_path() ? settings.output.parent_path() : ".";
        return target;
    }
    // Names relative to the current folder, so messages show them as the user would type them.
    const fs::path named =
        pathFromArgument(expandNameTemplate(nameTemplateOf(settings), when, number, model));
    target.folder = named.parent_path();
    target.stem = named.filename().string();
    return target;
}

fs::path picturePathFor(const fs::path& saved, picture::Format format) {
    fs::path picture = saved;
    return picture.replace_extension(picture::extensionOf(format));
}

// Updates one line in place, and only when the percentage moves, so a slow serial link
// does not flood the terminal.
capture::CaptureProgress progressLine(std::ostream& err, unsigned& lastPercent) {
    return [&err, &lastPercent](std::uint64_t received, std::uint64_t announced) {
        const auto percent = static_cast<unsigned>(received * kPercent / announced);
        if (percent == lastPercent) return;
        lastPercent = percent;
        err << "\rreceiving the display list: " << received << " of " << announced << " bytes ("
            << percent << "%)" << std::flush;
    };
}

// The capture, with *IDN? asked first while the series has not asked yet. Ctrl-C in a series
// ends a capture still coming in.
capture::Capture fetchAnswer(const capture::Address& address, const GrabSettings& settings,
                             KnownInstrument& known, std::ostream& err) {
    capture::CaptureSettings link = linkSettings(settings.baud, settings.timeout);
    link.stopRequested = interruptRequested;
    unsigned lastPercent = kPercent + 1;
    const capture::CaptureProgress progress =
        settings.progress ? progressLine(err, lastPercent) : capture::CaptureProgress{};
    capture::Capture captured;
    if (asksIdentity(settings, address) && !known.asked) {
        capture::IdentifiedCapture identified = capture::captureIdentified(address, link, progress);
        known.asked = identified.identity || !identified.identityError.empty();
        known.identity = std::move(identified.identity);
        captured = std::move(identified.capture);
        // Of a capture that failed, its own failure says what matters.
        if (captured && !identified.identityError.empty()) {
            err << "warning: " << identified.identityError
                << "; the pictures go without the instrument's name" << kLineFeed;
        }
    } else {
        captured = capture::captureOnce(address, link, progress);
    }
    if (lastPercent <= kPercent) err << kLineFeed;
    return captured;
}

SaveResult save(const GrabTarget& target, std::span<const std::uint8_t> file, bool withPicture) {
    if (!target.chosen.empty()) return saveReplacing(file, target.chosen);
    // The picture will take the same stem, so its name must be free as well.
    const std::string_view picture = picture::extensionOf(target.format);
    const std::span<const std::string_view> companions(&picture, withPicture ? 1 : 0);
    return saveUnderFreeName(file, target.folder, target.stem, files::kAnswerFileExtension,
                             companions);
}

// The same steps as `velumar render` of the saved file, so both give the same picture and
// the same warning.
int renderSaved(const SaveResult& saved, const files::LoadedAnswer& loaded,
                const GrabSettings& settings, const OverlayLoad& overlays, picture::Format format,
                Clock::time_point grabbed, const KnownInstrument& known, std::ostream& out,
                std::ostream& err) {
    PictureOrigin origin = originOf(saved.path, loaded.read.bytes, grabbed);
    if (known.identity) origin.source = capture::instrumentName(*known.identity);
    // The same annotation as render's, its stamp the grab's time.
    if (!overlays.problem.empty()) {
        err << overlays.problem << kLineFeed;
        return kExitFailure;
    }
    const std::optional<screen::Annotation> annotation =
        annotationFor(settings.picture.annotation, overlays.overlays, grabbed, origin.title);
    screen::RenderOptions view = renderOptionsFor(settings.picture);
    if (annotation) view.annotation = &*annotation;
    if (annotation) origin.annotation = screen::annotationText(*annotation);
    // Without metadata an SVG keeps its title, the file's name, but neither time nor source.
    if (settings.picture.noMetadata) {
        origin.captured.reset();
        origin.source.clear();
    }
    const answer::AnswerResult result =
        renderAnswer(loaded.read.bytes, loaded.read.length, view, format, origin);
    if (!result) {
        err << saved.path.string() << ": " << failureText(result) << kLineFeed;
        return kExitFailure;
    }
    if (const std::string warning = warningText(loaded.diagnosis, result, loaded.restoredChosen);
        !warning.empty()) {
        err << saved.path.string() << ": warning: " << warning << kLineFeed;
    }
    const fs::path picture = picturePathFor(saved.path, format);
    const std::vector<picture::PngText> texts =
        settings.picture.noMetadata ? std::vector<picture::PngText>{} : pngTexts(origin);
    const std::string error = writeRendered(result, picture, format, texts);
    if (!error.empty()) {
        err << saved.path.string() << ": " << error << kLineFeed;
        return kExitFailure;
    }
    out << picture.string() << kLineFeed;
    return kExitSuccess;
}

}  // namespace

namespace {

bool hasUnit(std::string_view text) {
    return text.ends_with("ms") || text.ends_with("s") || text.ends_with("m");
}

// "500ms", "15s", "1.5s", "1m" or a bare number of seconds; nothing for any other text.
std::optional<milliseconds> readDuration(std::string_view text) {
    double factor = kMsPerSecond;
    if (text.ends_with("ms")) {
        factor = 1.0;
        text.remove_suffix(2);
    } else if (text.ends_with("s")) {
        text.remove_suffix(1);
    } else if (text.ends_with("m")) {
        factor = kMsPerMinute;
        text.remove_suffix(1);
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || text.front() == '+' || text.front() == '-' || error != std::errc{} ||
        end != text.data() + text.size() || value * factor > kLongestDurationMs) {
        return std::nullopt;
    }
    return milliseconds(static_cast<long long>(std::llround(value * factor)));
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

TimeoutParse parseTimeout(std::string_view text) {
    const auto ms = readDuration(text);
    if (!ms) return {std::nullopt, quoted(text) + " is no time: " + std::string(kTimeoutForms)};
    if (ms->count() <= 0) {
        return {std::nullopt,
                quoted(text) + " would not wait at all: " + std::string(kTimeoutForms)};
    }
    if (!hasUnit(text)) {
        return {std::nullopt, quoted(text) + " has no unit: " + std::string(kTimeoutForms)};
    }
    if (*ms > kMaxTimeout) {
        return {std::nullopt, quoted(text) + " is longer than grab waits; give at most 60m"};
    }
    return {ms, {}};
}

TimeoutParse parseInterval(std::string_view text) {
    const auto ms = readDuration(text);
    if (!ms) return {std::nullopt, quoted(text) + " is no time: " + std::string(kTimeoutForms)};
    return {ms, {}};
}

CountParse parseCount(std::string_view text) {
    unsigned count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return {std::nullopt, quoted(text) +
                                  " is no count: give how many captures to take, such as 10, "
                                  "or 0 to capture until Ctrl-C"};
    }
    return {count, {}};
}

namespace {

bool isNameByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '+';
}

// Names that Windows takes for a device in any folder, whatever extension follows.
bool isDeviceName(std::string_view name) {
    static constexpr std::array<std::string_view, 4> kDevices{"CON", "PRN", "AUX", "NUL"};
    static constexpr std::array<std::string_view, 2> kNumbered{"COM", "LPT"};
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (std::find(kDevices.begin(), kDevices.end(), upper) != kDevices.end()) return true;
    return upper.size() == 4 && upper[3] >= '1' && upper[3] <= '9' &&
           std::find(kNumbered.begin(), kNumbered.end(), upper.substr(0, 3)) != kNumbered.end();
}

}  // namespace

std::string modelForFileName(std::string_view model) {
    std::string name(model.substr(0, kMaxModelInName));
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !isNameByte(c); }, kNameStandIn);
    if (name.empty()) return std::string(kUnknownModel);
    if (isDeviceName(name)) name.push_back(kNameStandIn);
    return name;
}

std::string expandNameTemplate(std::string_view pattern, const std::tm& localTime, unsigned number,
                               std::string_view model) {
    const std::string stamp = files::timeStamp(localTime);
    std::string name;
    for (std::size_t at = 0; at < pattern.size();) {
        const auto rest = pattern.substr(at);
        if (rest.starts_with(kStampPlaceholder)) {
            name += stamp;
            at += kStampPlaceholder.size();
        } else if (rest.starts_with(kModelPlaceholder)) {
            name += modelForFileName(model);
            at += kModelPlaceholder.size();
        } else if (rest.starts_with(kNumberPlaceholder)) {
            name += std::to_string(number);
            at += kNumberPlaceholder.size();
        } else {
            name.push_back(pattern[at++]);
        }
    }
    return name;
}

std::optional<std::string> nameTemplateProblem(std::string_view pattern) {
    std::string_view rest = pattern;
    while (true) {
        const auto open = rest.find('{');
        if (open == std::string_view::npos) break;
        const auto tail = rest.substr(open);
        if (tail.starts_with(kStampPlaceholder)) {
            rest.remove_prefix(open + kStampPlaceholder.size());
        } else if (tail.starts_with(kNumberPlaceholder)) {
            rest.remove_prefix(open + kNumberPlaceholder.size());
        } else if (tail.starts_with(kModelPlaceholder)) {
            rest.remove_prefix(open + kModelPlaceholder.size());
        } else {
            const auto close = tail.find('}');
            return quoted(tail.substr(0, close == std::string_view::npos ? 1 : close + 1)) +
                   " in --name is no placeholder; the name can hold {ts} (date and time), {n} "
                   "(the capture's number) and {model} (the instrument's model)";
        }
    }
    // The folder must be known before the instrument is asked what it is.
    if (fs::path(std::string(pattern)).parent_path().string().find(kModelPlaceholder) !=
        std::string::npos) {
        return quoted(pattern) +
               " in --name puts {model} in a folder's name; it can be in the files' name only";
    }
    const fs::path named = expandNameTemplate(pattern, std::tm{}, 1);
    if (!pattern.empty() &&
        (named.filename().empty() || named.filename() == "." || named.filename() == "..")) {
        return quoted(pattern) + " in --name ends in a folder; give the files' name after it";
    }
    return std::nullopt;
}

namespace {

// Why the settings other than the address cannot be used at all, or nothing.
std::optional<std::string> usageProblem(const GrabSettings& settings) {
    if (const auto problem = baudProblem(settings.baud)) return problem;
    // The answer file is kept for later renders; a pipe would lose it.
    if (settings.output == "-")
        return "-o -: grab keeps the answer file, and standard output cannot take it; give a "
               "file name";
    if (!settings.output.empty() && !settings.nameTemplate.empty()) {
        return "give -o for one file or --name for a pattern of names, not both";
    }
    if (!settings.output.empty() && settings.count != 1) {
        return "-o names one file, but --count asks for more; give --name instead, such as "
               "--name 'bench-{ts}'";
    }
    if (const auto problem = nameTemplateProblem(settings.nameTemplate)) return problem;
    if (!settings.noRender && !settings.output.empty()) {
        const picture::Format format = settings.picture.format.value_or(picture::Format::Png);
        if (picturePathFor(settings.output, format) == settings.output) {
            return "the picture would replace the answer file " + settings.output.string() +
                   "; name it .dump, or give --no-render";
        }
    }
    return std::nullopt;
}

}  // namespace

bool asksIdentity(const GrabSettings& settings, const capture::Address& address) {
    return settings.identify.value_or(address.kind == capture::AddressKind::Serial ||
                                      settings.nameTemplate.find(kModelPlaceholder) !=
                                          std::string::npos);
}

GrabCheck checkGrab(const GrabSettings& settings) {
    capture::AddressParse parsed = capture::parseAddress(settings.address);
    if (!parsed.address) return {std::nullopt, std::move(parsed.error), {}};
    if (auto problem = usageProblem(settings)) return {std::nullopt, std::move(*problem), {}};
    if (auto problem = annotationProblem(settings.picture.annotation))
        return {std::nullopt, std::move(*problem), {}};
    std::string warning;
    if (settings.interval && settings.count == 1)
        warning = "--interval does nothing without --count; give --count 0 (until Ctrl-C) or N";
    return {std::move(parsed.address), {}, std::move(warning)};
}

namespace {

// What one capture came to. A destination that cannot take the files ends a series: no later
// capture could be saved there either, and without the instrument's time in between the series
// would only spin. Ctrl-C that ended a capture still coming in ends it too.
enum class Outcome { Saved, Failed, NoDestination, Stopped };

// After a capture that failed the next one starts at least this much later, whatever
// --interval says: a series against an instrument switched off or unplugged would otherwise
// call it thousands of times a second.
constexpr milliseconds kRetryPause{1000};

fs::path folderOrCurrent(const fs::path& folder) { return folder.empty() ? "." : folder; }

// Why the files could not be saved where they are to go, or nothing: found out before the
// instrument is asked, so that no capture is lost to it. Writing is tried, as the save
// will: only that tells a folder that refuses new files on every system.
std::optional<std::string> destinationProblem(const GrabTarget& target) {
    std::error_code ignored;
    if (!fs::is_directory(folderOrCurrent(target.folder), ignored))
        return target.folder.string() + ": no such folder";
    if (!target.chosen.empty() && fs::is_directory(target.chosen, ignored)) {
        return target.chosen.string() +
               " is a folder; give -o the answer file's name, or --name a pattern in that folder";
    }
    files::StagedFile probe = files::stageFile({}, folderOrCurrent(target.folder));
    if (!probe)
        return "cannot save in " + folderOrCurrent(target.folder).string() + ": " + probe.error;
    files::discardStaged(probe);
    return std::nullopt;
}

// The saved file's verdict when no render gives it: the same words as `velumar check`.
void warnUnlessSound(const fs::path& saved, const answer::Diagnosis& diagnosis, std::ostream& err) {
    if (diagnosis.verdict == answer::Verdict::Sound) return;
    err << saved.string() << ": warning: " << verdictText(diagnosis) << kLineFeed;
}

std::string_view modelOf(const KnownInstrument& known) {
    return known.identity ? std::string_view(known.identity->model) : std::string_view();
}

// One capture, saved and rendered with the overlays; its names on `out`.
Outcome grabOnce(const capture::Address& address, const GrabSettings& settings,
                 const OverlayLoad& overlays, unsigned number, KnownInstrument& known,
                 std::ostream& out, std::ostream& err) {
    // The name's time is the moment the capture starts; its model is known only after it.
    const std::tm started = localTimeNow();
    if (const auto problem = destinationProblem(planTarget(settings, number, started, {}))) {
        err << *problem << kLineFeed;
        return Outcome::NoDestination;
    }
    capture::Capture captured = fetchAnswer(address, settings, known, err);
    const Clock::time_point grabbed = Clock::now();
    if (!captured) {
        err << captured.error << kLineFeed;
        return captured.stopped ? Outcome::Stopped : Outcome::Failed;
    }
    const GrabTarget target = planTarget(settings, number, started, modelOf(known));
    const SaveResult saved = save(target, captured.answerFile, !settings.noRender);
    if (!saved.saved) {
        err << saved.error << kLineFeed;
        return Outcome::Failed;
    }
    out << saved.path.string() << kLineFeed << std::flush;
    const files::LoadedAnswer loaded = files::loadAnswerBytes(std::move(captured.answerFile));
    if (settings.noRender) {
        warnUnlessSound(saved.path, loaded.diagnosis, err);
        return Outcome::Saved;
    }
    const int status =
        renderSaved(saved, loaded, settings, overlays, target.format, grabbed, known, out, err);
    out << std::flush;
    return status == kExitSuccess ? Outcome::Saved : Outcome::Failed;
}

// Sleeps until `when`, waking early for Ctrl-C; false when it came.
bool waitUnlessInterrupted(std::chrono::steady_clock::time_point when) {
    constexpr milliseconds kGlance{20};
    while (std::chrono::steady_clock::now() < when) {
        if (interruptRequested()) return false;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            kGlance, when - std::chrono::steady_clock::now()));
    }
    return !interruptRequested();
}

std::string capturesText(unsigned count) {
    return std::to_string(count) + (count == 1 ? " capture" : " captures");
}

// --count and --interval: one capture after another, each started `interval` after the last
// one started, until the count is reached or Ctrl-C comes.
int grabSeries(const capture::Address& address, const GrabSettings& settings,
               const OverlayLoad& overlays, std::ostream& out, std::ostream& err) {
    const InterruptCatch interrupt;
    KnownInstrument known;
    unsigned failed = 0;
    unsigned done = 0;
    bool interrupted = false;
    bool dropped = false;  // Ctrl-C ended a capture still coming in
    const milliseconds interval = settings.interval.value_or(milliseconds{0});
    for (unsigned number = 1; settings.count == 0 || number <= settings.count; ++number) {
        const auto started = std::chrono::steady_clock::now();
        const Outcome outcome = grabOnce(address, settings, overlays, number, known, out, err);
        if (outcome == Outcome::Stopped) {
            interrupted = dropped = true;
            break;
        }
        ++done;
        if (outcome != Outcome::Saved) ++failed;
        if (outcome == Outcome::NoDestination) break;
        if (settings.count != 0 && number == settings.count) break;
        const milliseconds wait =
            outcome == Outcome::Failed ? std::max(interval, kRetryPause) : interval;
        if (!waitUnlessInterrupted(started + wait)) {
            interrupted = true;
            break;
        }
    }
    if (interrupted) {
        err << "stopped by Ctrl-C after " << capturesText(done)
            << (dropped ? "; the one still coming in is not saved" : "") << kLineFeed;
    }
    if (failed > 0) {
        err << failed << " of " << capturesText(done) << " failed" << kLineFeed;
        return kExitFailure;
    }
    return kExitSuccess;
}

int grabChecked(const capture::Address& address, const GrabSettings& settings, std::ostream& out,
                std::ostream& err) {
    // Read once for the whole series; a problem with them is told where each picture fails.
    const OverlayLoad overlays =
        settings.noRender ? OverlayLoad{} : loadOverlays(settings.picture.annotation);
    if (settings.count == 1) {
        KnownInstrument known;
        return grabOnce(address, settings, overlays, 1, known, out, err) == Outcome::Saved
                   ? kExitSuccess
                   : kExitFailure;
    }
    return grabSeries(address, settings, overlays, out, err);
}

}  // namespace

int runGrab(const GrabSettings& settings, std::ostream& out, std::ostream& err) {
    const GrabCheck checked = checkGrab(settings);
    if (!checked.address) {
        err << checked.problem << kLineFeed;
        return kExitUsage;
    }
    if (!checked.warning.empty()) err << "warning: " << checked.warning << kLineFeed;
    return grabChecked(*checked.address, settings, out, err);
}

Command addGrabCommand(CLI::App& program) {
    auto settings = std::make_shared<GrabSettings>();
    CLI::App* command = program.add_subcommand(
        "grab", "fetch the display dump from the instrument, save it and render it");
    command
        ->add_option("ADDRESS", settings->address,
                     "HOST[:PORT], [IPv6]:PORT, TCPIP::HOST::PORT::SOCKET, or the serial port: "
                     "/dev/ttyACM0 or ASRL/dev/ttyACM0::INSTR on Linux, COM3 or ASRL3::INSTR on "
                     "Windows")
        ->required();
    command
        ->add_option("-o,--output", settings->output,
                     "the answer file (default: velumar-YYYYMMDD-HHMMSS.dump in the current "
                     "folder)")
        ->type_name("FILE");
    command
        ->add_option("--name", settings->nameTemplate,
                     "the names of the saved files, without extension: {ts} is replaced by the "
                     "date and time (YYYYMMDD-HHMMSS), {n} by the capture's number from 1, "
                     "{model} by the instrument's model (default: velumar-{ts}; may start with "
                     "a folder)")
        ->type_name("PATTERN");
    command
        ->add_option_function<std::string>(
            "--count",
            [settings](const std::string& text) { settings->count = *parseCount(text).count; },
            "capture this many times, 0 for until Ctrl-C (default: 1)")
        ->type_name("N")
        ->check(CLI::Validator([](const std::string& text) { return parseCount(text).error; }, ""));
    command
        ->add_option_function<std::string>(
            "--interval",
            [settings](const std::string& text) {
                settings->interval = *parseInterval(text).timeout;
            },
            "with --count, start a capture this long after the last one started (such as 10s "
            "or 1m; default: at once)")
        ->type_name("TIME")
        ->check(
            CLI::Validator([](const std::string& text) { return parseInterval(text).error; }, ""));
    command->add_flag("--no-render", settings->noRender, "save the answer file only");
    command->add_flag_function(
        "--identify,!--no-identify",
        [settings](std::int64_t given) { settings->identify = given > 0; },
        "ask the instrument's maker, model and serial number (*IDN?) before the first "
        "capture, for the pictures and {model} (default: over a serial port, and when --name "
        "holds {model})");
    addLinkOptions(
        *command, settings->baud, settings->timeout,
        {"serial rate",
         "give up after this long without a byte from the instrument, and when the "
         "instrument's name or the answer's start takes longer (500ms, 15s, 1m); the whole "
         "answer may take this and twice its bytes' time at --baud (115200 over the network)",
         "15s"});
    addPictureOptions(*command, settings->picture);
    // The picture has no name of its own to take a format from: it is PNG unless asked.
    command->get_option("--format")->description("png, bmp or svg (default: png)");
    return Command{command, [command, settings] {
                       // The parser made the path from the argument's bytes, which are UTF-8.
                       const auto& output = command->get_option("--output")->results();
                       if (!output.empty()) settings->output = pathFromArgument(output.back());
                       const GrabCheck checked = checkGrab(*settings);
                       if (!checked.address) return usageError(*command, checked.problem);
                       if (!checked.warning.empty())
                           std::cerr << "warning: " << checked.warning << kLineFeed;
                       settings->progress = standardErrorIsTerminal();
                       // A series takes Ctrl-C itself; one grab ends at once, as render does,
                       // with no half-saved file left.
                       if (settings->count == 1) files::endOnSignalsRemovingTemporaries();
                       return grabChecked(*checked.address, *settings, std::cout, std::cerr);
                   }};
}

}  // namespace cli
