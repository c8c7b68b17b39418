// The picture options as the render command reads them: sizes, flags and the output format.
#include <gtest/gtest.h>

#include <optional>

#include "cli/render_command.h"

namespace cli {
namespace {

TEST(RenderOptions, MapSidesAndFlagsToViewOptions) {
    struct Case {
        PictureOptions options;
        shell::ViewOptions want;
    };
    const Case cases[] = {
        {{1024, false, false, std::nullopt}, {1, 1, 0, 0}},
        {{768, false, false, std::nullopt}, {2, 1, 0, 0}},
        {{512, false, false, std::nullopt}, {3, 1, 0, 0}},
        {{1024, true, false, std::nullopt}, {1, 0, 0, 0}},
        {{512, true, true, PictureFormat::Bmp}, {3, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.options.side << " no title "
                                        << c.options.noTitle << " bw " << c.options.blackWhite);
        const shell::ViewOptions view = viewOptionsFor(c.options);
        EXPECT_EQ(view.screenSize, c.want.screenSize);
        EXPECT_EQ(view.titleOverlay, c.want.titleOverlay);
        EXPECT_EQ(view.blackWhite, c.want.blackWhite);
        EXPECT_EQ(view.copyToClipboard, 0);
    }
}

TEST(RenderOptions, TakeTheFormatFromTheOptionElseTheExtension) {
    struct Case {
        std::optional<PictureFormat> option;
        const char* output;
        std::optional<PictureFormat> want;
    };
    const Case cases[] = {
        {std::nullopt, "screen.png", PictureFormat::Png},
        {std::nullopt, "screen.bmp", PictureFormat::Bmp},
        {std::nullopt, "SCREEN.BMP", PictureFormat::Bmp},
        {std::nullopt, "dir.bmp/screen.Png", PictureFormat::Png},
        {std::nullopt, "screen", PictureFormat::Png},
        {std::nullopt, "-", PictureFormat::Png},
        {std::nullopt, "screen.jpg", std::nullopt},
        {std::nullopt, "screen.png.gz", std::nullopt},
        {PictureFormat::Bmp, "screen.png", PictureFormat::Bmp},
        {PictureFormat::Png, "screen.jpg", PictureFormat::Png},
        {PictureFormat::Bmp, "-", PictureFormat::Bmp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        PictureOptions options;
        options.format = c.option;
        EXPECT_EQ(formatFor(options, c.output), c.want);
    }
}

}  // namespace
}  // namespace cli
