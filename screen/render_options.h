// What a user chooses about a picture of the screen: its size, the dot-matrix title and the
// colour mode. Every drawing of the screen takes these, from the canvas to the interpreter.
#pragma once

#include "screen/screen_size.h"

namespace screen {

struct Annotation;  // screen/annotation.h

struct RenderOptions {
    ScreenSize size = ScreenSize::Large;
    bool title = true;
    bool blackWhite = false;
    // A note, a stamp, labels and overlays drawn over the screen; none: the screen alone. The
    // caller keeps it while the picture is drawn.
    const Annotation* annotation = nullptr;
    friend constexpr bool operator==(const RenderOptions&, const RenderOptions&) = default;
};

}  // namespace screen
