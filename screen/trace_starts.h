// Where the traces that labels name begin (screen/annotation.cpp): filled from the stream
// events of the screen's own list as it is drawn. It is told directly by the interpreter
// (tellStreamStart, tellPoint), so that the points of a trace cost a few comparisons each.
//
// A label needs of its source's trace the leftmost point, the colour that point is drawn in,
// and those lines that may pass under the label's columns. A line runs from the point before
// it, or is a point alone where a stream starts. The columns move only left, as the leftmost
// point does, so a line right of them when it is drawn stays right of them and is not kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/annotation.h"  // labelColumns
#include "screen/image.h"
#include "screen/screen_size.h"
#include "screen/stream_events.h"

namespace screen {

struct TraceLine {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TraceStart {
    std::string source;
    std::size_t labelLength = 0;  // the longest of the source's labels
    bool drawn = false;           // a point of the trace has been drawn
    std::int32_t x = 0, y = 0;    // the leftmost point
    Colour colour;
    std::int32_t columnsEnd = 0;  // the right end of the label's columns at that point
    std::vector<TraceLine> lines;
};

// One entry a labelled source, made before the list is drawn, so that the entries stay where
// the events find them.
struct TraceStarts {
    ScreenSize size = ScreenSize::Large;
    bool keepsLines = true;  // false: only whether each trace is drawn
    std::vector<TraceStart> starts;
    TraceStart* current = nullptr;  // the labelled trace being drawn; null: none
    Colour colour;
    bool runStarts = false;
    std::int32_t lastX = 0, lastY = 0;
};

inline void beginTrace(TraceStarts& found, const StreamStart& start) {
    found.current = nullptr;
    if (start.kind != StreamKind::Dots && !start.source.empty())
        for (TraceStart& entry : found.starts)
            if (entry.source == start.source) found.current = &entry;
    found.colour = start.colour;
    found.runStarts = true;
}

inline void notePoint(TraceStarts& found, const StreamPoint& point) {
    TraceStart* entry = found.current;
    if (entry == nullptr) return;
    if (!entry->drawn || point.x < entry->x) {
        entry->drawn = true;
        entry->x = point.x;
        entry->y = point.y;
        entry->colour = found.colour;
        entry->columnsEnd = labelColumns(found.size, point.x, entry->labelLength).right;
    }
    const std::int32_t fromX = found.runStarts ? point.x : found.lastX;
    const std::int32_t fromY = found.runStarts ? point.y : found.lastY;
    if (found.keepsLines && std::min(fromX, point.x) <= entry->columnsEnd)
        entry->lines.push_back({fromX, fromY, point.x, point.y});
    found.lastX = point.x;
    found.lastY = point.y;
    found.runStarts = false;
}

// The stream events that fill `found`.
struct TraceFinding {
    TraceStarts* found = nullptr;
};

inline void tellStreamStart(const TraceFinding& events, const StreamStart& start) {
    beginTrace(*events.found, start);
}
inline void tellPoint(const TraceFinding& events, const StreamPoint& point) {
    notePoint(*events.found, point);
}

}  // namespace screen
