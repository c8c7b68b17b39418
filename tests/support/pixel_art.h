// Pictures in tests as ASCII art: compare a region of an image against rows of symbols, list or
// count the pixels of one colour, and paint a background without the drawing code under test.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "screen/image.h"

namespace testsupport {

// Symbol to colour. The symbol '?' never needs an entry: it matches any pixel.
using Palette = std::map<char, screen::Colour>;

inline constexpr char kAnyPixel = '?';

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(Point, Point) = default;
};
void PrintTo(Point point, std::ostream* os);

// The rows of art lie over the image with their first symbol at (x, y). Fails, with the region
// as it is drawn in the palette's symbols, when a pixel differs, a symbol is not in the palette,
// or the art reaches off the image.
testing::AssertionResult expectRegion(const screen::ScreenImage& image, std::int32_t x,
                                      std::int32_t y, const std::vector<std::string>& art,
                                      const Palette& palette);
testing::AssertionResult expectRegion(const screen::PreviewImage& image, std::int32_t x,
                                      std::int32_t y, const std::vector<std::string>& art,
                                      const Palette& palette);

// Every pixel of the colour, row by row from the top, left to right within a row.
std::vector<Point> pixelsOfColour(const screen::ScreenImage& image, screen::Colour colour);
std::vector<Point> pixelsOfColour(const screen::PreviewImage& image, screen::Colour colour);

std::size_t countPixels(const screen::ScreenImage& image, screen::Colour colour);
std::size_t countPixels(const screen::PreviewImage& image, screen::Colour colour);

// Sets every pixel's colour channels directly in memory; a PreviewImage keeps its alpha.
void fillImage(screen::ScreenImage& image, screen::Colour colour);
void fillImage(screen::PreviewImage& image, screen::Colour colour);

// A ScreenImage of any size, every pixel the colour; for pictures smaller than the canvas sizes.
screen::ScreenImage makeScreenImage(std::int32_t width, std::int32_t height, screen::Colour colour);

}  // namespace testsupport
