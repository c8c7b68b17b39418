// From the instrument's screen units to canvas pixels. The instrument's plot is 1000 units
// across; Medium and Small scale by 0.75 and 0.5. Every operation is done in doubles in the
// order written: only the XY mapping's division by 255 is inexact, and it must round the way
// this order rounds.
#pragma once

#include <cmath>
#include <cstdint>

#include "screen/decoder_state.h"

namespace screen {

// A mapped point. It stays in doubles until the clip test has passed: a hostile list can
// put it far beyond any integer pixel coordinate.
struct PixelPoint {
    double x = 0.0;
    double y = 0.0;
};

namespace {  // internal, as the whole interpreter (screen/decoder_state.h)
namespace mapping_detail {

constexpr std::int32_t kBaseBias = 500;
// Not 2048: the instrument's vertical wrap.
constexpr std::int32_t kBaseWrap = 2050;
constexpr std::int32_t kTraceYScale = 4;
constexpr std::int32_t kTraceYOffset = 512;
constexpr std::int32_t kLogicYScale = 24;  // four units a level step, six levels a division
constexpr double kXYSpan = 2000.0;
constexpr double kXYFullScale = 255.0;
constexpr double kXYYScale = 3.90625;  // 1000 / 256
// A trace sample is half a unit along X.
constexpr double kPointDivisor = 2.0;

template <DrawingSink Sink, typename Events>
bool isLarge(const BasicDecoderState<Sink, Events>& state) {
    return state.geometry->size == ScreenSize::Large;
}

// Large leaves the factor out: it would change nothing.
template <DrawingSink Sink, typename Events>
double scaled(const BasicDecoderState<Sink, Events>& state, double v) {
    return isLarge(state) ? v : v * state.geometry->sizeScale;
}

}  // namespace mapping_detail

// Halves away from zero: 2.5 gives 3, -2.5 gives -3.
inline double roundNearest(double v) { return v > 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5); }

inline double roundUp(double v) { return std::ceil(v); }

// originY - anchor + 500; a negative result wraps once by 2050.
template <DrawingSink Sink, typename Events>
std::int32_t baseY(const BasicDecoderState<Sink, Events>& state, std::uint16_t anchorY) {
    using namespace mapping_detail;
    std::int32_t base = static_cast<std::int32_t>(state.originY) - anchorY + kBaseBias;
    if (base < 0) base += kBaseWrap;
    return base;
}

template <DrawingSink Sink, typename Events>
PixelPoint mapDotPoint(const BasicDecoderState<Sink, Events>& state, std::int64_t step,
                       std::int32_t y, bool shiftRight) {
    using namespace mapping_detail;
    const double rawX =
        static_cast<double>(static_cast<std::int32_t>(state.dotAnchorX) - state.originX) +
        2.0 * static_cast<double>(step);
    double x = roundNearest(scaled(state, rawX * 0.5));
    if (shiftRight) x += state.geometry->dotShiftX;
    const double pixelY =
        roundNearest(scaled(state, static_cast<double>(baseY(state, state.dotAnchorY) - y))) +
        state.geometry->margin;
    return {x, pixelY};
}

template <DrawingSink Sink, typename Events>
PixelPoint mapLinePoint(const BasicDecoderState<Sink, Events>& state, std::int64_t step,
                        std::int32_t y) {
    using namespace mapping_detail;
    const double x0 = roundNearest(
        static_cast<double>(static_cast<std::int32_t>(state.traceAnchorX) - state.originX) /
        kPointDivisor);
    const double along = scaled(
        state, (x0 + static_cast<double>(step) * state.record.stepMultiplier) / kPointDivisor);
    // Medium rounds up here, not to nearest.
    const double roundedX =
        state.geometry->size == ScreenSize::Medium ? roundUp(along) : roundNearest(along);
    const double rawY =
        static_cast<double>(baseY(state, state.traceAnchorY) - kTraceYScale * y + kTraceYOffset);
    const double pixelY = roundNearest(scaled(state, rawY)) + state.geometry->margin;
    return {roundedX + state.geometry->margin, pixelY};
}

template <DrawingSink Sink, typename Events>
PixelPoint mapLogicPoint(const BasicDecoderState<Sink, Events>& state, std::int64_t step,
                         std::int32_t y) {
    using namespace mapping_detail;
    const double along =
        scaled(state, static_cast<double>(step) * state.record.stepMultiplier / kPointDivisor);
    const double rawY = static_cast<double>(baseY(state, state.traceAnchorY) - kLogicYScale * y);
    return {roundNearest(along) + state.geometry->margin,
            roundNearest(scaled(state, rawY)) + state.geometry->margin};
}

template <DrawingSink Sink, typename Events>
PixelPoint mapXYPoint(const BasicDecoderState<Sink, Events>& state, std::uint8_t sampleX,
                      std::uint8_t sampleY) {
    using namespace mapping_detail;
    const double span =
        kXYSpan -
        static_cast<double>(static_cast<std::int32_t>(state.traceAnchorX) - state.originX);
    const double x = roundNearest(scaled(state, span / kXYFullScale * sampleX));
    const double y = roundNearest(scaled(state, (kXYFullScale - sampleY) * kXYYScale));
    return {x + state.geometry->margin, y + state.geometry->margin};
}

// Inside the whole canvas, margins included.
template <DrawingSink Sink, typename Events>
bool onCanvas(const BasicDecoderState<Sink, Events>& state, PixelPoint point) {
    const double extent = state.geometry->canvasExtent;
    return point.x >= 0 && point.x < extent && point.y >= 0 && point.y < extent;
}

// The filled square of one dot or XY sample, markSize pixels from its top-left pixel, which
// must have passed onCanvas.
template <DrawingSink Sink, typename Events>
void drawMark(const BasicDecoderState<Sink, Events>& state, PixelPoint point) {
    if (state.sink == nullptr) return;
    const std::int32_t side = state.geometry->markSize;
    setBoxMode(*state.sink, BoxMode::Filled);
    drawBox(*state.sink, static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y),
            side, side);
}

}  // namespace
}  // namespace screen
