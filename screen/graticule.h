// The instrument's measuring grid: ten by ten divisions, ticks on the centre axes and on the
// third and seventh horizontal lines, two dotted rows.
#pragma once

#include <cstdint>

#include "screen/drawing.h"
#include "screen/drawing_sink.h"
#include "screen/screen_size.h"

namespace screen {

// grey chooses 808080, else black; the colour mode does not change it. Leaves the box mode
// Filled and the drawing colour at the graticule colour.
template <DrawingSink Sink>
void drawGraticule(Sink& canvas, ScreenSize size, bool grey);

}  // namespace screen
