// The palette-index canvas: a drawing sink that writes one byte a pixel, the index of its
// colour in a palette the drawing builds as colours come. A PNG encoder writes its rows
// directly; an RGB picture for the screen is made from it in one pass.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "screen/drawing_sink.h"
#include "screen/image.h"
#include "screen/render_options.h"

namespace screen {

// Rows top-down, one palette index a pixel.
struct IndexImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> indices;
    std::vector<Colour> palette;  // at most 256 colours; entry 0 is the background

    Colour pixel(std::int32_t x, std::int32_t y) const;
};

// The canvas of the options' size, every pixel the background (black, or white in black and
// white) as palette entry 0. Nothing when the memory cannot be had.
std::optional<IndexImage> createIndexImage(const RenderOptions& options);

// The same picture in RGB.
ScreenImage screenImageOf(const IndexImage& image);

// A drawing context bound to one index image. It starts white and Filled.
struct IndexCanvas {
    std::uint8_t* pixels = nullptr;  // null when drawing could not start: nothing is drawn
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Colour>* palette = nullptr;
    Colour colour = kWhite;
    std::uint8_t index = 0;  // colour's entry in the palette
    BoxMode boxMode = BoxMode::Filled;
};

IndexCanvas beginDrawing(IndexImage& image);

// A colour not yet in the palette is added; once 256 are there, the last entry stands for
// every further one (the screen has fewer than twenty).
void setDrawColour(IndexCanvas& canvas, Colour colour);
inline Colour drawColour(const IndexCanvas& canvas) { return canvas.colour; }
void setBoxMode(IndexCanvas& canvas, BoxMode mode);
void drawBox(IndexCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
void drawSpan(IndexCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
void drawLine(IndexCanvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2);
void drawPixel(IndexCanvas& canvas, std::int32_t x, std::int32_t y);

}  // namespace screen
