#include "shell/app.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "answer/diagnosis.h"
#include "answer/render_answer.h"
#include "capture/address.h"
#include "capture/capture.h"
#include "files/atomic_file.h"
#include "files/file_names.h"
#include "files/load_answer.h"
#include "screen/screen_size.h"
#include "shell/captured_file.h"
#include "shell/clipboard_picture.h"
#include "shell/context_menu.h"
#include "shell/diagnosis_words.h"
#include "shell/feedback.h"
#include "shell/launch.h"
#include "shell/save_picture.h"
#include "shell/start_screen.h"
#include "shell/view_options.h"

namespace shell {

namespace {

struct ShellState {
    ViewOptions options;
    // The instrument's screen on show, for "Bild kopieren" and "Bild speichern unter…"; none
    // while the start screen or an empty graticule shows.
    std::optional<ShownScreen> picture;
    std::string shown;             // the name of the file shown, for the title and the save dialog
    std::filesystem::path folder;  // where the save dialog opens: the last file's folder

    // The instrument's address: from --instrument for one run, else as kept between runs.
    std::string instrument;
    bool capturing = false;  // one capture at a time, on its own thread
    bool live = false;       // capture again after each capture, every 2 s at most
    std::chrono::steady_clock::time_point captureStarted;
    // Cleared at shut-down, so that a capture still running hands nothing to a window that is
    // gone.
    std::shared_ptr<std::atomic<bool>> windowOpen;
};

ShellState state;

void showNote(std::string_view note) { platform::setWindowTitle(windowTitle(state.shown, note)); }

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
            {size, state.options.render.title, state.options.render.blackWhite})) {
        platform::showPreview(*empty);
        state.picture.reset();
        state.shown.clear();
        showNote({});
    }
}

// On screen first: the copy takes longer than the painting, and the user waits for the
// picture, not for the clipboard.
void showNewPicture(ShownScreen shown, std::string_view note) {
    platform::showPicture(shown.picture);
    state.shown = shown.title;
    state.picture = std::move(shown);
    std::string title = windowTitle(state.shown, note);
    // A busy clipboard only skips the copy; the picture is shown all the same.
    if (state.options.copyToClipboard && !copyToClipboard(*state.picture))
        title = windowTitle(state.shown, note.empty() ? kClipboardBusy : note);
    platform::setWindowTitle(title);
}

// The loaded file's picture, drawn from the bytes the instrument sent when the damage a
// terminal program did can be undone exactly; nothing, with the reason in the title, for a
// file of another kind.
void renderLoaded(files::LoadedAnswer loaded, const std::string& name) {
    const answer::Diagnosis& diagnosis = loaded.diagnosis;
    if (diagnosis.verdict == answer::Verdict::NotAnAnswer) {
        showNote(name + ": " + germanReason(diagnosis));
        return;
    }
    answer::AnswerResult result =
        answer::renderAnswerFile(loaded.read.bytes, loaded.read.length, state.options.render);
    if (!result) {
        showNote(name + ": " + answerText(result));
        return;
    }
    // A damaged file never renders silently; one the diagnosis found sound may still open
    // with other commands than the instrument's.
    std::string warning = germanReason(diagnosis);
    if (warning.empty()) warning = answerText(result);
    // The bytes stay with the picture: an SVG of it is drawn from them.
    showNewPicture(ShownScreen{std::move(*result.image), std::move(loaded.read.bytes),
                               loaded.read.length, state.options.render, name},
                   warning);
}

void renderFile(const std::filesystem::path& path) {
    files::LoadedAnswer loaded = files::loadAnswer(path);
    if (!loaded) {
        showNote(unreadableText(path, loaded.read));
        return;
    }
    state.folder = path.parent_path();
    renderLoaded(std::move(loaded), shownName(path));
}

// --- Capture -------------------------------------------------------------------------------

constexpr std::string_view kInstrumentSetting = "instrument";

void startCapture();

// Asks for the address; a valid one is kept for the next runs too.
bool chooseInstrument() {
    const std::optional<std::string> text =
        platform::askText(kInstrumentDialogTitle, kInstrumentPrompt, state.instrument);
    if (!text) return false;
    const capture::AddressParse parsed = capture::parseAddress(*text);
    if (!parsed.address) {
        showNote("Gerät: " +
                 std::string(captureFailureWords(capture::CaptureFailure::AddressInvalid)));
        return false;
    }
    state.instrument = *text;
    platform::writeSetting(kInstrumentSetting, *text);
    showNote("Gerät: " + capture::describeAddress(*parsed.address));
    return true;
}

void finishCapture(capture::Capture result, const std::string& address) {
    state.capturing = false;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - state.captureStarted);
    if (!result) {
        state.live = false;
        showNote(captureFailedText(result.failure, address));
        return;
    }
    const SavedCapture saved =
        saveCapture(result.answerFile, platform::documentsFolder() / kCaptureFolder,
                    files::captureStem(std::chrono::system_clock::now()));
    const std::string name =
        saved.path.empty() ? std::string(kUnsavedCapture) : shownName(saved.path);
    if (!saved.path.empty()) state.folder = saved.path.parent_path();
    renderLoaded(files::loadAnswerBytes(std::move(result.answerFile)), name);
    if (saved.path.empty()) showNote(std::string(kCaptureNotKept) + saved.error);
    if (!state.live) return;
    const std::shared_ptr<std::atomic<bool>> open = state.windowOpen;
    platform::runAfter(liveDelay(took), [open] {
        if (*open && state.live && !state.capturing) startCapture();
    });
}

// The capture runs on its own thread, so the window keeps painting; its progress and its end
// come back to the window's thread.
void startCapture() {
    if (state.capturing) return;
    if (state.instrument.empty() && !chooseInstrument()) {
        state.live = false;
        if (state.instrument.empty()) showNote(kNoInstrument);
        return;
    }
    state.capturing = true;
    state.captureStarted = std::chrono::steady_clock::now();
    const std::string address = state.instrument;
    showNote(captureProgressText(address, 0, 0));
    const std::shared_ptr<std::atomic<bool>> open = state.windowOpen;
    std::thread([address, open] {
        auto lastShown = std::make_shared<std::uint64_t>(0);
        const capture::CaptureProgress progress =
            [address, open, lastShown](std::uint64_t received, std::uint64_t announced) {
                // A tenth of the list at a time is enough for the title.
                if (announced == 0 || received - *lastShown < announced / 10) return;
                *lastShown = received;
                if (*open)
                    platform::runOnWindowThread([open, address, received, announced] {
                        if (*open && state.capturing)
                            showNote(captureProgressText(address, received, announced));
                    });
            };
        capture::Capture result =
            capture::captureOnce(address, capture::CaptureSettings{}, progress);
        if (*open)
            platform::runOnWindowThread([open, address, result = std::move(result)]() mutable {
                if (*open) finishCapture(std::move(result), address);
            });
    }).detach();
}

void toggleLive() {
    state.live = !state.live;
    if (state.live && !state.capturing) startCapture();
    if (!state.live) showNote(kLiveStopped);
}

// Why a picture could not be written, in a few words: the checks a user could act on.
std::string saveFailure(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        return "nicht gespeichert: Ordner fehlt";
    if (std::filesystem::is_directory(path, error))
        return "nicht gespeichert: " + shownName(path) + " ist ein Ordner";
    return "nicht gespeichert: keine Schreibrechte oder Datenträger voll";
}

void saveShownPicture() {
    if (!state.picture) {
        showNote(kNothingToSave);
        return;
    }
    const std::filesystem::path folder =
        state.folder.empty() ? platform::documentsFolder() : state.folder;
    const std::optional<platform::SaveTarget> target =
        platform::askSaveTarget(folder, suggestedStem(state.shown), saveFormats());
    if (!target || target->format >= picture::formats().size()) return;  // cancelled
    const SaveAs saveAs = saveAsTyped(target->path, picture::formats()[target->format].format);
    const std::vector<std::uint8_t> bytes = pictureFileBytes(saveAs.format, *state.picture);
    if (bytes.empty()) {
        showNote("nicht gespeichert: zu wenig Speicher");
        return;
    }
    if (!files::writeFileAtomically(bytes, saveAs.path).empty()) {
        showNote(saveFailure(saveAs.path));
        return;
    }
    state.folder = saveAs.path.parent_path();
    showNote("gespeichert als " + shownName(saveAs.path));
}

void copyShownPicture() {
    if (!state.picture) {
        showNote(kNothingToCopy);
        return;
    }
    showNote(copyToClipboard(*state.picture) ? kCopied : kClipboardBusy);
}

}  // namespace

bool startUp(std::string* whyNoPlatform, std::string_view instrument) {
    state = ShellState{};
    state.windowOpen = std::make_shared<std::atomic<bool>>(true);
    if (std::string why = platform::startPlatform(); !why.empty()) {
        if (whyNoPlatform != nullptr) *whyNoPlatform = std::move(why);
        return false;
    }
    // A screen too small for the window at 1024 starts it at the largest size that fits.
    const platform::PixelSize room = platform::largestInnerArea();
    state.options.render.size = startingSize(room.width, room.height);
    const std::int32_t side = screenSide(state.options.render.size);
    if (!platform::openMainWindow(kProgramTitle, side, side)) return false;
    platform::createImageArea(side, side);
    buildContextMenu();
    platform::acceptFileDrops();
    platform::bindHandlers(platform::Handlers{onFilesDropped, onImageAreaClicked, onMenuChosen});
    showStartScreen(state.options.render.size);
    platform::placeClipboardText(answer::kDumpCommand);
    state.instrument =
        instrument.empty() ? platform::readSetting(kInstrumentSetting) : std::string(instrument);
    return true;
}

void runEventLoop() { platform::runEventLoop(); }

int shutDown() {
    if (state.windowOpen) *state.windowOpen = false;
    platform::stopPlatform();
    state = ShellState{};
    return kExitOk;
}

int runApplication(std::string_view program, const std::vector<std::filesystem::path>& arguments) {
    const Launch launch = parseLaunch(arguments);
    switch (launch.action) {
        case LaunchAction::PrintHelp:
            platform::writeToTerminal(helpText(program), false);
            return kExitOk;
        case LaunchAction::PrintVersion:
            platform::writeToTerminal(versionText(program), false);
            return kExitOk;
        case LaunchAction::UsageError:
            platform::writeToTerminal(std::string(program) + ": " + launch.error + "\n", true);
            return kExitUsage;
        case LaunchAction::OpenWindow:
            break;
    }
    std::string whyNoPlatform;
    if (startUp(&whyNoPlatform, launch.instrument)) {
        if (!launch.files.empty()) onFilesDropped(launch.files);
        runEventLoop();
    }
    const int code = shutDown();
    if (whyNoPlatform.empty()) return code;
    platform::writeToTerminal(std::string(program) + ": " + whyNoPlatform + "\n", true);
    return kExitNoDisplay;
}

void onFilesDropped(const std::vector<std::filesystem::path>& paths) {
    if (paths.empty()) return;
    // Several files name none: which one the user meant cannot be told.
    if (paths.size() != 1) {
        showNote(kSeveralFiles);
        return;
    }
    renderFile(paths.front());
}

void onImageAreaClicked(platform::MouseButton button) {
    if (button != platform::MouseButton::Right) return;
    const CheckMarks marks = checkMarks(state.options);
    for (std::int32_t item = 0; item < kMenuItemCount; ++item)
        platform::checkMenuItem(item, marks[static_cast<std::size_t>(item)]);
    platform::checkMenuItem(ItemLive, state.live);
    platform::openContextMenuAtPointer();
}

void onMenuChosen(int item) {
    switch (item) {
        case ItemCopy:
            copyShownPicture();
            return;
        case ItemSave:
            saveShownPicture();
            return;
        case ItemCapture:
            startCapture();
            return;
        case ItemLive:
            toggleLive();
            return;
        case ItemInstrument:
            chooseInstrument();
            return;
        default:
            break;
    }
    const MenuOutcome outcome = menuOutcome(state.options, item);
    state.options = outcome.options;
    if (outcome.applySize) applyScreenSize(state.options.render.size);
}

}  // namespace shell
