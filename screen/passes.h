// The interpretation of one display list: the title first when it is asked for, then three
// passes over the list.
//
//   pass 1: curves counted, the title drawn; nothing of the block drawn
//   pass 2: the vector streams (traces)
//   pass 3: the dot streams, over the traces; not for a sink that shows only the traces
//
// Every pass starts again right after the opening commands 01 ?? 04 00 and ends at the end
// of the bytes or at a 03 01 or 03 03 record.
#pragma once

#include <cstdint>

#include "screen/decoder_state.h"
#include "screen/list_framing.h"
#include "screen/title.h"

namespace screen {
namespace {  // internal, as the whole interpreter (screen/decoder_state.h)
namespace passes_detail {

// The title's own origin.
constexpr std::uint16_t kTitleOriginX = 0x8800;
constexpr std::uint16_t kTitleOriginY = 0x0800;

// Every pass reads the list anew from the first record after the opening commands.
template <DrawingSink Sink, typename Events>
void runPass(BasicDecoderState<Sink, Events>& state, Pass pass, response::Bytes list) {
    state.pass = pass;
    response::ByteReader records(list, kFirstRecord);
    while (!records.atEnd())
        if (!runRecord(state, records)) break;
}

}  // namespace passes_detail

template <DrawingSink Sink, typename Events>
void drawTitleOverlay(BasicDecoderState<Sink, Events>& state, std::int32_t titleVariant) {
    using namespace passes_detail;
    state.originX = kTitleOriginX;
    state.originY = kTitleOriginY;
    state.pass = Pass::Title;
    response::ByteReader title(titleList(titleVariant));
    runRecord(state, title);
    state.pass = Pass::Count;
}

// A list that opens correctly, interpreted from a fresh state.
template <DrawingSink Sink, typename Events>
void interpretList(BasicDecoderState<Sink, Events>& state, response::Bytes list, bool drawTitle,
                   std::int32_t titleVariant) {
    using namespace passes_detail;
    if (drawTitle) drawTitleOverlay(state, titleVariant);
    runPass(state, Pass::Count, list);
    runPass(state, Pass::Traces, list);
    if constexpr (!kShowsTracesOnly<Sink>) runPass(state, Pass::Dots, list);
}

}  // namespace
}  // namespace screen
