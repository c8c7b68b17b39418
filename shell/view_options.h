// The user's four options. Flags are 0 or 1; the size is the stored ScreenSize.
#pragma once

#include <cstdint>

namespace shell {

struct ViewOptions {
    std::int32_t screenSize = 1;  // Large
    std::int32_t titleOverlay = 1;
    std::int32_t blackWhite = 0;
    std::int32_t copyToClipboard = 1;
};

// A toggle stores 1 when the flag was 0, else 0.
constexpr std::int32_t toggled(std::int32_t flag) { return flag == 0 ? 1 : 0; }

}  // namespace shell
