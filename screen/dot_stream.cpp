// The dot stream: single dots placed column by column from the opening record's anchor. A
// step counter moves along X, one column being 4 units; each pair's second byte is the dot's
// height above the anchor. The instrument writes its dot-matrix text this way: characters 5
// columns wide and 7 dots high.
#include "response/byte_cursor.h"
#include "screen/decoder_state.h"
#include "screen/dot_codes.h"
#include "screen/mapping.h"

namespace screen {
namespace {

// Reads command pairs from the current list, starting at the cursor, and marks the dots they
// place. drawDotStream resets the stream's flags; then, pair by pair, carryOut moves the step
// counter, adjusts the height and decides whether there is a dot, and drawDot maps and marks it.
// Counter and flags live in DecoderState and last from pair to pair, while the height and drawPair
// are set afresh. The stream ends at 00 00, at 05, at a code from C0 up, or at the limit.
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

// These second bytes count under 31 to 33, those of armsBackB under 34 and 35. The two sets share
// no value: 41 arms after 31 but does nothing after 34.
bool armsBackA(std::uint8_t b) { return b == 0x09 || b == 0x41 || b == 0x89 || b == 0xE9; }
bool armsBackB(std::uint8_t b) {
    return b == 0x49 || b == 0x61 || b == 0x81 || b == 0x91 || b == 0xE1;
}

// No command clears dotsStopped or a5StepsBack, so without this reset they would carry over into
// the next stream.
void startStream(DecoderState& state) {
    state.stepCounter = 0;
    state.firstPair = true;
    state.aaSeen = false;
    state.columnHeld = false;
    state.shiftRight = false;
    state.stepRaisePerDot = false;
    state.stepPerDot = false;
    state.a5StepsBack = false;
    state.dotsStopped = false;
}

enum class PairOutcome { Continue, EndStream };

void noDot(DecoderState& state) { state.drawPair = false; }

// Carries out one pair: steps, y value, flags and colour.
PairOutcome carryOut(DecoderState& state, std::uint8_t code, std::uint8_t b) {
    // The codes that change y take it beyond a byte: A3 and 9B reach 256 to 511, A5 and 9D -256 to
    // -1, A4 and 9C -512 to -257.
    std::int32_t& y = state.streamValue;
    switch (code) {
        case kStep8:
            state.stepCounter += 2 * kColumn;
            state.aaSeen = false;
            break;
        case kStepAlt:
            // From 0, the pairs BA, AA, AA bring the counter to 8, 12 and 20.
            state.stepCounter += state.aaSeen ? 2 * kColumn : kColumn;
            state.aaSeen = true;
            break;
        case kStep4:
            // A column held by A5 stays held through any number of A2 pairs; only 9A to 9D release
            // it.
            if (!state.columnHeld) state.stepCounter += kColumn;
            if (state.firstPair) {
                state.shiftRight = true;
                setColour(state, kWhite);
            }
            break;
        case kStep4High:
            state.stepCounter += kColumn;
            y = b + 256;
            break;
        case kBack4Low:
            state.stepCounter -= kColumn;
            y = b - 512;
            break;
        case kStepNegative:
            if (state.a5StepsBack)
                state.stepCounter -= kColumn;
            else if (!state.columnHeld)
                state.stepCounter += kColumn;
            y = b - 256;
            state.columnHeld = true;
            break;
        case kSame:
            // drawDot adds this column again before it maps the dot, which so lands under the same
            // counter as the dot before.
            if (state.stepRaisePerDot) state.stepCounter -= kColumn;
            state.columnHeld = false;
            break;
        case kSameHigh:
            y = b + 256;
            state.columnHeld = false;
            break;
        case kSameLow:
            y = b - 512;
            state.columnHeld = false;
            break;
        case kSameNegative:
            y = b - 256;
            state.columnHeld = false;
            break;
        case kSkip4:
            state.stepCounter += kColumn;
            noDot(state);
            break;
        case kSkip16:
            state.stepCounter += 4 * kColumn;
            noDot(state);
            break;
        case kStopRed:
            state.stepCounter += kColumn;
            state.shiftRight = true;
            setColour(state, kRed);
            // Later pairs are still carried out, so the stream's end is found, but none of them
            // draws.
            state.dotsStopped = true;
            noDot(state);
            break;
        case kStyle:
            state.shiftRight = true;
            if (b == kStyleRed) {
                state.stepCounter += kColumn;
                setColour(state, kRed);
                noDot(state);
            } else if (b == kStyleRaise) {
                state.stepCounter += kColumn;
                state.stepRaisePerDot = true;
                setColour(state, kWhite);
                noDot(state);
            } else if (b == kStyleShiftOnly) {
                noDot(state);
            }
            break;
        case kArmBackA1:
        case kArmBackA2:
        case kArmBackA3:
            if (armsBackA(b)) state.a5StepsBack = true;
            noDot(state);
            break;
        case kArmBackB1:
        case kArmBackB2:
            if (armsBackB(b)) state.a5StepsBack = true;
            noDot(state);
            break;
        case kGate:
            if (b != kGateDot) noDot(state);
            break;
        case kShift:
            state.shiftRight = true;
            if (b == kShiftPerDot) state.stepPerDot = true;
            noDot(state);
            break;
        case kHidden1:
        case kHidden2:
            noDot(state);
            break;
        case kHiddenBack:
            if (b == kHiddenBackStep) state.stepCounter -= kColumn;
            noDot(state);
            break;
        case kBlankOrTerminate:
            if (b == kTerminate) {
                state.cursor += kTerminateSkip;
                return PairOutcome::EndStream;
            }
            // With a second byte other than 00 and 07 the pair places a dot in the current column.
            if (b == kBlank) noDot(state);
            break;
        case kRecord:
            // Hand the pair back: the record loop reads it as its next record.
            state.cursor -= 2;
            return PairOutcome::EndStream;
        default:
            // A code below C0 without a case of its own places a dot in the current column.
            if (code >= kFirstEndCode) return PairOutcome::EndStream;
            break;
    }
    return PairOutcome::Continue;
}

void drawDot(DecoderState& state) {
    // The counter moves before the dot is mapped and stays moved even when the dot falls off the
    // canvas. The raise does not add up, as y is read anew for each pair: at counter 8, a second
    // byte of 12 is mapped at 12 and 16.
    if (state.stepRaisePerDot) {
        state.stepCounter += kColumn;
        state.streamValue += kColumn;
    }
    if (state.stepPerDot) state.stepCounter += kColumn;
    const PixelPoint point =
        mapDotPoint(state, state.stepCounter, state.streamValue, state.shiftRight);
    if (onCanvas(state, point)) drawMark(state, point);
}

}  // namespace

void drawDotStream(DecoderState& state) {
    startStream(state);
    while (state.cursor < state.limit) {
        state.drawPair = true;
        state.streamCode = response::byteAt(state.currentList, state.cursor);
        const std::uint8_t b = response::byteAt(state.currentList, state.cursor + 1);
        state.streamValue = b;
        // Must come before carryOut, which moves the cursor on from the following pair for 00 00
        // and back by one pair for 05.
        state.cursor += 2;
        if (carryOut(state, state.streamCode, b) == PairOutcome::EndStream) return;
        if (state.drawPair && state.dotPass && !state.dotsStopped) drawDot(state);
        // Cleared after a pair without a dot too, so an A2 that follows an opening 22 00 sets
        // neither shift nor colour.
        state.firstPair = false;
    }
}

}  // namespace screen
