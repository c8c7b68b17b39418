/*
 * Counts a display list's records and streams by running the drawing interpreter over it with a
 * null sink, stopping at the end record or when the bytes run out.
 */
#include "screen/list_walk.h"

#include "screen/interpreter.h"
#include "screen/list_framing.h"

namespace screen {

ListWalk walkList(response::Bytes list) {
    ListWalk walk;
    walk.opensCorrectly = opensCorrectly(list);
    if (!walk.opensCorrectly) return walk;
    // The drawing pass of the traces: the streams move the reader as they do when drawing.
    DecoderState state = startDecoding<Canvas>(RenderOptions{}, nullptr);
    state.pass = Pass::Traces;
    response::ByteReader records(list, kFirstRecord);
    while (!records.atEnd()) {
        // Taken before the step moves the reader: an end record right after the opening gives
        // endAt 4 and records 1.
        const std::int64_t recordAt = records.position();
        ++walk.records;
        const StepResult step = recordStep(state, records);
        if (step == StepResult::EndOfPass) {
            walk.reachesEnd = true;
            walk.endAt = recordAt;
            break;
        }
        if (step == StepResult::DotStream) {
            ++walk.dotRecords;
            // The stream must be read through here, or the next step would take its bytes for
            // records.
            drawDotStream(state, records);
        } else if (step == StepResult::VectorStream) {
            ++walk.traces;
            drawVectorStream(state, records);
        }
    }
    return walk;
}

}  // namespace screen
