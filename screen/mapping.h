// From the instrument's units to canvas pixels: the four mappings, the clip test and the mark.
#pragma once

#include <cstdint>

#include "screen/decoder_state.h"

namespace screen {

// Halves away from zero: 2.5 gives 3, -2.5 gives -3.
double roundNearest(double v);
double roundUp(double v);

// originY - anchor + 500; a negative result wraps once by 2050.
template <DrawingSink Sink>
std::int32_t baseY(const BasicDecoderState<Sink>& state, std::uint16_t anchorY);

// A mapped point. It stays in doubles until the clip test has passed: a hostile list can
// put it far beyond any integer pixel coordinate.
struct PixelPoint {
    double x = 0.0;
    double y = 0.0;
};

template <DrawingSink Sink>
PixelPoint mapDotPoint(const BasicDecoderState<Sink>& state, std::int64_t step, std::int32_t y,
                       bool shiftRight);
template <DrawingSink Sink>
PixelPoint mapLinePoint(const BasicDecoderState<Sink>& state, std::int64_t step, std::int32_t y);
template <DrawingSink Sink>
PixelPoint mapLogicPoint(const BasicDecoderState<Sink>& state, std::int64_t step, std::int32_t y);
template <DrawingSink Sink>
PixelPoint mapXYPoint(const BasicDecoderState<Sink>& state, std::uint8_t sampleX,
                      std::uint8_t sampleY);

// Inside the whole canvas, margins included.
template <DrawingSink Sink>
bool onCanvas(const BasicDecoderState<Sink>& state, PixelPoint point);

// The filled square of one dot or XY sample, markSize pixels from its top-left pixel, which
// must have passed onCanvas.
template <DrawingSink Sink>
void drawMark(const BasicDecoderState<Sink>& state, PixelPoint point);

}  // namespace screen
