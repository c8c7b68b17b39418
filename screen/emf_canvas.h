// The EMF canvas: a drawing sink that writes the screen as an enhanced metafile, the form of a
// picture that office programs take from the Windows clipboard and print sharply at any size.
// The drawings are grouped into paths as screen/path_canvas.h groups them.
//
// The metafile draws in pixels as GDI numbers them: a line's points are the pixels it runs
// through, and a filled area leaves out its right and bottom edges, so rectangles are filled
// paths from a pixel's corner to the corner past the last. Lines have a geometric pen one
// pixel wide with square ends, which a document that scales the picture scales with it. The
// reference device has 96 pixels an inch, and the frame is the picture at that size;
// everything is clipped to the picture. A player at the native size then sets the pixels the
// pixel canvas sets.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "screen/image.h"
#include "screen/path_canvas.h"

namespace screen {

struct EmfPaths {
    std::vector<std::uint8_t> records;  // everything drawn so far, record after record
    std::uint32_t recordCount = 0;
    // The open path's figures: how many points each has, and the points, x and y.
    std::vector<std::uint32_t> figureSizes;
    std::vector<std::int16_t> points;
    // The brush and the pen selected, so that a path in the same colour creates none; each kind
    // takes turns between two object slots, since a selected object cannot be deleted.
    std::optional<Colour> brush;
    std::optional<Colour> pen;
    std::uint32_t brushSlot = 0;
    std::uint32_t penSlot = 0;
};

void openPath(EmfPaths& emf, PathKind kind, Colour colour);
void appendRectangle(EmfPaths& emf, PathPoint pen, std::int64_t x0, std::int64_t y0,
                     std::int64_t x1, std::int64_t y1);
void appendLine(EmfPaths& emf, PathPoint pen, PathPoint from, PathPoint to);
void closePath(EmfPaths& emf, PathKind kind, Colour colour);

using EmfCanvas = PathCanvas<EmfPaths>;

// The largest side a metafile of 16-bit points holds.
inline constexpr std::int32_t kLargestEmfSide = 32000;

// An EMF canvas of the given size (at most kLargestEmfSide a side), nothing drawn; it starts
// white and Filled.
EmfCanvas beginEmf(std::int32_t width, std::int32_t height);

// The whole metafile: the header, the fill rule and the clip, the background,
// everything drawn in drawing order, the end record.
std::vector<std::uint8_t> finishEmf(EmfCanvas& canvas, Colour background);

}  // namespace screen
