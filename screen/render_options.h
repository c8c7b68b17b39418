// What a user chooses about a picture of the screen: its size, the dot-matrix title and the
// colour mode. Every drawing of the screen takes these, from the canvas to the interpreter.
#pragma once

#include "screen/screen_size.h"

namespace screen {

struct RenderOptions {
    ScreenSize size = ScreenSize::Large;
    bool title = true;
    bool blackWhite = false;
    friend constexpr bool operator==(const RenderOptions&, const RenderOptions&) = default;
};

}  // namespace screen
