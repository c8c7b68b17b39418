/*
 * Gathers what is known of a picture's origin and turns it into keyword and text pairs for a PNG
 * file. originOf fills in title, sources and time; the instrument and the annotation stay empty
 * for the caller to set. pngTexts then skips whatever is empty. Trace sources and the instrument's
 * name are reduced to printable ASCII, while title and annotation pass through unchanged.
 */
#include "cli/picture_metadata.h"

#include <cstdio>
#include <string_view>
#include <system_error>

#include "answer/answer_file.h"
#include "files/path_text.h"
#include "response/catalog.h"
#include "version.h"

namespace cli {

namespace {

constexpr std::string_view kProgram = "velumar";
constexpr std::string_view kSourceSeparator = ", ";
constexpr char kFirstPrintable = 0x20;
constexpr char kLastPrintable = 0x7E;
constexpr char kUnprintable = '?';

std::string printable(std::string_view name) {
    std::string text(name);
    for (char& c : text) {
        if (c < kFirstPrintable || c > kLastPrintable) c = kUnprintable;
    }
    return text;
}

void appendSource(std::string& sources, std::string_view name) {
    // Leaving before the separator is added keeps "CH1", "" and "CH2" as "CH1, CH2".
    if (name.empty()) return;
    if (!sources.empty()) sources += kSourceSeparator;
    sources += printable(name);
}

}  // namespace

std::string traceSources(std::span<const std::uint8_t> answerFile) {
    const answer::AnswerLayout layout =
        answer::answerLayout(answerFile, static_cast<std::int64_t>(answerFile.size()));
    const response::TraceSourceCatalog catalog = answer::readCatalog(layout, answerFile);
    std::string sources;
    for (const std::string& entry : catalog.entries) appendSource(sources, entry);
    appendSource(sources, catalog.podName);
    return sources;
}

std::string rfc3339(Clock::time_point time) {
    // Rounds down rather than towards zero, so times before 1970 come out right: half a second
    // before the epoch becomes second -1, day -1, and prints as 1969-12-31T23:59:59Z.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const auto day = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{seconds - day};
    // Room for any year a time_point holds, and the compiler's worst case of every field.
    constexpr std::size_t kRoom = 64;
    char text[kRoom];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<Clock::time_point> modificationTime(const std::filesystem::path& file) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    // The file clock may count from another epoch, so the time is converted to the system clock
    // before it is cast to that clock's tick.
    return std::chrono::time_point_cast<Clock::duration>(std::chrono::file_clock::to_sys(written));
}

PictureOrigin originOf(const std::filesystem::path& input, std::span<const std::uint8_t> answerFile,
                       std::optional<Clock::time_point> captured) {
    return PictureOrigin{files::utf8Of(input.filename()), traceSources(answerFile), captured};
}

std::vector<picture::PngText> pngTexts(const PictureOrigin& origin) {
    std::vector<picture::PngText> texts{
        {"Software", std::string(kProgram) + " " + std::string(velumar::kVersion)}};
    if (!origin.title.empty()) texts.push_back({"Title", origin.title});
    std::string comment = origin.sources;
    // The line break goes in only after sources, so an annotation alone does not start with an
    // empty line.
    if (!origin.annotation.empty()) comment += (comment.empty() ? "" : "\n") + origin.annotation;
    if (!comment.empty()) texts.push_back({"Comment", comment});
    if (origin.captured) texts.push_back({"Creation Time", rfc3339(*origin.captured)});
    if (!origin.source.empty()) texts.push_back({"Source", printable(origin.source)});
    return texts;
}

}  // namespace cli
