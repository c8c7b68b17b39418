// The drawing sink of the vector documents: what is drawn, grouped into paths on the pixel
// grid, which a format writes out (the SVG canvas, screen/svg_canvas.h; the PDF canvas,
// screen/pdf_canvas.h). A renderer at the native size without smoothing then sets the pixels
// the pixel canvas sets.
//
// Consecutive drawings in one colour share one path: filled rectangles (boxes, spans, single
// pixels, dots) in one, lines in another, a line that starts where the last one ended
// continuing the polyline. A trace is so one path per stream and colour, a dot stream's dots
// and its dot-matrix text one path. Rectangles are clipped to the picture like the pixel
// canvas's runs; lines run between pixel centres and only ever join points on the picture.
//
// A format is a record with four free functions beside it, found by the record's namespace:
//   openPath(format, kind, colour)             a path of this kind and colour begins
//   appendRectangle(format, pen, x0, y0, x1, y1)
//                                              columns x0 to x1 of rows y0 to y1, inclusive,
//                                              on the picture; pen is the path's current point
//   appendLine(format, pen, from, to)          a line between two pixels' centres; a move to
//                                              from first unless pen is there
//   closePath(format, kind, colour)            the path ends
// pen is kNoPoint at a path's start, else where the last line ended or the corner of the
// last rectangle.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "screen/drawing_sink.h"
#include "screen/image.h"

namespace screen {

struct PathPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend constexpr bool operator==(PathPoint, PathPoint) = default;
};

// The path has no current point yet.
inline constexpr PathPoint kNoPoint{INT32_MIN, INT32_MIN};

enum class PathKind { None, Rectangles, Lines };

template <typename Format>
struct PathCanvas {
    std::int32_t width = 0;
    std::int32_t height = 0;
    Colour colour = kWhite;
    BoxMode boxMode = BoxMode::Filled;

    // The path still open: its kind, colour and current point.
    PathKind kind = PathKind::None;
    Colour pathColour;
    PathPoint pen;
    // The last single pixel, held back: a line that starts there covers it.
    bool pixelPending = false;
    PathPoint pendingPixel;
    Colour pendingColour;

    Format format;
};

// A path canvas of the given size, nothing drawn; it starts white and Filled.
template <typename Format>
PathCanvas<Format> beginPaths(std::int32_t width, std::int32_t height) {
    PathCanvas<Format> canvas;
    canvas.width = std::max(width, 0);
    canvas.height = std::max(height, 0);
    return canvas;
}

// The numbers the formats write: whole ones, and pixel centres (the coordinate and a half).
inline void appendNumber(std::string& out, std::int64_t value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

inline void appendCentre(std::string& out, std::int32_t value) {
    if (value < 0) {
        out += '-';
        appendNumber(out, -(static_cast<std::int64_t>(value) + 1));
    } else {
        appendNumber(out, value);
    }
    out += ".5";
}

namespace paths {

template <typename Format>
void closeOpenPath(PathCanvas<Format>& canvas) {
    if (canvas.kind == PathKind::None) return;
    closePath(canvas.format, canvas.kind, canvas.pathColour);
    canvas.kind = PathKind::None;
}

// The open path when it has this kind and colour, else a new one.
template <typename Format>
void usePath(PathCanvas<Format>& canvas, PathKind kind, Colour colour) {
    if (canvas.kind == kind && canvas.pathColour == colour) return;
    closeOpenPath(canvas);
    canvas.kind = kind;
    canvas.pathColour = colour;
    canvas.pen = kNoPoint;
    openPath(canvas.format, kind, colour);
}

// Columns x0 to x1 of rows y0 to y1, all inclusive, clipped to the picture.
template <typename Format>
void addRectangle(PathCanvas<Format>& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                  std::int64_t y1, Colour colour) {
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, canvas.width - 1);
    y1 = std::min<std::int64_t>(y1, canvas.height - 1);
    if (x0 > x1 || y0 > y1) return;
    usePath(canvas, PathKind::Rectangles, colour);
    appendRectangle(canvas.format, canvas.pen, x0, y0, x1, y1);
    // After a closed rectangle the current point is its corner.
    canvas.pen = {static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0)};
}

template <typename Format>
void flushPendingPixel(PathCanvas<Format>& canvas) {
    if (!canvas.pixelPending) return;
    canvas.pixelPending = false;
    const PathPoint p = canvas.pendingPixel;
    addRectangle(canvas, p.x, p.y, p.x, p.y, canvas.pendingColour);
}

template <typename Format>
bool onPicture(const PathCanvas<Format>& canvas, std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
}

template <typename Format>
void addLine(PathCanvas<Format>& canvas, PathPoint from, PathPoint to) {
    usePath(canvas, PathKind::Lines, canvas.colour);
    // Both ends are drawn either way round: continue the polyline from whichever end it
    // stopped at.
    if (canvas.pen == to) std::swap(from, to);
    appendLine(canvas.format, canvas.pen, from, to);
    canvas.pen = to;
}

}  // namespace paths

template <typename Format>
void setDrawColour(PathCanvas<Format>& canvas, Colour colour) {
    canvas.colour = colour;
}

template <typename Format>
Colour drawColour(const PathCanvas<Format>& canvas) {
    return canvas.colour;
}

template <typename Format>
void setBoxMode(PathCanvas<Format>& canvas, BoxMode mode) {
    canvas.boxMode = mode;
}

template <typename Format>
void drawBox(PathCanvas<Format>& canvas, std::int32_t x, std::int32_t y, std::int32_t w,
             std::int32_t h) {
    paths::flushPendingPixel(canvas);
    const std::optional<BoxEdges> box = boxEdges(x, y, w, h);
    if (!box) return;
    if (canvas.boxMode == BoxMode::Filled) {
        paths::addRectangle(canvas, box->left, box->top, box->right, box->bottom, canvas.colour);
        return;
    }
    forEachOutlineRun(
        *box,
        [&canvas](std::int64_t left, std::int64_t right, std::int64_t row) {
            paths::addRectangle(canvas, left, row, right, row, canvas.colour);
        },
        [&canvas](std::int64_t column, std::int64_t top, std::int64_t bottom) {
            paths::addRectangle(canvas, column, top, column, bottom, canvas.colour);
        });
}

template <typename Format>
void drawPixel(PathCanvas<Format>& canvas, std::int32_t x, std::int32_t y) {
    paths::flushPendingPixel(canvas);
    if (!paths::onPicture(canvas, x, y)) return;
    canvas.pixelPending = true;
    canvas.pendingPixel = {x, y};
    canvas.pendingColour = canvas.colour;
}

template <typename Format>
void drawLine(PathCanvas<Format>& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2) {
    const PathPoint from{x1, y1};
    const PathPoint to{x2, y2};
    const bool coversPending = canvas.pixelPending && canvas.pendingColour == canvas.colour &&
                               (canvas.pendingPixel == from || canvas.pendingPixel == to);
    if (from == to) {
        // One pixel: already drawn when a polyline of this colour ends there.
        if (coversPending) return;
        if (canvas.kind == PathKind::Lines && canvas.pathColour == canvas.colour &&
            canvas.pen == from)
            return;
        drawPixel(canvas, x1, y1);
        return;
    }
    if (coversPending)
        canvas.pixelPending = false;
    else
        paths::flushPendingPixel(canvas);
    paths::addLine(canvas, from, to);
}

template <typename Format>
void drawSpan(PathCanvas<Format>& canvas, std::int32_t x, std::int32_t y, std::int32_t w,
              std::int32_t h) {
    if (w == 0 || h == 0) return;
    const std::int64_t x2 = spanEnd(x, w);
    const std::int64_t y2 = spanEnd(y, h);
    if (y2 == y || x2 == x) {
        paths::flushPendingPixel(canvas);
        paths::addRectangle(canvas, std::min<std::int64_t>(x, x2), std::min<std::int64_t>(y, y2),
                            std::max<std::int64_t>(x, x2), std::max<std::int64_t>(y, y2),
                            canvas.colour);
        return;
    }
    // A slanted span reaches at most one past the 32-bit range; the picture ends far before.
    drawLine(canvas, x, y,
             static_cast<std::int32_t>(std::clamp<std::int64_t>(x2, INT32_MIN, INT32_MAX)),
             static_cast<std::int32_t>(std::clamp<std::int64_t>(y2, INT32_MIN, INT32_MAX)));
}

// Everything drawn is in the format: the held-back pixel drawn, the open path closed.
template <typename Format>
void finishPaths(PathCanvas<Format>& canvas) {
    paths::flushPendingPixel(canvas);
    paths::closeOpenPath(canvas);
}

}  // namespace screen
