// Which source an analog curve shows, and so its colour. The display list does not say: pass 1
// counts the curves, the later passes number them and match them to the catalog's entries,
// or hide those the instrument draws but the catalog does not explain.
#pragma once

#include <string_view>

#include "screen/decoder_state.h"

namespace screen {
namespace {  // internal, as the whole interpreter (screen/decoder_state.h)
namespace trace_colours_detail {

constexpr std::int32_t kHidden = -1;
constexpr std::int32_t kUnchanged = -2;

// The catalog entry of curve k (from 1) when the list holds c curves and the catalog n
// entries; kHidden for a curve not to be drawn, kUnchanged to keep the previous choice.
inline std::int32_t chooseEntry(std::int32_t c, std::int32_t k, std::int32_t n) {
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

inline bool isOneOf(std::string_view name, std::string_view prefix) {
    return name.size() == prefix.size() + 1 && name.substr(0, prefix.size()) == prefix &&
           name.back() >= '1' && name.back() <= '5';
}

template <DrawingSink Sink, typename Events>
void colourBySource(BasicDecoderState<Sink, Events>& state, std::string_view name) {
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

}  // namespace trace_colours_detail

template <DrawingSink Sink, typename Events>
void identifyAnalogCurve(BasicDecoderState<Sink, Events>& state) {
    using namespace trace_colours_detail;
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
    const std::string_view source =
        state.catalog.entries[static_cast<std::size_t>(state.catalogIndex)];
    noteSource(state, source);
    colourBySource(state, source);
}

template <DrawingSink Sink, typename Events>
void identifyLogicTrace(BasicDecoderState<Sink, Events>& state) {
    state.colourClass = kLogicClass;
    noteSource(state, state.catalog.podName);
    setColour(state, state.catalog.podName == "ZPOD1" ? kLightGreen : kGreen);
}

}  // namespace
}  // namespace screen
