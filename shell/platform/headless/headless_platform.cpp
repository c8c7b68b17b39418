// The platform in memory, for tests: deterministic DPI, an in-memory clipboard, a window that is
// a record, and a text renderer with a bitmap font of our own.
//   does: record every call; run handlers synchronously when a test injects an event
//   does not: draw anything on a screen, or wait for anything
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>

#include "screen/drawing.h"
#include "shell/platform/headless/headless.h"
#include "shell/platform/headless/headless_font.h"
#include "shell/platform/headless/window_units.h"
#include "shell/platform/platform.h"

namespace headless {

namespace {

// The same offset serves twice: openMainWindow records it as the window's place, and
// clickImageArea adds it to turn area coordinates into pointer coordinates. A click at x = 10 puts
// the pointer at 15 and a menu opened there at 14.
constexpr std::int32_t kWindowX = 5;
constexpr std::int32_t kWindowY = 5;

// Both namespaces read and write this one record without a lock, so it belongs to the thread that
// plays the window's. Work on other threads reaches it by queueing a task through
// runOnWindowThread.
HeadlessState s;

// Tasks from other threads: the one part of the platform that is shared between threads.
std::mutex windowTasksLock;
// Signalled for two reasons, a task queued or a piece of work returned, so every waiter tests a
// condition again after waking.
std::condition_variable windowTasksArrived;
std::deque<std::function<void()>> windowTasks;
// Guarded by windowTasksLock like the queue, so that settleWork sees the count and the queue at
// one moment.
std::size_t workRunning = 0;  // work on threads of its own that has not returned

bool samePicture(const screen::ScreenImage& a, const screen::ScreenImage& b) {
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

// Adding half the divisor before dividing rounds: 2 units at 120 DPI are 2.5 pixels, and (480 +
// 96) / 192 gives 3. The 64-bit product keeps a large size from overflowing.
std::int32_t toPixels(std::int32_t units, std::int32_t dpi) {
    // The window system's scaling of DPI-independent units, rounded to the nearest pixel.
    const std::int64_t twice = 2 * static_cast<std::int64_t>(units) * dpi + 96;
    return static_cast<std::int32_t>(twice / (2 * 96));
}

// The code points of a UTF-8 text; a byte that cannot start a character is skipped.
std::vector<char32_t> codePoints(std::string_view utf8) {
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < utf8.size();) {
        // Plain char may be signed, which would make every byte from 80 up negative and defeat the
        // comparisons below.
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        char32_t c = lead;
        // Tested from the largest lead byte down, so each branch needs only its lower bound. The
        // mask keeps the payload bits of the lead byte.
        if (lead >= 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0x80) {
            ++i;
            continue;
        }
        // Each further byte adds six bits: C3 BC starts as 3 and becomes (3 << 6) | 3C = FC. A
        // sequence cut off by the end of the text gives the bits read so far, and the step by its
        // full length then ends the loop.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        result.push_back(c);
        i += length;
    }
    return result;
}

void drawGlyphCell(screen::Canvas& canvas, std::int32_t x, std::int32_t y, char32_t c,
                   screen::Colour fg, screen::Colour bg) {
    // Looked up once for the cell. A character the font does not hold becomes a solid block of
    // glyph size, so it still shows up in the pixels.
    const bool known = fontHasGlyph(c);
    for (std::int32_t row = 0; row < kLineHeight; ++row) {
        for (std::int32_t column = 0; column < kGlyphAdvance; ++column) {
            // Negative in the rows above the glyph; those, like the gap beside and below it, are
            // painted in bg so that the whole cell is covered.
            const std::int32_t gr = row - kGlyphTop;
            const bool inGlyph = column < kGlyphWidth && gr >= 0 && gr < kGlyphHeight;
            const bool ink = inGlyph && (known ? glyphHasInk(c, column, gr) : true);
            screen::paintPixel(canvas, x + column, y + row, ink ? fg : bg);
        }
    }
}

}  // namespace

// Gives the next test a fresh state and an empty task queue. workRunning stays as it is, because
// threads still running will each take one off it, and a count set to zero would wrap around.
void reset() {
    s = HeadlessState{};
    const std::lock_guard<std::mutex> lock(windowTasksLock);
    windowTasks.clear();
}
const HeadlessState& state() { return s; }

void setDpi(std::int32_t x, std::int32_t y) {
    s.dpiX = x;
    s.dpiY = y;
}

void setWindowCanOpen(bool canOpen) { s.windowCanOpen = canOpen; }
void setPlatformProblem(std::string problem) { s.platformProblem = std::move(problem); }
void setClipboardAvailable(bool available) { s.clipboardAvailable = available; }

void setClipboardVectorForm(std::optional<platform::VectorForm> form) {
    s.clipboardVectorForm = form;
}
void setLargestInnerArea(platform::PixelSize size) { s.largestInnerArea = size; }

// Stands for a copy made outside the shell: it replaces all forms on the clipboard, but neither
// asks clipboardAvailable nor counts in clipboardWrites.
void putClipboardText(std::string text) {
    s.clipboardPicture.reset();
    s.clipboardVector.clear();
    s.clipboardText = std::move(text);
}

// Converts the recorded units back, with the DPI read at start, so rounding shows: 2 pixels asked
// for at 120 DPI are kept as 2 units and come back as 3.
std::int32_t clientWidthPixels() { return toPixels(s.clientWidth, s.dpiAtStartX); }
std::int32_t clientHeightPixels() { return toPixels(s.clientHeight, s.dpiAtStartY); }

// The handler may start workers, so the drop returns only after their results have been handed
// over, unless the test holds the work back.
void dropFiles(std::vector<std::filesystem::path> paths, platform::DropMode mode) {
    if (s.handlers.filesDropped != nullptr) s.handlers.filesDropped(paths, mode);
    if (!s.holdingWork) settleWork();
}

void clickImageArea(platform::MouseButton button, std::int32_t x, std::int32_t y) {
    // Set before the handler runs, because a handler that opens the menu places it by the pointer.
    s.pointerX = kWindowX + x;
    s.pointerY = kWindowY + y;
    if (s.handlers.imageAreaClicked != nullptr) s.handlers.imageAreaClicked(button);
}

void rightClickImageArea(std::int32_t x, std::int32_t y) {
    clickImageArea(platform::MouseButton::Right, x, y);
}

void leftClickImageArea(std::int32_t x, std::int32_t y) {
    clickImageArea(platform::MouseButton::Left, x, y);
}

void chooseMenuItem(std::int32_t number) {
    if (s.handlers.menuChosen != nullptr) s.handlers.menuChosen(number);
}

void pressShortcut(platform::Shortcut shortcut) {
    // Items without a shortcut carry None too; without this line the first of them would be
    // chosen.
    if (shortcut == platform::Shortcut::None) return;
    for (const MenuEntry& entry : s.menu)
        if (!entry.separator && entry.shortcut == shortcut) {
            chooseMenuItem(entry.number);
            return;
        }
}

void pressEscape() {
    if (s.handlers.escapePressed != nullptr) s.handlers.escapePressed();
}

// Only sets a flag. runEventLoop reads it between events, so the event running now finishes and
// those still queued are not run.
void requestClose() { s.closeRequested = true; }

void post(std::function<void()> event) { s.pending.push_back(std::move(event)); }

// Answers are queued before the dialog is asked for and used in order, one a dialog. A queued
// nullopt is a cancel, and so is an empty queue.
void answerText(std::optional<std::string> text) { s.textAnswers.push_back(std::move(text)); }
void answerTexts(std::optional<std::vector<std::string>> texts) {
    s.textsAnswers.push_back(std::move(texts));
}
void answerOpen(std::optional<std::filesystem::path> path) {
    s.openAnswers.push_back(std::move(path));
}

void answerSave(std::optional<platform::SaveTarget> target) {
    s.saveAnswers.push_back(std::move(target));
}
void pressCheck(std::string address) { s.checksToPress.push_back(std::move(address)); }
void setDocumentsFolder(std::filesystem::path folder) { s.documents = std::move(folder); }
void putSetting(std::string key, std::string value) { s.settings[key] = std::move(value); }

// Runs one batch at most: tasks queued while it runs wait for the next call. False means that the
// wait passed with nothing queued.
bool runWindowTasks(std::chrono::milliseconds wait) {
    std::deque<std::function<void()>> due;
    {
        std::unique_lock<std::mutex> lock(windowTasksLock);
        windowTasksArrived.wait_for(lock, wait, [] { return !windowTasks.empty(); });
        // Taken out under the lock but run after it is released, since a task that calls
        // runOnWindowThread takes the same lock.
        due.swap(windowTasks);
    }
    for (std::function<void()>& task : due) task();
    return !due.empty();
}

// Fires the oldest timer whatever its delay, so tests never wait.
bool fireTimer() {
    if (s.timers.empty()) return false;
    std::function<void()> task = std::move(s.timers.front());
    // Removed before it runs, because the task may call runAfter and change the queue.
    s.timers.pop_front();
    task();
    return true;
}

void holdWork() { s.holdingWork = true; }

// Runs held work on the caller's thread, in whatever order the test picks. Later indices move down
// by one: after running 0, the former 1 is the new 0. What the work queues for the window still
// needs runWindowTasks or settleWork.
bool runHeldWork(std::size_t index) {
    if (index >= s.heldWork.size()) return false;
    std::function<void()> work = std::move(s.heldWork[index]);
    s.heldWork.erase(s.heldWork.begin() + static_cast<std::ptrdiff_t>(index));
    work();
    return true;
}

// Hands over results until no task is queued and no work is running. It loops because a task may
// start new work. There is no timeout: work that never returns keeps it waiting.
void settleWork() {
    for (;;) {
        std::deque<std::function<void()>> due;
        {
            std::unique_lock<std::mutex> lock(windowTasksLock);
            windowTasksArrived.wait(lock, [] { return !windowTasks.empty() || workRunning == 0; });
            // An empty queue here means that workRunning is 0. Work queues its results before its
            // count drops, so none of them can still be on the way.
            if (windowTasks.empty()) return;
            due.swap(windowTasks);
        }
        for (std::function<void()>& task : due) task();
    }
}

}  // namespace headless

namespace platform {

using headless::s;

std::string startPlatform() {
    if (!s.platformProblem.empty()) return s.platformProblem;
    s.started = true;
    // Read once, as a real start does: a later setDpi leaves every conversion on the old values
    // until the platform starts again.
    s.dpiAtStartX = s.dpiX;
    s.dpiAtStartY = s.dpiY;
    return "";
}

void writeToTerminal(std::string_view utf8, bool isError) {
    (isError ? s.terminalErr : s.terminalOut) += utf8;
}

void stopPlatform() {
    s.shown = headless::Shown::Nothing;
    s.windowOpen = false;
    // Events injected after the stop find no handler and do nothing, while the rest of the record
    // stays readable for the test.
    s.handlers = Handlers{};
    s.stopped = true;
}

PixelSize largestInnerArea() { return s.largestInnerArea; }

namespace {

// Keeps the size both as asked for and in units, and so relies on startPlatform having stored the
// DPI. 125 pixels at 120 DPI are 100 units.
void recordClientSize(int width, int height) {
    s.clientPixels = PixelSize{width, height};
    s.clientWidth = headless::windowUnits(width, s.dpiAtStartX);
    s.clientHeight = headless::windowUnits(height, s.dpiAtStartY);
}

// The dialog's answer the test gave next; none, as if cancelled, when it gave none.
template <typename Answer>
std::optional<Answer> nextAnswer(std::deque<std::optional<Answer>>& answers) {
    if (answers.empty()) return std::nullopt;
    std::optional<Answer> answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

}  // namespace

bool openMainWindow(std::string_view title, int width, int height) {
    if (!s.windowCanOpen) return false;
    s.windowOpen = true;
    s.title = title;
    // The history keeps titles that a later one replaced, the opening title included.
    s.titles.push_back(s.title);
    s.windowX = headless::kWindowX;
    s.windowY = headless::kWindowY;
    recordClientSize(width, height);
    return true;
}

void setWindowTitle(std::string_view title) {
    s.title = title;
    s.titles.push_back(s.title);
}

void setClientSize(int width, int height) { recordClientSize(width, height); }

void createImageArea(int width, int height) {
    s.imageAreaCreated = true;
    s.imageAreaWidth = width;
    s.imageAreaHeight = height;
}

void resizeImageArea(int width, int height) {
    s.imageAreaWidth = width;
    s.imageAreaHeight = height;
}

void showPicture(const screen::ScreenImage& picture) {
    s.shown = headless::Shown::Picture;
    // A copy of the picture, which placeClipboardPicture later compares with what it is given.
    s.picture = picture;
    s.imageAreaWidth = picture.width;
    s.imageAreaHeight = picture.height;
    ++s.pictureShows;
}

void showPreview(const screen::PreviewImage& preview) {
    s.shown = headless::Shown::Preview;
    s.preview = preview;
    s.imageAreaWidth = preview.width;
    s.imageAreaHeight = preview.height;
    ++s.previewShows;
}

void addMenuItem(int number, std::string_view text, bool checkable, Shortcut shortcut) {
    s.menu.push_back(
        headless::MenuEntry{false, number, std::string(text), checkable, shortcut, false});
}

void addMenuSeparator() { s.menu.push_back(headless::MenuEntry{true, -1, {}, false, {}, false}); }

void checkMenuItem(int number, bool checked) {
    // Separators and items not added as checkable are passed over, so a number without a checkable
    // item changes nothing.
    for (headless::MenuEntry& entry : s.menu)
        if (!entry.separator && entry.number == number && entry.checkable) entry.checked = checked;
}

// Records the opening and returns at once; the pick comes from the test through chooseMenuItem.
void openContextMenuAtPointer() {
    ++s.menuOpenings;
    s.menuX = s.pointerX - 1;
    s.menuY = s.pointerY - 1;
    // A snapshot in menu order of the checkable items' marks, since checkMenuItem may change them
    // afterwards.
    s.checksAtOpening.clear();
    for (const headless::MenuEntry& entry : s.menu)
        if (!entry.separator && entry.checkable) s.checksAtOpening.push_back(entry.checked);
}

void acceptFileDrops() { s.acceptsFiles = true; }

void bindHandlers(const Handlers& handlers) { s.handlers = handlers; }

// Nothing but the workers' results can arrive from outside while the loop waits, so it hands
// those over, runs what the test posted and returns at the close request, or when nothing is
// left that could ever end it.
void runEventLoop() {
    while (!s.closeRequested && !s.pending.empty()) {
        // Settled before each event, so that an event sees the results of work started by the ones
        // before it. After the last event nothing is settled here.
        if (!s.holdingWork) headless::settleWork();
        std::function<void()> event = std::move(s.pending.front());
        // Taken off the queue first, because the event may post another.
        s.pending.pop_front();
        event();
    }
}

std::optional<SaveTarget> askSaveTarget(const std::filesystem::path& folder,
                                        std::string_view suggestedStem,
                                        const std::vector<SaveFormat>& formats) {
    s.saveFolders.push_back(folder);
    s.suggestedStems.emplace_back(suggestedStem);
    std::vector<std::string> offered;
    for (const SaveFormat& format : formats)
        offered.push_back(std::string(format.label) + "|" + std::string(format.extension));
    s.offeredFormats.push_back(std::move(offered));
    return nextAnswer(s.saveAnswers);
}

std::optional<std::filesystem::path> askOpenFile(std::string_view title,
                                                 const std::filesystem::path& folder) {
    s.openTitles.emplace_back(title);
    s.openFolders.push_back(folder);
    return nextAnswer(s.openAnswers);
}

std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                   std::string_view initial) {
    s.textPrompts.push_back(std::string(title) + "|" + std::string(prompt) + "|" +
                            std::string(initial));
    return nextAnswer(s.textAnswers);
}

std::optional<std::vector<std::string>> askTexts(std::string_view title,
                                                 const std::vector<TextField>& fields) {
    std::vector<std::string> asked;
    for (const TextField& field : fields)
        asked.push_back(std::string(title) + "|" + std::string(field.prompt) + "|" +
                        std::string(field.initial));
    s.textsPrompts.push_back(std::move(asked));
    return nextAnswer(s.textsAnswers);
}

std::optional<std::string> askAddress(const AddressDialog& dialog) {
    std::vector<std::string> offered;
    for (const AddressChoice& choice : dialog.choices)
        offered.push_back(choice.address + "|" + choice.label);
    s.offeredAddresses.push_back(std::move(offered));
    // The presses queued by pressCheck all happen before the dialog is answered, each with its
    // result recorded; a dialog without a check function records an empty text.
    while (!s.checksToPress.empty()) {
        const std::string address = std::move(s.checksToPress.front());
        s.checksToPress.pop_front();
        s.checksShown.push_back(dialog.check ? dialog.check(address) : std::string());
    }
    // Shares the path of askText, so the prompt lands in textPrompts and the answer comes from
    // answerText.
    return askText(dialog.title, dialog.prompt, dialog.initial);
}

std::filesystem::path documentsFolder() { return s.documents; }

std::string readSetting(std::string_view key) {
    const auto found = s.settings.find(std::string(key));
    return found == s.settings.end() ? std::string() : found->second;
}

void writeSetting(std::string_view key, std::string_view value) {
    s.settings[std::string(key)] = std::string(value);
}

void runOnWindowThread(std::function<void()> task) {
    {
        const std::lock_guard<std::mutex> lock(headless::windowTasksLock);
        headless::windowTasks.push_back(std::move(task));
    }
    // Notified after the lock is released, so a woken waiter can take it at once.
    headless::windowTasksArrived.notify_all();
}

// The delay is recorded for the test to read and never waited for; fireTimer runs the task.
void runAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    s.delays.push_back(delay);
    s.timers.push_back(std::move(task));
}

void runOnWorker(std::function<void()> work) {
    if (s.holdingWork) {
        s.heldWork.push_back(std::move(work));
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(headless::windowTasksLock);
        // Counted before the thread exists; counted inside it, settleWork could see 0 and return
        // before the work had begun.
        ++headless::workRunning;
    }
    std::thread([work = std::move(work)] {
        work();
        {
            const std::lock_guard<std::mutex> lock(headless::windowTasksLock);
            // Taken off only after work() has returned, when its results are already queued.
            --headless::workRunning;
        }
        // Needed even when the work queued nothing, or settleWork would sleep on after the last
        // count dropped.
        headless::windowTasksArrived.notify_all();
    }).detach();
}

bool placeClipboardText(std::string_view utf8) {
    if (!s.clipboardAvailable) return false;
    s.clipboardPicture.reset();
    s.clipboardVector.clear();
    s.clipboardText = std::string(utf8);
    ++s.clipboardWrites;
    return true;
}

bool placeClipboardPicture(const screen::ScreenImage& picture, const DrawVectorForm& vector) {
    if (!s.clipboardAvailable) return false;
    // Counts copies made while the image area does not show this very picture, which lets a test
    // check that showing comes before copying.
    if (s.shown != headless::Shown::Picture || !headless::samePicture(s.picture, picture))
        ++s.copiedBeforeShown;
    s.clipboardText.reset();
    s.clipboardPicture = picture;
    s.clipboardVector.clear();
    // Without a form set by the test the drawing function is not called and the bitmap stands
    // alone.
    if (s.clipboardVectorForm) {
        ++s.vectorDrawings;
        s.clipboardVector = vector(*s.clipboardVectorForm);
    }
    ++s.clipboardWrites;
    return true;
}

void drawText(screen::Canvas& canvas, int x, int y, std::string_view utf8, screen::Colour fg,
              screen::Colour bg) {
    // Recorded as text besides being painted, so a test can check the words without reading
    // pixels.
    s.texts.push_back(headless::TextCall{x, y, std::string(utf8), fg, bg});
    const std::vector<char32_t> characters = headless::codePoints(utf8);
    // One cell for each code point, not each byte: a two-byte character moves the next one by a
    // single kGlyphAdvance.
    for (std::size_t i = 0; i < characters.size(); ++i)
        headless::drawGlyphCell(canvas, x + static_cast<std::int32_t>(i) * headless::kGlyphAdvance,
                                y, characters[i], fg, bg);
}

}  // namespace platform
