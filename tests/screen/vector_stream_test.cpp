// The vector stream at the pixel level: line traces as polylines or single pixels, logic
// traces as steps, XY traces as marks, the colour commands, Halt, the end rules, and what
// outlives a stream. Each test builds a short display list and runs its first record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/interpreter.h"
#include "screen/drawing.h"
#include "screen/image.h"
#include "tests/screen/sizes.h"
#include "tests/support/dump_writer.h"
#include "tests/support/pixel_art.h"

namespace screen {
namespace {

using screentest::kLarge;
using screentest::kMedium;
using screentest::kSmall;
using screentest::sizeName;

using testsupport::DumpWriter;

// A typical origin of the instrument's screens. A trace anchored on it with multiplier 1
// starts at X 13, 10 or 6 (Large, Medium, Small); y 80 is the middle of the canvas.
constexpr std::uint16_t kOriginX = 0x8800;
constexpr std::uint16_t kOriginY = 0x0800;

constexpr std::uint8_t kAdvance = 0xA0;
constexpr std::uint8_t kHold = 0x98;
constexpr std::uint8_t kRestart = 0x18;
constexpr std::uint8_t kXYSample = 0x10;

// A list and the canvas it draws on, with the state over both, in the second pass. The
// catalog names CH1 and pass 1 counted one curve, so an analog curve is drawn yellow. The
// canvas starts without graticule so that every pixel off the background was drawn here.
struct StreamBench {
    std::vector<std::uint8_t> bytes;
    ScreenImage image;
    Canvas canvas;
    DecoderState state;
    response::ByteReader list;

    StreamBench(const DumpWriter& list, screen::ScreenSize size, bool blackWhite = false)
        : bytes(list.bytes),
          image(*createScreenImage({.size = size, .blackWhite = blackWhite})),
          canvas(beginDrawing(image)),
          state(startDecoding({.size = size, .blackWhite = blackWhite}, &canvas)),
          list(bytes) {
        state.pass = Pass::Traces;
        state.catalog.entries = {"CH1"};
        state.curveCount = 1;
        state.originX = kOriginX;
        state.originY = kOriginY;
    }
    StreamBench(const StreamBench&) = delete;
    StreamBench& operator=(const StreamBench&) = delete;

    // The record at the cursor, which must open a vector stream, and then its stream.
    void runTrace() {
        ASSERT_EQ(recordStep(state, list), StepResult::VectorStream);
        drawVectorStream(state, list);
    }
    Colour background() const { return state.colourOn ? kBlack : kWhite; }
};

// Fails unless the pixels off the background are exactly the '#' of the art laid with its
// first symbol at (x, y), all in the ink colour.
testing::AssertionResult drawnExactly(const ScreenImage& image, Colour background, Colour ink,
                                      std::int32_t x, std::int32_t y,
                                      const std::vector<std::string>& art) {
    const testing::AssertionResult region =
        testsupport::expectRegion(image, x, y, art, {{'.', background}, {'#', ink}});
    if (!region) return region;
    std::size_t inked = 0;
    for (const std::string& row : art)
        inked += static_cast<std::size_t>(std::count(row.begin(), row.end(), '#'));
    std::size_t drawn = 0;
    for (std::int32_t py = 0; py < image.height; ++py)
        for (std::int32_t px = 0; px < image.width; ++px)
            if (image.pixel(px, py) != background) ++drawn;
    if (drawn != inked)
        return testing::AssertionFailure() << drawn - inked << " pixels drawn outside the region";
    return testing::AssertionSuccess();
}

testing::AssertionResult nothingDrawn(const ScreenImage& image, Colour background) {
    const std::size_t total =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    const std::size_t drawn = total - testsupport::countPixels(image, background);
    if (drawn == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << drawn << " pixels drawn";
}

DumpWriter lineTrace(std::uint8_t multiplier = 1) {
    return DumpWriter{}.lineTrace(kOriginX, kOriginY, multiplier);
}
DumpWriter logicTrace(std::uint8_t multiplier = 1) {
    return DumpWriter{}.logicTrace(kOriginX, kOriginY, multiplier);
}
// 05 47 with style 30: the samples are single pixels. Follow-up 04 81 draws it red.
DumpWriter dotModeTrace(std::uint8_t multiplier, std::uint16_t followUp = 0x0480) {
    return DumpWriter{}.traceHeader(0x47, kOriginX, kOriginY, multiplier, 0x30, followUp);
}
DumpWriter xyTrace() { return DumpWriter{}.xyTrace(kOriginX, kOriginY); }

constexpr std::int64_t kTraceHeaderBytes = 12;
constexpr std::int64_t kXYHeaderBytes = 10;

struct SizedArt {
    screen::ScreenSize size;
    std::int32_t x, y;  // where the art's first symbol lies
    std::vector<std::string> art;
};

TEST(VectorStream, LineTraceJoinsItsPointsOnEverySize) {
    // A0 80, A0 81, A0 82: a pixel at the first point, then a line to each next one.
    // Large (13,512) (13,508) (14,504); Medium (10,384) (10,381) (11,378); Small (6,256)
    // (7,254) (7,252). The steep lines are Bresenham's, y-major.
    const SizedArt cases[] = {
        {kLarge, 13, 504, {".#", ".#", "#.", "#.", "#.", "#.", "#.", "#.", "#."}},
        {kMedium, 10, 378, {".#", ".#", "#.", "#.", "#.", "#.", "#."}},
        {kSmall, 6, 252, {".#", ".#", ".#", "#.", "#."}},
    };
    const DumpWriter list =
        lineTrace().samples(kAdvance, {0x80, 0x81, 0x82}).endStream().endOfPass();
    for (const SizedArt& c : cases) {
        SCOPED_TRACE(sizeName(c.size));
        StreamBench bench(list, c.size);
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kBlack, kYellow, c.x, c.y, c.art));
        EXPECT_EQ(bench.list.position(), kTraceHeaderBytes + 8);
    }
}

TEST(VectorStream, LastPointIsTheLastPixelDrawn) {
    struct Case {
        screen::ScreenSize size;
        std::int32_t lastX, lastY;
    };
    const Case cases[] = {{kLarge, 14, 504}, {kMedium, 11, 378}, {kSmall, 7, 252}};
    for (const Case& c : cases) {
        SCOPED_TRACE(sizeName(c.size));
        StreamBench bench(lineTrace().samples(kAdvance, {0x80, 0x81, 0x82}).endStream(), c.size);
        bench.runTrace();
        EXPECT_EQ(bench.state.lastX, c.lastX);
        EXPECT_EQ(bench.state.lastY, c.lastY);
    }
}

TEST(VectorStream, DrawsOnlyInTheSecondPassAndOnlyAVisibleCurve) {
    struct Case {
        const char* name;
        Pass pass;
        bool visible;
    };
    const Case cases[] = {
        {"first pass", Pass::Count, true},
        {"third pass", Pass::Dots, true},
        {"hidden curve", Pass::Traces, false},
    };
    const DumpWriter list =
        lineTrace().samples(kAdvance, {0x80, 0x81, 0x82}).endStream().endOfPass();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBench bench(list, kLarge);
        bench.state.pass = c.pass;
        bench.state.lastX = 77;
        bench.state.lastY = 88;
        ASSERT_EQ(recordStep(bench.state, bench.list), StepResult::VectorStream);
        if (!c.visible) bench.state.record.traceVisible = false;
        drawVectorStream(bench.state, bench.list);

        EXPECT_TRUE(nothingDrawn(bench.image, kBlack));
        EXPECT_EQ(bench.list.position(), kTraceHeaderBytes + 8);  // as in the second pass
        EXPECT_EQ(bench.state.lastX, 77);
        EXPECT_EQ(bench.state.lastY, 88);
    }
}

TEST(VectorStream, LogicTraceDrawsALevelChangeAtThePreviousX) {
    // A0 00, A0 00, A0 01, A0 01: a pixel, a flat line, a vertical edge at the previous X
    // (the new point keeps that X), a flat line. One level is 24 units.
    // Large: (13,512) (13,512) edge to (13,488), then (14,488).
    // Medium: (9,384) (10,384) edge to (10,366), then (11,366).
    // Small: (6,256) (7,256) edge to (7,244), then (7,244).
    std::vector<std::string> large(25, "#.");
    large.front() = "##";
    std::vector<std::string> medium(19, ".#.");
    medium.front() = ".##";
    medium.back() = "##.";
    std::vector<std::string> small(13, ".#");
    small.back() = "##";
    const SizedArt cases[] = {
        {kLarge, 13, 488, large}, {kMedium, 9, 366, medium}, {kSmall, 6, 244, small}};

    const DumpWriter list = logicTrace().samples(kAdvance, {0x00, 0x00, 0x01, 0x01}).endStream();
    for (const SizedArt& c : cases) {
        SCOPED_TRACE(sizeName(c.size));
        StreamBench bench(list, c.size);
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kBlack, kGreen, c.x, c.y, c.art));
        EXPECT_EQ(bench.state.lastLevel, 1);
    }
}

TEST(VectorStream, PointOffTheCanvasIsNeitherDrawnNorRemembered) {
    // y 00 puts a line-trace point on Y = canvas extent, one row below the canvas, on every
    // size; the line joins the points on either side of it directly.
    const SizedArt lines[] = {
        {kLarge, 13, 512, {"##"}}, {kMedium, 10, 384, {"##"}}, {kSmall, 6, 256, {"##"}}};
    for (const SizedArt& c : lines) {
        SCOPED_TRACE("line trace, " + sizeName(c.size));
        StreamBench bench(lineTrace().samples(kAdvance, {0x80, 0x00, 0x80}).endStream(), c.size);
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kBlack, kYellow, c.x, c.y, c.art));
        EXPECT_EQ(bench.state.lastX, c.x + 1);
        EXPECT_EQ(bench.state.lastY, c.y);
    }
    {
        // The first point off the canvas: the first one on it is still a single pixel, not a
        // line from wherever the last point lay.
        SCOPED_TRACE("first point off the canvas");
        StreamBench bench(lineTrace().samples(kAdvance, {0x00, 0x80, 0x80}).endStream(), kLarge);
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kBlack, kYellow, 13, 512, {"##"}));
    }
    {
        // Level 30 lies far above the canvas; its level is not remembered either, so the
        // next level-0 point continues the flat line instead of drawing an edge.
        SCOPED_TRACE("logic trace");
        StreamBench bench(logicTrace().samples(kAdvance, {0x00, 0x30, 0x00}).endStream(), kLarge);
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kBlack, kGreen, 13, 512, {"##"}));
        EXPECT_EQ(bench.state.lastLevel, 0);
    }
}

TEST(VectorStream, StreamCommandsMoveTheStep) {
    // Multiplier 2 moves one pixel a step on Large: step n lies at X 12 + n.
    struct Case {
        const char* name;
        DumpWriter list;
        std::int32_t x, y;
        std::vector<std::string> art;
    };
    const Case cases[] = {
        {"18 restarts at step 0",
         lineTrace(2).pairs({{kAdvance, 0x80}, {kAdvance, 0x80}, {kRestart, 0x80}}),
         12,
         512,
         {"###"}},
        {"98 without dot mode keeps the step",
         lineTrace(2).pairs({{kAdvance, 0x80}, {kAdvance, 0x80}, {kHold, 0x80}, {kAdvance, 0x80}}),
         13,
         512,
         {"###"}},
        // (13,512) up to (13,508) and on to (14,512): the unknown pair is a point at step 1.
        {"unknown code is a point on the same step",
         lineTrace(2).pairs({{kAdvance, 0x80}, {0x44, 0x81}, {kAdvance, 0x80}}),
         13,
         508,
         {"#.", "#.", "##", "##", "##"}},
        {"05 81 is a point, not a record",
         lineTrace(2).pairs({{kAdvance, 0x80}, {0x05, 0x81}, {kAdvance, 0x80}}),
         13,
         508,
         {"#.", "#.", "##", "##", "##"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DumpWriter list = c.list;
        StreamBench bench(list.endStream(), kLarge);
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kBlack, kYellow, c.x, c.y, c.art));
    }
}

TEST(VectorStream, DotModePlotsSeparatePixelsAndRestartsSweepsAt98) {
    // Steps 1, 2, then 98 back to step 0, then step 1 again; y 80 to 83 climb 4 rows each.
    const std::vector<testsupport::Pair> sweeps = {
        {kAdvance, 0x80}, {kAdvance, 0x81}, {kHold, 0x82}, {kAdvance, 0x83}};
    {
        SCOPED_TRACE("dot mode");
        StreamBench bench(dotModeTrace(2).pairs(sweeps).endStream(), kLarge);
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kBlack, kYellow, 12, 500,
                                 {".#.", "...", "...", "...", "#..", "...", "...", "...", "..#",
                                  "...", "...", "...", ".#."}));
    }
    {
        // The same pairs joined: 98 keeps step 2, so the line runs straight up from (14,508)
        // to (14,504) before going on to (15,500).
        SCOPED_TRACE("lines");
        StreamBench bench(lineTrace(2).pairs(sweeps).endStream(), kLarge);
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kBlack, kYellow, 13, 500,
                                 {"..#", "..#", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#.",
                                  ".#.", "#..", "#..", "#.."}));
    }
    {
        // 98 restarts a logic trace in dot mode too: back to (12,512) on the same level.
        SCOPED_TRACE("logic trace in dot mode");
        StreamBench bench(DumpWriter{}
                              .traceHeader(0x27, kOriginX, kOriginY, 2, 0x30, 0x0446)
                              .pairs({{kAdvance, 0x00}, {kAdvance, 0x00}, {kHold, 0x00}})
                              .endStream(),
                          kLarge);
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kBlack, kGreen, 12, 512, {"###"}));
    }
}

TEST(VectorStream, HaltStopsDrawingButNotReading) {
    // After 05 20 the words of what looks like an origin record are read as stream pairs:
    // the origin stays, nothing more is drawn, and the stream still ends at C0 00. The next
    // trace draws again.
    DumpWriter list = lineTrace(2).pairs({{kAdvance, 0x80},
                                          {kAdvance, 0x80},
                                          {0x05, 0x20},
                                          {0x77, 0x00},
                                          {0x01, 0x00},
                                          {kAdvance, 0x80}});
    list.endStream();
    const std::int64_t firstEnd = static_cast<std::int64_t>(list.bytes.size());
    list.lineTrace(kOriginX, kOriginY, 2).pair(kAdvance, 0x84).endStream();

    StreamBench bench(list, kLarge);
    bench.runTrace();
    EXPECT_EQ(bench.list.position(), firstEnd);
    EXPECT_EQ(bench.state.originX, kOriginX);
    EXPECT_EQ(bench.state.originY, kOriginY);
    bench.runTrace();
    // The first stream drew (13,512) and (14,512); the second, at y 84, 16 units higher,
    // starts afresh with a single pixel at (13,496).
    std::vector<std::string> art(17, "..");
    art.front() = "#.";
    art.back() = "##";
    EXPECT_TRUE(drawnExactly(bench.image, kBlack, kYellow, 13, 496, art));
}

TEST(VectorStream, ColourCommandsFollowTheColourClass) {
    struct Case {
        std::int32_t colourClass;
        Colour pale;
        Colour full;
    };
    const Case cases[] = {
        {0, kLightYellow, kYellow}, {1, kLightYellow, kYellow}, {2, kLightCyan, kCyan},
        {3, kLightYellow, kYellow}, {5, kLightYellow, kYellow}, {7, kLightGreen, kGreen},
    };
    // A red dot-mode trace (its follow-up leaves the class alone): red, then pale after
    // 05 A6, then full after 05 A4, one pixel each at X 13, 14, 15.
    const DumpWriter list =
        dotModeTrace(2, 0x0481)
            .pairs(
                {{kAdvance, 0x80}, {0x05, 0xA6}, {kAdvance, 0x80}, {0x05, 0xA4}, {kAdvance, 0x80}})
            .endStream();
    for (const Case& c : cases) {
        SCOPED_TRACE("class " + std::to_string(c.colourClass));
        StreamBench bench(list, kLarge);
        bench.state.colourClass = c.colourClass;
        bench.runTrace();
        EXPECT_TRUE(
            testsupport::expectRegion(bench.image, 12, 511, {".....", ".RPF.", "....."},
                                      {{'.', kBlack}, {'R', kRed}, {'P', c.pale}, {'F', c.full}}));
    }
    {
        SCOPED_TRACE("black and white");
        StreamBench bench(list, kLarge, true);
        bench.state.colourClass = 2;
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kWhite, kBlack, 13, 512, {"###"}));
    }
}

TEST(VectorStream, EndRules) {
    struct Case {
        const char* name;
        DumpWriter list;
        std::int64_t cursor;           // where the stream leaves it
        std::vector<std::string> art;  // from (13, 512)
    };
    const std::vector<Case> cases = {
        {"C0 ends and is consumed",
         lineTrace(2).pairs({{kAdvance, 0x80}, {0xC0, 0x00}, {kAdvance, 0x80}}),
         kTraceHeaderBytes + 4,
         {"#"}},
        {"FF ends too",
         lineTrace(2).pairs({{kAdvance, 0x80}, {0xFF, 0x7F}, {kAdvance, 0x80}}),
         kTraceHeaderBytes + 4,
         {"#"}},
        {"BF is an ordinary point",
         lineTrace(2).pairs({{kAdvance, 0x80}, {0xBF, 0x80}, {kAdvance, 0x80}, {0xC0, 0x00}}),
         kTraceHeaderBytes + 8,
         {"##"}},
        {"10 hands itself back to the record loop in a line trace",
         lineTrace(2).pairs({{kAdvance, 0x80}, {kXYSample, 0x40}, {kAdvance, 0x80}}),
         kTraceHeaderBytes + 2,
         {"#"}},
        {"10 hands itself back in a logic trace",
         logicTrace(2).pairs({{kAdvance, 0x00}, {kXYSample, 0x40}, {kAdvance, 0x00}}),
         kTraceHeaderBytes + 2,
         {"#"}},
        {"the end of the bytes ends the stream",
         lineTrace(2).pairs({{kAdvance, 0x80}, {kAdvance, 0x80}}),
         kTraceHeaderBytes + 4,
         {"##"}},
        // The cursor on the last byte is not below the limit: no pair starts there.
        {"a lone last byte is no pair",
         lineTrace(2).pair(kAdvance, 0x80).raw({kAdvance}),
         kTraceHeaderBytes + 2,
         {"#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamBench bench(c.list, kLarge);
        bench.runTrace();
        EXPECT_EQ(bench.list.position(), c.cursor);
        const Colour ink = bench.state.record.traceKind == TraceKind::Logic ? kGreen : kYellow;
        EXPECT_TRUE(drawnExactly(bench.image, kBlack, ink, 13, 512, c.art));
    }
}

TEST(VectorStream, XYTraceDrawsOneMarkPerSample) {
    // 10 40, 98 C0: sample (64, 192), one mark at (514,258) on Large, (385,194) on Medium,
    // (257,129) on Small.
    const SizedArt cases[] = {
        {kLarge, 514, 258, {"###", "###", "###"}},
        {kMedium, 385, 194, {"##", "##"}},
        {kSmall, 257, 129, {"##", "##"}},
    };
    const DumpWriter list = xyTrace().xyPoints({{0x40, 0xC0}}).endStream().endOfPass();
    for (const SizedArt& c : cases) {
        SCOPED_TRACE(sizeName(c.size));
        StreamBench bench(list, c.size);
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kBlack, kYellow, c.x, c.y, c.art));
        EXPECT_EQ(bench.state.xySampleX, 0x40);
        EXPECT_EQ(bench.state.xySampleY, 0xC0);
        EXPECT_EQ(bench.list.position(), kXYHeaderBytes + 6);
    }
}

TEST(VectorStream, XYStreamWithoutSampleDrawsTheLastOne) {
    // No sample was ever set: (0, 0) lies at the bottom left of the plot, (12,1008) on Large.
    const SizedArt cases[] = {
        {kLarge, 12, 1008, {"###", "###", "###"}},
        {kMedium, 9, 756, {"##", "##"}},
        {kSmall, 6, 504, {"##", "##"}},
    };
    for (const SizedArt& c : cases) {
        SCOPED_TRACE(sizeName(c.size));
        StreamBench bench(xyTrace().pair(kAdvance, 0x55).endStream(), c.size);
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kBlack, kYellow, c.x, c.y, c.art));
    }
}

TEST(VectorStream, XYSampleNotFollowedBy98EndsTheStream) {
    // 10 40, A0 10: X is taken, the stream ends, and A0 10 is the record loop's next pair.
    StreamBench bench(xyTrace().pairs({{kXYSample, 0x40}, {kAdvance, 0x10}}).endStream(), kLarge);
    bench.state.xySampleY = 0x77;
    bench.runTrace();
    EXPECT_EQ(bench.list.position(), kXYHeaderBytes + 2);
    EXPECT_EQ(bench.state.xySampleX, 0x40);
    EXPECT_EQ(bench.state.xySampleY, 0x77);
    EXPECT_TRUE(nothingDrawn(bench.image, kBlack));
}

TEST(VectorStream, XYSampleAtTheEndOfTheBytes) {
    // Nothing follows the 10 pair: its next pair reads as 00 00, which is no 98.
    StreamBench bench(xyTrace().pair(kXYSample, 0x40), kLarge);
    bench.runTrace();
    EXPECT_EQ(bench.list.position(), kXYHeaderBytes + 2);
    EXPECT_TRUE(nothingDrawn(bench.image, kBlack));
}

TEST(VectorStream, XYSampleOutlivesItsStreamAndPass) {
    // The first stream runs in pass 1: nothing is drawn, but its sample is taken. The second
    // stream, in pass 2, has no sample of its own and draws that one.
    DumpWriter list = xyTrace().xyPoints({{0x40, 0xC0}}).endStream();
    list.xyTrace(kOriginX, kOriginY).pair(kAdvance, 0x00).endStream();
    StreamBench bench(list, kLarge);
    bench.state.pass = Pass::Count;
    bench.runTrace();
    EXPECT_TRUE(nothingDrawn(bench.image, kBlack));
    bench.state.pass = Pass::Traces;
    bench.runTrace();
    EXPECT_TRUE(drawnExactly(bench.image, kBlack, kYellow, 514, 258, {"###", "###", "###"}));
}

TEST(VectorStream, LastPointAndLevelOutliveTheStream) {
    // A logic stream leaves (14,488) at level 1; a record and a stream that draws nothing
    // (third pass) keep them.
    DumpWriter list = logicTrace().samples(kAdvance, {0x00, 0x00, 0x01, 0x01}).endStream();
    list.pair(0x06, 0x00);
    list.logicTrace(kOriginX, kOriginY, 1).samples(kAdvance, {0x05, 0x06}).endStream();
    StreamBench bench(list, kLarge);
    bench.runTrace();
    ASSERT_EQ(recordStep(bench.state, bench.list), StepResult::NoStream);
    bench.state.pass = Pass::Dots;
    bench.runTrace();
    EXPECT_EQ(bench.state.lastX, 14);
    EXPECT_EQ(bench.state.lastY, 488);
    EXPECT_EQ(bench.state.lastLevel, 1);
}

TEST(VectorStream, BlackAndWhiteDrawsTheSameLinesInBlack) {
    const SizedArt cases[] = {
        {kLarge, 13, 504, {".#", ".#", "#.", "#.", "#.", "#.", "#.", "#.", "#."}},
        {kSmall, 6, 252, {".#", ".#", ".#", "#.", "#."}},
    };
    for (const SizedArt& c : cases) {
        SCOPED_TRACE(sizeName(c.size));
        StreamBench bench(lineTrace().samples(kAdvance, {0x80, 0x81, 0x82}).endStream(), c.size,
                          true);
        bench.runTrace();
        EXPECT_TRUE(drawnExactly(bench.image, kWhite, kBlack, c.x, c.y, c.art));
    }
}

}  // namespace
}  // namespace screen
