// The vector stream: one sample a pair, the first byte a command and the second the sample's
// y value. Line traces are polylines (or single pixels in dot mode), logic traces steps, XY
// traces one square per sample whose X and Y come from two successive pairs.
#include "response/byte_cursor.h"
#include "screen/decoder_state.h"
#include "screen/mapping.h"

namespace screen {
namespace {

enum VectorCode : std::uint8_t {
    kRestart = 0x18,   // traceStep back to 0
    kHold = 0x98,      // in dot mode a new sweep; otherwise the same X
    kAdvance = 0xA0,   // the next sample along X
    kXYSample = 0x10,  // XY trace: x sample, the y sample follows in a 98 pair
    kColourOrHalt = 0x05,
    kFirstEndCode = 0xC0,
};

constexpr std::uint8_t kPaleColour = 0xA6;  // 05 A6
constexpr std::uint8_t kFullColour = 0xA4;  // 05 A4
constexpr std::uint8_t kHalt = 0x20;        // 05 20: nothing more of this stream is drawn

constexpr std::int32_t kCyanClass = 2;
constexpr std::int32_t kLogicClass = 7;

Colour paleColour(std::int32_t colourClass) {
    if (colourClass == kCyanClass) return kLightCyan;
    if (colourClass == kLogicClass) return kLightGreen;
    return kLightYellow;
}

Colour fullColour(std::int32_t colourClass) {
    if (colourClass == kCyanClass) return kCyan;
    if (colourClass == kLogicClass) return kGreen;
    return kYellow;
}

void startStream(DecoderState& state) {
    state.traceStep = 0;
    state.firstTracePoint = true;
    state.firstLogicPoint = true;
    state.tracesStopped = false;
    state.pointDivisor = 2.0;
}

enum class PairOutcome { Continue, EndStream };

// The 10 pair of an XY trace takes the next pair at once: a 98 pair carries the y sample.
PairOutcome takeXYSample(DecoderState& state) {
    state.xySampleX = static_cast<std::uint8_t>(state.streamValue);
    if (response::byteAt(state.currentList, state.cursor) != kHold) return PairOutcome::EndStream;
    state.xySampleY = response::byteAt(state.currentList, state.cursor + 1);
    state.cursor += 2;
    return PairOutcome::Continue;
}

PairOutcome carryOut(DecoderState& state) {
    switch (state.streamCode) {
        case kRestart:
            state.traceStep = 0;
            break;
        case kHold:
            if (state.dotMode) state.traceStep = 0;
            break;
        case kAdvance:
            state.traceStep += 1;
            break;
        case kXYSample:
            if (state.traceKind == TraceKind::XY) return takeXYSample(state);
            // The pair belongs to the record loop.
            state.cursor -= 2;
            return PairOutcome::EndStream;
        case kColourOrHalt:
            if (state.streamValue == kPaleColour) {
                setColour(state, paleColour(state.colourClass));
                state.drawPair = false;
            } else if (state.streamValue == kFullColour) {
                setColour(state, fullColour(state.colourClass));
                state.drawPair = false;
            } else if (state.streamValue == kHalt) {
                state.tracesStopped = true;
            }
            break;
        default:
            if (state.streamCode >= kFirstEndCode) return PairOutcome::EndStream;
            break;
    }
    return PairOutcome::Continue;
}

struct IntPoint {
    std::int32_t x, y;
};

IntPoint pixelOf(PixelPoint point) {
    return {static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)};
}

void drawLinePoint(DecoderState& state, IntPoint p) {
    if (state.firstTracePoint) {
        state.firstTracePoint = false;
        drawPixel(*state.canvas, p.x, p.y);
    } else if (state.dotMode) {
        drawPixel(*state.canvas, p.x, p.y);
    } else {
        drawLine(*state.canvas, state.lastX, state.lastY, p.x, p.y);
    }
    state.lastX = p.x;
    state.lastY = p.y;
}

// A level change is a vertical edge at the previous point's X, and the new point keeps it.
void drawLogicPoint(DecoderState& state, IntPoint p, std::int32_t level) {
    if (state.firstLogicPoint) {
        state.firstLogicPoint = false;
        drawPixel(*state.canvas, p.x, p.y);
    } else if (level == state.lastLevel) {
        drawLine(*state.canvas, state.lastX, state.lastY, p.x, p.y);
    } else {
        p.x = state.lastX;
        drawLine(*state.canvas, state.lastX, state.lastY, p.x, p.y);
    }
    state.lastLevel = level;
    state.lastX = p.x;
    state.lastY = p.y;
}

bool pointIsDrawn(const DecoderState& state) {
    return state.drawPair && !state.dotPass && !state.countingPass && !state.tracesStopped &&
           state.traceVisible && state.canvas != nullptr;
}

void drawPoint(DecoderState& state) {
    PixelPoint point;
    switch (state.traceKind) {
        case TraceKind::Logic:
            point = mapLogicPoint(state, state.traceStep, state.streamValue);
            break;
        case TraceKind::XY:
            point = mapXYPoint(state, state.xySampleX, state.xySampleY);
            break;
        case TraceKind::Line:
        case TraceKind::None:
            point = mapLinePoint(state, state.traceStep, state.streamValue);
            break;
    }
    // Off the canvas: neither drawn nor remembered.
    if (!onCanvas(state, point)) return;
    switch (state.traceKind) {
        case TraceKind::Logic:
            drawLogicPoint(state, pixelOf(point), state.streamValue);
            break;
        case TraceKind::XY:
            drawMark(state, point);
            break;
        case TraceKind::Line:
        case TraceKind::None:
            drawLinePoint(state, pixelOf(point));
            break;
    }
}

}  // namespace

void drawVectorStream(DecoderState& state) {
    startStream(state);
    while (state.cursor < state.limit) {
        state.drawPair = true;
        state.streamCode = response::byteAt(state.currentList, state.cursor);
        state.streamValue = response::byteAt(state.currentList, state.cursor + 1);
        state.cursor += 2;
        if (carryOut(state) == PairOutcome::EndStream) return;
        if (pointIsDrawn(state)) drawPoint(state);
    }
}

}  // namespace screen
