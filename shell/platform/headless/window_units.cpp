#include "shell/platform/headless/window_units.h"

namespace headless {

std::int32_t windowUnits(std::int32_t pixels, std::int32_t dpi) {
    if (dpi <= 0) return pixels;
    // floor(p * 96 / dpi + 1/2) in integers; 64 bits so no product overflows.
    const std::int64_t twice = 2 * static_cast<std::int64_t>(pixels) * kUnitsPerInch + dpi;
    const std::int64_t denominator = 2 * static_cast<std::int64_t>(dpi);
    std::int64_t units = twice / denominator;
    if (twice % denominator != 0 && twice < 0) --units;  // floor, not truncation, below zero
    return static_cast<std::int32_t>(units);
}

}  // namespace headless
