// The SVG canvas: a drawing sink that writes an SVG 1.1 picture of the screen instead of
// pixels, the drawings grouped into path elements as screen/path_canvas.h groups them.
// Rectangles are filled paths on whole pixels; lines run between pixel centres with square
// caps one pixel wide, so that a line covers both its end pixels as the pixel canvas's does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "screen/image.h"
#include "screen/path_canvas.h"

namespace screen {

struct SvgPaths {
    std::string body;  // the finished elements
    std::string path;  // the open element's path data
};

void openPath(SvgPaths& svg, PathKind kind, Colour colour);
void appendRectangle(SvgPaths& svg, PathPoint pen, std::int64_t x0, std::int64_t y0,
                     std::int64_t x1, std::int64_t y1);
void appendLine(SvgPaths& svg, PathPoint pen, PathPoint from, PathPoint to);
void closePath(SvgPaths& svg, PathKind kind, Colour colour);

using SvgCanvas = PathCanvas<SvgPaths>;

// An SVG canvas of the given size, nothing drawn; it starts white and Filled.
SvgCanvas beginSvg(std::int32_t width, std::int32_t height);

// What the document says about itself: the input's name and the time of the capture (RFC 3339;
// left out when empty).
struct SvgDescription {
    std::string title;
    std::string captureTime;
    std::string source{};  // the instrument the dump came from; empty: left out
    std::string annotation{};  // the note's and the labels' texts; empty: left out
};

// The whole document: the background, everything drawn, in drawing order.
std::string finishSvg(SvgCanvas& canvas, Colour background, const SvgDescription& description);

// text as UTF-8 (read as screen::codePointsOf reads it) with &, <, >, " and ' written as XML
// entities and the control characters but tab and the line ends left out.
std::string xmlEscaped(std::string_view text);

}  // namespace screen
