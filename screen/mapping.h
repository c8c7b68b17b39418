// From the instrument's units to canvas pixels: the four mappings, the clip test and the mark.
#pragma once

#include <cstdint>

#include "screen/decoder_state.h"

namespace screen {

// Halves away from zero: 2.5 gives 3, -2.5 gives -3.
double roundNearest(double v);
double roundUp(double v);

// originY - anchor + 500; a negative result wraps once by 2050.
std::int32_t baseY(const DecoderState& state, std::uint16_t anchorY);

// A mapped point. It stays in doubles until the clip test has passed: a hostile list can
// put it far beyond any integer pixel coordinate.
struct PixelPoint {
    double x = 0.0;
    double y = 0.0;
};

PixelPoint mapDotPoint(const DecoderState& state, std::int64_t step, std::int32_t y,
                       bool shiftRight);
PixelPoint mapLinePoint(const DecoderState& state, std::int64_t step, std::int32_t y);
PixelPoint mapLogicPoint(const DecoderState& state, std::int64_t step, std::int32_t y);
PixelPoint mapXYPoint(const DecoderState& state, std::uint8_t sampleX, std::uint8_t sampleY);

// Inside the whole canvas, margins included.
bool onCanvas(const DecoderState& state, PixelPoint point);

// The filled square of one dot or XY sample, markSize pixels from its top-left pixel, which
// must have passed onCanvas.
void drawMark(const DecoderState& state, PixelPoint point);

}  // namespace screen
