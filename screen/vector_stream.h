// The vector stream: one sample a pair, the first byte a command and the second the sample's
// y value. Line traces are polylines (or single pixels in dot mode), logic traces steps, XY
// traces one square per sample whose X and Y come from two successive pairs.
#pragma once

#include "screen/decoder_state.h"
#include "screen/mapping.h"

namespace screen {
namespace {  // internal, as the whole interpreter (screen/decoder_state.h)
namespace vector_stream_detail {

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

inline Colour paleColour(std::int32_t colourClass) {
    if (colourClass == kCyanClass) return kLightCyan;
    if (colourClass == kLogicClass) return kLightGreen;
    return kLightYellow;
}

inline Colour fullColour(std::int32_t colourClass) {
    if (colourClass == kCyanClass) return kCyan;
    if (colourClass == kLogicClass) return kGreen;
    return kYellow;
}

enum class PairOutcome { Continue, EndStream };

// One pair of the stream: its command, the sample's y value, and whether it draws a point.
struct VectorPair {
    std::uint8_t code = 0;
    std::int32_t value = 0;
    bool drawn = true;
};

// The 10 pair of an XY trace takes the next pair at once: a 98 pair carries the y sample.
template <DrawingSink Sink, typename Events>
PairOutcome takeXYSample(BasicDecoderState<Sink, Events>& state, const VectorPair& pair,
                         response::ByteReader& list) {
    state.xySampleX = static_cast<std::uint8_t>(pair.value);
    if (list.peek() != kHold) return PairOutcome::EndStream;
    state.xySampleY = list.nextPair().second;
    return PairOutcome::Continue;
}

template <DrawingSink Sink, typename Events>
void setStreamColour(BasicDecoderState<Sink, Events>& state, VectorStreamState& stream,
                     VectorPair& pair) {
    if (pair.value == kPaleColour) {
        setColour(state, paleColour(state.colourClass));
        pair.drawn = false;
    } else if (pair.value == kFullColour) {
        setColour(state, fullColour(state.colourClass));
        pair.drawn = false;
    } else if (pair.value == kHalt) {
        stream.tracesStopped = true;
    }
}

template <DrawingSink Sink, typename Events>
PairOutcome carryOut(BasicDecoderState<Sink, Events>& state, VectorStreamState& stream,
                     VectorPair& pair, response::ByteReader& list) {
    switch (pair.code) {
        case kRestart:
            stream.traceStep = 0;
            break;
        case kHold:
            if (state.record.dotMode) stream.traceStep = 0;
            break;
        case kAdvance:
            stream.traceStep += 1;
            break;
        case kXYSample:
            if (state.record.traceKind == TraceKind::XY) return takeXYSample(state, pair, list);
            // The pair belongs to the record loop.
            list.stepBack();
            return PairOutcome::EndStream;
        case kColourOrHalt:
            setStreamColour(state, stream, pair);
            break;
        default:
            if (pair.code >= kFirstEndCode) return PairOutcome::EndStream;
            break;
    }
    return PairOutcome::Continue;
}

struct IntPoint {
    std::int32_t x, y;
};

inline IntPoint pixelOf(PixelPoint point) {
    return {static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y)};
}

template <DrawingSink Sink, typename Events>
void drawLinePoint(BasicDecoderState<Sink, Events>& state, VectorStreamState& stream, IntPoint p) {
    if (stream.firstTracePoint) {
        stream.firstTracePoint = false;
        drawPixel(*state.sink, p.x, p.y);
    } else if (state.record.dotMode) {
        drawPixel(*state.sink, p.x, p.y);
    } else {
        drawLine(*state.sink, state.lastX, state.lastY, p.x, p.y);
    }
    state.lastX = p.x;
    state.lastY = p.y;
}

// A level change is a vertical edge at the previous point's X, and the new point keeps it.
template <DrawingSink Sink, typename Events>
void drawLogicPoint(BasicDecoderState<Sink, Events>& state, VectorStreamState& stream, IntPoint p,
                    std::int32_t level) {
    if (stream.firstLogicPoint) {
        stream.firstLogicPoint = false;
        drawPixel(*state.sink, p.x, p.y);
    } else if (level == state.lastLevel) {
        drawLine(*state.sink, state.lastX, state.lastY, p.x, p.y);
    } else {
        p.x = state.lastX;
        drawLine(*state.sink, state.lastX, state.lastY, p.x, p.y);
    }
    state.lastLevel = level;
    state.lastX = p.x;
    state.lastY = p.y;
}

template <DrawingSink Sink, typename Events>
bool pointIsDrawn(const BasicDecoderState<Sink, Events>& state, const VectorStreamState& stream,
                  const VectorPair& pair) {
    return pair.drawn && state.pass == Pass::Traces && !stream.tracesStopped &&
           state.record.traceVisible && state.sink != nullptr;
}

template <DrawingSink Sink, typename Events>
void drawPoint(BasicDecoderState<Sink, Events>& state, VectorStreamState& stream,
               const VectorPair& pair) {
    PixelPoint point;
    switch (state.record.traceKind) {
        case TraceKind::Logic:
            point = mapLogicPoint(state, stream.traceStep, pair.value);
            break;
        case TraceKind::XY:
            point = mapXYPoint(state, state.xySampleX, state.xySampleY);
            break;
        case TraceKind::Line:
        case TraceKind::None:
            point = mapLinePoint(state, stream.traceStep, pair.value);
            break;
    }
    // Off the canvas: neither drawn nor remembered.
    if (!onCanvas(state, point)) return;
    switch (state.record.traceKind) {
        case TraceKind::Logic:
            drawLogicPoint(state, stream, pixelOf(point), pair.value);
            reportPoint(state, stream.traceStep, pair.value, state.lastX, state.lastY);
            break;
        case TraceKind::XY:
            drawMark(state, point);
            reportPoint(state, state.xySampleX, state.xySampleY, pixelOf(point).x,
                        pixelOf(point).y);
            break;
        case TraceKind::Line:
        case TraceKind::None:
            drawLinePoint(state, stream, pixelOf(point));
            reportPoint(state, stream.traceStep, pair.value, state.lastX, state.lastY);
            break;
    }
}

inline StreamKind streamKindOf(TraceKind kind) {
    switch (kind) {
        case TraceKind::Logic:
            return StreamKind::LogicTrace;
        case TraceKind::XY:
            return StreamKind::XYTrace;
        case TraceKind::Line:
        case TraceKind::None:
            break;
    }
    return StreamKind::LineTrace;
}

}  // namespace vector_stream_detail

template <DrawingSink Sink, typename Events>
VectorStreamState drawVectorStream(BasicDecoderState<Sink, Events>& state,
                                   response::ByteReader& list) {
    using namespace vector_stream_detail;
    VectorStreamState stream;
    if (state.pass == Pass::Traces && state.record.traceVisible)
        reportStreamStart(state, streamKindOf(state.record.traceKind));
    while (list.holdsPair()) {
        const response::BytePair bytes = list.nextPair();
        VectorPair pair{bytes.first, bytes.second};
        if (carryOut(state, stream, pair, list) == PairOutcome::EndStream) return stream;
        if (pointIsDrawn(state, stream, pair)) drawPoint(state, stream, pair);
    }
    return stream;
}

}  // namespace
}  // namespace screen
