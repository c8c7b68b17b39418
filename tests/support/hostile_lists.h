// Display lists built to make the interpreter work as hard as a list of their length can:
// streams that never end, so that each of the three passes walks every byte, filled with the
// pairs that cost the most. The hostile-list test renders small ones for correctness, the
// benchmarks large ones to show that the time per byte does not grow with the length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace testsupport {

enum class HostileKind {
    OffCanvasDots,       // one dot stream of step and skip pairs whose dots all fall off the canvas
    OnCanvasDots,        // one dot stream whose every pair draws a dot mark on the canvas
    LongLines,           // one line trace whose every sample draws a line across the whole plot
    XYMarks,             // one XY trace whose every sample couple draws a mark
    AlternatingRecords,  // every record kind in turn, each stream ended after a pair or two
};

inline constexpr HostileKind kHostileKinds[] = {
    HostileKind::OffCanvasDots, HostileKind::OnCanvasDots, HostileKind::LongLines,
    HostileKind::XYMarks, HostileKind::AlternatingRecords};

std::string_view hostileKindName(HostileKind kind);

// The display list of the kind, of at least listBytes bytes (rounded up to whole repeats).
std::vector<std::uint8_t> hostileList(HostileKind kind, std::size_t listBytes);

// The same list as a whole answer file, with a catalog naming two channels.
std::vector<std::uint8_t> hostileAnswerFile(HostileKind kind, std::size_t listBytes);

}  // namespace testsupport
