// What the interpreter and the graticule draw on: the pixel canvas (screen/drawing.h) or the
// SVG canvas (screen/svg_canvas.h). A sink is a plain record with these free functions; the
// drawing code is a template over it, so each sink is called directly, never through a table.
//
// Every sink draws the same pixels: boxes (filled or outlined), spans, lines with both ends,
// single pixels, in the current colour, clipped at the picture's border, later over earlier.
#pragma once

#include <concepts>
#include <cstdint>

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

}  // namespace screen
