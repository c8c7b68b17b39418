// Test helper: how near a vector document's raster comes to the picture, judged as the tests of
// the vector documents judge it, for a test that gets both as files from another program (the
// X clipboard's SVG, rasterised).
//   velumar_raster_match PICTURE.png RASTER.png black|white
// The last argument is the picture's background. Prints both shares of drawn pixels unmatched;
// exit code 0 when both are within the bound, 1 when not, 2 when a file cannot be read as PNG or
// the sizes differ.
#include <cstdio>
#include <cstring>

#include "tests/support/png_reading.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/vector_raster.h"

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[3], "black") != 0 && std::strcmp(argv[3], "white") != 0)) {
        std::fprintf(stderr, "usage: velumar_raster_match PICTURE.png RASTER.png black|white\n");
        return 2;
    }
    const screen::ScreenImage picture = testsupport::decodePng(testsupport::readBytes(argv[1]));
    const screen::ScreenImage raster = testsupport::decodePng(testsupport::readBytes(argv[2]));
    if (picture.width == 0 || raster.width == 0) {
        std::printf("unreadable: %s\n", picture.width == 0 ? argv[1] : argv[2]);
        return 2;
    }
    if (picture.width != raster.width || picture.height != raster.height) {
        std::printf("sizes differ: %dx%d and %dx%d\n", picture.width, picture.height, raster.width,
                    raster.height);
        return 2;
    }
    const screen::Colour background =
        std::strcmp(argv[3], "white") == 0 ? screen::kWhite : screen::kBlack;
    const double missing = testsupport::unmatchedShare(picture, raster, background);
    const double extra = testsupport::unmatchedShare(raster, picture, background);
    std::printf("%.3f %% of the picture's drawn pixels unmatched, %.3f %% of the raster's\n",
                100.0 * missing, 100.0 * extra);
    return missing <= testsupport::kMostUnmatched && extra <= testsupport::kMostUnmatched ? 0 : 1;
}
