/*
 * Paints the pictures the window shows when no answer is drawn, and picks the size it starts with.
 * Both painters take the side of a square image from the size's geometry, draw between
 * beginDrawing and endDrawing, and return nothing when the image cannot be created. Later drawing
 * covers earlier drawing, so the background comes first, then the graticule, then the text.
 */
#include "shell/start_screen.h"

#include <string>

#include "screen/drawing.h"
#include "screen/graticule.h"
#include "screen/screen_size.h"
#include "shell/platform/platform.h"

namespace shell {

std::optional<screen::PreviewImage> paintStartScreen(screen::ScreenSize size) {
    const screen::SizeGeometry& geometry = screen::geometryOf(size);
    std::optional<screen::PreviewImage> image = screen::createPreviewImage(geometry.canvasExtent);
    if (!image) return std::nullopt;
    // A context that cannot start draws nothing, which is all the start screen needs to know.
    screen::Canvas canvas = screen::beginDrawing(*image);
    screen::drawGraticule(canvas, geometry.size, true);
    for (const StartLine& line : kStartLines) {
        const std::string text =
            std::string(kStartBand) + std::string(line.text) + std::string(kStartBand);
        platform::drawText(canvas, line.x, line.y, text, screen::kWhite, screen::kBlack);
    }
    screen::endDrawing(canvas);
    return image;
}

std::optional<screen::PreviewImage> paintEmptyGraticule(const screen::RenderOptions& options) {
    const screen::SizeGeometry& geometry = screen::geometryOf(options.size);
    std::optional<screen::PreviewImage> image = screen::createPreviewImage(geometry.canvasExtent);
    if (!image) return std::nullopt;
    screen::Canvas canvas = screen::beginDrawing(*image);
    if (options.blackWhite) {
        // Laid down before the graticule, which it would otherwise cover.
        screen::setDrawColour(canvas, screen::kWhite);
        screen::drawBox(canvas, 0, 0, geometry.canvasExtent, geometry.canvasExtent);
    }
    screen::drawGraticule(canvas, options.size, true);
    screen::endDrawing(canvas);
    return image;
}

// Returns at the first fit, so kScreenSizes has to run from the largest size to the smallest; its
// last entry serves when nothing fits.
screen::ScreenSize startingSize(std::int32_t width, std::int32_t height) {
    for (const screen::ScreenSize size : screen::kScreenSizes) {
        const std::int32_t side = screen::geometryOf(size).canvasExtent;
        if (side <= width && side <= height) return size;
    }
    return screen::kScreenSizes.back();
}

}  // namespace shell
