// What the interpreter can tell an observer besides drawing: a trace or dot stream begins, and
// each point it draws. Labels find a source's trace by it; nothing is reported when no one asks.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "screen/image.h"

namespace screen {

enum class StreamKind { Dots, LineTrace, LogicTrace, XYTrace };

// The classes of the traces' colours: they pick what 05 A6 and 05 A4 give inside a stream.
inline constexpr std::int32_t kNoColourClass = 0;
inline constexpr std::int32_t kYellowClass = 1;
inline constexpr std::int32_t kCyanClass = 2;
inline constexpr std::int32_t kMathClass = 3;
inline constexpr std::int32_t kReferenceClass = 5;
inline constexpr std::int32_t kLogicClass = 7;

// A stream that is drawn begins: the traces in the pass that draws them (a hidden curve's
// not), the dots of the list in theirs (the title's not).
struct StreamStart {
    StreamKind kind = StreamKind::Dots;
    // The catalog's name of the curve's source ("CH1", "MA2"), the probe's for a logic trace;
    // empty for dots, an XY trace and a curve the catalog has no entry for. Valid during the
    // call only.
    std::string_view source;
    std::int32_t colourClass = kNoColourClass;  // always kNoColourClass for dots
    Colour colour;                              // the drawing colour the stream begins in
};

// A point drawn: a trace's point, or a dot or XY sample whose mark's top-left pixel is (x, y).
struct StreamPoint {
    // In the instrument's units: the stream's step count along X and the pair's y value; an
    // XY trace's x and y samples.
    std::int64_t step = 0;
    std::int32_t value = 0;
    std::int32_t x = 0, y = 0;  // in pixels
};

// Either may be left empty.
struct StreamEvents {
    std::function<void(const StreamStart&)> streamBegins;
    std::function<void(const StreamPoint&)> point;
};

// How the interpreter tells its events, found by their type: an observer of a type of its own
// (screen/trace_starts.h) has these written for it, and is called directly, inlined into the
// interpreter, not through a std::function at every point.
inline void tellStreamStart(const StreamEvents& events, const StreamStart& start) {
    if (events.streamBegins) events.streamBegins(start);
}
inline void tellPoint(const StreamEvents& events, const StreamPoint& point) {
    if (events.point) events.point(point);
}

}  // namespace screen
