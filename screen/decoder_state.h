// What one interpretation of a display list carries, by how long it lives: the settings and
// what is kept from record to record and from pass to pass live for one list drawn, the
// record's state until the next record; each stream's state and each pair are the stream's
// own. The bytes are read through a reader the caller hands to each step.
//
// The interpreter is written once as templates over the drawing sink and the stream events
// (screen/interpreter.h); screen/draw_list.cpp builds it for every sink, with and without
// events. Without them (NoStreamEvents) nothing of the events is compiled in; with them they
// are told through tellStreamStart and tellPoint (screen/stream_events.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "response/byte_reader.h"
#include "response/catalog.h"
#include "screen/drawing.h"
#include "screen/drawing_sink.h"
#include "screen/render_options.h"
#include "screen/screen_size.h"
#include "screen/stream_events.h"

namespace screen {

enum class TraceKind { None, Line, Logic, XY };
enum class StepResult { NoStream, DotStream, VectorStream, EndOfPass };

// Count: curves counted, nothing drawn. Title: the built-in title's dots, in grey.
// Traces: the vector streams. Dots: the dot streams, over the traces.
enum class Pass { Count, Title, Traces, Dots };

// Set by each record for the stream it opens.
struct RecordState {
    TraceKind traceKind = TraceKind::None;
    bool dotMode = false;
    std::int32_t stepMultiplier = 1;
    bool traceVisible = true;
    std::string_view source;  // kept only for the stream events
};

// The events of a drawing nobody observes.
struct NoStreamEvents {};

template <typename Events>
inline constexpr bool kReportsStreams = !std::is_same_v<Events, NoStreamEvents>;

template <DrawingSink Sink, typename Events = NoStreamEvents>
struct BasicDecoderState {
    // The call's settings.
    bool colourOn = true;
    const SizeGeometry* geometry = &kLargeGeometry;
    Sink* sink = nullptr;            // null: nothing is drawn
    const Events* events = nullptr;  // never null when Events reports streams
    response::TraceSourceCatalog catalog;

    Pass pass = Pass::Count;

    // Placement, in the instrument's units; never reset by a record.
    std::uint16_t originX = 0, originY = 0;
    std::uint16_t dotAnchorX = 0, dotAnchorY = 0;
    std::uint16_t traceAnchorX = 0, traceAnchorY = 0;

    // Trace identification: counted in the first pass, numbered in the later ones.
    std::int32_t curveCount = 0;
    std::int32_t curveNumber = 0;
    std::int32_t catalogIndex = 0;
    std::int32_t colourClass = 0;
    bool mathTraceSeen = false;
    bool refTraceSeen = false;

    // The last point drawn, kept across streams, records and passes.
    std::int32_t lastX = 0, lastY = 0;
    std::int32_t lastLevel = 0;
    std::uint8_t xySampleX = 0, xySampleY = 0;

    RecordState record;
};

// The state that draws on the pixel canvas, unobserved.
using DecoderState = BasicDecoderState<Canvas>;

// What a dot stream keeps from pair to pair; it starts afresh with each stream.
struct DotStreamState {
    // Kept in 64 bits: a hostile list of skip pairs would overflow 32.
    std::int64_t stepCounter = 0;
    bool firstPair = true;
    bool aaSeen = false;
    bool columnHeld = false;
    bool shiftRight = false;
    bool stepRaisePerDot = false;
    bool stepPerDot = false;
    bool a5StepsBack = false;
    bool dotsStopped = false;
};

// What a vector stream keeps from pair to pair; it starts afresh with each stream.
struct VectorStreamState {
    std::int64_t traceStep = 0;
    bool firstTracePoint = true;
    bool firstLogicPoint = true;
    bool tracesStopped = false;
};

// The interpreter's functions have internal linkage, as they had when each part was a source
// file of its own: every file that includes the interpreter (screen/interpreter.h) builds its
// own copy, and the compiler inlines a stream's per-pair steps into its loop, which it does not
// readily do for a copy shared between files. In the program only screen/draw_list.cpp and
// the list walk include it; the tests drive it step by step.
namespace {

// A state for the options' size and colour mode, drawing on sink (may be null) and telling
// events, which must be given when Events reports streams.
template <DrawingSink Sink, typename Events = NoStreamEvents>
BasicDecoderState<Sink, Events> startDecoding(const RenderOptions& options, Sink* sink,
                                              const Events* events = nullptr);

// The drawing colour, set only when a sink is attached and in colour mode.
template <DrawingSink Sink, typename Events>
void setColour(BasicDecoderState<Sink, Events>& state, Colour colour);
template <DrawingSink Sink, typename Events>
Colour currentColour(const BasicDecoderState<Sink, Events>& state);

// Whether the pass draws dot streams.
constexpr bool drawsDots(Pass pass) { return pass == Pass::Dots || pass == Pass::Title; }

// One record at the reader: the per-record reset, the record's operands and colour, and what
// runs next. The reader is left on the first byte after the record's operands.
template <DrawingSink Sink, typename Events>
StepResult recordStep(BasicDecoderState<Sink, Events>& state, response::ByteReader& list);

// The two streams: they run from the reader's position until their end rule hands control
// back, and give the state they ended with.
template <DrawingSink Sink, typename Events>
DotStreamState drawDotStream(BasicDecoderState<Sink, Events>& state, response::ByteReader& list);
template <DrawingSink Sink, typename Events>
VectorStreamState drawVectorStream(BasicDecoderState<Sink, Events>& state,
                                   response::ByteReader& list);

// Runs one record and, when it opens one, its stream. False at the end of the pass.
template <DrawingSink Sink, typename Events>
bool runRecord(BasicDecoderState<Sink, Events>& state, response::ByteReader& list);

// The analog curve of a trace header with follow-up 04 80, and a logic trace (04 46).
template <DrawingSink Sink, typename Events>
void identifyAnalogCurve(BasicDecoderState<Sink, Events>& state);
template <DrawingSink Sink, typename Events>
void identifyLogicTrace(BasicDecoderState<Sink, Events>& state);

// Draws the built-in title list of the variant over its own reader, then leaves the state in
// the counting pass. The title's origin stays until the block sets one.
template <DrawingSink Sink, typename Events>
void drawTitleOverlay(BasicDecoderState<Sink, Events>& state, std::int32_t titleVariant);

// The stream events, told only when Events reports streams, and never of the title, which is
// no part of the list.
template <DrawingSink Sink, typename Events>
void reportStreamStart(const BasicDecoderState<Sink, Events>& state, StreamKind kind) {
    if constexpr (kReportsStreams<Events>) {
        const bool dots = kind == StreamKind::Dots;
        tellStreamStart(
            *state.events,
            StreamStart{kind, dots ? std::string_view() : state.record.source,
                        dots ? kNoColourClass : state.colourClass, currentColour(state)});
    }
}

template <DrawingSink Sink, typename Events>
void reportPoint(const BasicDecoderState<Sink, Events>& state, std::int64_t step,
                 std::int32_t value, std::int32_t x, std::int32_t y) {
    if constexpr (kReportsStreams<Events>) {
        if (state.pass != Pass::Title) tellPoint(*state.events, StreamPoint{step, value, x, y});
    }
}

// The source the record's curve or logic trace shows, kept for the stream events.
template <DrawingSink Sink, typename Events>
void noteSource(BasicDecoderState<Sink, Events>& state, std::string_view source) {
    if constexpr (kReportsStreams<Events>) state.record.source = source;
}

}  // namespace
}  // namespace screen
