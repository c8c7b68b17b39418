// "Vergleichen mit…" and a drop with Shift held: other captures' traces laid over the picture
// shown, and over the captures that follow, until the next plain drop; and the one annotation
// the window draws every picture with, from them and the note in force.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/load_answer.h"
#include "screen/annotation.h"

namespace shell {

inline constexpr std::string_view kCompareDialogTitle = "Vergleichen mit";
inline constexpr std::string_view kComparing = "mit Vergleich";
inline constexpr std::string_view kNothingToCompare = "kein Bild zum Vergleichen";

// A capture laid over the screen: its name for the legend, and its answer file, shared by the
// pictures drawn with it on any thread.
struct OverlayFile {
    std::string name;  // UTF-8, as the title shows a file's name
    std::shared_ptr<const files::LoadedAnswer> file;
};

// The loaded file as an overlay; or, with none, why it cannot be one, in German, the name
// first. A file the diagnosis finds damaged is laid over all the same, with its warning.
struct OverlayChoice {
    std::optional<OverlayFile> overlay;
    std::string problem;  // without an overlay: why; with one: the warning it needs, or ""
};
OverlayChoice overlayFrom(const std::filesystem::path& path, files::LoadedAnswer loaded);

// What the window writes on a picture of the screen named `screenName`: the note and labels
// in force, then the overlays in their order with a legend that names the screen first.
// Nothing when there is neither. The annotation keeps the overlays' files as long as it lives.
std::shared_ptr<const screen::Annotation> windowAnnotation(
    const std::shared_ptr<const screen::Annotation>& note,
    const std::vector<OverlayFile>& overlays, std::string_view screenName);

}  // namespace shell
