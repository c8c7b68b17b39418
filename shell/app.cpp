#include "shell/app.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "screen/packed_dib.h"
#include "screen/screen_size.h"
#include "shell/answer_file.h"
#include "shell/context_menu.h"
#include "shell/dpi.h"
#include "shell/dropped_file.h"
#include "shell/platform/platform.h"
#include "shell/start_screen.h"
#include "shell/view_options.h"

namespace shell {

namespace {

constexpr const char* kWindowTitle = "Velumar";
constexpr std::int32_t kInitialSide = 1024;

struct ShellState {
    ViewOptions options;
    // The image area only references a screen picture, so the one shown last lives here, at
    // a fixed address, until a newer one has taken its place on screen.
    std::unique_ptr<screen::ScreenImage> lastPicture;
    std::int32_t dpiX = 0;  // read once at start
    std::int32_t dpiY = 0;
};

ShellState state;

void resizeWindowInner(std::int32_t side) {
    platform::setClientSize(windowUnits(side, state.dpiX), windowUnits(side, state.dpiY));
}

void showStartScreen() {
    // The image area keeps its own copy of a preview; this one goes when the function returns.
    if (std::optional<screen::PreviewImage> startScreen = paintStartScreen())
        platform::showPreview(*startScreen);
}

}  // namespace

bool startUp() {
    state = ShellState{};
    if (!platform::startPlatform()) return false;
    state.dpiX = platform::logicalDpiX();
    state.dpiY = platform::logicalDpiY();
    if (!platform::openMainWindow(kWindowTitle, windowUnits(kInitialSide, state.dpiX),
                                  windowUnits(kInitialSide, state.dpiY)))
        return false;
    platform::createImageArea(kInitialSide, kInitialSide);
    state.options = ViewOptions{};
    buildContextMenu();
    platform::acceptFileDrops();
    platform::bindHandlers(onFilesDropped, onImageAreaEvent, onMenuChoice);
    showStartScreen();
    platform::placeClipboardText(kDumpCommand);
    return true;
}

void runEventLoop() { platform::runEventLoop(); }

int shutDown() {
    platform::stopPlatform();
    state = ShellState{};
    return 0;
}

int runApplication() {
    if (startUp()) runEventLoop();
    return shutDown();
}

int onFilesDropped() {
    const std::optional<std::filesystem::path> path =
        droppedFile(joinedPaths(platform::droppedPaths()));
    if (!path) return 0;
    std::optional<std::vector<std::uint8_t>> buffer = readAnswerFile(*path);
    if (!buffer) return 0;
    AnswerResult result = renderAnswerFile(
        buffer->data(), static_cast<std::int64_t>(buffer->size()), state.options.render);
    buffer.reset();
    if (!result) return 0;

    auto picture = std::make_unique<screen::ScreenImage>(std::move(*result.image));
    platform::showPicture(*picture);
    // A busy clipboard only skips the copy; the picture is shown all the same.
    if (state.options.copyToClipboard) platform::placeClipboardDib(screen::packedDib(*picture));
    state.lastPicture = std::move(picture);  // the one shown before goes only now
    return 0;
}

int onImageAreaEvent() {
    if (!platform::isRightClick()) return 0;
    const CheckMarks marks = checkMarks(state.options);
    for (std::int32_t item = 0; item < kMenuItemCount; ++item)
        platform::checkMenuItem(item, marks[static_cast<std::size_t>(item)]);
    platform::openContextMenuAtPointer();
    return 0;
}

int onMenuChoice() {
    const MenuOutcome outcome = menuOutcome(state.options, platform::chosenMenuItem());
    state.options = outcome.options;
    if (outcome.applySize) applyScreenSize(state.options.render.size);
    return 0;
}

int applyScreenSize(screen::ScreenSize size) {
    const std::int32_t side = screenSide(size);
    platform::resizeImageArea(side, side);
    resizeWindowInner(side);
    // A preview is copied by the image area; lastPicture is left alone.
    if (std::optional<screen::PreviewImage> empty = paintEmptyGraticule(
            {size, state.options.render.title, state.options.render.blackWhite}))
        platform::showPreview(*empty);
    return 0;
}

}  // namespace shell
