// The instrument's measuring grid: ten by ten divisions, ticks on the centre axes and on the
// third and seventh horizontal lines, two dotted rows.
#pragma once

#include <cstdint>

#include "screen/drawing.h"

namespace screen {

// size is the stored ScreenSize; grey chooses 808080, else black. Leaves the box mode Filled
// and the drawing colour at the graticule colour.
void drawGraticule(Canvas& canvas, std::int32_t size, bool grey);

}  // namespace screen
