// The three picture sizes as the screen tests name them in their tables and traces.
#pragma once

#include <array>
#include <string>

#include "screen/screen_size.h"

namespace screentest {

inline constexpr screen::ScreenSize kLarge = screen::ScreenSize::Large;
inline constexpr screen::ScreenSize kMedium = screen::ScreenSize::Medium;
inline constexpr screen::ScreenSize kSmall = screen::ScreenSize::Small;
inline constexpr std::array<screen::ScreenSize, 3> kAllSizes = screen::kScreenSizes;

inline std::string sizeName(screen::ScreenSize size) {
    switch (size) {
        case screen::ScreenSize::Medium:
            return "Medium";
        case screen::ScreenSize::Small:
            return "Small";
        case screen::ScreenSize::Large:
            break;
    }
    return "Large";
}

}  // namespace screentest
