// What the interpreter and the graticule draw on: the pixel canvas (screen/drawing.h) or the
// SVG canvas (screen/svg_canvas.h). A sink is a plain record with these free functions; the
// drawing code is a template over it, so each sink is called directly, never through a table.
//
// Every sink draws the same pixels: boxes (filled or outlined), spans, lines with both ends,
// single pixels, in the current colour, clipped at the picture's border, later over earlier.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>

#include "screen/image.h"

namespace screen {

enum class BoxMode { Filled, Outlined };

template <typename Sink>
concept DrawingSink = requires(Sink& sink, const Sink& constSink, std::int32_t v, Colour colour,
                               BoxMode mode) {
    setDrawColour(sink, colour);
    { drawColour(constSink) } -> std::same_as<Colour>;
    setBoxMode(sink, mode);
    drawBox(sink, v, v, v, v);
    drawSpan(sink, v, v, v, v);
    drawLine(sink, v, v, v, v);
    drawPixel(sink, v, v);
};

// A sink that hands on nothing but the traces (screen/overlay_sink.h) is spared the dot pass:
// that pass comes after the traces and draws only dots, so it can neither move a trace nor
// recolour one.
template <typename Sink>
inline constexpr bool kShowsTracesOnly = false;

// The pixels every sink gives a box and a span, so that the sinks share one reading of them.

// A box's pixels, both ends included, from a corner and extents that may be negative.
struct BoxEdges {
    std::int64_t left, top, right, bottom;
};

// Nothing for a box of width or height 0: without area it has no border either.
inline std::optional<BoxEdges> boxEdges(std::int32_t x, std::int32_t y, std::int32_t w,
                                        std::int32_t h) {
    std::int64_t left = x;
    std::int64_t top = y;
    std::int64_t width = w;
    std::int64_t height = h;
    if (width < 0) {
        left += width;
        width = -width;
    }
    if (height < 0) {
        top += height;
        height = -height;
    }
    if (width == 0 || height == 0) return std::nullopt;
    return BoxEdges{left, top, left + width - 1, top + height - 1};
}

// An outlined box as rows (left, right, y) and columns (x, top, bottom), each pixel once.
template <typename Row, typename Column>
void forEachOutlineRun(const BoxEdges& box, Row row, Column column) {
    row(box.left, box.right, box.top);
    if (box.bottom != box.top) row(box.left, box.right, box.bottom);
    if (box.bottom - box.top > 1) {
        column(box.left, box.top + 1, box.bottom - 1);
        if (box.right != box.left) column(box.right, box.top + 1, box.bottom - 1);
    }
}

// The far end of a span: w columns (h rows) from the start, counted in the span's direction.
inline std::int64_t spanEnd(std::int64_t start, std::int64_t extent) {
    return extent > 0 ? start + extent - 1 : start + extent + 1;
}

}  // namespace screen
