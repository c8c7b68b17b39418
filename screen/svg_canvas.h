// The SVG canvas: a drawing sink that writes an SVG 1.1 picture of the screen instead of
// pixels. Coordinates lie on the pixel grid, so that a renderer at the native size without
// smoothing sets the pixels the pixel canvas sets.
//
// Consecutive drawings in one colour share one path element: filled rectangles (boxes, spans,
// single pixels, dots) in one, lines in another, a line that starts where the last one ended
// continuing the polyline. A trace is so one path per stream and colour, a dot stream's dots
// and its dot-matrix text one path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/drawing_sink.h"
#include "screen/image.h"

namespace screen {

struct SvgPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr bool operator==(SvgPoint, SvgPoint) = default;
};

enum class SvgElementKind { None, Rectangles, Lines };

struct SvgCanvas {
    std::int32_t width = 0;
    std::int32_t height = 0;
    Colour colour = kWhite;
    BoxMode boxMode = BoxMode::Filled;

    std::string body;  // the finished elements
    // The element still open: its kind, colour, path data, and its current point (where the
    // last line ended, or the corner of the last rectangle).
    SvgElementKind kind = SvgElementKind::None;
    Colour elementColour;
    std::string path;
    SvgPoint pen;
    // The last single pixel, held back: a line that starts there covers it.
    bool pixelPending = false;
    SvgPoint pendingPixel;
    Colour pendingColour;
};

// An SVG canvas of the given size, nothing drawn; it starts white and Filled.
SvgCanvas beginSvg(std::int32_t width, std::int32_t height);

void setDrawColour(SvgCanvas& canvas, Colour colour);
inline Colour drawColour(const SvgCanvas& canvas) { return canvas.colour; }
void setBoxMode(SvgCanvas& canvas, BoxMode mode);
void drawBox(SvgCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
void drawSpan(SvgCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
void drawLine(SvgCanvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2);
void drawPixel(SvgCanvas& canvas, std::int32_t x, std::int32_t y);

// What the document says about itself: the input's name and the time of the capture (RFC 3339;
// left out when empty).
struct SvgDescription {
    std::string title;
    std::string captureTime;
};

// The whole document: the background, everything drawn, in drawing order.
std::string finishSvg(SvgCanvas& canvas, Colour background, const SvgDescription& description);

// text with &, <, >, " and ' written as XML entities, and the characters XML 1.0 does not
// allow left out.
std::string xmlEscaped(std::string_view text);

}  // namespace screen
