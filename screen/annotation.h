// What a user writes on a picture of the screen and lays over it: a note, the capture's time,
// labels at the traces and other captures' traces. All of it is drawn through the same sink
// calls as the screen, in the instrument's dot-matrix font over a box of the background, so
// every picture file and the window show it alike; none of it changes the picture's size.
//
//   note     top left, on the instrument's second and third text lines under the title
//   legend   under the note: the screen's name, then each overlay's in its treatment
//   stamp    bottom right, one text line above the instrument's settings line
//   label    at the left end of its source's trace, above the trace, in the trace's colour
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "response/byte_reader.h"
#include "response/catalog.h"
#include "screen/draw_list.h"
#include "screen/image.h"
#include "screen/overlay_sink.h"  // overlayColour
#include "screen/render_options.h"

namespace screen {

inline constexpr std::size_t kMaxNoteLines = 2;
// Forty cells and their margins fill the picture's width at every size.
inline constexpr std::size_t kMaxAnnotationLength = 40;

struct SourceLabel {
    std::string source;  // as the catalog names it: "CH1", "MA2", "POD1"
    std::u32string text;
};

// "CH1=Eingang": the source before the first '=' and the text after it; nothing without a '='
// or without a source before it.
std::optional<SourceLabel> labelFrom(std::string_view given);

// Another capture whose traces are drawn over the screen, without its readouts: views into a
// file the caller keeps.
struct OverlayScreen {
    response::Bytes list;
    response::TraceSourceCatalog catalog;
};

struct Annotation {
    std::vector<std::u32string> note;  // at most kMaxNoteLines
    std::u32string stamp;              // empty: none
    std::vector<SourceLabel> labels;
    std::vector<OverlayScreen> overlays;
    // With overlays: the screen's name first, then each overlay's, in their order.
    std::vector<std::u32string> legend;
};

// The first character of text that the font has no glyph for; a blank has its empty cell.
std::optional<char32_t> missingGlyph(std::u32string_view text);

// The frame is drawn; the list over it as drawList draws it, then, when options.annotation is
// set, its overlays, labels, note, legend and stamp.
RenderStatus drawScreen(AnySink sink, response::Bytes list,
                        const response::TraceSourceCatalog& catalog, const RenderOptions& options,
                        std::int32_t titleVariant = 0);

// The labels' sources that the screen of list shows no trace of, in the labels' order.
std::vector<std::string> unshownSources(response::Bytes list,
                                        const response::TraceSourceCatalog& catalog,
                                        const RenderOptions& options,
                                        const std::vector<SourceLabel>& labels);

// Where an annotation line's first dot goes, for the tests and the documentation: the top-left
// pixel of the first character's top-left dot.
struct TextPlace {
    std::int32_t x = 0, y = 0;
};
TextPlace notePlace(ScreenSize size, std::size_t line);
// The stamp ends at the right where the note begins at the left.
TextPlace stampPlace(ScreenSize size, std::size_t length);
// The columns a label's box covers, from its left pitch to its right one, for a trace whose
// left end is at x: one cell right of it, kept on the picture.
struct LabelColumns {
    std::int32_t left = 0, right = 0;
};
LabelColumns labelColumns(ScreenSize size, std::int32_t x, std::size_t length);
// A trace's left end x, and the highest and lowest rows the trace reaches under its label's
// columns: a trace that rises or falls right after its first point keeps clear of the label.
struct LabelAnchor {
    std::int32_t x = 0, top = 0, bottom = 0;
};
// Above the anchor's top, below its bottom when there is no room above, kept on the picture.
// A label goes above its trace's left end when the trace leaves that place free, else above
// (or below) all of the trace under it when that is within a division of the left end and
// under the title, else at the left end all the same.
TextPlace labelPlace(ScreenSize size, LabelAnchor anchor, std::size_t length);

// One line of text: each dot a filled square of the size's mark, a pitch of 4, 3 or 2 pixels,
// cells of six columns, over a box of `background` one pitch wider on every side. A character
// without a glyph is left as an empty cell.
void drawTextLine(AnySink sink, ScreenSize size, TextPlace place, std::u32string_view text,
                  Colour ink, Colour background);

}  // namespace screen
