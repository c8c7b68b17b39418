// The record step: one record of the display list at the reader.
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
#pragma once

#include "screen/decoder_state.h"

namespace screen {
namespace {  // internal, as the whole interpreter (screen/decoder_state.h)
namespace records_detail {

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

// Operand offsets of a trace header and how far each record kind moves the reader.
constexpr int kStyleOffset = 4;
constexpr int kMultiplierOffset = 5;
constexpr int kXYMarkerOffset = 6;
constexpr int kFollowUpOffset = 8;
constexpr int kOriginAdvance = 6;
constexpr int kDotRecordAdvance = 4;
constexpr int kTraceHeaderAdvance = 10;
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

// The command pair and the style byte that decide a record's kind; the operands follow the
// pair, where the reader stands.
struct Command {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    std::uint8_t style = 0;
};

// First matching row wins. For 05 27 the bytes at offsets 4, 6 and 7 decide.
inline RecordKind classify(const Command& command, const response::ByteReader& operands) {
    if (command.first == kRecordClass) {
        switch (command.second) {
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
                if (command.style == kDotModeStyle) return RecordKind::TraceHeader;
                if (operands.peek(kXYMarkerOffset) == 0x04 &&
                    operands.peek(kXYMarkerOffset + 1) == 0x80)
                    return RecordKind::XYHeader;
                return RecordKind::RedDots;
            default:
                return RecordKind::RedDots;
        }
    }
    if (command.first == kSkipPairClass && command.second == 0x00) return RecordKind::SkipPair;
    if (command.first == kEndOfPassClass &&
        (command.second == kEndOfPassCode || command.second == kEndOfPassAltCode))
        return RecordKind::EndOfPass;
    return RecordKind::Other;
}

// While the title is drawn its grey stands in for the record's white.
template <DrawingSink Sink, typename Events>
Colour recordDefaultColour(const BasicDecoderState<Sink, Events>& state) {
    if (!state.colourOn) return kBlack;
    return state.pass == Pass::Title ? kGraticuleGrey : kWhite;
}

template <DrawingSink Sink, typename Events>
void resetRecord(BasicDecoderState<Sink, Events>& state) {
    state.record = RecordState{};
    if (state.sink != nullptr) setDrawColour(*state.sink, recordDefaultColour(state));
}

template <DrawingSink Sink, typename Events>
StepResult readDotAnchor(BasicDecoderState<Sink, Events>& state, response::ByteReader& list) {
    state.dotAnchorX = list.peekWord(0);
    state.dotAnchorY = list.peekWord(2);
    list.skip(kDotRecordAdvance);
    return StepResult::DotStream;
}

template <DrawingSink Sink, typename Events>
StepResult readTraceHeader(BasicDecoderState<Sink, Events>& state, const Command& command,
                           response::ByteReader& list) {
    const std::uint16_t followUp = list.peekWord(kFollowUpOffset);
    state.record.stepMultiplier = list.peek(kMultiplierOffset);
    state.record.dotMode =
        (command.second == 0x27 || command.second == 0x47) && command.style == kDotModeStyle;
    if (followUp == kAnalogCurve) {
        state.record.traceKind = TraceKind::Line;
        setColour(state, kYellow);
        identifyAnalogCurve(state);
    } else if (followUp == kLogicTrace) {
        state.record.traceKind = TraceKind::Logic;
        identifyLogicTrace(state);
    } else {
        state.record.traceKind = TraceKind::Line;
        setColour(state, kRed);
    }
    state.traceAnchorX = list.peekWord(0);
    state.traceAnchorY = list.peekWord(2);
    list.skip(kTraceHeaderAdvance);
    return StepResult::VectorStream;
}

template <DrawingSink Sink, typename Events>
StepResult readXYHeader(BasicDecoderState<Sink, Events>& state, response::ByteReader& list) {
    state.record.traceKind = TraceKind::XY;
    setColour(state, kYellow);
    state.traceAnchorX = list.peekWord(0);
    state.traceAnchorY = list.peekWord(2);
    list.skip(kXYHeaderAdvance);
    return StepResult::VectorStream;
}

}  // namespace records_detail

template <DrawingSink Sink, typename Events>
BasicDecoderState<Sink, Events> startDecoding(const RenderOptions& options, Sink* sink,
                                              const Events* events) {
    BasicDecoderState<Sink, Events> state;
    state.colourOn = !options.blackWhite;
    state.geometry = &geometryOf(options.size);
    state.sink = sink;
    state.events = events;
    return state;
}

template <DrawingSink Sink, typename Events>
void setColour(BasicDecoderState<Sink, Events>& state, Colour colour) {
    if (state.colourOn && state.sink != nullptr) setDrawColour(*state.sink, colour);
}

template <DrawingSink Sink, typename Events>
Colour currentColour(const BasicDecoderState<Sink, Events>& state) {
    return state.sink != nullptr ? drawColour(*state.sink) : kBlack;
}

template <DrawingSink Sink, typename Events>
StepResult recordStep(BasicDecoderState<Sink, Events>& state, response::ByteReader& list) {
    using namespace records_detail;
    resetRecord(state);
    const response::BytePair pair = list.nextPair();
    const Command command{pair.first, pair.second, list.peek(kStyleOffset)};

    switch (classify(command, list)) {
        case RecordKind::Origin:
            state.originX = list.peekWord(0);
            state.originY = list.peekWord(2);
            list.skip(kOriginAdvance);
            break;
        case RecordKind::Dots:
            return readDotAnchor(state, list);
        case RecordKind::YellowDots:
            setColour(state, kYellow);
            return readDotAnchor(state, list);
        case RecordKind::RedDots:
            setColour(state, kRed);
            return readDotAnchor(state, list);
        case RecordKind::TraceHeader:
            return readTraceHeader(state, command, list);
        case RecordKind::XYHeader:
            return readXYHeader(state, list);
        case RecordKind::SkipPair:
            list.skip(kSkipPairAdvance);
            break;
        case RecordKind::EndOfPass:
            return StepResult::EndOfPass;
        case RecordKind::Other:
            break;
    }
    return StepResult::NoStream;
}

template <DrawingSink Sink, typename Events>
bool runRecord(BasicDecoderState<Sink, Events>& state, response::ByteReader& list) {
    switch (recordStep(state, list)) {
        case StepResult::EndOfPass:
            return false;
        case StepResult::DotStream:
            drawDotStream(state, list);
            break;
        case StepResult::VectorStream:
            drawVectorStream(state, list);
            break;
        case StepResult::NoStream:
            break;
    }
    return true;
}

}  // namespace
}  // namespace screen
