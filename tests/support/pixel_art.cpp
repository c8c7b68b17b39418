// ASCII-art comparison of image regions and pixel census helpers for the drawing tests.
#include "tests/support/pixel_art.h"

#include <ostream>
#include <sstream>

namespace testsupport {

namespace {

// Limits only the listed lines of a failure message; mismatches beyond it are still counted.
constexpr std::size_t kMaxListedMismatches = 8;

// Writes two digits per channel, high half first: r = 255, g = 128, b = 0 gives "FF8000".
std::string hexOf(screen::Colour colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t channel : {colour.r, colour.g, colour.b}) {
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0x0F];
    }
    return text;
}

// The palette's symbol for the colour, or '*' for a colour the palette does not name.
char symbolOf(const Palette& palette, screen::Colour colour) {
    // The map is ordered by symbol, so when two symbols share a colour the one with the lower
    // character code is shown, which may differ from the symbol used in the art.
    for (const auto& [symbol, named] : palette) {
        if (named == colour) return symbol;
    }
    return '*';
}

// Takes 64-bit coordinates so that a position can be tested before it is narrowed for pixel().
// Width and height themselves are already outside.
template <typename Image>
bool contains(const Image& image, std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < image.width && y < image.height;
}

// Redraws the area under the art from the image's real pixels, row for row and with the same row
// lengths, so that it can be read against the wanted picture in a failure message.
template <typename Image>
std::string drawnRegion(const Image& image, std::int32_t x, std::int32_t y,
                        const std::vector<std::string>& art, const Palette& palette) {
    std::ostringstream out;
    for (std::size_t row = 0; row < art.size(); ++row) {
        out << "  ";
        for (std::size_t col = 0; col < art[row].size(); ++col) {
            // Widening before the addition keeps a start near the 32-bit limit from overflowing.
            const std::int64_t px = std::int64_t{x} + static_cast<std::int64_t>(col);
            const std::int64_t py = std::int64_t{y} + static_cast<std::int64_t>(row);
            // The bounds test guards both the pixel read and the narrowing casts. A position off
            // the image prints as a blank; compareRegion lets that happen under a '?' symbol.
            out << (contains(image, px, py)
                        ? symbolOf(palette, image.pixel(static_cast<std::int32_t>(px),
                                                        static_cast<std::int32_t>(py)))
                        : ' ');
        }
        out << '\n';
    }
    return out.str();
}

// Walks the art symbol by symbol and gathers colour differences, while a position off the image or
// an unknown symbol ends the comparison at once with its own message. Art that is empty or holds
// only '?' succeeds.
template <typename Image>
testing::AssertionResult compareRegion(const Image& image, std::int32_t x, std::int32_t y,
                                       const std::vector<std::string>& art,
                                       const Palette& palette) {
    std::ostringstream problems;
    std::size_t mismatches = 0;
    for (std::size_t row = 0; row < art.size(); ++row) {
        for (std::size_t col = 0; col < art[row].size(); ++col) {
            const char symbol = art[row][col];
            // This skip comes before the bounds and palette checks, so a '?' may hang over the
            // image's edge and needs no palette entry.
            if (symbol == kAnyPixel) continue;
            const std::int64_t px = std::int64_t{x} + static_cast<std::int64_t>(col);
            const std::int64_t py = std::int64_t{y} + static_cast<std::int64_t>(row);
            if (!contains(image, px, py)) {
                return testing::AssertionFailure()
                       << "art reaches off the " << image.width << "x" << image.height
                       << " image at (" << px << ", " << py << ")";
            }
            // find is used because the palette is const and a missing symbol has to be reported,
            // not added.
            const auto wanted = palette.find(symbol);
            if (wanted == palette.end()) {
                return testing::AssertionFailure()
                       << "symbol '" << symbol << "' is not in the palette";
            }
            const screen::Colour actual =
                image.pixel(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
            if (actual == wanted->second) continue;
            // The count goes up before the limit is tested, so 20 differences list the first 8 but
            // still report 20.
            if (++mismatches <= kMaxListedMismatches) {
                problems << "  (" << px << ", " << py << ") is " << hexOf(actual) << ", wanted "
                         << hexOf(wanted->second) << " '" << symbol << "'\n";
            }
        }
    }
    if (mismatches == 0) return testing::AssertionSuccess();
    std::ostringstream wantedArt;
    for (const std::string& line : art) wantedArt << "  " << line << '\n';
    return testing::AssertionFailure()
           << mismatches << " pixel(s) differ in the region at (" << x << ", " << y << "):\n"
           << problems.str() << "wanted:\n"
           << wantedArt.str() << "drawn:\n"
           << drawnRegion(image, x, y, art, palette);
}

template <typename Image>
std::vector<Point> listPixels(const Image& image, screen::Colour colour) {
    std::vector<Point> points;
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            if (image.pixel(x, y) == colour) points.push_back({x, y});
        }
    }
    return points;
}

// The same scan as listPixels, but without storing a point for each match, which suits large areas
// of one colour.
template <typename Image>
std::size_t tallyPixels(const Image& image, screen::Colour colour) {
    std::size_t count = 0;
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            if (image.pixel(x, y) == colour) ++count;
        }
    }
    return count;
}

// Steps through the bytes one pixel at a time and writes the first three of each. With a step of
// 4, bytes 0 to 2 and 4 to 6 are set while 3 and 7 keep their values. An empty vector is left as
// it is.
void fillChannels(std::vector<std::uint8_t>& bytes, std::size_t bytesPerPixel,
                  screen::Colour colour) {
    for (std::size_t at = 0; at + bytesPerPixel <= bytes.size(); at += bytesPerPixel) {
        bytes[at] = colour.r;
        bytes[at + 1] = colour.g;
        bytes[at + 2] = colour.b;
    }
}

}  // namespace

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// Point. Failed comparisons then show a point as (3, 7) instead of raw bytes.
void PrintTo(Point point, std::ostream* os) { *os << "(" << point.x << ", " << point.y << ")"; }

// The overloads from here on give each image type a plain function to call, while the shared
// templates stay private to this source file.
testing::AssertionResult expectRegion(const screen::ScreenImage& image, std::int32_t x,
                                      std::int32_t y, const std::vector<std::string>& art,
                                      const Palette& palette) {
    return compareRegion(image, x, y, art, palette);
}

testing::AssertionResult expectRegion(const screen::PreviewImage& image, std::int32_t x,
                                      std::int32_t y, const std::vector<std::string>& art,
                                      const Palette& palette) {
    return compareRegion(image, x, y, art, palette);
}

std::vector<Point> pixelsOfColour(const screen::ScreenImage& image, screen::Colour colour) {
    return listPixels(image, colour);
}

std::vector<Point> pixelsOfColour(const screen::PreviewImage& image, screen::Colour colour) {
    return listPixels(image, colour);
}

std::size_t countPixels(const screen::ScreenImage& image, screen::Colour colour) {
    return tallyPixels(image, colour);
}

std::size_t countPixels(const screen::PreviewImage& image, screen::Colour colour) {
    return tallyPixels(image, colour);
}

void fillImage(screen::ScreenImage& image, screen::Colour colour) {
    // The step must match the buffer's layout: three bytes per pixel here, four in the
    // PreviewImage overload.
    fillChannels(image.rgb, 3, colour);
}

void fillImage(screen::PreviewImage& image, screen::Colour colour) {
    fillChannels(image.rgba, 4, colour);
}

screen::ScreenImage makeScreenImage(std::int32_t width, std::int32_t height,
                                    screen::Colour colour) {
    screen::ScreenImage image;
    image.width = width;
    image.height = height;
    // Each factor is widened before multiplying, so the product is not computed in 32 bits: 40000
    // by 40000 pixels need 4.8 billion bytes. Neither dimension may be negative. The resize must
    // precede the fill, which takes its extent from the vector's size.
    image.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    fillChannels(image.rgb, 3, colour);
    return image;
}

}  // namespace testsupport
