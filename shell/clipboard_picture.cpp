/*
 * Offers the shown picture to the platform's clipboard together with a callback that produces a
 * vector form on request. The metafile is drawn here from the answer bytes and the options in the
 * ShownScreen, while SVG takes the route of a saved picture file.
 */
#include "shell/clipboard_picture.h"

#include "answer/render_answer.h"
#include "screen/annotation.h"
#include "screen/draw_list.h"
#include "screen/emf_canvas.h"
#include "screen/screen_size.h"

namespace shell {
namespace {

std::vector<std::uint8_t> metafileOf(const ShownScreen& shown) {
    const answer::AnswerScreen drawn = answer::answerScreen(shown.answer, shown.answerLength);
    if (!answer::givesPicture(drawn.status)) return {};
    const std::int32_t side = screen::geometryOf(shown.options.size).canvasExtent;
    screen::EmfCanvas canvas = screen::beginEmf(side, side);
    // A metafile plays back in recorded order, so the frame comes first and the screen's content
    // lies over it.
    screen::drawFrame(&canvas, shown.options);
    screen::drawScreen(&canvas, drawn.list, drawn.catalog, shown.options);
    return screen::finishEmf(canvas, screen::backgroundOf(shown.options));
}

}  // namespace

std::vector<std::uint8_t> vectorFormBytes(platform::VectorForm form, const ShownScreen& shown) {
    switch (form) {
        case platform::VectorForm::Emf:
            return metafileOf(shown);
        case platform::VectorForm::Svg:
            return pictureFileBytes(picture::Format::Svg, shown);
    }
    return {};
}

bool copyToClipboard(const ShownScreen& shown) {
    // The lambda holds shown by reference and must not run once the caller's ShownScreen is gone.
    return platform::placeClipboardPicture(shown.picture, [&shown](platform::VectorForm form) {
        return vectorFormBytes(form, shown);
    });
}

}  // namespace shell
