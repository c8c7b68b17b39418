// The stream events: which streams are told as they begin, with their kind, source and colour
// class, and which points with their units and pixels; the samples' traces named by the
// sources of their catalogs; and a drawing observed the same as one that is not.
#include "screen/stream_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "answer/answer_file.h"
#include "screen/draw_list.h"
#include "screen/list_walk.h"
#include "screen/render_dump.h"
#include "tests/support/dump_writer.h"

namespace screen {
namespace {

namespace fs = std::filesystem;
using testsupport::DumpWriter;

constexpr std::uint16_t kOriginX = 0x8800;
constexpr std::uint16_t kOriginY = 0x0800;

std::string kindName(StreamKind kind) {
    switch (kind) {
        case StreamKind::LineTrace:
            return "line";
        case StreamKind::LogicTrace:
            return "logic";
        case StreamKind::XYTrace:
            return "xy";
        case StreamKind::Dots:
            break;
    }
    return "dots";
}

std::string hex(Colour colour) {
    std::ostringstream text;
    text << std::hex << std::uppercase;
    for (const std::uint8_t channel : {colour.r, colour.g, colour.b})
        text << (channel < 0x10 ? "0" : "") << static_cast<int>(channel);
    return text.str();
}

// Every event as a line of text, in the order told.
struct EventLog {
    std::vector<std::string> lines;
    StreamEvents events{
        [this](const StreamStart& start) {
            lines.push_back(kindName(start.kind) + " '" + std::string(start.source) + "' class " +
                            std::to_string(start.colourClass) + " " + hex(start.colour));
        },
        [this](const StreamPoint& point) {
            lines.push_back("  " + std::to_string(point.step) + "," + std::to_string(point.value) +
                            " at " + std::to_string(point.x) + "," + std::to_string(point.y));
        }};
};

struct Drawn {
    ScreenImage image;
    std::vector<std::string> events;
};

Drawn drawObserved(response::Bytes list, const response::TraceSourceCatalog& catalog,
                   const RenderOptions& options) {
    EventLog log;
    std::optional<ScreenImage> image = createScreenImage(options);
    Canvas canvas = beginDrawing(*image);
    drawFrame(&canvas, options);
    EXPECT_EQ(drawList(&canvas, list, catalog, options, &log.events), RenderStatus::Rendered);
    endDrawing(canvas);
    return {std::move(*image), log.lines};
}

// A CH1 curve whose fourth sample lies below the canvas, a second curve the one-entry
// catalog hides, an XY sample, a logic trace that steps up, and a white dot.
DumpWriter everyKindOfStream() {
    DumpWriter list = DumpWriter{}.opening().origin(kOriginX, kOriginY);
    list.lineTrace(kOriginX, kOriginY, 2).samples(0xA0, {0x80, 0x80, 0x81, 0x00}).endStream();
    list.lineTrace(kOriginX, kOriginY, 2).samples(0xA0, {0x90, 0x90}).endStream();
    list.xyTrace(kOriginX + 1000, kOriginY).xyPoints({{0x00, 0xFF}}).endStream();
    list.logicTrace(kOriginX, kOriginY, 2).samples(0xA0, {0x00, 0x01}).endStream();
    list.dotRecord(0x22, kOriginX + 40, kOriginY).pair(0x9A, 0x01).endStream();
    return list.endOfPass();
}

TEST(StreamEvents, EveryDrawnStreamAndPointIsTold) {
    const std::vector<std::uint8_t> list =
        testsupport::listWithCatalog(everyKindOfStream().bytes, "CH1,POD1");
    const response::TraceSourceCatalog catalog = response::splitCatalog("CH1,POD1");
    // On Large a line sample at step s lies at X 12 + s, y 80 on row 512; the logic trace's
    // step up is an edge at the previous point's X; an XY sample and a dot are told by their
    // mark's top-left pixel.
    const std::vector<std::string> want = {
        "line 'CH1' class 1 FFFF00",  //
        "  1,128 at 13,512",          //
        "  2,128 at 14,512",          //
        "  3,129 at 15,508",          //
        "xy '' class 1 FFFF00",       //
        "  0,255 at 12,12",           //
        "logic 'POD1' class 7 00FF00",
        "  1,0 at 13,512",  //
        "  2,1 at 13,488",  //
        "dots '' class 0 FFFFFF",
        "  0,1 at 20,511",
    };
    for (const bool title : {false, true}) {
        SCOPED_TRACE(title ? "with the title, whose dots are not told" : "without the title");
        const Drawn drawn =
            drawObserved(list, catalog, {.size = ScreenSize::Large, .title = title});
        EXPECT_EQ(drawn.events, want);
    }
}

TEST(StreamEvents, PointsAreToldInUnitsAndPixelsOfEachSize) {
    DumpWriter fixture = DumpWriter{}.opening().origin(kOriginX, kOriginY);
    fixture.lineTrace(kOriginX, kOriginY, 2).samples(0xA0, {0x80, 0x80}).endStream();
    const std::vector<std::uint8_t> list =
        testsupport::listWithCatalog(fixture.endOfPass().bytes, "CH2");
    const response::TraceSourceCatalog catalog = response::splitCatalog("CH2");
    struct Case {
        ScreenSize size;
        std::vector<std::string> want;
    };
    // Medium rounds a trace's X up, Small to nearest: 0.75 and 0.5 a step.
    const Case cases[] = {
        {ScreenSize::Medium,
         {"line 'CH2' class 2 00FFFF", "  1,128 at 10,384", "  2,128 at 11,384"}},
        {ScreenSize::Small, {"line 'CH2' class 2 00FFFF", "  1,128 at 7,256", "  2,128 at 7,256"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.size));
        EXPECT_EQ(drawObserved(list, catalog, {.size = c.size, .title = false}).events, c.want);
    }
}

std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The samples' traces in list order, each told by its kind, source and class.
TEST(StreamEvents, SamplesTellTheirTracesByTheSourcesOfTheirCatalogs) {
    struct Case {
        const char* sample;
        std::vector<std::string> traces;
    };
    const Case cases[] = {
        {"two_channel.dump", {"line 'CH1' class 1", "line 'CH2' class 2"}},
        {"math_and_reference.dump",
         {"line 'CH1' class 1", "line 'CH2' class 2", "line 'MA1' class 3", "line 'RE1' class 5"}},
        {"logic_probe.dump",
         {"line 'CH1' class 1", "logic 'POD1' class 7", "logic 'POD1' class 7",
          "logic 'POD1' class 7", "logic 'POD1' class 7"}},
        {"xy_lissajous.dump", {"xy '' class 0"}},
        // Three curves for a catalog of two: the third is red, with no source.
        {"busy_screen.dump",
         {"line 'CH1' class 1", "line 'CH2' class 2", "line '' class 1", "logic 'ZPOD1' class 7",
          "logic 'ZPOD1' class 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        const std::vector<std::uint8_t> file = fileBytes(fs::path(VELUMAR_SAMPLES_DIR) / c.sample);
        ASSERT_FALSE(file.empty());
        const answer::AnswerLayout layout =
            answer::answerLayout(file, static_cast<std::int64_t>(file.size()));
        const response::Bytes list = answer::walkedBytes(layout, file);
        const response::TraceSourceCatalog catalog = answer::readCatalog(layout, file);
        const RenderOptions options{};
        const Drawn drawn = drawObserved(list, catalog, options);

        std::vector<std::string> traces;
        std::int64_t dotStreams = 0;
        for (const std::string& line : drawn.events) {
            if (line.starts_with("dots ")) ++dotStreams;
            // Without the colour, which the sample's own colour commands may change.
            else if (!line.starts_with(" "))
                traces.push_back(line.substr(0, line.rfind(' ')));
        }
        EXPECT_EQ(traces, c.traces);
        EXPECT_EQ(dotStreams, walkList(list).dotRecords);
        // Observed, the picture is the one drawn unobserved.
        const RenderResult unobserved = renderDump(list, catalog, options);
        ASSERT_TRUE(unobserved);
        EXPECT_EQ(drawn.image.rgb, unobserved.image->rgb);
    }
}

TEST(StreamEvents, EitherCallbackMayBeLeftOut) {
    const std::vector<std::uint8_t> list =
        testsupport::listWithCatalog(everyKindOfStream().bytes, "CH1,POD1");
    const response::TraceSourceCatalog catalog = response::splitCatalog("CH1,POD1");
    std::int32_t starts = 0;
    std::int32_t points = 0;
    const StreamEvents onlyStarts{[&](const StreamStart&) { ++starts; }, nullptr};
    const StreamEvents onlyPoints{nullptr, [&](const StreamPoint&) { ++points; }};
    for (const StreamEvents* events : {&onlyStarts, &onlyPoints}) {
        std::optional<ScreenImage> image = createScreenImage({});
        Canvas canvas = beginDrawing(*image);
        EXPECT_EQ(drawList(&canvas, list, catalog, {}, events), RenderStatus::Rendered);
    }
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(points, 7);
}

}  // namespace
}  // namespace screen
