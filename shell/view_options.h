// The user's options in the desktop program: the picture's and whether each new picture goes
// to the clipboard.
#pragma once

#include "screen/render_options.h"

namespace shell {

struct ViewOptions {
    screen::RenderOptions render;
    bool copyToClipboard = true;
    friend constexpr bool operator==(const ViewOptions&, const ViewOptions&) = default;
};

}  // namespace shell
