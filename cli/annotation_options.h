// What render and grab write on a picture and lay over it: --note, --stamp, --label and
// --overlay, checked before anything is drawn and made into the screen's annotation for each
// picture.
#pragma once

#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/load_answer.h"
#include "screen/annotation.h"

namespace cli {

struct AnnotationOptions {
    std::vector<std::string> notes;   // each may hold a line end; two lines in all
    std::optional<std::string> stamp;  // "": the capture's time; else the time given
    std::vector<std::string> labels;   // SOURCE=TEXT
    std::vector<std::filesystem::path> overlays;
};

// The command line with `--stamp 2026-12-24 14:03` read as `--stamp=2026-12-24 14:03`: --stamp
// is a flag, so an argument after it is its time only when it begins as a date does (four
// digits and a dash), and never an input or an address.
std::vector<std::string> stampTimesJoined(std::vector<std::string> arguments);

// Adds --note, --stamp, --label and --overlay.
void addAnnotationOptions(CLI::App& command, AnnotationOptions& options);

// Why the options cannot be drawn: too many note lines, a line too long, a character the
// font lacks (named), a label without its source, a time not in the stamp's form; nothing
// when they can.
std::optional<std::string> annotationProblem(const AnnotationOptions& options);

// "2026-12-24 14:03 +01:00": local time to the minute with its offset from UTC.
std::string stampText(std::chrono::system_clock::time_point time);

// The stamp's form read from --stamp=TIME: "YYYY-MM-DD HH:MM" is local time, and an offset
// (" +01:00", " -05:00", " +00:00") may follow; nothing for any other text.
std::optional<std::string> stampFrom(std::string_view text);

// The overlays loaded and laid out once for all pictures; each keeps its file's bytes, which
// its screen views.
struct LoadedOverlays {
    std::vector<files::LoadedAnswer> files;
    std::vector<screen::OverlayScreen> screens;
    std::vector<std::string> names;  // as the legend shows them
};
// Loaded, or why one cannot be drawn over a screen.
struct OverlayLoad {
    LoadedOverlays overlays;
    std::string problem;
};
OverlayLoad loadOverlays(const AnnotationOptions& options);

// The annotation of one picture: the note, the stamp of `captured` (or the time given), the
// labels, and the overlays with a legend that names `screenName` and each overlay. Nothing when
// no option asks for an annotation. Views into `overlays`, which must outlive it.
std::optional<screen::Annotation> annotationFor(
    const AnnotationOptions& options, const LoadedOverlays& overlays,
    std::optional<std::chrono::system_clock::time_point> captured, std::string_view screenName);

}  // namespace cli
