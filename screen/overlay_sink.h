// The sink an overlay's list is drawn through: it hands the drawing on to the picture's own
// sink in the overlay's colours. It is a template over that sink, so that every line of the
// other capture's traces goes straight to it, inlined, as the screen's own lines do.
//
// The overlay's list is interpreted without its title (screen/annotation.cpp) and, for this
// sink, without its dot pass (kShowsTracesOnly): the counting pass draws nothing and the trace
// pass draws only the vector streams, so all that reaches the sink is the other capture's
// traces, never its readouts or dots.
#pragma once

#include <cstdint>

#include "screen/drawing_sink.h"
#include "screen/image.h"

namespace screen {

namespace overlay_detail {
inline constexpr std::int32_t kNumerator = 5;
inline constexpr std::int32_t kDenominator = 8;
inline constexpr Colour kGrey = rgb(0x9F9F9F);

constexpr std::uint8_t dimmed(std::uint8_t channel) {
    return static_cast<std::uint8_t>(channel * kNumerator / kDenominator);
}
}  // namespace overlay_detail

// An overlay's pixels: the colour at five eighths of its intensity, and in black and white a
// grey, so that the screen's own traces stay in front and a print tells both apart.
constexpr Colour overlayColour(Colour colour, bool blackWhite) {
    using namespace overlay_detail;
    if (blackWhite) return kGrey;
    return {dimmed(colour.r), dimmed(colour.g), dimmed(colour.b)};
}

template <DrawingSink Target>
struct OverlaySink {
    Target* target = nullptr;
    bool blackWhite = false;
    Colour colour = kWhite;  // as the interpreter set it, before the treatment
};

// The interpreter sets a colour at every record; the target is told only of a change, which
// spares the index canvas its search of the palette.
template <DrawingSink Target>
void setDrawColour(OverlaySink<Target>& sink, Colour colour) {
    sink.colour = colour;
    const Colour treated = overlayColour(colour, sink.blackWhite);
    if (!(drawColour(*sink.target) == treated)) setDrawColour(*sink.target, treated);
}

template <DrawingSink Target>
Colour drawColour(const OverlaySink<Target>& sink) {
    return sink.colour;
}

template <DrawingSink Target>
void setBoxMode(OverlaySink<Target>& sink, BoxMode mode) {
    setBoxMode(*sink.target, mode);
}

template <DrawingSink Target>
void drawBox(OverlaySink<Target>& sink, std::int32_t x, std::int32_t y, std::int32_t w,
             std::int32_t h) {
    drawBox(*sink.target, x, y, w, h);
}

template <DrawingSink Target>
void drawSpan(OverlaySink<Target>& sink, std::int32_t x, std::int32_t y, std::int32_t w,
              std::int32_t h) {
    drawSpan(*sink.target, x, y, w, h);
}

template <DrawingSink Target>
void drawLine(OverlaySink<Target>& sink, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2) {
    drawLine(*sink.target, x1, y1, x2, y2);
}

template <DrawingSink Target>
void drawPixel(OverlaySink<Target>& sink, std::int32_t x, std::int32_t y) {
    drawPixel(*sink.target, x, y);
}

template <DrawingSink Target>
inline constexpr bool kShowsTracesOnly<OverlaySink<Target>> = true;

}  // namespace screen
