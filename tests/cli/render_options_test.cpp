// The picture options as the render command reads them: sizes, flags and the output format.
#include <gtest/gtest.h>

#include <optional>

#include "cli/render_command.h"

namespace cli {
namespace {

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
        {{512, true, true, PictureFormat::Bmp},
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
