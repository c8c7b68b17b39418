// The drawing primitives, written straight into the image's pixel memory. Every run is clipped
// to the image before it is walked, so a box or line far off the image costs nothing.
#include "screen/drawing.h"

#include "screen/index_canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

namespace screen {

namespace {

constexpr std::int32_t kScreenBytesPerPixel = 3;   // R G B
constexpr std::int32_t kPreviewBytesPerPixel = 4;  // R G B A; A is never written
constexpr std::size_t kPaletteSize = 256;

// Whether the buffer holds every pixel the image's size claims.
bool holdsAllPixels(std::int32_t width, std::int32_t height, std::int32_t bytesPerPixel,
                    std::size_t bufferSize) {
    if (width <= 0 || height <= 0) return false;
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                               static_cast<std::size_t>(bytesPerPixel);
    return bufferSize >= needed;
}

Canvas canvasOver(std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                  std::int32_t bytesPerPixel) {
    Canvas canvas;
    canvas.pixels = pixels;
    canvas.width = width;
    canvas.height = height;
    canvas.bytesPerPixel = bytesPerPixel;
    return canvas;
}

// (x, y) must lie on the image. The pixel canvas writes the colour's bytes, the index canvas
// the colour's palette index.
inline void writePixel(const IndexCanvas& canvas, std::int64_t x, std::int64_t y) {
    canvas.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width) +
                  static_cast<std::size_t>(x)] = canvas.index;
}

inline void writePixel(const Canvas& canvas, std::int64_t x, std::int64_t y, Colour colour) {
    std::uint8_t* p =
        canvas.pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.width) +
                         static_cast<std::size_t>(x)) *
                            static_cast<std::size_t>(canvas.bytesPerPixel);
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
}

inline void writePixel(const Canvas& canvas, std::int64_t x, std::int64_t y) {
    writePixel(canvas, x, y, canvas.colour);
}

template <typename Target>
inline bool onImage(const Target& canvas, std::int64_t x, std::int64_t y) {
    return canvas.pixels != nullptr && x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
}

// Columns x0 to x1 of rows y0 to y1, all inclusive, on the image.
void fillRows(const IndexCanvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1) {
    const auto width = static_cast<std::size_t>(canvas.width);
    for (std::int64_t y = y0; y <= y1; ++y)
        std::fill_n(
            canvas.pixels + static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x0),
            static_cast<std::size_t>(x1 - x0 + 1), canvas.index);
}

constexpr std::size_t kRgbBytes = kScreenBytesPerPixel;

// A run of count pixels of three bytes: the first pixel written, then the part done copied
// onto the rest, doubling, so that a wide run is a few block copies.
void fillRgbRun(std::uint8_t* p, std::size_t count, Colour colour) {
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    const std::size_t total = count * kRgbBytes;
    for (std::size_t done = kRgbBytes; done < total;) {
        const std::size_t copied = std::min(done, total - done);
        std::memcpy(p + done, p, copied);
        done += copied;
    }
}

// Runs narrower than this are written pixel by pixel: a column of a line is one pixel wide.
constexpr std::size_t kCopiedRun = 8;

void fillRows(const Canvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1,
              std::int64_t y1) {
    const auto bytesPerPixel = static_cast<std::size_t>(canvas.bytesPerPixel);
    const std::size_t rowBytes = static_cast<std::size_t>(canvas.width) * bytesPerPixel;
    const auto count = static_cast<std::size_t>(x1 - x0 + 1);
    const Colour colour = canvas.colour;
    std::uint8_t* first = canvas.pixels + static_cast<std::size_t>(y0) * rowBytes +
                          static_cast<std::size_t>(x0) * bytesPerPixel;
    // A preview's fourth byte is never written, so its rows are not copied.
    if (bytesPerPixel == kRgbBytes && count >= kCopiedRun) {
        fillRgbRun(first, count, colour);
        for (std::int64_t y = y0 + 1; y <= y1; ++y)
            std::memcpy(first + static_cast<std::size_t>(y - y0) * rowBytes, first,
                        count * kRgbBytes);
        return;
    }
    for (std::int64_t y = y0; y <= y1; ++y) {
        std::uint8_t* p = first + static_cast<std::size_t>(y - y0) * rowBytes;
        for (std::size_t i = 0; i < count; ++i, p += bytesPerPixel) {
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
    }
}

// Columns x0 to x1 of rows y0 to y1, all inclusive, clipped to the image.
template <typename Target>
void fillClipped(const Target& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                 std::int64_t y1) {
    if (canvas.pixels == nullptr) return;
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, canvas.width - 1);
    y1 = std::min<std::int64_t>(y1, canvas.height - 1);
    if (x0 > x1 || y0 > y1) return;
    fillRows(canvas, x0, y0, x1, y1);
}

template <typename Target>
void fillRow(const Target& canvas, std::int64_t x0, std::int64_t x1, std::int64_t y) {
    fillClipped(canvas, x0, y, x1, y);
}

template <typename Target>
void fillColumn(const Target& canvas, std::int64_t x, std::int64_t y0, std::int64_t y1) {
    fillClipped(canvas, x, y0, x, y1);
}

// Where Bresenham's walk stands after i steps along the major axis: how far the minor
// coordinate has moved and the error term the next step tests. Closed form of the walk
// 'error starts at 2dm - dM; below 0 it grows by 2dm, else the minor coordinate moves and
// it grows by 2(dm - dM)', which lets a walk start at the image's edge instead of far off it.
// Needs 0 <= dm <= dM, dM > 0 and i <= dM, all below 2^32, so i * dm fits in 64 bits.
struct WalkPosition {
    std::int64_t minorOffset;
    std::int64_t error;
};

WalkPosition walkPositionAt(std::uint64_t i, std::uint64_t dm, std::uint64_t dM) {
    const std::uint64_t product = i * dm;
    const std::uint64_t whole = product / dM;
    const std::uint64_t rest = product % dM;
    const bool roundedUp = 2 * rest >= dM;
    const auto sdm = static_cast<std::int64_t>(dm);
    const auto sdM = static_cast<std::int64_t>(dM);
    const auto srest = static_cast<std::int64_t>(rest);
    return {static_cast<std::int64_t>(whole) + (roundedUp ? 1 : 0),
            2 * sdm - sdM + 2 * srest - (roundedUp ? 2 * sdM : 0)};
}

// Both end points included; the walk always runs from the end with the smaller major coordinate,
// so the pixels do not depend on the order of the end points.
template <typename Target>
void bresenham(const Target& canvas, std::int64_t x1, std::int64_t y1, std::int64_t x2,
               std::int64_t y2) {
    const bool xMajor = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
    std::int64_t startMajor = xMajor ? x1 : y1;
    std::int64_t startMinor = xMajor ? y1 : x1;
    std::int64_t endMajor = xMajor ? x2 : y2;
    std::int64_t endMinor = xMajor ? y2 : x2;
    if (endMajor < startMajor) {
        std::swap(startMajor, endMajor);
        std::swap(startMinor, endMinor);
    }
    const std::int64_t majorExtent = xMajor ? canvas.width : canvas.height;
    const std::int64_t first = std::max<std::int64_t>(startMajor, 0);
    const std::int64_t last = std::min<std::int64_t>(endMajor, majorExtent - 1);
    if (first > last) return;

    const std::int64_t dM = endMajor - startMajor;
    const std::int64_t dm = std::llabs(endMinor - startMinor);
    const std::int64_t minorStep = endMinor > startMinor ? 1 : -1;
    const WalkPosition at =
        walkPositionAt(static_cast<std::uint64_t>(first - startMajor),
                       static_cast<std::uint64_t>(dm), static_cast<std::uint64_t>(dM));
    std::int64_t minor = startMinor + minorStep * at.minorOffset;
    std::int64_t error = at.error;
    for (std::int64_t major = first;; ++major) {
        const std::int64_t x = xMajor ? major : minor;
        const std::int64_t y = xMajor ? minor : major;
        if (onImage(canvas, x, y)) writePixel(canvas, x, y);
        if (major == last) break;
        if (error < 0) {
            error += 2 * dm;
        } else {
            minor += minorStep;
            error += 2 * (dm - dM);
        }
    }
}

// Wide coordinates, so that spans whose far end lies beyond the 32-bit range still clip right.
template <typename Target>
void drawLineWide(const Target& canvas, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                  std::int64_t y2) {
    if (canvas.pixels == nullptr) return;
    if (y1 == y2) {
        fillRow(canvas, std::min(x1, x2), std::max(x1, x2), y1);
    } else if (x1 == x2) {
        fillColumn(canvas, x1, std::min(y1, y2), std::max(y1, y2));
    } else {
        bresenham(canvas, x1, y1, x2, y2);
    }
}

template <typename Target>
void boxOn(Target& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    const std::optional<BoxEdges> box = boxEdges(x, y, w, h);
    if (!box) return;
    if (canvas.boxMode == BoxMode::Filled) {
        fillClipped(canvas, box->left, box->top, box->right, box->bottom);
        return;
    }
    forEachOutlineRun(
        *box,
        [&canvas](std::int64_t left, std::int64_t right, std::int64_t y) {
            fillRow(canvas, left, right, y);
        },
        [&canvas](std::int64_t x, std::int64_t top, std::int64_t bottom) {
            fillColumn(canvas, x, top, bottom);
        });
}

template <typename Target>
void spanOn(Target& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (w == 0 || h == 0) return;
    drawLineWide(canvas, x, y, spanEnd(x, w), spanEnd(y, h));
}

template <typename Target>
void lineOn(Target& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    drawLineWide(canvas, x1, y1, x2, y2);
}

template <typename Target>
void pixelOn(Target& canvas, std::int32_t x, std::int32_t y) {
    if (onImage(canvas, x, y)) writePixel(canvas, x, y);
}

}  // namespace

Canvas beginDrawing(ScreenImage& image) {
    if (!holdsAllPixels(image.width, image.height, kScreenBytesPerPixel, image.rgb.size()))
        return Canvas{};
    return canvasOver(image.rgb.data(), image.width, image.height, kScreenBytesPerPixel);
}

Canvas beginDrawing(PreviewImage& image) {
    if (!holdsAllPixels(image.width, image.height, kPreviewBytesPerPixel, image.rgba.size()))
        return Canvas{};
    return canvasOver(image.rgba.data(), image.width, image.height, kPreviewBytesPerPixel);
}

// The image keeps its pixels; the context forgets the image, so a stray call after the end
// draws nothing.
void endDrawing(Canvas& canvas) { canvas = Canvas{}; }

void setDrawColour(Canvas& canvas, Colour colour) { canvas.colour = colour; }

void setBoxMode(Canvas& canvas, BoxMode mode) { canvas.boxMode = mode; }

void drawBox(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    boxOn(canvas, x, y, w, h);
}

void drawSpan(Canvas& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    spanOn(canvas, x, y, w, h);
}

void drawLine(Canvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    lineOn(canvas, x1, y1, x2, y2);
}

void drawPixel(Canvas& canvas, std::int32_t x, std::int32_t y) { pixelOn(canvas, x, y); }

void paintPixel(Canvas& canvas, std::int32_t x, std::int32_t y, Colour colour) {
    if (onImage(canvas, x, y)) writePixel(canvas, x, y, colour);
}

Colour IndexImage::pixel(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return kBlack;
    const std::size_t at =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    if (at >= indices.size() || indices[at] >= palette.size()) return kBlack;
    return palette[indices[at]];
}

std::optional<IndexImage> createIndexImage(const RenderOptions& options) {
    const std::int32_t side = geometryOf(options.size).canvasExtent;
    try {
        IndexImage image;
        image.width = side;
        image.height = side;
        image.indices.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        image.palette = {backgroundOf(options)};
        return image;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

ScreenImage screenImageOf(const IndexImage& image) {
    ScreenImage out;
    out.width = image.width;
    out.height = image.height;
    out.rgb.resize(image.indices.size() * kScreenBytesPerPixel);
    std::uint8_t* p = out.rgb.data();
    for (const std::uint8_t index : image.indices) {
        const Colour colour = index < image.palette.size() ? image.palette[index] : kBlack;
        *p++ = colour.r;
        *p++ = colour.g;
        *p++ = colour.b;
    }
    return out;
}

IndexCanvas beginDrawing(IndexImage& image) {
    if (!holdsAllPixels(image.width, image.height, 1, image.indices.size())) return IndexCanvas{};
    IndexCanvas canvas;
    canvas.pixels = image.indices.data();
    canvas.width = image.width;
    canvas.height = image.height;
    canvas.palette = &image.palette;
    setDrawColour(canvas, kWhite);
    return canvas;
}

void setDrawColour(IndexCanvas& canvas, Colour colour) {
    canvas.colour = colour;
    if (canvas.palette == nullptr) return;
    std::vector<Colour>& palette = *canvas.palette;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (palette[i] == colour) {
            canvas.index = static_cast<std::uint8_t>(i);
            return;
        }
    }
    if (palette.size() < kPaletteSize) palette.push_back(colour);
    canvas.index = static_cast<std::uint8_t>(palette.size() - 1);
}

void setBoxMode(IndexCanvas& canvas, BoxMode mode) { canvas.boxMode = mode; }

void drawBox(IndexCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    boxOn(canvas, x, y, w, h);
}

void drawSpan(IndexCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    spanOn(canvas, x, y, w, h);
}

void drawLine(IndexCanvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2) {
    lineOn(canvas, x1, y1, x2, y2);
}

void drawPixel(IndexCanvas& canvas, std::int32_t x, std::int32_t y) { pixelOn(canvas, x, y); }

}  // namespace screen
