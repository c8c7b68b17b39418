// SVG output: every sample at every size and in both colour modes, rasterised by rsvg-convert at
// the native size, shows the PNG's picture; at four times the size it stays sharp. The document
// is well-formed XML and says what it shows.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "screen/drawing.h"
#include "screen/svg_canvas.h"
#include "tests/cli/png_reading.h"
#include "tests/support/pixel_art.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using screen::Colour;
using screen::ScreenImage;
using screen::ScreenSize;
using testsupport::ScratchFolder;

constexpr double kMostUnmatched = 0.02;

const char* const kSamples[] = {"busy_screen", "dot_mode_sweeps",    "labels_and_markers",
                                "logic_probe", "math_and_reference", "two_channel",
                                "xy_lissajous"};

struct Mode {
    const char* name;
    screen::RenderOptions options;
};

const Mode kModes[] = {
    {"1024 colour", {.size = ScreenSize::Large}},
    {"1024 bw", {.size = ScreenSize::Large, .blackWhite = true}},
    {"768 colour", {.size = ScreenSize::Medium}},
    {"768 bw", {.size = ScreenSize::Medium, .blackWhite = true}},
    {"512 colour", {.size = ScreenSize::Small}},
    {"512 bw", {.size = ScreenSize::Small, .blackWhite = true}},
    {"1024 colour, no title", {.size = ScreenSize::Large, .title = false}},
};

std::vector<std::uint8_t> sample(const std::string& name) {
    return testsupport::readBytes(fs::path(VELUMAR_SAMPLES_DIR) / (name + ".dump"));
}

ScreenImage picture(const std::vector<std::uint8_t>& file, const screen::RenderOptions& options) {
    answer::AnswerResult result = answer::renderAnswerFile(file, options);
    return result.image ? std::move(*result.image) : ScreenImage{};
}

std::string document(const std::vector<std::uint8_t>& file, const screen::RenderOptions& options,
                     const screen::SvgDescription& description = {"capture.dump", ""}) {
    return answer::renderAnswerFileSvg(file, static_cast<std::int64_t>(file.size()), options,
                                       description)
        .svg;
}

// The document as rsvg-convert draws it, zoom times the native size.
ScreenImage rasterised(const ScratchFolder& folder, const std::string& svg, int zoom = 1) {
    const fs::path in =
        folder.write("picture.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
    const fs::path out = folder / "picture.png";
    const std::string command = std::string(VELUMAR_RSVG_CONVERT) + " -z " + std::to_string(zoom) +
                                " -f png -o '" + out.string() + "' '" + in.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return clitest::decodePng(testsupport::readBytes(out));
}

// The share of a's drawn pixels (those off its background) for which b has no pixel of the same
// colour within one pixel.
double unmatchedShare(const ScreenImage& a, const ScreenImage& b, Colour background) {
    std::int64_t drawn = 0;
    std::int64_t unmatched = 0;
    for (std::int32_t y = 0; y < a.height; ++y) {
        for (std::int32_t x = 0; x < a.width; ++x) {
            const Colour colour = a.pixel(x, y);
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

std::set<std::uint32_t> coloursOf(const ScreenImage& image) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        colours.insert((image.rgb[i] << 16) | (image.rgb[i + 1] << 8) | image.rgb[i + 2]);
    return colours;
}

// The drawing sinks' contract: the same calls give the same pixels on the pixel canvas and,
// rasterised, on the SVG canvas. Rectangles, spans and single pixels exactly; a slanted line
// may fall a pixel aside where a pixel centre lies on its edge.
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

SinkCall colour(screen::Colour c) { return {SinkCall::Colour, 0, 0, 0, 0, c}; }
SinkCall box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return {SinkCall::Box, x, y, w, h};
}
SinkCall span(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return {SinkCall::Span, x, y, w, h};
}
SinkCall line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    return {SinkCall::Line, x1, y1, x2, y2};
}
SinkCall pixel(std::int32_t x, std::int32_t y) { return {SinkCall::Pixel, x, y}; }

TEST(DrawingSinks, TheSameCallsGiveTheSamePixels) {
    constexpr std::int32_t kSide = 40;
    const SinkCall outline{SinkCall::Outline};
    const SinkCall fill{SinkCall::Fill};
    struct Case {
        const char* name;
        std::vector<SinkCall> calls;
        bool exact;
    };
    const Case cases[] = {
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
    const ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenImage raster = testsupport::makeScreenImage(kSide, kSide, screen::kBlack);
        screen::Canvas canvas = screen::beginDrawing(raster);
        replay(canvas, c.calls);
        screen::SvgCanvas svgCanvas = screen::beginSvg(kSide, kSide);
        replay(svgCanvas, c.calls);
        const ScreenImage svg =
            rasterised(folder, screen::finishSvg(svgCanvas, screen::kBlack, {"calls", ""}));
        ASSERT_EQ(svg.width, kSide);
        if (c.exact) {
            std::int64_t different = 0;
            for (std::int32_t y = 0; y < kSide; ++y)
                for (std::int32_t x = 0; x < kSide; ++x)
                    if (svg.pixel(x, y) != raster.pixel(x, y)) ++different;
            EXPECT_EQ(different, 0);
        } else {
            EXPECT_EQ(unmatchedShare(raster, svg, screen::kBlack), 0.0);
            EXPECT_EQ(unmatchedShare(svg, raster, screen::kBlack), 0.0);
        }
    }
}

TEST(SvgOutput, RasterisedAtNativeSizeItShowsThePicture) {
    const ScratchFolder folder;
    for (const char* name : kSamples) {
        const std::vector<std::uint8_t> file = sample(name);
        ASSERT_FALSE(file.empty()) << name;
        for (const Mode& mode : kModes) {
            SCOPED_TRACE(std::string(name) + ", " + mode.name);
            const ScreenImage png = picture(file, mode.options);
            const ScreenImage svg = rasterised(folder, document(file, mode.options));
            ASSERT_EQ(svg.width, png.width);
            ASSERT_EQ(svg.height, png.height);
            const Colour background = mode.options.blackWhite ? screen::kWhite : screen::kBlack;
            const double missing = unmatchedShare(png, svg, background);
            const double extra = unmatchedShare(svg, png, background);
            std::cout << "svg match " << name << ", " << mode.name << ": " << 100.0 * missing
                      << " % of the PNG's drawn pixels unmatched, " << 100.0 * extra
                      << " % of the SVG's\n";
            EXPECT_LE(missing, kMostUnmatched);
            EXPECT_LE(extra, kMostUnmatched);
        }
    }
}

TEST(SvgOutput, AtFourTimesTheSizeOnlyThePicturesColours) {
    const ScratchFolder folder;
    for (const char* name : {"busy_screen", "xy_lissajous"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> file = sample(name);
        const screen::RenderOptions options{.size = ScreenSize::Small};
        const ScreenImage big = rasterised(folder, document(file, options), 4);
        ASSERT_EQ(big.width, 4 * 512);
        // No smoothing: no colour in between those the picture itself uses.
        const std::set<std::uint32_t> allowed = coloursOf(picture(file, options));
        for (const std::uint32_t colour : coloursOf(big))
            EXPECT_TRUE(allowed.count(colour) == 1) << std::hex << colour;
    }
}

TEST(SvgOutput, IsWellFormedAndSaysWhatItShows) {
    const ScratchFolder folder;
    const std::vector<std::uint8_t> file = sample("busy_screen");
    const std::string svg = document(file, {}, {"a <b> & 'c'.dump", "2026-03-04T05:06:07Z"});
    const fs::path path =
        folder.write("picture.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
    const std::string check = std::string(VELUMAR_XMLLINT) + " --noout '" + path.string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0);
    EXPECT_NE(svg.find("width=\"1024\" height=\"1024\" viewBox=\"0 0 1024 1024\""),
              std::string::npos);
    EXPECT_NE(svg.find("<title>a &lt;b&gt; &amp; &apos;c&apos;.dump</title>"), std::string::npos);
    EXPECT_NE(svg.find("<dc:title>a &lt;b&gt; &amp; &apos;c&apos;.dump</dc:title>"),
              std::string::npos);
    EXPECT_NE(svg.find("<dc:date>2026-03-04T05:06:07Z</dc:date>"), std::string::npos);
    EXPECT_EQ(document(file, {}, {"x", ""}).find("<dc:date>"), std::string::npos)
        << "no time, no date element";
}

TEST(SvgOutput, BusiestCaptureStaysSmall) {
    for (const char* name : kSamples) {
        const std::size_t size = document(sample(name), {}).size();
        std::cout << "svg size " << name << ": " << size << " bytes\n";
        EXPECT_LT(size, 256u * 1024u) << name;
    }
}

// The command line writes the same document, named after its input and dated by its file.
TEST(SvgOutput, VelumarRenderWritesIt) {
    const ScratchFolder folder;
    const fs::path input = folder.write("capture.dump", sample("two_channel"));
    // 2026-03-04T05:06:07Z.
    constexpr std::chrono::seconds kWritten{1772600767};
    fs::last_write_time(input,
                        std::chrono::file_clock::from_sys(std::chrono::sys_seconds{kWritten}));
    for (const std::string& arguments : {"-o '" + (folder / "a.svg").string() + "'",
                                         "-f svg -o '" + (folder / "b.out").string() + "'",
                                         "-f svg --out-dir '" + folder.path.string() + "'"}) {
        SCOPED_TRACE(arguments);
        const std::string command = std::string(VELUMAR_PROGRAM) + " render -s 768 " + arguments +
                                    " '" + input.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    const std::string want = document(sample("two_channel"), {.size = ScreenSize::Medium},
                                      {"capture.dump", "2026-03-04T05:06:07Z"});
    for (const char* name : {"a.svg", "b.out", "capture.svg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(testsupport::readAll(folder / name) == want);
    }
}

}  // namespace
