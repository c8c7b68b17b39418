// The index canvas: the same screen as the pixel canvas, one palette index a pixel.
#include "screen/index_canvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "answer/answer_file.h"
#include "screen/drawing.h"
#include "screen/render_dump.h"
#include "tests/support/pixel_art.h"

namespace {

namespace fs = std::filesystem;
using screen::ScreenSize;

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    // Binary mode keeps the bytes as stored, with no newline translation. A file that cannot be
    // opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool samePixels(const screen::ScreenImage& a, const screen::ScreenImage& b) {
    // The sizes are compared too, since images of different shape can have equally long byte
    // arrays.
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

TEST(IndexCanvas, EverySampleInEveryModeGivesThePicturesPixels) {
    const screen::RenderOptions modes[] = {
        {.size = ScreenSize::Large},
        {.size = ScreenSize::Large, .blackWhite = true},
        {.size = ScreenSize::Medium},
        {.size = ScreenSize::Small, .blackWhite = true},
        {.size = ScreenSize::Small, .title = false},
    };
    // Counted so that a directory without samples cannot pass: the loop below would then check
    // nothing.
    std::size_t samples = 0;
    for (const auto& entry : fs::directory_iterator(VELUMAR_SAMPLES_DIR)) {
        if (entry.path().extension() != ".dump") continue;
        ++samples;
        const std::vector<std::uint8_t> file = fileBytes(entry.path());
        const answer::AnswerLayout layout =
            answer::answerLayout(file, static_cast<std::int64_t>(file.size()));
        const response::Bytes list = answer::walkedBytes(layout, file);
        const response::TraceSourceCatalog catalog = answer::readCatalog(layout, file);
        for (const screen::RenderOptions& options : modes) {
            SCOPED_TRACE(entry.path().filename().string() + " at " +
                         std::to_string(screen::geometryOf(options.size).canvasExtent) +
                         (options.blackWhite ? " bw" : "") + (options.title ? "" : " no title"));
            const screen::RenderResult rgb = screen::renderDump(list, catalog, options);
            const screen::IndexRenderResult indexed =
                screen::renderDumpIndexed(list, catalog, options);
            // Both images are dereferenced below, so a failed render has to stop the test here.
            ASSERT_TRUE(rgb && indexed);
            EXPECT_EQ(indexed.status, rgb.status);
            EXPECT_TRUE(samePixels(screen::screenImageOf(*indexed.image), *rgb.image));
            // Index 0 must stand for the background, white in black and white mode and black
            // otherwise.
            EXPECT_EQ(indexed.image->palette.front(),
                      options.blackWhite ? screen::kWhite : screen::kBlack);
            EXPECT_LE(indexed.image->palette.size(), 16u) << "a 4-bit PNG holds the screen";
        }
    }
    EXPECT_GE(samples, 7u);
}

TEST(IndexCanvas, PrimitivesClipAndPaintOverLikeThePixelCanvas) {
    screen::ScreenImage rgb = testsupport::makeScreenImage(20, 20, screen::kBlack);
    screen::Canvas canvas = screen::beginDrawing(rgb);
    // 400 zero indices for 20 * 20 pixels, all naming the single palette entry, so both images
    // start black.
    screen::IndexImage image{20, 20, std::vector<std::uint8_t>(400, 0), {screen::kBlack}};
    screen::IndexCanvas indexed = screen::beginDrawing(image);
    // One generic body feeds both canvases, so the two sequences of calls cannot drift apart; the
    // unqualified names are found through the namespace of the argument's type.
    const auto draw = [](auto& sink) {
        setDrawColour(sink, screen::kYellow);
        // Starts left of the image and runs past its bottom edge, as 15 + 9 = 24 exceeds the 20
        // rows.
        drawBox(sink, -3, 15, 8, 9);
        setBoxMode(sink, screen::BoxMode::Outlined);
        drawBox(sink, 12, 12, -9, -7);
        setBoxMode(sink, screen::BoxMode::Filled);
        setDrawColour(sink, screen::kCyan);
        drawSpan(sink, 25, 2, -30, 1);
        drawLine(sink, -5, 19, 30, 0);
        // Yellow a second time: a colour already in the palette must reuse its entry, or the count
        // below would be 5.
        setDrawColour(sink, screen::kYellow);
        drawPixel(sink, 19, 19);
        // One column past the last pixel, so it must leave no trace.
        drawPixel(sink, 20, 19);
    };
    draw(canvas);
    draw(indexed);
    EXPECT_TRUE(samePixels(screen::screenImageOf(image), rgb));
    EXPECT_EQ(image.palette.size(), 4u) << "black, the starting white, yellow and cyan";
}

}  // namespace
