#include "cli/grab_command.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <iostream>
#include <memory>

#include "capture/answer.h"
#include "cli/failure_text.h"
#include "cli/grab_save.h"
#include "shell/answer_file.h"

namespace cli {

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr char kLineFeed = '\n';
constexpr double kMsPerSecond = 1000.0;
constexpr double kMsPerMinute = 60 * kMsPerSecond;
// An hour of silence is no instrument still answering.
constexpr milliseconds kMaxTimeout{60 * 60 * 1000};
constexpr std::string_view kTimeoutForms =
    "give a number with ms, s or m after it, such as 500ms, 15s or 1m";
constexpr unsigned kPercent = 100;

// The planned names: the picture shares the answer file's stem and folder.
struct GrabTarget {
    fs::path folder;
    std::string stem;  // for a default name, numbered when taken
    fs::path chosen;   // -o FILE, else empty
    PictureFormat format = PictureFormat::Png;
};

GrabTarget planTarget(const GrabSettings& settings) {
    GrabTarget target;
    target.format = settings.picture.format.value_or(PictureFormat::Png);
    if (!settings.output.empty()) {
        target.chosen = settings.output;
        target.folder = settings.output.has_parent_path() ? settings.output.parent_path() : ".";
        return target;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // Names relative to the current folder, so messages show them as the user would type them.
    target.folder = "";
    target.stem = defaultDumpStem(local);
    return target;
}

fs::path picturePathFor(const fs::path& saved, PictureFormat format) {
    fs::path picture = saved;
    return picture.replace_extension(extensionOf(format));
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

capture::Capture fetchAnswer(const capture::Address& address, const GrabSettings& settings,
                             std::ostream& err) {
    capture::CaptureSettings link;
    link.baud = settings.baud;
    link.timeout = settings.timeout;
    unsigned lastPercent = kPercent + 1;
    const capture::CaptureProgress progress =
        settings.progress ? progressLine(err, lastPercent) : capture::CaptureProgress{};
    capture::Capture captured = capture::captureOnce(address, link, progress);
    if (lastPercent <= kPercent) err << kLineFeed;
    return captured;
}

SaveResult save(const GrabTarget& target, std::span<const std::uint8_t> file) {
    if (!target.chosen.empty()) return saveReplacing(file, target.chosen);
    return saveUnderFreeName(file, target.folder, target.stem, kDumpExtension);
}

// The same steps as `velumar render` of the saved file, so both give the same picture.
int renderSaved(const SaveResult& saved, std::span<const std::uint8_t> file,
                const GrabSettings& settings, PictureFormat format, std::ostream& out,
                std::ostream& err) {
    const shell::AnswerResult result = shell::renderAnswerFile(
        file.data(), static_cast<std::int64_t>(file.size()), renderOptionsFor(settings.picture));
    if (!result) {
        err << saved.path.string() << ": " << failureText(result) << kLineFeed;
        return kExitFailure;
    }
    if (result.status == shell::AnswerStatus::WrongOpening) {
        err << saved.path.string() << ": warning: " << failureText(result) << kLineFeed;
    }
    const fs::path picture = picturePathFor(saved.path, format);
    const std::string error = writePicture(*result.image, picture, format);
    if (!error.empty()) {
        err << saved.path.string() << ": " << error << kLineFeed;
        return kExitFailure;
    }
    out << picture.string() << kLineFeed;
    return kExitSuccess;
}

}  // namespace

TimeoutParse parseTimeout(std::string_view text) {
    const std::string quoted = "'" + std::string(text) + "'";
    double factor = kMsPerSecond;
    std::string_view number = text;
    if (number.ends_with("ms")) {
        factor = 1.0;
        number.remove_suffix(2);
    } else if (number.ends_with("s")) {
        number.remove_suffix(1);
    } else if (number.ends_with("m")) {
        factor = kMsPerMinute;
        number.remove_suffix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                              std::chars_format::fixed);
    if (number.empty() || number.front() == '+' || number.front() == '-' || error != std::errc{} ||
        end != number.data() + number.size()) {
        return {std::nullopt, quoted + " is no time: " + std::string(kTimeoutForms)};
    }
    const auto ms = milliseconds(static_cast<long long>(std::llround(value * factor)));
    if (ms.count() <= 0) {
        return {std::nullopt, quoted + " would not wait at all: " + std::string(kTimeoutForms)};
    }
    if (ms > kMaxTimeout) {
        return {std::nullopt, quoted + " is longer than grab waits; give at most 60m"};
    }
    return {ms, {}};
}

std::optional<std::string> grabUsageProblem(const GrabSettings& settings) {
    const capture::AddressParse parsed = capture::parseAddress(settings.address);
    if (!parsed.address) return parsed.error;
    if (!capture::isSupportedBaud(settings.baud)) {
        return "--baud " + std::to_string(settings.baud) +
               " is no rate a serial port can be set to";
    }
    // The answer file is kept for later renders; a pipe would lose it.
    if (settings.output == "-")
        return "the answer file must be a file; standard output cannot take it";
    if (!settings.noRender && !settings.output.empty()) {
        const PictureFormat format = settings.picture.format.value_or(PictureFormat::Png);
        if (picturePathFor(settings.output, format) == settings.output) {
            return "the picture would replace the answer file " + settings.output.string() +
                   "; name it .dump, or give --no-render";
        }
    }
    return std::nullopt;
}

int runGrab(const GrabSettings& settings, std::ostream& out, std::ostream& err) {
    if (const auto problem = grabUsageProblem(settings)) {
        err << *problem << kLineFeed;
        return kExitUsage;
    }
    const capture::Address address = *capture::parseAddress(settings.address).address;
    const GrabTarget target = planTarget(settings);
    // Found out before the instrument is kept busy for nothing.
    std::error_code ignored;
    if (!fs::is_directory(target.folder.empty() ? fs::path(".") : target.folder, ignored)) {
        err << target.folder.string() << ": no such folder" << kLineFeed;
        return kExitFailure;
    }

    const capture::Capture captured = fetchAnswer(address, settings, err);
    if (!captured) {
        err << captured.error << kLineFeed;
        return kExitFailure;
    }

    const std::vector<std::uint8_t>& file = captured.answerFile;
    const SaveResult saved = save(target, file);
    if (!saved.saved) {
        err << saved.error << kLineFeed;
        return kExitFailure;
    }
    out << saved.path.string() << kLineFeed;
    if (settings.noRender) return kExitSuccess;
    return renderSaved(saved, file, settings, target.format, out, err);
}

Command addGrabCommand(CLI::App& program) {
    auto settings = std::make_shared<GrabSettings>();
    CLI::App* command = program.add_subcommand(
        "grab", "fetch the display dump from the instrument, save it and render it");
    command
        ->add_option("ADDRESS", settings->address,
                     "HOST[:PORT], [IPv6]:PORT, TCPIP::HOST::PORT::SOCKET, a serial device such "
                     "as /dev/ttyACM0, or ASRL/dev/ttyACM0::INSTR")
        ->required();
    command
        ->add_option("-o,--output", settings->output,
                     "the answer file (default: velumar-YYYYMMDD-HHMMSS.dump here)")
        ->type_name("FILE");
    command->add_flag("--no-render", settings->noRender, "save the answer file only");
    command->add_option("--baud", settings->baud, "serial rate")->capture_default_str();
    command
        ->add_option_function<std::string>(
            "--timeout",
            [settings](const std::string& text) {
                settings->timeout = *parseTimeout(text).timeout;
            },
            "give up after this long without a byte from the instrument, and when the "
            "instrument's name or the answer's start takes longer (500ms, 15s, 1m)")
        ->type_name("TIME")
        ->default_str("15s")
        ->check(
            CLI::Validator([](const std::string& text) { return parseTimeout(text).error; }, ""));
    addPictureOptions(*command, settings->picture);
    // The picture has no name of its own to take a format from: it is PNG unless asked.
    command->get_option("--format")->description("png or bmp (default: png)");
    return Command{command, [command, settings] {
                       if (const auto problem = grabUsageProblem(*settings)) {
                           return usageError(*command, *problem);
                       }
                       settings->progress = ::isatty(STDERR_FILENO) == 1;
                       return runGrab(*settings, std::cout, std::cerr);
                   }};
}

}  // namespace cli
