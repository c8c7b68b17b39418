// What the tests of the vector documents share: the drawing sinks' contract as a table of
// calls that every sink is fed, the samples and the modes each document is drawn in, and how
// near a document's raster comes to the picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "screen/drawing.h"
#include "screen/drawing_sink.h"
#include "screen/image.h"
#include "screen/render_options.h"
#include "tests/support/pixel_art.h"

namespace testsupport {

// A renderer that rasterises a document at the native size may set a pixel one aside where a
// pixel centre lies on an edge: at most this share of the drawn pixels finds no pixel of its
// colour within one pixel.
inline constexpr double kMostUnmatched = 0.02;

inline constexpr const char* kSampleNames[] = {
    "busy_screen",        "dot_mode_sweeps", "labels_and_markers", "logic_probe",
    "math_and_reference", "two_channel",     "xy_lissajous"};

struct RenderMode {
    const char* name;
    screen::RenderOptions options;
};

inline const RenderMode kRenderModes[] = {
    {"1024 colour", {.size = screen::ScreenSize::Large}},
    {"1024 bw", {.size = screen::ScreenSize::Large, .blackWhite = true}},
    {"768 colour", {.size = screen::ScreenSize::Medium}},
    {"768 bw", {.size = screen::ScreenSize::Medium, .blackWhite = true}},
    {"512 colour", {.size = screen::ScreenSize::Small}},
    {"512 bw", {.size = screen::ScreenSize::Small, .blackWhite = true}},
    {"1024 colour, no title", {.size = screen::ScreenSize::Large, .title = false}},
};

// The share of a's drawn pixels (those off its background) for which b has no pixel of the same
// colour within one pixel.
inline double unmatchedShare(const screen::ScreenImage& a, const screen::ScreenImage& b,
                             screen::Colour background) {
    std::int64_t drawn = 0;
    std::int64_t unmatched = 0;
    for (std::int32_t y = 0; y < a.height; ++y) {
        for (std::int32_t x = 0; x < a.width; ++x) {
            const screen::Colour colour = a.pixel(x, y);
            if (colour == background) continue;
            ++drawn;
            bool found = false;
            for (std::int32_t dy = -1; dy <= 1 && !found; ++dy)
                for (std::int32_t dx = -1; dx <= 1 && !found; ++dx)
                    found = x + dx >= 0 && y + dy >= 0 && x + dx < b.width && y + dy < b.height &&
                            b.pixel(x + dx, y + dy) == colour;
            if (!found) ++unmatched;
        }
    }
    return drawn == 0 ? 0.0 : static_cast<double>(unmatched) / static_cast<double>(drawn);
}

// One call of the drawing sinks' contract.
struct SinkCall {
    enum Kind { Colour, Outline, Fill, Box, Span, Line, Pixel } kind;
    std::int32_t a = 0, b = 0, c = 0, d = 0;
    screen::Colour colour{};
};

template <typename Sink>
void replay(Sink& sink, const std::vector<SinkCall>& calls) {
    for (const SinkCall& call : calls) {
        switch (call.kind) {
            case SinkCall::Colour:
                setDrawColour(sink, call.colour);
                break;
            case SinkCall::Outline:
                setBoxMode(sink, screen::BoxMode::Outlined);
                break;
            case SinkCall::Fill:
                setBoxMode(sink, screen::BoxMode::Filled);
                break;
            case SinkCall::Box:
                drawBox(sink, call.a, call.b, call.c, call.d);
                break;
            case SinkCall::Span:
                drawSpan(sink, call.a, call.b, call.c, call.d);
                break;
            case SinkCall::Line:
                drawLine(sink, call.a, call.b, call.c, call.d);
                break;
            case SinkCall::Pixel:
                drawPixel(sink, call.a, call.b);
                break;
        }
    }
}

// The calls on a picture of kSinkCaseSide pixels square. Rectangles, spans and single pixels
// give exactly the pixel canvas's pixels; a slanted line (not exact) may fall a pixel aside.
inline constexpr std::int32_t kSinkCaseSide = 40;

struct SinkCase {
    const char* name;
    std::vector<SinkCall> calls;
    bool exact;
};

inline std::vector<SinkCase> sinkContractCases() {
    const auto colour = [](screen::Colour c) { return SinkCall{SinkCall::Colour, 0, 0, 0, 0, c}; };
    const auto box = [](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        return SinkCall{SinkCall::Box, x, y, w, h};
    };
    const auto span = [](std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        return SinkCall{SinkCall::Span, x, y, w, h};
    };
    const auto line = [](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
        return SinkCall{SinkCall::Line, x1, y1, x2, y2};
    };
    const auto pixel = [](std::int32_t x, std::int32_t y) {
        return SinkCall{SinkCall::Pixel, x, y};
    };
    const SinkCall outline{SinkCall::Outline};
    const SinkCall fill{SinkCall::Fill};
    return {
        {"filled boxes, negative extents, clipped at every border",
         {colour(screen::kYellow), box(3, 4, 5, 6), box(12, 12, -3, -4), box(-2, -2, 4, 4),
          box(37, 36, 10, 10), box(50, 5, 3, 3), box(5, 5, 0, 7)},
         true},
        {"outlined boxes down to one row and one column",
         {outline, colour(screen::kCyan), box(2, 2, 10, 8), box(15, 3, 1, 1), box(18, 3, 5, 2),
          box(25, 3, 1, 6), box(30, 30, 20, 20), fill},
         true},
        {"spans in every direction, clipped",
         {colour(screen::kGreen), span(1, 1, 30, 1), span(35, 2, -20, 1), span(2, 5, 1, 20),
          span(4, 30, 1, -20), span(-5, 38, 60, 1), span(6, 6, 0, 5)},
         true},
        {"single pixels, off the picture nothing",
         {colour(screen::kRed), pixel(0, 0), pixel(39, 39), pixel(7, 9), pixel(-1, 3), pixel(40, 2),
          pixel(7, 10)},
         true},
        {"later over earlier, in another colour",
         {colour(screen::kWhite), box(5, 5, 20, 20), colour(screen::kRed), span(0, 10, 40, 1),
          colour(screen::kBlue), pixel(10, 10), box(8, 8, 3, 3), colour(screen::kWhite),
          pixel(9, 9), colour(screen::kGreen), pixel(20, 20), colour(screen::kRed),
          box(19, 19, 3, 3), colour(screen::kGreen), pixel(30, 30), colour(screen::kRed),
          span(28, 30, 5, 1)},
         true},
        {"lines of every slope, both ways round",
         {colour(screen::kYellow), line(1, 1, 30, 9), line(30, 12, 1, 20), line(2, 22, 9, 38),
          line(12, 38, 20, 22), line(22, 22, 37, 37), line(25, 1, 25, 9), line(27, 9, 38, 9),
          line(33, 3, 33, 3)},
         false},
        {"a trace: a pixel, then a polyline from it, and a colour change inside",
         {colour(screen::kYellow), pixel(2, 20), line(2, 20, 6, 12), line(6, 12, 10, 28),
          line(10, 28, 14, 20), colour(screen::kLightYellow), line(14, 20, 20, 14),
          line(20, 14, 26, 30), line(26, 30, 26, 30)},
         false},
    };
}

// The case drawn on the pixel canvas, on black.
inline screen::ScreenImage pictureOf(const SinkCase& c) {
    screen::ScreenImage picture =
        makeScreenImage(kSinkCaseSide, kSinkCaseSide, screen::kBlack);
    screen::Canvas canvas = screen::beginDrawing(picture);
    replay(canvas, c.calls);
    return picture;
}

// A document's raster of the case against the pixel canvas's picture of it.
inline void expectSameAsPicture(const SinkCase& c, const screen::ScreenImage& rasterised) {
    const screen::ScreenImage picture = pictureOf(c);
    ASSERT_EQ(rasterised.width, picture.width);
    ASSERT_EQ(rasterised.height, picture.height);
    if (c.exact) {
        std::int64_t different = 0;
        for (std::int32_t y = 0; y < picture.height; ++y)
            for (std::int32_t x = 0; x < picture.width; ++x)
                if (rasterised.pixel(x, y) != picture.pixel(x, y)) ++different;
        EXPECT_EQ(different, 0);
    } else {
        EXPECT_EQ(unmatchedShare(picture, rasterised, screen::kBlack), 0.0);
        EXPECT_EQ(unmatchedShare(rasterised, picture, screen::kBlack), 0.0);
    }
}

}  // namespace testsupport
