// The in-memory platform for tests: drive it (drops, clicks, menu choices, the close request)
// and observe what the shell did (window, image area, menu, clipboard, text). Handlers run
// synchronously inside the injecting call, as a window system calls them inside its dispatch.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "screen/image.h"
#include "shell/platform/platform.h"

namespace headless {

// The font of drawText: 5 x 8 glyphs (the last row for descenders) on a cell of 6 x 10, the
// glyph one row below the cell's top. A character the font lacks is drawn as a filled box.
inline constexpr std::int32_t kGlyphAdvance = 6;
inline constexpr std::int32_t kLineHeight = 10;
inline constexpr std::int32_t kGlyphWidth = 5;
inline constexpr std::int32_t kGlyphHeight = 8;
inline constexpr std::int32_t kGlyphTop = 1;

struct TextCall {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string text;
    screen::Colour fg;
    screen::Colour bg;
};

struct MenuEntry {
    bool separator = false;
    std::int32_t number = -1;
    std::string text;
    bool checkable = false;
    platform::Shortcut shortcut = platform::Shortcut::None;
    bool checked = false;
};

enum class Shown { Nothing, Picture, Preview };

struct HeadlessState {
    // Set by the test before start-up.
    std::int32_t dpiX = 96;
    std::int32_t dpiY = 96;
    std::string platformProblem;  // not empty: the platform cannot start, and says this
    bool windowCanOpen = true;
    bool clipboardAvailable = true;                    // false: another program holds it
    // The vector form the clipboard takes beside a picture; none: it takes bitmaps only.
    std::optional<platform::VectorForm> clipboardVectorForm = platform::VectorForm::Svg;
    platform::PixelSize largestInnerArea{1915, 1045};  // a 1920 x 1080 screen less its frame

    // What the shell did.
    bool started = false;
    bool stopped = false;
    std::int32_t dpiAtStartX = 0;
    std::int32_t dpiAtStartY = 0;
    bool windowOpen = false;
    std::string title;
    std::vector<std::string> titles;  // every title the window had, in order
    std::int32_t windowX = 0;
    std::int32_t windowY = 0;
    // The inner area in the units of a window system that scales by the DPI, as the shell's
    // pixels come out there: p x 96 / dpi, rounded.
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
    platform::PixelSize clientPixels;  // as the shell asked for it
    bool imageAreaCreated = false;
    std::int32_t imageAreaWidth = 0;  // the nominal size, then the size of each picture shown
    std::int32_t imageAreaHeight = 0;
    bool acceptsFiles = false;

    // The image area's own copies of what it was shown.
    Shown shown = Shown::Nothing;
    screen::ScreenImage picture;
    screen::PreviewImage preview;
    std::int32_t pictureShows = 0;
    std::int32_t previewShows = 0;

    std::vector<MenuEntry> menu;
    std::int32_t menuOpenings = 0;
    std::int32_t menuX = 0;  // where the menu's top-left corner was put, screen pixels
    std::int32_t menuY = 0;
    std::vector<bool> checksAtOpening;

    // The clipboard holds one of the two, as a real one holds one kind of data.
    std::optional<std::string> clipboardText;  // UTF-8
    std::optional<screen::ScreenImage> clipboardPicture;
    std::vector<std::uint8_t> clipboardVector;  // the picture's vector form beside it, if any
    std::int32_t vectorDrawings = 0;            // how often the shell was asked to draw one
    std::int32_t clipboardWrites = 0;
    // Pictures put on the clipboard that were not on screen at that moment: a new picture is
    // painted first and copied afterwards.
    std::int32_t copiedBeforeShown = 0;

    std::vector<TextCall> texts;
    std::string terminalOut;  // what went to the terminal, as it would be printed
    std::string terminalErr;

    platform::Handlers handlers;
    std::int32_t pointerX = 0;  // screen pixels
    std::int32_t pointerY = 0;

    // Dialogs: the answers the test gave beforehand, taken in order (none left: cancelled),
    // and what the shell asked.
    std::deque<std::optional<std::string>> textAnswers;
    std::deque<std::optional<platform::SaveTarget>> saveAnswers;
    std::vector<std::string> textPrompts;  // "title|prompt|initial"
    std::vector<std::filesystem::path> saveFolders;
    std::vector<std::string> suggestedStems;
    std::vector<std::vector<std::string>> offeredFormats;  // "label|extension" per dialog
    std::deque<std::optional<std::filesystem::path>> openAnswers;
    std::vector<std::string> openTitles;
    std::vector<std::filesystem::path> openFolders;
    // The address dialog takes its answer from textAnswers too, and records its prompt in
    // textPrompts; before answering it presses the check button with each of checksToPress
    // in the field, and keeps what the dialog showed.
    std::vector<std::vector<std::string>> offeredAddresses;  // "address|label" per dialog
    std::deque<std::string> checksToPress;
    std::vector<std::string> checksShown;
    // The dialog of several fields: its answers in order, and per dialog "title|prompt|initial"
    // for each field.
    std::deque<std::optional<std::vector<std::string>>> textsAnswers;
    std::vector<std::vector<std::string>> textsPrompts;

    std::filesystem::path documents;  // the documents folder
    std::map<std::string, std::string> settings;

    // What runAfter asked for, in order; the test fires them.
    std::vector<std::chrono::milliseconds> delays;
    std::deque<std::function<void()>> timers;

    // Work handed to runOnWorker while held: the test runs it, in any order, with runHeldWork.
    // Otherwise each runs on a thread of its own, as on a real platform.
    bool holdingWork = false;
    std::deque<std::function<void()>> heldWork;

    bool closeRequested = false;
    std::deque<std::function<void()>> pending;  // run in order by the event loop
};

// Back to a fresh machine: DPI 96, an empty clipboard, nothing open.
void reset();
const HeadlessState& state();
void setDpi(std::int32_t x, std::int32_t y);
void setWindowCanOpen(bool canOpen);
void setPlatformProblem(std::string problem);
void setClipboardAvailable(bool available);
void setClipboardVectorForm(std::optional<platform::VectorForm> form);
void setLargestInnerArea(platform::PixelSize size);
// What another program put on the clipboard.
void putClipboardText(std::string text);

// The inner area in screen pixels, from the units the shell passed and the screen's DPI.
std::int32_t clientWidthPixels();
std::int32_t clientHeightPixels();
// Events, each running its handler before it returns. Positions are in the image area's pixels.
// A drop also waits for the work it started (unless work is held) and hands its result to the
// window, as the render of a drop ends before the user looks.
void dropFiles(std::vector<std::filesystem::path> paths,
               platform::DropMode mode = platform::DropMode::Open);
void clickImageArea(platform::MouseButton button, std::int32_t x, std::int32_t y);
void rightClickImageArea(std::int32_t x = 100, std::int32_t y = 100);
void leftClickImageArea(std::int32_t x = 100, std::int32_t y = 100);
void chooseMenuItem(std::int32_t number);
// The key as the window receives it: it chooses the item that carries it, if any.
void pressShortcut(platform::Shortcut shortcut);
void pressEscape();
void requestClose();
// Queued for the event loop, which runs them in order until the close request.
void post(std::function<void()> event);

// Dialog answers, taken by the next dialogs in order.
void answerText(std::optional<std::string> text);
void answerTexts(std::optional<std::vector<std::string>> texts);
void answerSave(std::optional<platform::SaveTarget> target);
void answerOpen(std::optional<std::filesystem::path> path);
// The address the next address dialog checks with its button before it is answered.
void pressCheck(std::string address);
void setDocumentsFolder(std::filesystem::path folder);
// Settings kept as if by an earlier run; reset() forgets them too.
void putSetting(std::string key, std::string value);

// Waits until a task handed to runOnWindowThread (by any thread) is there or the time is up,
// then runs every one there is, in order. False when none came.
bool runWindowTasks(std::chrono::milliseconds wait);
// Runs the task of the earliest runAfter still waiting. False when none waits.
bool fireTimer();

// From now on runOnWorker keeps its work for the test instead of starting a thread.
void holdWork();
// Runs the held work at that place of the queue (0: the oldest) on the calling thread; false
// when there is none there.
bool runHeldWork(std::size_t index = 0);
// Until no work started on a thread of its own is running, handing every result to the
// window's thread as it comes.
void settleWork();

}  // namespace headless
