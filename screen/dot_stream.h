// The dot stream: single dots placed column by column from the opening record's anchor. A
// step counter moves along X, one column being 4 units; each pair's second byte is the dot's
// height above the anchor. The instrument writes its dot-matrix text this way: characters 5
// columns wide and 7 dots high.
#pragma once

#include "screen/decoder_state.h"
#include "screen/dot_codes.h"
#include "screen/mapping.h"

namespace screen {
namespace {  // internal, as the whole interpreter (screen/decoder_state.h)
namespace dot_stream_detail {

constexpr std::int32_t kColumn = 4;

constexpr std::uint8_t kStyleRed = 0x08;
constexpr std::uint8_t kStyleRaise = 0x10;
constexpr std::uint8_t kStyleShiftOnly = 0x00;
constexpr std::uint8_t kGateDot = 0x40;
constexpr std::uint8_t kShiftPerDot = 0x10;
constexpr std::uint8_t kHiddenBackStep = 0xFF;
constexpr std::uint8_t kBlank = 0x07;
constexpr std::uint8_t kTerminate = 0x00;
// 00 00 ends the stream and passes over the three pairs after it.
constexpr int kTerminateSkip = 6;

inline bool armsBackA(std::uint8_t b) { return b == 0x09 || b == 0x41 || b == 0x89 || b == 0xE9; }
inline bool armsBackB(std::uint8_t b) {
    return b == 0x49 || b == 0x61 || b == 0x81 || b == 0x91 || b == 0xE1;
}

enum class PairOutcome { Continue, EndStream };

// One pair of the stream: its command, its second byte, the dot's y value the command may
// change, and whether the pair places a dot.
struct DotPair {
    std::uint8_t code = 0;
    std::uint8_t b = 0;
    std::int32_t y = 0;
    bool drawn = true;
};

// The column moves: BA, AA, A2, A3, A4, A5.
template <DrawingSink Sink, typename Events>
void stepColumn(BasicDecoderState<Sink, Events>& state, DotStreamState& stream, DotPair& pair) {
    switch (pair.code) {
        case kStep8:
            stream.stepCounter += 2 * kColumn;
            stream.aaSeen = false;
            break;
        case kStepAlt:
            stream.stepCounter += stream.aaSeen ? 2 * kColumn : kColumn;
            stream.aaSeen = true;
            break;
        case kStep4:
            if (!stream.columnHeld) stream.stepCounter += kColumn;
            if (stream.firstPair) {
                stream.shiftRight = true;
                setColour(state, kWhite);
            }
            break;
        case kStep4High:
            stream.stepCounter += kColumn;
            pair.y = pair.b + 256;
            break;
        case kBack4Low:
            stream.stepCounter -= kColumn;
            pair.y = pair.b - 512;
            break;
        case kStepNegative:
            if (stream.a5StepsBack)
                stream.stepCounter -= kColumn;
            else if (!stream.columnHeld)
                stream.stepCounter += kColumn;
            pair.y = pair.b - 256;
            stream.columnHeld = true;
            break;
        default:
            break;
    }
}

// Another dot in the same column: 9A, 9B, 9C, 9D.
inline void sameColumn(DotStreamState& stream, DotPair& pair) {
    switch (pair.code) {
        case kSame:
            if (stream.stepRaisePerDot) stream.stepCounter -= kColumn;
            break;
        case kSameHigh:
            pair.y = pair.b + 256;
            break;
        case kSameLow:
            pair.y = pair.b - 512;
            break;
        case kSameNegative:
            pair.y = pair.b - 256;
            break;
        default:
            break;
    }
    stream.columnHeld = false;
}

// Empty columns and the stream's colour and style: 22, 2A, 1A, 30.
template <DrawingSink Sink, typename Events>
void skipOrRestyle(BasicDecoderState<Sink, Events>& state, DotStreamState& stream, DotPair& pair) {
    switch (pair.code) {
        case kSkip4:
            stream.stepCounter += kColumn;
            pair.drawn = false;
            break;
        case kSkip16:
            stream.stepCounter += 4 * kColumn;
            pair.drawn = false;
            break;
        case kStopRed:
            stream.stepCounter += kColumn;
            stream.shiftRight = true;
            setColour(state, kRed);
            stream.dotsStopped = true;
            pair.drawn = false;
            break;
        case kStyle:
            stream.shiftRight = true;
            if (pair.b == kStyleRed) {
                stream.stepCounter += kColumn;
                setColour(state, kRed);
                pair.drawn = false;
            } else if (pair.b == kStyleRaise) {
                stream.stepCounter += kColumn;
                stream.stepRaisePerDot = true;
                setColour(state, kWhite);
                pair.drawn = false;
            } else if (pair.b == kStyleShiftOnly) {
                pair.drawn = false;
            }
            break;
        default:
            break;
    }
}

// Pairs that only arm a flag or place nothing: 31 to 36, 88, 8A, 8E, 8F.
inline void setFlags(DotStreamState& stream, DotPair& pair) {
    switch (pair.code) {
        case kArmBackA1:
        case kArmBackA2:
        case kArmBackA3:
            if (armsBackA(pair.b)) stream.a5StepsBack = true;
            pair.drawn = false;
            break;
        case kArmBackB1:
        case kArmBackB2:
            if (armsBackB(pair.b)) stream.a5StepsBack = true;
            pair.drawn = false;
            break;
        case kGate:
            if (pair.b != kGateDot) pair.drawn = false;
            break;
        case kShift:
            stream.shiftRight = true;
            if (pair.b == kShiftPerDot) stream.stepPerDot = true;
            pair.drawn = false;
            break;
        case kHidden1:
        case kHidden2:
            pair.drawn = false;
            break;
        case kHiddenBack:
            if (pair.b == kHiddenBackStep) stream.stepCounter -= kColumn;
            pair.drawn = false;
            break;
        default:
            break;
    }
}

// Carries out one pair: steps, y value, flags and colour, or the stream's end.
template <DrawingSink Sink, typename Events>
PairOutcome carryOut(BasicDecoderState<Sink, Events>& state, DotStreamState& stream, DotPair& pair,
                     response::ByteReader& list) {
    switch (pair.code) {
        case kStep8:
        case kStepAlt:
        case kStep4:
        case kStep4High:
        case kBack4Low:
        case kStepNegative:
            stepColumn(state, stream, pair);
            break;
        case kSame:
        case kSameHigh:
        case kSameLow:
        case kSameNegative:
            sameColumn(stream, pair);
            break;
        case kSkip4:
        case kSkip16:
        case kStopRed:
        case kStyle:
            skipOrRestyle(state, stream, pair);
            break;
        case kArmBackA1:
        case kArmBackA2:
        case kArmBackA3:
        case kArmBackB1:
        case kArmBackB2:
        case kGate:
        case kShift:
        case kHidden1:
        case kHidden2:
        case kHiddenBack:
            setFlags(stream, pair);
            break;
        case kBlankOrTerminate:
            if (pair.b == kTerminate) {
                list.skip(kTerminateSkip);
                return PairOutcome::EndStream;
            }
            if (pair.b == kBlank) pair.drawn = false;
            break;
        case kRecord:
            // Hand the pair back: the record loop reads it as its next record.
            list.stepBack();
            return PairOutcome::EndStream;
        default:
            if (pair.code >= kFirstEndCode) return PairOutcome::EndStream;
            break;
    }
    return PairOutcome::Continue;
}

template <DrawingSink Sink, typename Events>
void drawDot(BasicDecoderState<Sink, Events>& state, DotStreamState& stream, DotPair& pair) {
    if (stream.stepRaisePerDot) {
        stream.stepCounter += kColumn;
        pair.y += kColumn;
    }
    if (stream.stepPerDot) stream.stepCounter += kColumn;
    const PixelPoint point = mapDotPoint(state, stream.stepCounter, pair.y, stream.shiftRight);
    if (!onCanvas(state, point)) return;
    drawMark(state, point);
    reportPoint(state, stream.stepCounter, pair.y, static_cast<std::int32_t>(point.x),
                static_cast<std::int32_t>(point.y));
}

}  // namespace dot_stream_detail

template <DrawingSink Sink, typename Events>
DotStreamState drawDotStream(BasicDecoderState<Sink, Events>& state, response::ByteReader& list) {
    using namespace dot_stream_detail;
    DotStreamState stream;
    if (state.pass == Pass::Dots) reportStreamStart(state, StreamKind::Dots);
    while (list.holdsPair()) {
        const response::BytePair bytes = list.nextPair();
        DotPair pair{bytes.first, bytes.second, bytes.second};
        if (carryOut(state, stream, pair, list) == PairOutcome::EndStream) return stream;
        if (pair.drawn && drawsDots(state.pass) && !stream.dotsStopped)
            drawDot(state, stream, pair);
        stream.firstPair = false;
    }
    return stream;
}

}  // namespace
}  // namespace screen
