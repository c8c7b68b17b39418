// The annotation's places are the title's, scaled: the title's first column is 18 pixels from
// the left on Large and its top row 19 from the top; the instrument's text lines are 10 dot
// pitches apart, and its settings line at the bottom begins 977 pixels down.
#include "screen/annotation.h"

#include <algorithm>
#include <cmath>

#include "screen/dot_font.h"
#include "screen/trace_starts.h"
#include "screen/unicode_text.h"

namespace screen {
namespace {

constexpr double kTextLeftOnLarge = 18;
constexpr double kTitleTopOnLarge = 19;
constexpr double kSettingsLineTopOnLarge = 977;
constexpr std::int32_t kLineAdvance = 10;  // in dot pitches
constexpr std::int32_t kCellColumns = 6;   // a gap column and five
constexpr std::int32_t kGlyphRows = 7;
constexpr std::int32_t kPitchesPerDivision = 25;
// A label starts one cell right of the trace's left end, clear of the level markers there.
constexpr std::int32_t kLabelIndent = kCellColumns;
constexpr std::int32_t kLabelLift = 2;  // pitches between the trace's end and the label
// A label moved clear of its trace stays within a division of the trace's left end.
constexpr std::int32_t kLabelReach = kPitchesPerDivision;

std::int32_t scaledFromLarge(ScreenSize size, double pixels) {
    return static_cast<std::int32_t>(std::floor(pixels * geometryOf(size).sizeScale + 0.5));
}

// 4, 3 or 2 pixels from one dot to the next: a division is 25 of them.
std::int32_t pitchOf(ScreenSize size) { return geometryOf(size).division / kPitchesPerDivision; }

std::int32_t textWidth(ScreenSize size, std::size_t length) {
    if (length == 0) return 0;
    const auto cells = static_cast<std::int32_t>(length);
    return (kCellColumns * cells - 2) * pitchOf(size) + geometryOf(size).markSize;
}

std::int32_t textHeight(ScreenSize size) {
    return (kGlyphRows - 1) * pitchOf(size) + geometryOf(size).markSize;
}

Colour inkOf(const RenderOptions& options) { return options.blackWhite ? kBlack : kWhite; }

template <typename Draw>
void onSink(AnySink sink, Draw draw) {
    std::visit([&](auto* target) { draw(*target); }, sink);
}

// An entry for each source the labels name, with the length of its longest label.
TraceStarts startsFor(const std::vector<SourceLabel>& labels, ScreenSize size, bool keepsLines) {
    TraceStarts found;
    found.size = size;
    found.keepsLines = keepsLines;
    for (const SourceLabel& label : labels) {
        const auto same = [&](const TraceStart& start) { return start.source == label.source; };
        auto entry = std::find_if(found.starts.begin(), found.starts.end(), same);
        if (entry == found.starts.end()) {
            found.starts.push_back({label.source, 0, false, 0, 0, {}, 0, {}});
            entry = found.starts.end() - 1;
        }
        entry->labelLength = std::max(entry->labelLength, label.text.size());
    }
    return found;
}

const TraceStart* startOf(const TraceStarts& found, std::string_view source) {
    for (const TraceStart& start : found.starts)
        if (start.source == source && start.drawn) return &start;
    return nullptr;
}

// How high and low the trace reaches over the columns from left to right: each of its lines
// that crosses them counts with both ends, so a line leaving the columns is not missed.
LabelAnchor anchorOf(const TraceStart& start, std::int32_t left, std::int32_t right) {
    LabelAnchor anchor{start.x, start.y, start.y};
    for (const TraceLine& line : start.lines) {
        if (std::max(line.x1, line.x2) < left || std::min(line.x1, line.x2) > right) continue;
        anchor.top = std::min({anchor.top, line.y1, line.y2});
        anchor.bottom = std::max({anchor.bottom, line.y1, line.y2});
    }
    return anchor;
}

// How many of the trace's lines cross the box of a label of `length` characters at `place`.
std::size_t crossings(const TraceStart& start, ScreenSize size, TextPlace place,
                      std::size_t length) {
    const std::int32_t pitch = pitchOf(size);
    const std::int32_t left = place.x - pitch, right = place.x + textWidth(size, length) + pitch;
    const std::int32_t top = place.y - pitch, bottom = place.y + textHeight(size) + pitch;
    std::size_t count = 0;
    for (const TraceLine& line : start.lines)
        if (std::max(line.x1, line.x2) >= left && std::min(line.x1, line.x2) < right &&
            std::max(line.y1, line.y2) >= top && std::min(line.y1, line.y2) < bottom)
            ++count;
    return count;
}

// Next to the trace's left end when the trace leaves that place free; else above (or below)
// all of the trace under the label, when that is near the left end and clear of the title.
TextPlace placeOfLabel(ScreenSize size, const TraceStart& start, std::size_t length) {
    const TextPlace atEnd = labelPlace(size, {start.x, start.y, start.y}, length);
    if (crossings(start, size, atEnd, length) == 0) return atEnd;
    const LabelColumns columns = labelColumns(size, start.x, length);
    const TextPlace clear = labelPlace(size, anchorOf(start, columns.left, columns.right), length);
    const bool near = std::abs(clear.y - start.y) <= kLabelReach * pitchOf(size);
    const bool underTitle = clear.y >= notePlace(size, 0).y;
    return near && underTitle ? clear : atEnd;
}

void drawLabels(AnySink sink, const Annotation& annotation, const TraceStarts& found,
                const RenderOptions& options) {
    for (const SourceLabel& label : annotation.labels) {
        const TraceStart* start = startOf(found, label.source);
        if (start == nullptr) continue;
        drawTextLine(sink, options.size, placeOfLabel(options.size, *start, label.text.size()),
                     label.text, start->colour, backgroundOf(options));
    }
}

void drawTexts(AnySink sink, const Annotation& annotation, const RenderOptions& options) {
    std::size_t line = 0;
    for (const std::u32string& text : annotation.note)
        drawTextLine(sink, options.size, notePlace(options.size, line++), text, inkOf(options),
                     backgroundOf(options));
    if (!annotation.overlays.empty()) {
        for (std::size_t i = 0; i < annotation.legend.size(); ++i) {
            const Colour ink = i == 0 ? inkOf(options) : overlayColour(kWhite, options.blackWhite);
            drawTextLine(sink, options.size, notePlace(options.size, line++), annotation.legend[i],
                         ink, backgroundOf(options));
        }
    }
    if (!annotation.stamp.empty())
        drawTextLine(sink, options.size, stampPlace(options.size, annotation.stamp.size()),
                     annotation.stamp, inkOf(options), backgroundOf(options));
}

}  // namespace

std::optional<char32_t> missingGlyph(std::u32string_view text) {
    for (const char32_t character : text)
        if (!inFont(character)) return character;
    return std::nullopt;
}

std::optional<SourceLabel> labelFrom(std::string_view given) {
    const std::size_t equals = given.find('=');
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    return SourceLabel{std::string(given.substr(0, equals)),
                       codePointsOf(given.substr(equals + 1))};
}

TextPlace notePlace(ScreenSize size, std::size_t line) {
    const auto advance = static_cast<std::int32_t>(line + 1) * kLineAdvance * pitchOf(size);
    return {scaledFromLarge(size, kTextLeftOnLarge),
            scaledFromLarge(size, kTitleTopOnLarge) + advance};
}

TextPlace stampPlace(ScreenSize size, std::size_t length) {
    const std::int32_t extent = geometryOf(size).canvasExtent;
    return {extent - scaledFromLarge(size, kTextLeftOnLarge) - textWidth(size, length),
            scaledFromLarge(size, kSettingsLineTopOnLarge) - kLineAdvance * pitchOf(size)};
}

LabelColumns labelColumns(ScreenSize size, std::int32_t x, std::size_t length) {
    const std::int32_t pitch = pitchOf(size);
    const std::int32_t extent = geometryOf(size).canvasExtent;
    const std::int32_t width = textWidth(size, length);
    const std::int32_t left =
        std::clamp(x + kLabelIndent * pitch, pitch, std::max(pitch, extent - pitch - width));
    return {left - pitch, left + width + pitch};
}

TextPlace labelPlace(ScreenSize size, LabelAnchor anchor, std::size_t length) {
    const std::int32_t pitch = pitchOf(size);
    const std::int32_t extent = geometryOf(size).canvasExtent;
    const std::int32_t height = textHeight(size);
    std::int32_t top = anchor.top - kLabelLift * pitch - height;
    if (top - pitch < 0) top = anchor.bottom + (kLabelLift + 1) * pitch;
    return {labelColumns(size, anchor.x, length).left + pitch,
            std::clamp(top, pitch, std::max(pitch, extent - pitch - height))};
}

void drawTextLine(AnySink sink, ScreenSize size, TextPlace place, std::u32string_view text,
                  Colour ink, Colour background) {
    if (text.empty()) return;
    const std::int32_t pitch = pitchOf(size);
    const std::int32_t mark = geometryOf(size).markSize;
    onSink(sink, [&](auto& target) {
        setBoxMode(target, BoxMode::Filled);
        setDrawColour(target, background);
        drawBox(target, place.x - pitch, place.y - pitch, textWidth(size, text.size()) + 2 * pitch,
                textHeight(size) + 2 * pitch);
        setDrawColour(target, ink);
        std::int32_t cellLeft = place.x;
        for (const char32_t character : text) {
            if (const GlyphRows* rows = glyphOf(character)) {
                for (std::int32_t row = 0; row < kGlyphRows; ++row)
                    for (std::size_t column = 0; column < (*rows)[0].size(); ++column)
                        if ((*rows)[static_cast<std::size_t>(row)][column] == '#')
                            drawBox(target, cellLeft + static_cast<std::int32_t>(column) * pitch,
                                    place.y + row * pitch, mark, mark);
            }
            cellLeft += kCellColumns * pitch;
        }
    });
}

RenderStatus drawScreen(AnySink sink, response::Bytes list,
                        const response::TraceSourceCatalog& catalog, const RenderOptions& options,
                        std::int32_t titleVariant) {
    const Annotation* annotation = options.annotation;
    if (annotation == nullptr) return drawList(sink, list, catalog, options, nullptr, titleVariant);
    TraceStarts found = startsFor(annotation->labels, options.size, true);
    const RenderStatus status =
        annotation->labels.empty()
            ? drawList(sink, list, catalog, options, nullptr, titleVariant)
            : drawListFindingTraces(sink, list, catalog, options, found, titleVariant);
    for (const OverlayScreen& overlay : annotation->overlays)
        drawOverlayTraces(sink, overlay.list, overlay.catalog, options);
    drawLabels(sink, *annotation, found, options);
    drawTexts(sink, *annotation, options);
    return status;
}

std::vector<std::string> unshownSources(response::Bytes list,
                                        const response::TraceSourceCatalog& catalog,
                                        const RenderOptions& options,
                                        const std::vector<SourceLabel>& labels) {
    TraceStarts found = startsFor(labels, options.size, false);
    IndexCanvas nowhere;  // no pixels: the list is walked, nothing is drawn
    RenderOptions plain = options;
    plain.annotation = nullptr;
    drawListFindingTraces(&nowhere, list, catalog, plain, found);
    std::vector<std::string> unshown;
    for (const SourceLabel& label : labels)
        if (startOf(found, label.source) == nullptr) unshown.push_back(label.source);
    return unshown;
}

}  // namespace screen
