// The pixel canvas: the drawing primitives written straight into an image. Each sets exactly
// the pixels its comment names and clips silently at the image border; text needs a font and
// lives in the platform layer. The canvas is one drawing sink (screen/drawing_sink.h).
#pragma once

#include <cstdint>

#include "screen/drawing_sink.h"
#include "screen/image.h"

namespace screen {

// A drawing context bound to one image. It starts white and Filled.
struct Canvas {
    std::uint8_t* pixels = nullptr;  // null when drawing could not start: nothing is drawn
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bytesPerPixel = 0;  // 3 for a ScreenImage, 4 for a PreviewImage
    Colour colour = kWhite;
    BoxMode boxMode = BoxMode::Filled;
};

Canvas beginDrawing(ScreenImage& image);
Canvas beginDrawing(PreviewImage& image);
inline bool drawingStarted(const Canvas& canvas) { return canvas.pixels != nullptr; }
void endDrawing(Canvas& canvas);

void setDrawColour(Canvas& canvas, Colour colour);
inline Colour drawColour(const Canvas& canvas) { return canvas.colour; }
void setBoxMode(Canvas& canvas, BoxMode mode);

// Negative extents are flipped first. Filled: the w x h pixels from (x, y); Outlined: their border.
void drawBox(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
// The line from (x, y) over w columns and h rows, both ends included; nothing when w or h is 0.
void drawSpan(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
// Bresenham between two points, both included, ties to the x axis, the same either way round.
void drawLine(Canvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// One pixel; off the image nothing.
void drawPixel(Canvas& canvas, std::int32_t x, std::int32_t y);

// Paints one pixel in an explicit colour without touching the context's colour; the seam the
// platform layer's text drawing writes its glyphs through.
void paintPixel(Canvas& canvas, std::int32_t x, std::int32_t y, Colour colour);

}  // namespace screen
