// The record step: one record of the display list at the cursor.
//
// Every record opens with a command pair; offsets below count from the byte after it.
//
//   05 20 | X  Y  ?? ??                        origin (05 40 the same)
//   05 22 | X  Y  | dot stream ...             dot record (05 23, 05 43, 05 A3; 05 61/63 yellow)
//   05 A7 | X  Y  style mult ?? ?? follow-up | vector stream ...   trace header
//   05 27 | X  Y  style ?? 04 80 | vector stream ...               XY trace
//   04 00 | ?? ??                              steps over the next pair
//   03 01, 03 03                               end of the pass
//
// X and Y are big-endian words. Any other 05 xx is a red dot record; any other pair is
// stepped over.
#include "response/byte_cursor.h"
#include "screen/decoder_state.h"

namespace screen {
namespace {

// Reads the display list one record at a time and, in runRecord, draws the stream that follows the
// record's header. recordStep resets the per-record state, takes the command pair, lets classify
// choose a kind and moves the cursor past that kind's header. The header readers leave anchors,
// colour and trace kind in the shared DecoderState, with the cursor on the first stream byte,
// where drawDotStream or drawVectorStream takes over. Operands are addressed from the cursor, so
// they must be read before it advances.
constexpr std::uint8_t kRecordClass = 0x05;
constexpr std::uint8_t kOriginCode = 0x20;     // 05 20
constexpr std::uint8_t kOriginAltCode = 0x40;  // 05 40
constexpr std::uint8_t kSkipPairClass = 0x04;  // 04 00
constexpr std::uint8_t kEndOfPassClass = 0x03;
constexpr std::uint8_t kEndOfPassCode = 0x01;     // 03 01
constexpr std::uint8_t kEndOfPassAltCode = 0x03;  // 03 03
constexpr std::uint8_t kDotModeStyle = 0x30;
constexpr std::uint16_t kAnalogCurve = 0x0480;  // follow-up 04 80
constexpr std::uint16_t kLogicTrace = 0x0446;   // follow-up 04 46

// Operand offsets of a trace header and how far each record kind moves the cursor.
constexpr int kStyleOffset = 4;
constexpr int kMultiplierOffset = 5;
constexpr int kXYMarkerOffset = 6;
constexpr int kFollowUpOffset = 8;
// X and Y fill four bytes; the two after them are passed over unread.
constexpr int kOriginAdvance = 6;
constexpr int kDotRecordAdvance = 4;
constexpr int kTraceHeaderAdvance = 10;
// The marker at offsets 6 and 7 ends an XY header, so its stream starts two bytes sooner than that
// of a trace header, whose follow-up word stands at 8 and 9.
constexpr int kXYHeaderAdvance = 8;
constexpr int kSkipPairAdvance = 2;

enum class RecordKind {
    Origin,
    Dots,
    YellowDots,
    TraceHeader,
    XYHeader,
    RedDots,
    SkipPair,
    EndOfPass,
    Other
};

std::uint8_t byteAfterPair(const DecoderState& state, int offset) {
    return response::byteAt(state.currentList, state.cursor + offset);
}

// High byte first: 01 F4 at the offset gives 500. Like byteAfterPair, it counts from the cursor
// and leaves it where it is.
std::uint16_t wordAfterPair(const DecoderState& state, int offset) {
    return static_cast<std::uint16_t>(
        response::readWordBE(state.currentList, state.cursor + offset));
}

// First matching row wins. For 05 27 the bytes at offsets 4, 6 and 7 decide.
RecordKind classify(const DecoderState& state) {
    const std::uint8_t first = state.cmdClass;
    const std::uint8_t second = state.cmdCode;
    if (first == kRecordClass) {
        switch (second) {
            case kOriginCode:
            case kOriginAltCode:
                return RecordKind::Origin;
            case 0x22:
            case 0x23:
            case 0x43:
            case 0xA3:
                return RecordKind::Dots;
            case 0x61:
            case 0x63:
                return RecordKind::YellowDots;
            case 0xA7:
            case 0xA5:
            case 0x47:
                return RecordKind::TraceHeader;
            case 0x27:
                // Tested before the marker, so a 05 27 record with style 30 is a trace header even
                // when 04 80 stands at offsets 6 and 7.
                if (state.styleByte == kDotModeStyle) return RecordKind::TraceHeader;
                if (byteAfterPair(state, kXYMarkerOffset) == 0x04 &&
                    byteAfterPair(state, kXYMarkerOffset + 1) == 0x80)
                    return RecordKind::XYHeader;
                return RecordKind::RedDots;
            default:
                return RecordKind::RedDots;
        }
    }
    if (first == kSkipPairClass && second == 0x00) return RecordKind::SkipPair;
    if (first == kEndOfPassClass && (second == kEndOfPassCode || second == kEndOfPassAltCode))
        return RecordKind::EndOfPass;
    return RecordKind::Other;
}

// While the title is drawn its grey stands in for the record's white.
Colour recordDefaultColour(const DecoderState& state) {
    if (!state.colourOn) return kBlack;
    return state.titleActive ? kGraticuleGrey : kWhite;
}

// Puts back the defaults so that one record's dot mode, multiplier or colour does not leak into
// the next. The colour goes straight to the canvas because setColour does nothing in black and
// white, where black still has to be set.
void resetRecord(DecoderState& state) {
    state.streamToRun = StreamKind::None;
    state.traceKind = TraceKind::None;
    state.dotMode = false;
    state.traceVisible = true;
    state.stepMultiplier = 1;
    if (state.canvas != nullptr) setDrawColour(*state.canvas, recordDefaultColour(state));
}

void readDotAnchor(DecoderState& state) {
    state.dotAnchorX = wordAfterPair(state, 0);
    state.dotAnchorY = wordAfterPair(state, 2);
    state.cursor += kDotRecordAdvance;
    state.streamToRun = StreamKind::Dots;
}

// With the pair at index 20 the cursor enters at 22: the multiplier is read at 27, the follow-up
// at 30 and 31, and the stream begins at 32.
void readTraceHeader(DecoderState& state) {
    const std::uint16_t followUp = static_cast<std::uint16_t>(
        (byteAfterPair(state, kFollowUpOffset) << 8) | byteAfterPair(state, kFollowUpOffset + 1));
    state.stepMultiplier = byteAfterPair(state, kMultiplierOffset);
    // Style 30 switches dot mode on for codes 27 and 47 alone; an A7 or A5 header with the same
    // style keeps it off.
    state.dotMode =
        (state.cmdCode == 0x27 || state.cmdCode == 0x47) && state.styleByte == kDotModeStyle;
    if (followUp == kAnalogCurve) {
        state.traceKind = TraceKind::Line;
        setColour(state, kYellow);
        identifyAnalogCurve(state);
    } else if (followUp == kLogicTrace) {
        // No colour is set in this branch, so the default from resetRecord stands when
        // identifyLogicTrace is called.
        state.traceKind = TraceKind::Logic;
        identifyLogicTrace(state);
    } else {
        state.traceKind = TraceKind::Line;
        setColour(state, kRed);
    }
    state.traceAnchorX = wordAfterPair(state, 0);
    state.traceAnchorY = wordAfterPair(state, 2);
    // Moves last, since the identify calls and the anchor reads above run with the cursor still on
    // the operands.
    state.cursor += kTraceHeaderAdvance;
    state.streamToRun = StreamKind::Trace;
}

// Reads no multiplier, so stepMultiplier keeps the 1 that resetRecord gave it.
void readXYHeader(DecoderState& state) {
    state.traceKind = TraceKind::XY;
    setColour(state, kYellow);
    state.traceAnchorX = wordAfterPair(state, 0);
    state.traceAnchorY = wordAfterPair(state, 2);
    state.cursor += kXYHeaderAdvance;
    state.streamToRun = StreamKind::Trace;
}

StepResult streamResult(StreamKind kind) {
    switch (kind) {
        case StreamKind::Dots:
            return StepResult::DotStream;
        case StreamKind::Trace:
            return StepResult::VectorStream;
        case StreamKind::None:
            break;
    }
    return StepResult::NoStream;
}

}  // namespace

// The canvas is borrowed and may be null: colour changes are then skipped and records are still
// read.
DecoderState startDecoding(response::Bytes list, const RenderOptions& options, Canvas* canvas) {
    DecoderState state;
    state.currentList = list;
    // Index of the last byte, not the size: 10 bytes give 9. The cast to a signed type comes first
    // so that an empty list gives -1 instead of wrapping round.
    state.limit = static_cast<std::int64_t>(list.size()) - 1;
    state.colourOn = !options.blackWhite;
    state.geometry = &geometryOf(options.size);
    state.canvas = canvas;
    return state;
}

// In black and white this leaves the record's black in place, so callers can ask for yellow or red
// without checking the mode.
void setColour(DecoderState& state, Colour colour) {
    if (state.colourOn && state.canvas != nullptr) setDrawColour(*state.canvas, colour);
}

Colour currentColour(const DecoderState& state) {
    return state.canvas != nullptr ? state.canvas->colour : kBlack;
}

// Handles one record up to its stream and draws nothing from the stream itself; the result tells
// runRecord which drawer comes next.
StepResult recordStep(DecoderState& state) {
    resetRecord(state);
    state.cmdClass = response::byteAt(state.currentList, state.cursor);
    state.cmdCode = response::byteAt(state.currentList, state.cursor + 1);
    state.cursor += 2;
    // Read for every record, before its kind is known, because classify needs it for 05 27; for
    // the other kinds it may be an unrelated byte.
    state.styleByte = byteAfterPair(state, kStyleOffset);

    switch (classify(state)) {
        case RecordKind::Origin:
            state.originX = wordAfterPair(state, 0);
            state.originY = wordAfterPair(state, 2);
            state.cursor += kOriginAdvance;
            break;
        case RecordKind::Dots:
            readDotAnchor(state);
            break;
        case RecordKind::YellowDots:
            setColour(state, kYellow);
            readDotAnchor(state);
            break;
        case RecordKind::RedDots:
            setColour(state, kRed);
            readDotAnchor(state);
            break;
        case RecordKind::TraceHeader:
            readTraceHeader(state);
            break;
        case RecordKind::XYHeader:
            readXYHeader(state);
            break;
        case RecordKind::SkipPair:
            state.cursor += kSkipPairAdvance;
            break;
        case RecordKind::EndOfPass:
            return StepResult::EndOfPass;
        case RecordKind::Other:
            // Only the two bytes of the pair have been consumed, so the next step reads the pair
            // right after it.
            break;
    }
    return streamResult(state.streamToRun);
}

// False means the end-of-pass pair was read. A record without a stream still returns true, so the
// caller can go on to the next one.
bool runRecord(DecoderState& state) {
    switch (recordStep(state)) {
        case StepResult::EndOfPass:
            return false;
        case StepResult::DotStream:
            drawDotStream(state);
            break;
        case StepResult::VectorStream:
            drawVectorStream(state);
            break;
        case StepResult::NoStream:
            break;
    }
    return true;
}

}  // namespace screen
