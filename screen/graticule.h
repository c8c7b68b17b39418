// The instrument's measuring grid, pixel for pixel as the instrument draws it at each size.
//
// Grid line k (0 to 10) lies on row and column m - 1 + k * D, so the frame is grid lines 0 and 10
// and the centre axes are grid line 5. Ticks sit every subdivision along the centre axes (long)
// and along horizontal grid lines 3 and 7 (short); two dotted rows lie 2.5 and 7.5 divisions
// below the top of the frame.
#pragma once

#include <cstdint>

#include "screen/drawing.h"
#include "screen/drawing_sink.h"
#include "screen/screen_size.h"

namespace screen {
namespace graticule_detail {

// The per-size marks that do not follow from the plot geometry alone. Offsets count from the
// margin; every tick is centred on its grid line.
struct GraticuleMarks {
    std::int32_t shortTickLength;
    std::int32_t shortTickOnLine3;  // first row of the ticks on grid line 3
    std::int32_t shortTickOnLine7;  // first row of the ticks on grid line 7
    std::int32_t longTickLength;
    std::int32_t longTickStart;  // first pixel of a tick across a centre axis
    std::int32_t
        upperDottedRow;  // 2.5 divisions down; Medium falls between pixels and takes the lower
    std::int32_t lowerDottedRow;  // 7.5 divisions down
    bool dashed;                  // a 3-pixel dash per mark; Small has single pixels
};

inline constexpr GraticuleMarks kLargeMarks{11, 294, 694, 21, 489, 249, 749, true};
inline constexpr GraticuleMarks kMediumMarks{9, 220, 520, 17, 366, 187, 562, true};
inline constexpr GraticuleMarks kSmallMarks{7, 146, 346, 11, 244, 124, 374, false};

inline constexpr const GraticuleMarks& marksOf(ScreenSize size) {
    switch (size) {
        case ScreenSize::Medium:
            return kMediumMarks;
        case ScreenSize::Small:
            return kSmallMarks;
        default:
            return kLargeMarks;
    }
}

// Ten by ten divisions between five subdivision marks each: fifty mark positions along an axis;
// the far frame line gets none.
inline constexpr std::int32_t kDivisions = 10;
inline constexpr std::int32_t kMarkPositions = 50;
inline constexpr std::int32_t kMarksPerDivision = 5;

template <DrawingSink Sink>
void drawOutline(Sink& canvas, const SizeGeometry& g) {
    drawBox(canvas, g.margin - 1, g.margin - 1, g.plotWidth + 1, g.plotWidth + 1);
}

// The inner lines start one pixel inside the frame and end on its far line.
template <DrawingSink Sink>
void drawGridLines(Sink& canvas, const SizeGeometry& g) {
    const std::int32_t m = g.margin;
    for (std::int32_t k = 1; k < kDivisions; ++k) {
        const std::int32_t off = k * g.division - 1;
        drawSpan(canvas, m, m + off, g.plotWidth, 1);
        drawSpan(canvas, m + off, m, 1, g.plotWidth);
    }
}

template <DrawingSink Sink>
void drawDottedMark(Sink& canvas, const GraticuleMarks& marks, std::int32_t column,
                    std::int32_t row) {
    if (marks.dashed) {
        drawSpan(canvas, column - 1, row, 3, 1);
    } else {
        drawPixel(canvas, column, row);
    }
}

template <DrawingSink Sink>
void drawTicksAndDots(Sink& canvas, const SizeGeometry& g, const GraticuleMarks& marks) {
    const std::int32_t m = g.margin;
    for (std::int32_t n = 0; n < kMarkPositions; ++n) {
        const std::int32_t t = m - 1 + n * g.subdivision;
        drawSpan(canvas, t, m + marks.shortTickOnLine3, 1, marks.shortTickLength);
        drawSpan(canvas, t, m + marks.longTickStart, 1, marks.longTickLength);
        drawSpan(canvas, t, m + marks.shortTickOnLine7, 1, marks.shortTickLength);
        drawSpan(canvas, m + marks.longTickStart, t, marks.longTickLength, 1);
        // Every fifth position lies on a vertical grid line, which needs no dot.
        if (n % kMarksPerDivision != 0) {
            drawDottedMark(canvas, marks, t, m + marks.upperDottedRow);
            drawDottedMark(canvas, marks, t, m + marks.lowerDottedRow);
        }
    }
}

}  // namespace graticule_detail

// grey chooses 808080, else black; the colour mode does not change it. Leaves the box mode
// Filled and the drawing colour at the graticule colour.
template <DrawingSink Sink>
void drawGraticule(Sink& canvas, ScreenSize size, bool grey) {
    using namespace graticule_detail;
    const SizeGeometry& g = geometryOf(size);
    setBoxMode(canvas, BoxMode::Outlined);
    setDrawColour(canvas, grey ? kGraticuleGrey : kBlack);
    drawOutline(canvas, g);
    drawGridLines(canvas, g);
    drawTicksAndDots(canvas, g, marksOf(g.size));
    setBoxMode(canvas, BoxMode::Filled);
}

}  // namespace screen
