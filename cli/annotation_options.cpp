/*
 * Turns the command line's note, stamp, label and overlay options into the annotation drawn on a
 * picture. stampTimesJoined works on the raw arguments, so it has to run before the parser that
 * addAnnotationOptions sets up. annotationProblem then words the first mistake in the parsed
 * texts, and loadOverlays reads the overlay files and reports their failures itself. annotationFor
 * builds the result and silently leaves out a label or stamp it cannot read, so a mistake is only
 * heard of if annotationProblem was asked first.
 */
#include "cli/annotation_options.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "answer/render_answer.h"
#include "cli/failure_text.h"
#include "files/path_text.h"
#include "screen/annotation_words.h"
#include "screen/unicode_text.h"

namespace cli {

namespace {

using Clock = std::chrono::system_clock;

constexpr std::string_view kTypedLineEnd = "\\n";  // a shell passes `\n` as two characters
constexpr std::string_view kStampOption = "--stamp";
constexpr std::size_t kYearDigits = 4;
constexpr int kMinutesPerHour = 60;
constexpr int kSecondsPerMinute = 60;
constexpr int kFirstYear = 1900;  // std::tm counts years from it

// The note's lines: each --note, split at its line ends, real or typed.
std::vector<std::string> noteLines(const AnnotationOptions& options) {
    std::vector<std::string> lines;
    // Each note is taken by value because its typed line ends are replaced in place before the
    // split.
    for (std::string note : options.notes) {
        for (std::size_t at = note.find(kTypedLineEnd); at != std::string::npos;
             at = note.find(kTypedLineEnd, at + 1))
            note.replace(at, kTypedLineEnd.size(), "\n");
        std::size_t start = 0;
        for (std::size_t end = note.find('\n'); end != std::string::npos;
             end = note.find('\n', start)) {
            lines.push_back(note.substr(start, end - start));
            start = end + 1;
        }
        // The text after the last line end counts even when empty: "a\n" gives "a" and "", two
        // lines towards the limit, and an empty --note gives one.
        lines.push_back(note.substr(start));
    }
    return lines;
}

// "U+00E9 'é'": a character as a message names it.
std::string characterName(char32_t character) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    std::string name = code;
    // A control character is named by its code alone, as printing it could upset the terminal.
    if (!screen::isControlCharacter(character)) {
        name += " '";
        screen::appendUtf8(name, character);
        name += "'";
    }
    return name;
}

// Why `points` cannot be written on the picture as `what`; "" when they can.
std::string textProblem(std::string_view what, std::u32string_view points) {
    if (const std::optional<char32_t> missing = screen::missingGlyph(points)) {
        return std::string(what) + " holds " + characterName(*missing) +
               ", which the dot-matrix font has no glyph for";
    }
    // The length is in code points, not bytes: "é" counts once though UTF-8 takes two bytes for
    // it.
    if (points.size() > screen::kMaxAnnotationLength) {
        return std::string(what) + " has " + std::to_string(points.size()) +
               " characters; a line holds at most " +
               std::to_string(screen::kMaxAnnotationLength);
    }
    return "";
}

// Days since 1970-01-01 of a civil date (the proleptic Gregorian calendar).
long long daysFromCivil(int year, unsigned month, unsigned day) {
    const std::chrono::sys_days days = std::chrono::year{year} / std::chrono::month{month} /
                                       std::chrono::day{day};
    return days.time_since_epoch().count();
}

// Reads the fields as if they were UTC and ignores tm_isdst, so two readings of one instant differ
// by exactly their zone offset. 1970-01-02 01:00:00 gives (1 * 24 + 1) * 60 * 60 = 90000.
long long secondsOf(const std::tm& time) {
    return ((daysFromCivil(time.tm_year + kFirstYear, static_cast<unsigned>(time.tm_mon + 1),
                           static_cast<unsigned>(time.tm_mday)) *
                 24 +
             time.tm_hour) *
                kMinutesPerHour +
            time.tm_min) *
               kSecondsPerMinute +
           time.tm_sec;
}

// The sign is split off first, because division truncates towards zero and -30 would lose its
// minus in the hours. -30 gives "-00:30", and -210 gives "-03:30".
std::string offsetText(long long offsetMinutes) {
    const char sign = offsetMinutes < 0 ? '-' : '+';
    const long long size = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    // Room for the compiler's worst case of both fields.
    char text[48];
    std::snprintf(text, sizeof text, "%c%02lld:%02lld", sign, size / kMinutesPerHour,
                  size % kMinutesPerHour);
    return text;
}

std::string dateAndMinute(const std::tm& time) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", time.tm_year + kFirstYear,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min);
    return text;
}

}  // namespace

// CLI11 keeps references to the fields of `options` and fills them while parsing, so `options` has
// to outlive the parse.
void addAnnotationOptions(CLI::App& command, AnnotationOptions& options) {
    // Without allow_extra_args(false) an option bound to a vector would go on taking the arguments
    // after its first, such as the file to draw. Repeating the option still adds to the list.
    command
        .add_option("--note", options.notes,
                    "a note at the top left of the picture; two lines at most, split by \\n or "
                    "a second --note")
        ->type_name("TEXT")
        ->allow_extra_args(false);
    // A flag, which never takes the argument after it as its time: `--stamp scope.dump` stamps
    // the picture of scope.dump. Given as --stamp=TIME, or as a date after it, it takes TIME; a
    // flag given alone reads "true", which here means the capture's time.
    command
        .add_flag("--stamp", options.stamp,
                  "the capture's time at the bottom right, as YYYY-MM-DD HH:MM +HH:MM local time; "
                  "--stamp=TIME gives the time instead")
        ->transform([](std::string given) { return given == "true" ? std::string() : given; })
        ->type_name("[=TIME]");
    command
        .add_option("--label", options.labels,
                    "TEXT at the left end of the trace of SOURCE, in its colour; repeatable")
        ->type_name("SOURCE=TEXT")
        ->allow_extra_args(false);
    command
        .add_option("--overlay", options.overlays,
                    "draw this answer file's traces over the picture, dimmed; repeatable")
        ->type_name("FILE")
        ->allow_extra_args(false);
}

// The parser sees --stamp as a flag that leaves the next argument alone, so a date after it is
// joined on here: "--stamp", "2024-05-01 12:30" becomes "--stamp=2024-05-01 12:30".
std::vector<std::string> stampTimesJoined(std::vector<std::string> arguments) {
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        const std::string& next = arguments[i + 1];
        // Four digits and a hyphen are enough to tell a time from a file name here; stampFrom
        // judges the rest. The size test comes first, so index 4 exists.
        const bool dated = next.size() > kYearDigits && next[kYearDigits] == '-' &&
                           std::all_of(next.begin(), next.begin() + kYearDigits,
                                       [](char c) { return c >= '0' && c <= '9'; });
        if (arguments[i] != kStampOption || !dated) continue;
        arguments[i] += "=" + next;
        // `next` refers into the vector, so it must not be used after this erase.
        arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    return arguments;
}

std::optional<std::string> annotationProblem(const AnnotationOptions& options) {
    const std::vector<std::string> lines = noteLines(options);
    if (lines.size() > screen::kMaxNoteLines) {
        return "--note gives " + std::to_string(lines.size()) + " lines; a note holds at most " +
               std::to_string(screen::kMaxNoteLines);
    }
    for (const std::string& line : lines)
        if (std::string problem = textProblem("--note", screen::codePointsOf(line));
            !problem.empty())
            return problem;
    for (const std::string& given : options.labels) {
        const std::optional<screen::SourceLabel> label = screen::labelFrom(given);
        if (!label) return "--label wants SOURCE=TEXT, such as CH1=Eingang, not '" + given + "'";
        if (std::string problem = textProblem("--label " + label->source, label->text);
            !problem.empty())
            return problem;
    }
    // An empty stamp passes, since it asks for the capture's time.
    if (options.stamp && !options.stamp->empty() && !stampFrom(*options.stamp)) {
        return "--stamp wants a time as YYYY-MM-DD HH:MM, an offset such as +01:00 after it "
               "if it is not local time, not '" +
               *options.stamp + "'";
    }
    return std::nullopt;
}

std::string stampText(Clock::time_point time) {
    const std::time_t seconds = Clock::to_time_t(time);
    // Copied at once: the standard's localtime and gmtime hand out one shared record.
    const std::tm local = *std::localtime(&seconds);
    const std::tm utc = *std::gmtime(&seconds);
    // The day count keeps this right across midnight: 00:30 local on 1 January against 23:30 UTC
    // the day before is 3600 seconds, so 60 minutes and "+01:00". Summer time is included, as
    // `local` already has it.
    const long long offset = (secondsOf(local) - secondsOf(utc)) / kSecondsPerMinute;
    return dateAndMinute(local) + " " + offsetText(offset);
}

// Gives a typed time back in the stamp's own form, or nothing if it does not read as one.
// "2024-5-1 9:05 +1:00" becomes "2024-05-01 09:05 +01:00".
std::optional<std::string> stampFrom(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, offsetHours = 0, offsetMinutes = 0;
    char sign = 0;
    int read = 0;
    const std::string given(text);
    // %n stores how many characters were read and is not counted as a field, hence five.
    const int fields = std::sscanf(given.c_str(), "%4d-%2d-%2d %2d:%2d%n", &year, &month, &day,
                                   &hour, &minute, &read);
    // %2d also accepts a signed number such as -1, so the lower bounds are needed too.
    if (fields != 5 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || hour < 0 || minute < 0 || year < 1)
        return std::nullopt;
    // Whatever follows the minutes must be a complete offset: ":20" for seconds is refused below.
    const std::string rest = given.substr(static_cast<std::size_t>(read));
    std::tm time{};
    time.tm_year = year - kFirstYear;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    if (rest.empty()) {
        // -1 lets mktime work out whether summer time applies; the zero from time{} would claim
        // standard time and move summer stamps by an hour.
        time.tm_isdst = -1;
        const std::time_t seconds = std::mktime(&time);
        if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
        return stampText(Clock::from_time_t(seconds));
    }
    int offsetRead = 0;
    // The offset must use up the whole rest: "+01:00x" yields three fields but stops at 6 of 7
    // characters.
    if (std::sscanf(rest.c_str(), " %c%2d:%2d%n", &sign, &offsetHours, &offsetMinutes,
                    &offsetRead) != 3 ||
        static_cast<std::size_t>(offsetRead) != rest.size() || (sign != '+' && sign != '-') ||
        offsetHours > 23 || offsetMinutes > 59 || offsetHours < 0 || offsetMinutes < 0)
        return std::nullopt;
    const int total = offsetHours * kMinutesPerHour + offsetMinutes;
    // The time is printed as typed beside its offset, not converted to local time.
    return dateAndMinute(time) + " " + offsetText(sign == '-' ? -total : total);
}

// Stops at the first file that fails, with `problem` set and the earlier overlays still in the
// result, so check `problem` before using them. Screens, names and files are filled together and
// share their order.
OverlayLoad loadOverlays(const AnnotationOptions& options) {
    OverlayLoad load;
    for (const std::filesystem::path& path : options.overlays) {
        files::LoadedAnswer file = files::loadAnswer(path);
        if (!file) {
            load.problem = path.string() + ": " + failureText(file.read);
            return load;
        }
        const answer::AnswerScreen screen = answer::answerScreen(file.read.bytes, file.read.length);
        if (!answer::givesPicture(screen.status)) {
            load.problem = path.string() + ": gives no screen to lay over the picture";
            return load;
        }
        // The screen views the bytes, which stay where they are as the file is moved.
        load.overlays.screens.push_back({screen.list, screen.catalog});
        load.overlays.names.push_back(files::utf8Of(path.filename()));
        load.overlays.files.push_back(std::move(file));
    }
    return load;
}

std::optional<screen::Annotation> annotationFor(const AnnotationOptions& options,
                                                const LoadedOverlays& overlays,
                                                std::optional<Clock::time_point> captured,
                                                std::string_view screenName) {
    // A stamp that is present but empty still counts as asked for.
    if (options.notes.empty() && !options.stamp && options.labels.empty() &&
        overlays.files.empty())
        return std::nullopt;
    screen::Annotation annotation;
    for (const std::string& line : noteLines(options))
        annotation.note.push_back(screen::codePointsOf(line));
    if (options.stamp) {
        // A typed time wins over the capture's; with neither, the picture gets no stamp.
        const std::optional<std::string> stamp =
            !options.stamp->empty() ? stampFrom(*options.stamp)
            : captured              ? std::optional(stampText(*captured))
                                    : std::nullopt;
        if (stamp) annotation.stamp = screen::codePointsOf(*stamp);
    }
    for (const std::string& given : options.labels)
        if (std::optional<screen::SourceLabel> label = screen::labelFrom(given))
            annotation.labels.push_back(std::move(*label));
    // These screens still view bytes owned by `overlays.files`, so `overlays` has to outlive the
    // annotation.
    annotation.overlays = overlays.screens;
    // The legend exists only with overlays: the picture's own name first, then theirs in the order
    // given, so two overlays make three entries.
    if (!overlays.files.empty()) annotation.legend.push_back(screen::legendName(screenName));
    for (const std::string& name : overlays.names)
        annotation.legend.push_back(screen::legendName(name));
    return annotation;
}

}  // namespace cli
