// Everything one interpretation of a display list carries from record to record and from
// pass to pass. It lives for one call of renderDump and starts at zero.
#pragma once

#include <cstdint>

#include "response/byte_cursor.h"
#include "response/catalog.h"
#include "screen/drawing.h"
#include "screen/render_options.h"
#include "screen/screen_size.h"

namespace screen {

enum class StreamKind { None, Dots, Trace };
enum class TraceKind { None, Line, Logic, XY };
enum class StepResult { NoStream, DotStream, VectorStream, EndOfPass };

struct DecoderState {
    // The bytes being read: the block, or the built-in title while it is drawn. Reads past
    // the end give 0.
    response::Bytes currentList;
    std::int64_t cursor = 0;
    std::int64_t limit = -1;  // the last offset the loops compare with
    std::int32_t pass = 0;
    bool countingPass = false;  // pass 1: curves counted, nothing of the block drawn
    bool dotPass = false;       // dots may be drawn, trace points may not
    bool colourOn = true;
    const SizeGeometry* geometry = &kLargeGeometry;
    Canvas* canvas = nullptr;  // null: nothing is drawn

    // Title bookkeeping.
    bool drawTitle = false;
    bool titleActive = false;
    response::Bytes savedList;
    std::int64_t savedCursor = 0;
    std::int64_t savedLimit = -1;

    // Placement, in the instrument's units; never reset by a record.
    std::uint16_t originX = 0, originY = 0;
    std::uint16_t dotAnchorX = 0, dotAnchorY = 0;
    std::uint16_t traceAnchorX = 0, traceAnchorY = 0;

    // The current record.
    std::uint8_t cmdClass = 0, cmdCode = 0;
    std::uint8_t styleByte = 0;
    StreamKind streamToRun = StreamKind::None;
    TraceKind traceKind = TraceKind::None;
    bool dotMode = false;
    std::int32_t stepMultiplier = 1;
    bool traceVisible = true;

    // Trace identification.
    std::int32_t curveCount = 0;
    std::int32_t curveNumber = 0;
    std::int32_t catalogIndex = 0;
    std::int32_t colourClass = 0;
    bool mathTraceSeen = false;
    bool refTraceSeen = false;
    response::TraceSourceCatalog catalog;

    // Both streams, per pair.
    std::uint8_t streamCode = 0;
    std::int32_t streamValue = 0;
    bool drawPair = false;

    // Dot stream, set afresh at each start.
    // Step counts are kept in 64 bits: a hostile list of skip pairs would overflow 32.
    std::int64_t stepCounter = 0;
    bool firstPair = false;
    bool aaSeen = false;
    bool columnHeld = false;
    bool shiftRight = false;
    bool stepRaisePerDot = false;
    bool stepPerDot = false;
    bool a5StepsBack = false;
    bool dotsStopped = false;

    // Vector stream, set afresh at each start.
    std::int64_t traceStep = 0;
    double pointDivisor = 2.0;
    bool firstTracePoint = false;
    bool firstLogicPoint = false;
    bool tracesStopped = false;
    // Kept across streams, records and passes.
    std::int32_t lastX = 0, lastY = 0;
    std::int32_t lastLevel = 0;
    std::uint8_t xySampleX = 0, xySampleY = 0;

    // The last mapped point.
    double pixelX = 0.0, pixelY = 0.0;
};

// A state over list, for the options' size and colour mode, drawing on canvas (may be null);
// the loops' limit is the list's last byte. The title is the caller's to draw.
DecoderState startDecoding(response::Bytes list, const RenderOptions& options, Canvas* canvas);

// The drawing colour, set only when a canvas is attached.
void setColour(DecoderState& state, Colour colour);
Colour currentColour(const DecoderState& state);

// One record at the cursor: the per-record reset, the record's operands and colour, and what
// runs next. The cursor is left on the first byte after the record's operands.
StepResult recordStep(DecoderState& state);

// The two streams: they run from the cursor until their end rule hands control back.
void drawDotStream(DecoderState& state);
void drawVectorStream(DecoderState& state);

// Runs one record and, when it opens one, its stream. False at the end of the pass.
bool runRecord(DecoderState& state);

// The analog curve of a trace header with follow-up 04 80, and a logic trace (04 46).
void identifyAnalogCurve(DecoderState& state);
void identifyLogicTrace(DecoderState& state);

// Draws the built-in title list of the variant (at the start of pass 1).
void drawTitleOverlay(DecoderState& state, std::int32_t titleVariant);

}  // namespace screen
