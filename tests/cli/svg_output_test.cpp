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
#include "tests/support/png_reading.h"
#include "tests/support/pixel_art.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/vector_raster.h"

namespace {

namespace fs = std::filesystem;
using screen::Colour;
using screen::ScreenImage;
using screen::ScreenSize;
using testsupport::kMostUnmatched;
using testsupport::RenderMode;
using testsupport::ScratchFolder;
using testsupport::unmatchedShare;

// Holds the SVG drawing against the pixel drawing of the same captures. document() gives the SVG
// text, rasterised() sends it through rsvg-convert and decodes the PNG that comes back, and
// picture() draws the same bytes directly, so both paths end in a ScreenImage and can be compared.
// The later tests look at the text itself: its XML, its size, and whether the command line writes
// the same bytes as the library.
const auto& kSamples = testsupport::kSampleNames;
const auto& kModes = testsupport::kRenderModes;

std::vector<std::uint8_t> sample(const std::string& name) {
    return testsupport::readBytes(fs::path(VELUMAR_SAMPLES_DIR) / (name + ".dump"));
}

// A file that gives no image yields an empty ScreenImage instead of a failure here, so it shows up
// in the caller's comparison.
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
    // The SVG goes through a file because the converter is a separate program; both files sit in
    // the caller's folder and are written over by the next call.
    const fs::path in =
        folder.write("picture.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
    const fs::path out = folder / "picture.png";
    const std::string command = std::string(VELUMAR_RSVG_CONVERT) + " -z " + std::to_string(zoom) +
                                " -f png -o '" + out.string() + "' '" + in.string() + "'";
    // A converter that fails gives an empty image, so the size or pixel checks of the caller
    // report it.
    if (std::system(command.c_str()) != 0) return {};
    return testsupport::decodePng(testsupport::readBytes(out));
}

std::set<std::uint32_t> coloursOf(const ScreenImage& image) {
    std::set<std::uint32_t> colours;
    // Packs three bytes into one number, so 12 34 56 in hex becomes 0x123456 and a set can hold
    // it. The test i + 2 < size also copes with an empty image, where size - 2 would wrap round to
    // a huge number.
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        colours.insert((image.rgb[i] << 16) | (image.rgb[i + 1] << 8) | image.rgb[i + 2]);
    return colours;
}

// The drawing sinks' contract: the same calls give the same pixels on the pixel canvas and,
// rasterised, on the SVG canvas.
TEST(DrawingSinks, TheSameCallsGiveTheSamePixels) {
    const ScratchFolder folder;
    for (const testsupport::SinkCase& c : testsupport::sinkContractCases()) {
        SCOPED_TRACE(c.name);
        // The SVG canvas gets the side that the contract cases are made for, and black as
        // background when it is finished; the calls have to be replayed in between, while the
        // canvas is still open.
        screen::SvgCanvas canvas =
            screen::beginSvg(testsupport::kSinkCaseSide, testsupport::kSinkCaseSide);
        testsupport::replay(canvas, c.calls);
        testsupport::expectSameAsPicture(
            c, rasterised(folder, screen::finishSvg(canvas, screen::kBlack, {"calls", ""})));
    }
}

TEST(SvgOutput, RasterisedAtNativeSizeItShowsThePicture) {
    const ScratchFolder folder;
    for (const char* name : kSamples) {
        const std::vector<std::uint8_t> file = sample(name);
        ASSERT_FALSE(file.empty()) << name;
        for (const RenderMode& mode : kModes) {
            SCOPED_TRACE(std::string(name) + ", " + mode.name);
            const ScreenImage png = picture(file, mode.options);
            const ScreenImage svg = rasterised(folder, document(file, mode.options));
            ASSERT_EQ(svg.width, png.width);
            ASSERT_EQ(svg.height, png.height);
            // Black-and-white pictures are drawn on white, the others on black. The comparison
            // needs the right one to tell drawn pixels from empty ones.
            const Colour background = mode.options.blackWhite ? screen::kWhite : screen::kBlack;
            // Both directions are needed: the first finds what the SVG lacks, the second what it
            // draws in addition. An SVG painted full of lines could pass the first alone.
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
        // Small is 512 pixels a side, so a zoom of 4 has to give 2048. The check comes first
        // because an empty image has no colours and would pass the loop below.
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
    // The name holds the characters that XML needs escaped in text or attributes, so an unescaped
    // one would break the parse or the searches below.
    const std::string svg = document(file, {}, {"a <b> & 'c'.dump", "2026-03-04T05:06:07Z"});
    const fs::path path =
        folder.write("picture.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
    // With --noout xmllint parses the document and prints no copy of it; its exit status is 0 when
    // the XML is well formed.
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
    // The time has to be set before the program runs, since the date in the document is expected
    // to be that of the input file.
    fs::last_write_time(input,
                        std::chrono::file_clock::from_sys(std::chrono::sys_seconds{kWritten}));
    // Three ways to ask for SVG: by the extension of the output name, by -f against an extension
    // that says nothing, and by -f with a folder, where the name comes from the input and
    // capture.dump becomes capture.svg.
    for (const std::string& arguments : {"-o '" + (folder / "a.svg").string() + "'",
                                         "-f svg -o '" + (folder / "b.out").string() + "'",
                                         "-f svg --out-dir '" + folder.path.string() + "'"}) {
        SCOPED_TRACE(arguments);
        const std::string command = std::string(VELUMAR_PROGRAM) + " render -s 768 " + arguments +
                                    " '" + input.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Medium is the library's word for the 768 given to -s above, and the title is the bare file
    // name although the command line was given a full path.
    const std::string want = document(sample("two_channel"), {.size = ScreenSize::Medium},
                                      {"capture.dump", "2026-03-04T05:06:07Z"});
    for (const char* name : {"a.svg", "b.out", "capture.svg"}) {
        SCOPED_TRACE(name);
        // Compared inside EXPECT_TRUE, so that a difference does not print two whole documents.
        EXPECT_TRUE(testsupport::readAll(folder / name) == want);
    }
}

}  // namespace
