#include "shell/app.h"

#include <optional>
#include <utility>
#include <vector>

#include "screen/screen_size.h"
#include "shell/answer_file.h"
#include "shell/context_menu.h"
#include "shell/dropped_file.h"
#include "shell/start_screen.h"
#include "shell/view_options.h"

namespace shell {

namespace {

constexpr const char* kWindowTitle = "Velumar";

struct ShellState {
    ViewOptions options;
};

ShellState state;

void showStartScreen(screen::ScreenSize size) {
    if (std::optional<screen::PreviewImage> startScreen = paintStartScreen(size))
        platform::showPreview(*startScreen);
}

// Gives the window and the image area the side of the size and shows the empty graticule.
void applyScreenSize(screen::ScreenSize size) {
    const std::int32_t side = screenSide(size);
    platform::resizeImageArea(side, side);
    platform::setClientSize(side, side);
    if (std::optional<screen::PreviewImage> empty = paintEmptyGraticule(
            {size, state.options.render.title, state.options.render.blackWhite}))
        platform::showPreview(*empty);
}

// The one file of a drop; a drop of several names none.
std::optional<std::filesystem::path> onlyDroppedFile(
    const std::vector<std::filesystem::path>& paths) {
    if (paths.size() != 1 || paths.front().empty()) return std::nullopt;
    return paths.front();
}

}  // namespace

bool startUp() {
    state = ShellState{};
    if (!platform::startPlatform()) return false;
    // A screen too small for the window at 1024 starts it at the largest size that fits.
    const platform::PixelSize room = platform::largestInnerArea();
    state.options.render.size = startingSize(room.width, room.height);
    const std::int32_t side = screenSide(state.options.render.size);
    if (!platform::openMainWindow(kWindowTitle, side, side)) return false;
    platform::createImageArea(side, side);
    buildContextMenu();
    platform::acceptFileDrops();
    platform::bindHandlers(platform::Handlers{onFilesDropped, onImageAreaClicked, onMenuChosen});
    showStartScreen(state.options.render.size);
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

void onFilesDropped(const std::vector<std::filesystem::path>& paths) {
    const std::optional<std::filesystem::path> path = onlyDroppedFile(paths);
    if (!path) return;
    std::optional<std::vector<std::uint8_t>> buffer = readAnswerFile(*path);
    if (!buffer) return;
    AnswerResult result = renderAnswerFile(
        buffer->data(), static_cast<std::int64_t>(buffer->size()), state.options.render);
    buffer.reset();
    if (!result) return;

    // On screen first: the copy takes longer than the painting, and the user waits for the
    // picture, not for the clipboard. A busy clipboard only skips the copy.
    platform::showPicture(*result.image);
    if (state.options.copyToClipboard) platform::placeClipboardPicture(*result.image);
}

void onImageAreaClicked(platform::MouseButton button) {
    if (button != platform::MouseButton::Right) return;
    const CheckMarks marks = checkMarks(state.options);
    for (std::int32_t item = 0; item < kMenuItemCount; ++item)
        platform::checkMenuItem(item, marks[static_cast<std::size_t>(item)]);
    platform::openContextMenuAtPointer();
}

void onMenuChosen(int item) {
    const MenuOutcome outcome = menuOutcome(state.options, item);
    state.options = outcome.options;
    if (outcome.applySize) applyScreenSize(state.options.render.size);
}

}  // namespace shell
