// A busy screen built in code: what a capture with every channel on and a full page of
// readouts holds, so the render benchmarks do not depend on which samples exist.
#pragma once

#include <cstdint>
#include <vector>

namespace velumarbench {

// Four analog curves and a logic trace of 2000 samples each, an XY trace of 256 points, and
// forty lines of 32 dot-matrix characters: about 60 KB of display list.
std::vector<std::uint8_t> busyCaptureList();

// The same list as an answer file whose catalog names the four sources and the probe.
std::vector<std::uint8_t> busyCaptureFile();

}  // namespace velumarbench
