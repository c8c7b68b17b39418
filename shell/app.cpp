#include "shell/app.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "answer/diagnosis.h"
#include "answer/render_answer.h"
#include "capture/address.h"
#include "capture/capture.h"
#include "capture/identity.h"
#include "capture/serial_ports.h"
#include "files/atomic_file.h"
#include "files/file_names.h"
#include "files/load_answer.h"
#include "screen/screen_size.h"
#include "shell/captured_file.h"
#include "shell/clipboard_picture.h"
#include "shell/comparison.h"
#include "shell/context_menu.h"
#include "shell/diagnosis_words.h"
#include "shell/feedback.h"
#include "shell/launch.h"
#include "shell/note_dialog.h"
#include "shell/save_picture.h"
#include "shell/start_screen.h"
#include "shell/view_options.h"

namespace shell {

namespace {

// What the workers share with the window: whether the window still takes their results, and
// how many are still at work. Closed at shut-down under the lock, so that no worker hands a
// result to a platform being stopped.
struct WindowLink {
    std::mutex lock;
    bool open = true;
    std::size_t working = 0;
};

struct ShellState {
    ViewOptions options;
    // The instrument's screen on show, for "Bild kopieren" and "Bild speichern unter…"; none
    // while the start screen or an empty graticule shows.
    std::optional<ShownScreen> picture;
    std::string shown;             // the name of the file shown, for the title and the save dialog
    std::filesystem::path folder;  // where the save dialog opens: the last file's folder

    // The instrument's address: from --instrument for one run, else as kept between runs.
    std::string instrument;
    // The note and labels written on every picture that follows; none: the screen alone.
    NoteFields noteFields;
    std::shared_ptr<const screen::Annotation> annotation;
    // Other captures laid over the picture shown and the captures that follow, until the next
    // plain drop.
    std::vector<OverlayFile> overlays;
    // What the title said of the picture on show when it came: a damaged file's warning is
    // said again when the picture is drawn again.
    std::string shownWarning;
    // Renders and captures run on workers, each under a number of its own; a result whose
    // number is no longer awaited (a newer drop came, the capture was cancelled) is dropped.
    std::uint64_t lastWork = 0;
    std::uint64_t awaitedRender = 0;   // 0: none
    std::uint64_t runningCapture = 0;  // 0: none; one capture at a time
    std::shared_ptr<std::atomic<bool>> stopCapture;  // what the running capture asks
    bool live = false;  // capture again after each capture, every 2 s at most
    std::chrono::steady_clock::time_point captureStarted;
    // The answer file of the Live frame on show: Live keeps only the frame shown when it stops.
    std::vector<std::uint8_t> liveFrame;
    std::shared_ptr<WindowLink> link;
};

ShellState state;

// The title says a note is on, and that other captures are laid over, as long as they are,
// before any passing note.
std::string titleWith(std::string_view note) {
    std::string said;
    if (state.annotation) appendPart(said, kNoteOn);
    if (!state.overlays.empty()) appendPart(said, kComparing);
    appendPart(said, note);
    return windowTitle(state.shown, said);
}

// What the window writes on the next picture, a picture of the screen named `screenName`.
std::shared_ptr<const screen::Annotation> annotationFor(std::string_view screenName) {
    return windowAnnotation(state.annotation, state.overlays, screenName);
}

void showNote(std::string_view note) { platform::setWindowTitle(titleWith(note)); }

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
    std::string title = titleWith(note);
    // A busy clipboard only skips the copy; the picture is shown all the same.
    if (state.options.copyToClipboard && !copyToClipboard(*state.picture))
        title = titleWith(note.empty() ? kClipboardBusy : note);
    platform::setWindowTitle(title);
}

// --- Workers -------------------------------------------------------------------------------

// Hands the task to the window's thread unless the window has closed; the task looks again
// when it runs, as the close may come while it waits in the queue.
void handToWindow(const std::shared_ptr<WindowLink>& link, std::function<void()> task) {
    const std::lock_guard<std::mutex> guard(link->lock);
    if (link->open)
        platform::runOnWindowThread([link, task = std::move(task)] {
            if (link->open) task();
        });
}

// Runs the work on a thread of its own, then the task it returns on the window's thread. The
// work touches only what it was given: the platform and the shell's state stay with the
// window's thread.
void runInBackground(std::function<std::function<void()>()> work) {
    const std::shared_ptr<WindowLink> link = state.link;
    {
        const std::lock_guard<std::mutex> guard(link->lock);
        ++link->working;
    }
    platform::runOnWorker([link, work = std::move(work)] {
        std::function<void()> result = work();
        {
            const std::lock_guard<std::mutex> guard(link->lock);
            --link->working;
        }
        handToWindow(link, std::move(result));
    });
}

bool stillWorking(const std::shared_ptr<WindowLink>& link) {
    if (!link) return false;
    const std::lock_guard<std::mutex> guard(link->lock);
    return link->working != 0;
}

// --- Rendering -----------------------------------------------------------------------------

// A loaded file's picture as a worker draws it, without its name, which the window gives it.
struct Drawn {
    std::optional<ShownScreen> screen;
    std::string note;  // with a picture the warning it needs; without, why there is none
};

// The loaded file's picture, drawn from the bytes the instrument sent when the damage a
// terminal program did can be undone exactly; nothing, with the reason, for a file of another
// kind. The annotation, if any, is written on it and kept with it.
Drawn drawLoaded(files::LoadedAnswer loaded, screen::RenderOptions options,
                 std::shared_ptr<const screen::Annotation> annotation) {
    options.annotation = annotation.get();
    const answer::Diagnosis& diagnosis = loaded.diagnosis;
    if (diagnosis.verdict == answer::Verdict::NotAnAnswer)
        return Drawn{std::nullopt, germanReason(diagnosis)};
    answer::AnswerResult result =
        answer::renderAnswerFile(loaded.read.bytes, loaded.read.length, options);
    if (!result) return Drawn{std::nullopt, answerText(result)};
    // A damaged file never renders silently; one the diagnosis found sound may still open
    // with other commands than the instrument's.
    std::string warning = germanReason(diagnosis);
    if (warning.empty()) warning = answerText(result);
    appendPart(warning, unshownLabelsText(loaded.read.bytes, loaded.read.length, options));
    // The bytes stay with the picture: an SVG of it is drawn from them.
    return Drawn{ShownScreen{std::move(*result.image), std::move(loaded.read.bytes),
                             loaded.read.length, options, {}, std::move(annotation)},
                 std::move(warning)};
}

void showDrawn(Drawn drawn, const std::string& name) {
    if (!drawn.screen) {
        showNote(name + ": " + drawn.note);
        return;
    }
    drawn.screen->title = name;
    state.shownWarning = drawn.note;
    showNewPicture(std::move(*drawn.screen), drawn.note);
}

// Whether the render of that number is the one awaited; from then on it is not.
bool takeAwaited(std::uint64_t number) {
    if (state.awaitedRender != number) return false;
    state.awaitedRender = 0;
    return true;
}

// The newest drop wins: the window keeps answering while a slow file is drawn, and a result
// that arrives after another drop, or after a change of size, is dropped.
void renderFile(const std::filesystem::path& path) {
    const std::uint64_t number = ++state.lastWork;
    state.awaitedRender = number;
    showNote(drawingText(shownName(path)));
    const screen::RenderOptions options = state.options.render;
    runInBackground([path, options, annotation = annotationFor(shownName(path)),
                     number]() -> std::function<void()> {
        files::LoadedAnswer loaded = files::loadAnswer(path);
        if (!loaded)
            return [number, text = unreadableText(path, loaded.read)] {
                if (!takeAwaited(number)) return;
                showNote(text);
            };
        return [number, path,
                drawn = drawLoaded(std::move(loaded), options, annotation)]() mutable {
            if (!takeAwaited(number)) return;
            state.folder = path.parent_path();
            showDrawn(std::move(drawn), shownName(path));
        };
    });
}

// --- Comparison ----------------------------------------------------------------------------

// Where the open and save dialogs open: the last file's folder, else the documents folder.
std::filesystem::path dialogFolder() {
    return state.folder.empty() ? platform::documentsFolder() : state.folder;
}

// The shown picture's answer file drawn again with another annotation, as the save draws its
// vector files; the warning is the one the picture came with.
Drawn drawnAgain(std::vector<std::uint8_t> answer, std::int64_t length,
                 screen::RenderOptions options,
                 std::shared_ptr<const screen::Annotation> annotation, std::string warning) {
    options.annotation = annotation.get();
    answer::AnswerResult result = answer::renderAnswerFile(answer, length, options);
    if (!result) return Drawn{std::nullopt, answerText(result)};
    return Drawn{ShownScreen{std::move(*result.image), std::move(answer), length, options, {},
                             std::move(annotation)},
                 std::move(warning)};
}

// Lays the files over the picture shown, which is drawn again on a worker with them and the
// overlays already on; a file that cannot be laid over leaves the picture and the overlays as
// they were, and says why.
void compareWith(const std::vector<std::filesystem::path>& paths) {
    if (!state.picture) {
        showNote(kNothingToCompare);
        return;
    }
    const std::uint64_t number = ++state.lastWork;
    state.awaitedRender = number;
    showNote(drawingText(state.shown));
    const ShownScreen& shown = *state.picture;
    runInBackground([paths, number, overlays = state.overlays, note = state.annotation,
                     answer = shown.answer, length = shown.answerLength, options = shown.options,
                     name = state.shown,
                     warning = state.shownWarning]() mutable -> std::function<void()> {
        for (const std::filesystem::path& path : paths) {
            OverlayChoice choice = overlayFrom(path, files::loadAnswer(path));
            if (!choice.overlay)
                return [number, problem = std::move(choice.problem)] {
                    if (!takeAwaited(number)) return;
                    showNote(problem);
                };
            appendPart(warning, choice.problem);
            overlays.push_back(std::move(*choice.overlay));
        }
        std::shared_ptr<const screen::Annotation> annotation =
            windowAnnotation(note, overlays, name);
        return [number, name, overlays = std::move(overlays),
                drawn = drawnAgain(std::move(answer), length, options, std::move(annotation),
                                   std::move(warning))]() mutable {
            if (!takeAwaited(number)) return;
            if (drawn.screen) state.overlays = std::move(overlays);
            showDrawn(std::move(drawn), name);
        };
    });
}

// "Vergleichen mit…": the file chosen in the open dialog, laid over the picture shown.
void chooseComparison() {
    if (!state.picture) {
        showNote(kNothingToCompare);
        return;
    }
    if (const std::optional<std::filesystem::path> path =
            platform::askOpenFile(kCompareDialogTitle, dialogFolder()))
        compareWith({*path});
}

// --- Capture -------------------------------------------------------------------------------

constexpr std::string_view kInstrumentSetting = "instrument";

void startCapture();

// The serial ports as the dialog offers them: the port's name, and what the system knows of it.
std::vector<platform::AddressChoice> portChoices() {
    std::vector<platform::AddressChoice> choices;
    for (const capture::SerialPort& port :
         capture::listSerialPorts(capture::portSourcesFromEnvironment()))
        choices.push_back(platform::AddressChoice{
            port.device,
            port.description.empty() ? port.device : port.device + " – " + port.description});
    return choices;
}

// The dialog's check: whether the address answers, and as what.
std::string checkInstrument(std::string_view text) {
    const capture::AddressParse parsed = capture::parseAddress(text);
    if (!parsed.address)
        return std::string(captureFailureWords(capture::CaptureFailure::AddressInvalid));
    capture::CaptureSettings settings;
    settings.timeout = capture::kDefaultIdentifyTimeout;
    return identityText(capture::identifyOnce(*parsed.address, settings));
}

// Asks for the address; a valid one is kept for the next runs too.
bool chooseInstrument() {
    platform::AddressDialog dialog{kInstrumentDialogTitle, kInstrumentPrompt, state.instrument,
                                   portChoices(), {}, kCheckInstrument, checkInstrument};
    dialog.choicesPlaceholder = dialog.choices.empty() ? kNoPortFound : kChoosePort;
    const std::optional<std::string> text = platform::askAddress(dialog);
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

// The captured answer file kept in the captures' folder under the moment's name; the dialogs
// then open where it went.
SavedCapture keepCapture(std::span<const std::uint8_t> answerFile) {
    SavedCapture saved = saveCapture(answerFile, platform::documentsFolder() / kCaptureFolder,
                                     files::captureStem(std::chrono::system_clock::now()));
    if (!saved.path.empty()) state.folder = saved.path.parent_path();
    return saved;
}

// The answer file of the Live frame on show, kept as a capture keeps its file; "" or why it
// could not be written. The name shown becomes the file's.
std::string keepLiveFrame() {
    if (state.liveFrame.empty()) return {};
    const SavedCapture saved = keepCapture(state.liveFrame);
    state.liveFrame.clear();
    if (saved.path.empty()) return std::string(kCaptureNotKept) + saved.error;
    state.shown = shownName(saved.path);
    if (state.picture) state.picture->title = state.shown;
    return {};
}

// Live ends with the frame on show kept; the note says why it ended, or that the frame could
// not be kept.
void endLive(std::string_view why) {
    state.live = false;
    const std::string notKept = state.runningCapture == 0 ? keepLiveFrame() : std::string();
    showNote(notKept.empty() ? why : notKept);
}

void finishCapture(std::uint64_t number, capture::Capture result, Drawn drawn,
                   const std::string& address) {
    if (number != state.runningCapture) return;  // cancelled
    state.runningCapture = 0;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - state.captureStarted);
    if (!result) {
        endLive(captureFailedText(result.failure, address));
        return;
    }
    if (state.live) {
        // Live keeps no file per frame, only the one on show when it stops.
        state.liveFrame = std::move(result.answerFile);
        showDrawn(std::move(drawn), std::string(kUnsavedCapture));
        const std::shared_ptr<WindowLink> link = state.link;
        platform::runAfter(liveDelay(took), [link] {
            if (link->open && state.live && state.runningCapture == 0) startCapture();
        });
        return;
    }
    // A single capture, or the last of a Live run turned off while it came in: it replaces
    // the frame kept back.
    state.liveFrame.clear();
    const SavedCapture saved = keepCapture(result.answerFile);
    const std::string name =
        saved.path.empty() ? std::string(kUnsavedCapture) : shownName(saved.path);
    showDrawn(std::move(drawn), name);
    if (saved.path.empty()) showNote(std::string(kCaptureNotKept) + saved.error);
}

// The capture and its picture's drawing run on a worker, so the window keeps painting; its
// progress and its end come back to the window's thread.
void startCapture() {
    if (state.runningCapture != 0) return;
    if (state.instrument.empty() && !chooseInstrument()) {
        state.live = false;
        if (state.instrument.empty()) showNote(kNoInstrument);
        return;
    }
    const std::uint64_t number = ++state.lastWork;
    state.runningCapture = number;
    state.stopCapture = std::make_shared<std::atomic<bool>>(false);
    state.captureStarted = std::chrono::steady_clock::now();
    const std::string address = state.instrument;
    showNote(captureProgressText(address, 0, 0));
    const std::shared_ptr<WindowLink> link = state.link;
    const std::shared_ptr<std::atomic<bool>> stop = state.stopCapture;
    const screen::RenderOptions options = state.options.render;
    // The capture's file is named when it is kept, after the drawing: the legend calls it what
    // the title calls a frame that is not kept.
    runInBackground([address, link, stop, number, options,
                     annotation = annotationFor(kUnsavedCapture)]() -> std::function<void()> {
        auto lastShown = std::make_shared<std::uint64_t>(0);
        const capture::CaptureProgress progress =
            [address, link, number, lastShown](std::uint64_t received, std::uint64_t announced) {
                // A tenth of the list at a time is enough for the title.
                if (announced == 0 || received - *lastShown < announced / 10) return;
                *lastShown = received;
                handToWindow(link, [number, address, received, announced] {
                    if (state.runningCapture == number)
                        showNote(captureProgressText(address, received, announced));
                });
            };
        capture::CaptureSettings settings;
        settings.stopRequested = [stop] { return stop->load(); };
        capture::Capture result = capture::captureOnce(address, settings, progress);
        Drawn drawn;
        if (result)
            drawn = drawLoaded(files::loadAnswerBytes(result.answerFile), options, annotation);
        return [number, address, result = std::move(result), drawn = std::move(drawn)]() mutable {
            finishCapture(number, std::move(result), std::move(drawn), address);
        };
    });
}

// At once: the capture is told to stop, and whatever it still hands over is dropped.
void cancelCapture() {
    if (state.runningCapture == 0) return;
    *state.stopCapture = true;
    state.runningCapture = 0;
    endLive(kCaptureCancelled);
}

// F5 starts a capture, and pressed again while one runs, cancels it.
void captureOrCancel() {
    if (state.runningCapture != 0)
        cancelCapture();
    else
        startCapture();
}

void toggleLive() {
    if (state.live) {
        endLive(kLiveStopped);
        return;
    }
    state.live = true;
    if (state.runningCapture == 0) startCapture();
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
    const std::optional<platform::SaveTarget> target =
        platform::askSaveTarget(dialogFolder(), suggestedStem(state.shown), saveFormats());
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

// The note and labels for the pictures that follow; the picture shown stays as it was drawn.
void chooseNote() {
    const std::optional<std::vector<std::string>> texts =
        platform::askTexts(kNoteDialogTitle, noteDialogFields(state.noteFields));
    if (!texts || texts->size() != 3) return;  // cancelled
    const NoteFields fields{(*texts)[0], (*texts)[1], (*texts)[2]};
    NoteChoice choice = noteFrom(fields);
    if (!choice.problem.empty()) {
        showNote(choice.problem);
        return;
    }
    state.noteFields = choice.annotation ? fields : NoteFields{};
    state.annotation = std::move(choice.annotation);
    showNote({});
}

}  // namespace

bool startUp(std::string* whyNoPlatform, std::string_view instrument) {
    state = ShellState{};
    state.link = std::make_shared<WindowLink>();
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
    platform::bindHandlers(
        platform::Handlers{onFilesDropped, onImageAreaClicked, onMenuChosen, onEscapePressed});
    showStartScreen(state.options.render.size);
    platform::placeClipboardText(answer::kDumpCommand);
    state.instrument =
        instrument.empty() ? platform::readSetting(kInstrumentSetting) : std::string(instrument);
    return true;
}

void runEventLoop() { platform::runEventLoop(); }

int shutDown() {
    if (state.link) {
        const std::lock_guard<std::mutex> guard(state.link->lock);
        state.link->open = false;
    }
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
        if (!launch.files.empty()) onFilesDropped(launch.files, platform::DropMode::Open);
        runEventLoop();
    }
    const std::shared_ptr<WindowLink> link = state.link;
    const int code = shutDown();
    // A render or capture abandoned at the close may still read tables of the program's own
    // that the ordinary exit would destroy under it; the process ends without that exit.
    if (stillWorking(link)) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    if (whyNoPlatform.empty()) return code;
    platform::writeToTerminal(std::string(program) + ": " + whyNoPlatform + "\n", true);
    return kExitNoDisplay;
}

void onFilesDropped(const std::vector<std::filesystem::path>& paths, platform::DropMode mode) {
    if (paths.empty()) return;
    // Each of several files can be laid over the picture, in the order they came.
    if (mode == platform::DropMode::Compare) {
        compareWith(paths);
        return;
    }
    // Several files name none: which one the user meant cannot be told.
    if (paths.size() != 1) {
        showNote(kSeveralFiles);
        return;
    }
    state.overlays.clear();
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
            captureOrCancel();
            return;
        case ItemLive:
            toggleLive();
            return;
        case ItemInstrument:
            chooseInstrument();
            return;
        case ItemNote:
            chooseNote();
            return;
        case ItemCompare:
            chooseComparison();
            return;
        default:
            break;
    }
    const MenuOutcome outcome = menuOutcome(state.options, item);
    state.options = outcome.options;
    if (!outcome.applySize) return;
    // A picture still being drawn is at the old size: the new size's empty screen wins.
    state.awaitedRender = 0;
    applyScreenSize(state.options.render.size);
}

void onEscapePressed() { cancelCapture(); }

}  // namespace shell
