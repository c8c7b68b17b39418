// What velumar render writes on a picture and lays over it, as a user runs it: the options it
// refuses and why, the warning for a label without its trace, the texts a search finds in the
// PNG and SVG files, and the same note, stamp, labels and overlay in every format.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/cli/program_run.h"
#include "tests/support/bmp_reading.h"
#include "tests/support/png_reading.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/vector_raster.h"

namespace {

namespace fs = std::filesystem;
using clitest::ProgramRun;
using clitest::quoted;
using clitest::velumar;
using screen::ScreenImage;
using testsupport::ScratchFolder;

constexpr int kSuccess = 0;
constexpr int kUsage = 2;
constexpr const char* kRenderHelp = "Run 'velumar render --help' for the options.\n";
// The resolution at which a rasterised PDF must come out with the PNG's own width and height; the
// size checks fail before pixels are compared if it does not fit.
constexpr int kNativeDpi = 96;

// A folder holding the samples busy_screen.dump and two_channel.dump.
struct SampleFolder {
    ScratchFolder folder;
    // Copies the samples into a scratch folder, because the program runs there and a render
    // without -o names its picture after the input.
    SampleFolder() {
        for (const char* name : {"busy_screen.dump", "two_channel.dump"})
            folder.write(name, testsupport::readBytes(fs::path(VELUMAR_SAMPLES_DIR) / name));
    }
};

// Turns an SVG into pixels with the external converter. A converter that fails gives an empty
// image, which the caller notices as a wrong width. Each call overwrites the last raster.
ScreenImage svgRaster(const ScratchFolder& folder, const fs::path& svg) {
    const fs::path out = folder / "svg-raster.png";
    const std::string command = std::string(VELUMAR_RSVG_CONVERT) + " -f png -o " + quoted(out) +
                                " " + quoted(svg);
    if (std::system(command.c_str()) != 0) return {};
    return testsupport::decodePng(testsupport::readBytes(out));
}

ScreenImage pdfRaster(const ScratchFolder& folder, const fs::path& pdf) {
    // pdftoppm adds .png to this name itself, and -singlefile keeps a page number out of it, so
    // the result is read from pdf-raster.png. Smoothing is off, because blended edge pixels would
    // match neither the drawn colours nor the background.
    const fs::path out = folder / "pdf-raster";
    const std::string command = std::string(VELUMAR_PDFTOPPM) + " -r " +
                                std::to_string(kNativeDpi) +
                                " -aa no -aaVector no -png -singlefile " + quoted(pdf) + " " +
                                quoted(out);
    if (std::system(command.c_str()) != 0) return {};
    return testsupport::decodePng(testsupport::readBytes(folder / "pdf-raster.png"));
}

TEST(AnnotationOptions, RefuseWhatCannotBeDrawnAsAUsageError) {
    struct Case {
        const char* options;
        std::string err;
    };
    // Each row is one refused command line and the message it must give. The single quotes keep
    // the shell from splitting a value, and the doubled backslash reaches the program as a
    // backslash and an n, which counts as a line break: the two lines of the first note and the c
    // of the second make three, one more than allowed. The row of digits has 41 characters, one
    // past the limit of a line.
    const Case cases[] = {
        {"--note 'Preis 5 \xE2\x82\xAC'",
         "velumar render: --note holds U+20AC '\xE2\x82\xAC', which the dot-matrix font has no "
         "glyph for\n"},
        {"--label 'CH1=caf\xC3\xA9'",
         "velumar render: --label CH1 holds U+00E9 '\xC3\xA9', which the dot-matrix font has no "
         "glyph for\n"},
        {"--note 'a\\nb' --note c", "velumar render: --note gives 3 lines; a note holds at most 2\n"},
        {"--note 'eins\\nzwei\\ndrei'",
         "velumar render: --note gives 3 lines; a note holds at most 2\n"},
        {"--note 12345678901234567890123456789012345678901",
         "velumar render: --note has 41 characters; a line holds at most 40\n"},
        {"--label Eingang",
         "velumar render: --label wants SOURCE=TEXT, such as CH1=Eingang, not 'Eingang'\n"},
        {"--label =Eingang",
         "velumar render: --label wants SOURCE=TEXT, such as CH1=Eingang, not '=Eingang'\n"},
        {"--stamp=yesterday",
         "velumar render: --stamp wants a time as YYYY-MM-DD HH:MM, an offset such as +01:00 "
         "after it if it is not local time, not 'yesterday'\n"},
        {"'--stamp=2026-13-01 10:00'",
         "velumar render: --stamp wants a time as YYYY-MM-DD HH:MM, an offset such as +01:00 "
         "after it if it is not local time, not '2026-13-01 10:00'\n"},
        {"'--stamp=2026-12-24 14:03 CET'",
         "velumar render: --stamp wants a time as YYYY-MM-DD HH:MM, an offset such as +01:00 "
         "after it if it is not local time, not '2026-12-24 14:03 CET'\n"},
    };
    const SampleFolder samples;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const ProgramRun run =
            velumar(samples.folder, std::string("render ") + c.options + " two_channel.dump");
        EXPECT_EQ(run.status, kUsage);
        EXPECT_EQ(run.err, c.err + kRenderHelp);
        // The folder is shared by all the rows, so a picture written by one of them would fail the
        // later rows as well.
        EXPECT_FALSE(fs::exists(samples.folder / "two_channel.png"));
    }
}

TEST(AnnotationOptions, WarnOfALabelWhoseSourceTheScreenDoesNotShow) {
    const SampleFolder samples;
    const ProgramRun run = velumar(samples.folder,
                                   "render --label CH1=Eingang --label CH3=Rampe --label MA1=Summe "
                                   "-o out.png two_channel.dump");
    EXPECT_EQ(run.status, kSuccess);
    // CH1 is on the screen and goes unmentioned; the two missing sources share one warning, and
    // the picture is still written.
    EXPECT_EQ(run.err, "two_channel.dump: warning: no trace of CH3 or MA1 to label on this screen\n");
    EXPECT_TRUE(testsupport::isPng(testsupport::readBytes(samples.folder / "out.png")));
}

// A search of the files finds the note and the labels as text.
TEST(AnnotationOptions, TheNoteAndLabelsAreTextInThePngAndSvg) {
    const SampleFolder samples;
    // The literal is split inside the word because a hex escape runs on through every hex digit
    // after it, and would take in the b and e that follow.
    const std::string options =
        "--note 'Platine 3' --note 'TP7 \xC3\xBC" "ber R12' --label CH1=Eingang --label 'CH2=U out' ";
    ASSERT_EQ(velumar(samples.folder, "render " + options + "-o a.png two_channel.dump").status,
              kSuccess);
    ASSERT_EQ(velumar(samples.folder, "render " + options + "-o a.svg two_channel.dump").status,
              kSuccess);
    // Notes come first, a line each, and then the labels, where CH1=Eingang reads CH1: Eingang.
    const std::string texts = "Platine 3\nTP7 \xC3\xBC" "ber R12\nCH1: Eingang\nCH2: U out";
    std::string comment;
    for (const testsupport::PngChunk& chunk :
         testsupport::pngChunks(testsupport::readBytes(samples.folder / "a.png"))) {
        const std::string data(chunk.data.begin(), chunk.data.end());
        // The explicit length of 8 keeps the NUL that ends a PNG text keyword, so a longer keyword
        // beginning with Comment does not match.
        if (data.starts_with(std::string("Comment\0", 8))) comment = data;
    }
    // In the PNG the texts follow straight after the line of sources, so the search includes its
    // end; in the SVG they must fill the whole description element.
    EXPECT_NE(comment.find("CH1, CH2\n" + texts), std::string::npos) << comment;
    const std::string svg = testsupport::readAll(samples.folder / "a.svg");
    EXPECT_NE(svg.find("<dc:description>" + texts + "</dc:description>"), std::string::npos);
}

// One command line in each format: the BMP holds the PNG's pixels, the SVG and the PDF
// rasterised show them as the plain pictures' documents do, and the annotation is on them.
// Each option takes one value, so that an input after it stays an input; --stamp takes the
// argument after it as its time only when that begins as a date.
TEST(AnnotationOptions, AnOptionBeforeTheInputLeavesTheInputAlone) {
    const SampleFolder samples;
    const ScratchFolder& folder = samples.folder;
    // In the second run the bare --stamp row has two_channel.dump right after the option; as that
    // does not begin as a date, it must stay the input. In the last row the same place holds a
    // date, which has to be taken as the time and give what --stamp= gave.
    const struct {
        const char* after;   // given after the input, as the option's value alone
        const char* before;  // the same given before the input
    } cases[] = {
        {"--note 'Platine 3'", "--note 'Platine 3'"},
        {"--label CH1=Eingang", "--label CH1=Eingang"},
        {"--overlay busy_screen.dump", "--overlay busy_screen.dump"},
        {"--stamp", "--stamp"},
        {"'--stamp=2026-12-24 14:03 +01:00'", "--stamp '2026-12-24 14:03 +01:00'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        ASSERT_EQ(velumar(folder, std::string("render two_channel.dump --no-metadata ") + c.after +
                                      " -o after.png")
                      .status,
                  kSuccess);
        // With the input first, no option can take it for its value, so the picture above is the
        // reference for this one.
        const ProgramRun before = velumar(folder, std::string("render --no-metadata ") +
                                                      c.before + " two_channel.dump -o before.png");
        ASSERT_EQ(before.status, kSuccess) << before.err;
        EXPECT_EQ(testsupport::readBytes(folder / "before.png"),
                  testsupport::readBytes(folder / "after.png"));
    }
}

TEST(AnnotationOptions, EveryFormatShowsTheSameAnnotationsAndOverlay) {
    const SampleFolder samples;
    const ScratchFolder& folder = samples.folder;
    struct Mode {
        const char* options;
        // The colour that counts as undrawn in the comparison; it has to suit the options, white
        // for --bw and black otherwise.
        screen::Colour background;
    };
    const Mode modes[] = {{"", screen::kBlack}, {"-s 768 --bw ", screen::kWhite},
                          {"-s 512 ", screen::kBlack}};
    const std::string annotation =
        "--no-metadata --note 'Platine 3, TP7' --note '5 V \xC2\xB1 2 %' "
        "'--stamp=2026-12-24 14:03 +01:00' --label CH1=Eingang --label 'CH2=U out' "
        "--overlay busy_screen.dump ";
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.options);
        for (const char* name : {"plain.png", "a.png", "a.bmp", "a.svg", "a.pdf"}) {
            // plain.png is drawn in the same mode but without annotation, so that a later
            // comparison can show that the annotation did change the picture.
            const std::string extra = std::string(name) == "plain.png" ? "" : annotation;
            ASSERT_EQ(velumar(folder, std::string("render ") + mode.options + extra + "-o " +
                                          name + " two_channel.dump")
                          .status,
                      kSuccess)
                << name;
        }
        const ScreenImage plain = testsupport::decodePng(testsupport::readBytes(folder / "plain.png"));
        const ScreenImage png = testsupport::decodePng(testsupport::readBytes(folder / "a.png"));
        const ScreenImage bmp = testsupport::decodeBmp(testsupport::readBytes(folder / "a.bmp"));
        // Equal widths come first, since pictures of different sizes would differ in their pixels
        // without a single note on them.
        ASSERT_EQ(png.width, plain.width);
        EXPECT_FALSE(png.rgb == plain.rgb) << "nothing was written on the picture";
        // The BMP has to match exactly; only the rasterised documents get a tolerance,
        // kMostUnmatched.
        EXPECT_TRUE(bmp.rgb == png.rgb) << "the BMP's pixels differ";
        for (const auto& [format, raster] :
             {std::pair{"svg", svgRaster(folder, folder / "a.svg")},
              std::pair{"pdf", pdfRaster(folder, folder / "a.pdf")}}) {
            SCOPED_TRACE(format);
            ASSERT_EQ(raster.width, png.width);
            ASSERT_EQ(raster.height, png.height);
            // The share is taken in both directions: the first finds what the PNG shows and the
            // document lacks, the second what the document adds. One alone would pass a document
            // with stray marks, or one with parts left out.
            const double missing = testsupport::unmatchedShare(png, raster, mode.background);
            const double extra = testsupport::unmatchedShare(raster, png, mode.background);
            std::cout << "annotated " << format << " match " << mode.options << ": "
                      << 100.0 * missing << " % of the PNG's drawn pixels unmatched, "
                      << 100.0 * extra << " % of the document's\n";
            EXPECT_LE(missing, testsupport::kMostUnmatched);
            EXPECT_LE(extra, testsupport::kMostUnmatched);
        }
    }
}

}  // namespace
