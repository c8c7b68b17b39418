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
#include "tests/cli/png_reading.h"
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
