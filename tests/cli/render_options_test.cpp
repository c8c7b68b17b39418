// The picture options as the render command reads them: sizes, flags and the output format.
#include <gtest/gtest.h>

#include <optional>

#include "cli/render_command.h"

namespace cli {
namespace {

// Checks the two translations that stand between the picture options and the renderer: side and
// flags become screen::RenderOptions, and the format option together with the output name becomes
// a picture format or none. Both tests walk a table and trace the row in hand, so a failure tells
// which case broke. One flag changes its sense on the way: noTitle true has to arrive as title
// false.
TEST(RenderOptions, MapSidesAndFlagsToRenderOptions) {
    using screen::ScreenSize;
    struct Case {
        PictureOptions options;
        screen::RenderOptions want;
    };
    const Case cases[] = {
        {{1024, false, false, std::nullopt}, {.size = ScreenSize::Large}},
        {{768, false, false, std::nullopt}, {.size = ScreenSize::Medium}},
        {{512, false, false, std::nullopt}, {.size = ScreenSize::Small}},
        {{1024, true, false, std::nullopt}, {.size = ScreenSize::Large, .title = false}},
        {{512, true, true, picture::Format::Bmp},
         {.size = ScreenSize::Small, .title = false, .blackWhite = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.options.side << " no title "
                                        << c.options.noTitle << " bw " << c.options.blackWhite);
        const screen::RenderOptions got = renderOptionsFor(c.options);
        EXPECT_EQ(got.size, c.want.size);
        EXPECT_EQ(got.title, c.want.title);
        EXPECT_EQ(got.blackWhite, c.want.blackWhite);
    }
}

TEST(RenderOptions, TakeTheFormatFromTheOptionElseTheExtension) {
    struct Case {
        std::optional<picture::Format> option;
        const char* output;
        std::optional<picture::Format> want;
    };
    // Without an option the last extension of the file name decides, in any letter case:
    // dir.bmp/screen.Png is PNG despite its folder, and screen.png.gz ends in gz and so gives no
    // format. A name with no extension, and the dash, fall back to PNG. In the last three rows the
    // option wins, even over .jpg.
    const Case cases[] = {
        {std::nullopt, "screen.png", picture::Format::Png},
        {std::nullopt, "screen.bmp", picture::Format::Bmp},
        {std::nullopt, "SCREEN.BMP", picture::Format::Bmp},
        {std::nullopt, "dir.bmp/screen.Png", picture::Format::Png},
        {std::nullopt, "screen", picture::Format::Png},
        {std::nullopt, "-", picture::Format::Png},
        {std::nullopt, "screen.jpg", std::nullopt},
        {std::nullopt, "screen.png.gz", std::nullopt},
        {picture::Format::Bmp, "screen.png", picture::Format::Bmp},
        {picture::Format::Png, "screen.jpg", picture::Format::Png},
        {picture::Format::Bmp, "-", picture::Format::Bmp},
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
