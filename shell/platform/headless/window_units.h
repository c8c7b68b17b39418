// How a window system that scales by the DPI turns screen pixels into its DPI-independent
// units (96 per inch): the headless platform records the shell's sizes in such units.
#pragma once

#include <cstdint>

namespace headless {

inline constexpr std::int32_t kUnitsPerInch = 96;

// p pixels as p x 96 / dpi, rounded to the nearest unit with halves going up. A DPI that is not
// positive (a screen that reports nothing) leaves the length as it is.
std::int32_t windowUnits(std::int32_t pixels, std::int32_t dpi);

}  // namespace headless
