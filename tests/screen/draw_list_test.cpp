// The sink-generic entry: a frame drawn once and display lists drawn over it one after the
// other, each from a fresh state, on the pixel and the index canvas alike.
#include "screen/draw_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/drawing.h"
#include "screen/index_canvas.h"
#include "tests/screen/list_to_draw.h"
#include "tests/support/dump_writer.h"
#include "tests/support/pixel_art.h"

namespace screen {
namespace {

using screentest::ListToDraw;
using screentest::listOf;
using testsupport::DumpWriter;

constexpr std::uint16_t kOriginX = 0x8800;
constexpr std::uint16_t kOriginY = 0x0800;
constexpr RenderOptions kPlain{.size = ScreenSize::Large, .title = false};

// A curve anchored on the origin, multiplier 2: its A0 80 samples run along row 512 from X 13
// on Large, one pixel a sample.
DumpWriter& curveAtMiddle(DumpWriter& list, std::size_t samples) {
    list.lineTrace(kOriginX, kOriginY, 2).samples(0xA0, std::vector<std::uint8_t>(samples, 0x80));
    return list.endStream();
}

// The first list: a CH1 curve over X 13 to 28 and a white dot whose mark covers
// (20..22, 511..513), row 511 being the graticule's centre axis.
ListToDraw firstList() {
    DumpWriter list = DumpWriter{}.opening().origin(kOriginX, kOriginY);
    curveAtMiddle(list, 16);
    list.dotRecord(0x22, kOriginX + 40, kOriginY).pair(0x9A, 0x01).endStream();
    return listOf(list.endOfPass(), "CH1");
}

// The second: one CH2 curve over X 13 to 22, across the first list's curve and dot.
ListToDraw secondList() {
    DumpWriter list = DumpWriter{}.opening().origin(kOriginX, kOriginY);
    curveAtMiddle(list, 10);
    return listOf(list.endOfPass(), "CH2");
}

using Drawing = std::function<void(AnySink)>;

ScreenImage drawnOnPixels(const Drawing& draw) {
    std::optional<ScreenImage> image = createScreenImage(kPlain);
    Canvas canvas = beginDrawing(*image);
    draw(&canvas);
    endDrawing(canvas);
    return std::move(*image);
}

ScreenImage drawnOnIndices(const Drawing& draw) {
    std::optional<IndexImage> image = createIndexImage(kPlain);
    IndexCanvas canvas = beginDrawing(*image);
    draw(&canvas);
    return screenImageOf(*image);
}

struct PixelSink {
    const char* name;
    ScreenImage (*drawn)(const Drawing&);
};
const PixelSink kPixelSinks[] = {{"pixel canvas", drawnOnPixels}, {"index canvas", drawnOnIndices}};

const testsupport::Palette kColours = {
    {'.', kBlack}, {'g', kGraticuleGrey}, {'W', kWhite}, {'Y', kYellow}, {'C', kCyan}};

TEST(DrawList, SecondListIsDrawnOverTheFirstOnOneFrame) {
    const ListToDraw first = firstList();
    const ListToDraw second = secondList();
    for (const PixelSink& sink : kPixelSinks) {
        SCOPED_TRACE(sink.name);
        RenderStatus firstStatus = RenderStatus::NoCanvas;
        RenderStatus secondStatus = RenderStatus::NoCanvas;
        const ScreenImage image = sink.drawn([&](AnySink target) {
            drawFrame(target, kPlain);
            firstStatus = drawList(target, first.bytes, first.catalog, kPlain);
            secondStatus = drawList(target, second.bytes, second.catalog, kPlain);
        });
        EXPECT_EQ(firstStatus, RenderStatus::Rendered);
        EXPECT_EQ(secondStatus, RenderStatus::Rendered);
        // The cyan curve covers the yellow one and the dot's middle row; the dot keeps the
        // centre axis it covers, which a frame drawn again would have painted grey. A state
        // carried over from the first list would number the cyan curve second of two and
        // hide it.
        EXPECT_TRUE(testsupport::expectRegion(image, 12, 511,
                                              {"ggggggggWWWggggggg",  //
                                               ".CCCCCCCCCCYYYYYY.",  //
                                               "........WWW......."},
                                              kColours));
        EXPECT_EQ(testsupport::countPixels(image, kCyan), 10u);
        EXPECT_EQ(testsupport::countPixels(image, kYellow), 6u);
    }
}

TEST(DrawList, ListThatOpensWronglyDrawsNothingOverTheFrame) {
    const ListToDraw first = firstList();
    ListToDraw wrong = secondList();
    wrong.bytes[2] = 0x05;  // 01 00 05 00
    for (const PixelSink& sink : kPixelSinks) {
        SCOPED_TRACE(sink.name);
        const ScreenImage alone = sink.drawn([&](AnySink target) {
            drawFrame(target, kPlain);
            drawList(target, first.bytes, first.catalog, kPlain);
        });
        RenderStatus status = RenderStatus::Rendered;
        const ScreenImage both = sink.drawn([&](AnySink target) {
            drawFrame(target, kPlain);
            drawList(target, first.bytes, first.catalog, kPlain);
            status = drawList(target, wrong.bytes, wrong.catalog, kPlain);
        });
        EXPECT_EQ(status, RenderStatus::WrongOpening);
        EXPECT_EQ(both.rgb, alone.rgb);
    }
}

}  // namespace
}  // namespace screen
