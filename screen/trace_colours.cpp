// Which source an analog curve shows, and so its colour. The display list does not say: pass 1
// counts the curves, the later passes number them and match them to the catalog's entries,
// or hide those the instrument draws but the catalog does not explain.
#include <string_view>

#include "screen/decoder_state.h"
#include "screen/index_canvas.h"
#include "screen/svg_canvas.h"

namespace screen {
namespace {

// The classes pick the colours of 05 A6 and 05 A4 inside a curve's stream.
constexpr std::int32_t kYellowClass = 1;
constexpr std::int32_t kCyanClass = 2;
constexpr std::int32_t kMathClass = 3;
constexpr std::int32_t kReferenceClass = 5;
constexpr std::int32_t kLogicClass = 7;

constexpr std::int32_t kHidden = -1;
constexpr std::int32_t kUnchanged = -2;

// The catalog entry of curve k (from 1) when the list holds c curves and the catalog n
// entries; kHidden for a curve not to be drawn, kUnchanged to keep the previous choice.
std::int32_t chooseEntry(std::int32_t c, std::int32_t k, std::int32_t n) {
    switch (c) {
        case 1:
            return 0;
        case 2:
            if (n == 1) return k == 1 ? 0 : kHidden;
            return k <= 2 ? k - 1 : kHidden;
        case 3:
            return k <= 3 ? k - 1 : kHidden;
        case 4:
            if (n >= 3) return k <= 4 ? k - 1 : kHidden;
            if (n == 2) return k == 1 ? 0 : k == 3 ? 1 : kHidden;
            return k == 1 ? 0 : kHidden;
        default:
            return kUnchanged;
    }
}

bool isOneOf(std::string_view name, std::string_view prefix) {
    return name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix &&
           name.back() >= '1' && name.back() <= '5';
}

template <DrawingSink Sink>
void colourBySource(BasicDecoderState<Sink>& state, std::string_view name) {
    struct Source {
        std::string_view name;
        Colour colour;
        std::int32_t colourClass;
    };
    static constexpr Source kSources[] = {
        {"CH1", kYellow, kYellowClass},  {"ZCH1", kLightYellow, kYellowClass},
        {"CH2", kCyan, kCyanClass},      {"ZCH2", kLightCyan, kCyanClass},
        {"ADD1", kYellow, kYellowClass}, {"ZADD1", kLightYellow, kYellowClass},
    };
    for (const Source& source : kSources) {
        if (name == source.name) {
            setColour(state, source.colour);
            state.colourClass = source.colourClass;
            return;
        }
    }
    if (isOneOf(name, "MA")) {
        setColour(state, state.mathTraceSeen ? kBlue : kPink);
        state.colourClass = kMathClass;
        state.mathTraceSeen = true;
    } else if (isOneOf(name, "RE")) {
        setColour(state, state.refTraceSeen ? kLavender : kLightGrey);
        state.colourClass = kReferenceClass;
        state.refTraceSeen = true;
    }
    // Any other name keeps the trace header's yellow and the previous class.
}

}  // namespace

template <DrawingSink Sink>
void identifyAnalogCurve(BasicDecoderState<Sink>& state) {
    if (state.pass == Pass::Count) {
        state.curveCount += 1;
        state.record.traceVisible = false;
        return;
    }
    state.curveNumber += 1;
    const auto entries = static_cast<std::int32_t>(state.catalog.entries.size());
    const std::int32_t choice = chooseEntry(state.curveCount, state.curveNumber, entries);
    if (choice == kHidden) {
        state.record.traceVisible = false;
        return;
    }
    if (choice != kUnchanged) state.catalogIndex = choice;
    if (state.catalogIndex < 0 || state.catalogIndex >= entries) {
        setColour(state, kRed);
        state.colourClass = kYellowClass;
        return;
    }
    colourBySource(state, state.catalog.entries[static_cast<std::size_t>(state.catalogIndex)]);
}

template <DrawingSink Sink>
void identifyLogicTrace(BasicDecoderState<Sink>& state) {
    state.colourClass = kLogicClass;
    setColour(state, state.catalog.podName == "ZPOD1" ? kLightGreen : kGreen);
}

// The interpreter draws on the pixel canvas, the SVG canvas and the index canvas.
template void identifyAnalogCurve(BasicDecoderState<Canvas>&);
template void identifyLogicTrace(BasicDecoderState<Canvas>&);
template void identifyAnalogCurve(BasicDecoderState<SvgCanvas>&);
template void identifyLogicTrace(BasicDecoderState<SvgCanvas>&);
template void identifyAnalogCurve(BasicDecoderState<IndexCanvas>&);
template void identifyLogicTrace(BasicDecoderState<IndexCanvas>&);

}  // namespace screen
