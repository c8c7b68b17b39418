// The sink an overlay's list is drawn through: it hands the drawing on to the picture's own
// sink in the overlay's colours, and only while a trace stream is drawn, so that the other
// capture's readouts, dots and title stay off the picture.
#pragma once

#include <cstdint>

#include "screen/draw_list.h"
#include "screen/drawing_sink.h"
#include "screen/image.h"

namespace screen {

struct OverlaySink {
    AnySink target;
    bool blackWhite = false;
    bool inTrace = false;    // set and cleared by the stream events of the overlay's list
    Colour colour = kWhite;  // as the interpreter set it, before the treatment
};

void setDrawColour(OverlaySink& sink, Colour colour);
inline Colour drawColour(const OverlaySink& sink) { return sink.colour; }
void setBoxMode(OverlaySink& sink, BoxMode mode);
void drawBox(OverlaySink& sink, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
void drawSpan(OverlaySink& sink, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
void drawLine(OverlaySink& sink, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2);
void drawPixel(OverlaySink& sink, std::int32_t x, std::int32_t y);

template <>
inline constexpr bool kShowsTracesOnly<OverlaySink> = true;

}  // namespace screen
