// The clipboard's enhanced metafile as Windows plays it: PlayEnhMetaFile into a bitmap at the
// native size gives the pixel canvas's pixels for the drawing sinks' calls, and for every
// sample at every size and in both colour modes the PNG's picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "screen/annotation.h"
#include "screen/emf_canvas.h"
#include "shell/clipboard_picture.h"
#include "tests/support/pixel_art.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/vector_raster.h"
#include "tests/win32/metafile_player.h"

namespace {

namespace fs = std::filesystem;
using screen::ScreenImage;

// Passes an image of width 0 on to the caller when playback fails, after noting the failure here.
// The callers' comparisons then fail as well: every drawn pixel of the picture finds no match in
// an empty image, a share of 1.0.
ScreenImage played(const std::vector<std::uint8_t>& emf, int width, int height) {
    ScreenImage image = testsupport::playMetafile(emf, width, height);
    EXPECT_EQ(image.width, width) << "GDI did not play the metafile";
    return image;
}

// Each case gets a canvas of its own, so no colour or box mode carries over. The exact cases
// compare the ground too: a pixel the metafile leaves unpainted keeps kUnpainted and counts as
// different.
TEST(MetafilePlayback, TheSinksCallsGiveThePixelCanvasPixels) {
    for (const testsupport::SinkCase& c : testsupport::sinkContractCases()) {
        // A size mismatch ends only expectSameAsPicture, not this loop, so later cases still run
        // and the trace tells which one failed.
        SCOPED_TRACE(c.name);
        screen::EmfCanvas canvas =
            screen::beginEmf(testsupport::kSinkCaseSide, testsupport::kSinkCaseSide);
        testsupport::replay(canvas, c.calls);
        testsupport::expectSameAsPicture(
            c, played(screen::finishEmf(canvas, screen::kBlack), testsupport::kSinkCaseSide,
                      testsupport::kSinkCaseSide));
    }
}

// Seven samples in seven modes make 49 metafiles, each held against the picture rendered from the
// same bytes with the same options.
TEST(MetafilePlayback, EverySampleInEveryModeShowsThePicture) {
    for (const char* name : testsupport::kSampleNames) {
        const std::vector<std::uint8_t> file =
            testsupport::readBytes(fs::path(VELUMAR_SAMPLES_DIR) / (std::string(name) + ".dump"));
        // readBytes gives an empty vector for a file it cannot read, so a missing sample stops the
        // test here.
        ASSERT_FALSE(file.empty()) << name;
        for (const testsupport::RenderMode& mode : testsupport::kRenderModes) {
            SCOPED_TRACE(std::string(name) + ", " + mode.name);
            answer::AnswerResult png = answer::renderAnswerFile(file, mode.options);
            ASSERT_TRUE(png.image);
            const shell::ShownScreen shown{*png.image, file, static_cast<std::int64_t>(file.size()),
                                           mode.options, std::string(name) + ".dump"};
            const ScreenImage emf = played(shell::vectorFormBytes(platform::VectorForm::Emf, shown),
                                           png.image->width, png.image->height);
            // unmatchedShare skips pixels of exactly this colour. With black in a black-and-white
            // mode it would count the white ground as drawn and skip the black pixels.
            const screen::Colour background =
                mode.options.blackWhite ? screen::kWhite : screen::kBlack;
            // One direction alone is not enough: the first finds what the metafile lost, the
            // second what it added, pixels left at kUnpainted included.
            const double missing = testsupport::unmatchedShare(*png.image, emf, background);
            const double extra = testsupport::unmatchedShare(emf, *png.image, background);
            std::cout << "emf match " << name << ", " << mode.name << ": " << 100.0 * missing
                      << " % of the PNG's drawn pixels unmatched, " << 100.0 * extra
                      << " % of the metafile's\n";
            // The limit itself passes: of 20,000 drawn pixels 400 may be unmatched, 401 may not.
            EXPECT_LE(missing, testsupport::kMostUnmatched);
            EXPECT_LE(extra, testsupport::kMostUnmatched);
        }
    }
}

// A note, a stamp, a label and another capture laid over: the metafile carries them as the
// window's picture shows them.
TEST(MetafilePlayback, TheAnnotatedAndComparedPictureShowsAsInTheWindow) {
    const auto sample = [](const char* name) {
        return testsupport::readBytes(fs::path(VELUMAR_SAMPLES_DIR) /
                                      (std::string(name) + ".dump"));
    };
    const std::vector<std::uint8_t> file = sample(testsupport::kSampleNames[0]);
    const std::vector<std::uint8_t> other = sample(testsupport::kSampleNames[1]);
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(other.empty());
    const answer::AnswerScreen overlay =
        answer::answerScreen(other, static_cast<std::int64_t>(other.size()));
    auto annotation = std::make_shared<screen::Annotation>();
    // The dash and the ± take the text beyond ASCII.
    annotation->note = {U"Platine 3, TP7 – 5 V ±2 %"};
    annotation->stamp = U"2026-12-24 14:03 +01:00";
    annotation->labels = {{"CH1", U"Eingang"}};
    annotation->overlays = {{overlay.list, overlay.catalog}};
    // The shown file's name comes first, then that of the capture laid over it.
    annotation->legend = {U"nachher.dump", U"vorher.dump"};
    for (const testsupport::RenderMode& mode : testsupport::kRenderModes) {
        SCOPED_TRACE(mode.name);
        // A copy, because mode.options must stay without the annotation for the plain rendering
        // below.
        screen::RenderOptions options = mode.options;
        // A plain pointer that owns nothing; the shared pointer outside the loop keeps the
        // annotation alive for every mode.
        options.annotation = annotation.get();
        answer::AnswerResult png = answer::renderAnswerFile(file, options);
        ASSERT_TRUE(png.image);
        const shell::ShownScreen shown{*png.image, file, static_cast<std::int64_t>(file.size()),
                                       options, "nachher.dump", annotation};
        const ScreenImage emf = played(shell::vectorFormBytes(platform::VectorForm::Emf, shown),
                                       png.image->width, png.image->height);
        const screen::Colour background = options.blackWhite ? screen::kWhite : screen::kBlack;
        EXPECT_LE(testsupport::unmatchedShare(*png.image, emf, background),
                  testsupport::kMostUnmatched);
        EXPECT_LE(testsupport::unmatchedShare(emf, *png.image, background),
                  testsupport::kMostUnmatched);
        // Guards the two checks above: an annotation making up 1 % of the drawn pixels could be
        // absent from the metafile and still pass the 2 % limit.
        answer::AnswerResult plain = answer::renderAnswerFile(file, mode.options);
        ASSERT_TRUE(plain.image);
        // The annotated picture goes first, so that the share counts what the annotation adds.
        EXPECT_GT(testsupport::unmatchedShare(*png.image, *plain.image, background),
                  testsupport::kMostUnmatched)
            << "the annotation must be more than the match allows to miss";
    }
}

}  // namespace
