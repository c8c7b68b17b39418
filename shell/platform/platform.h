// The window system as the shell needs it: free functions, no platform types. Exactly one
// implementation is linked into each program: win32/, qt/ or headless/.
#pragma once

#include <cstdint>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/drawing.h"
#include "screen/image.h"

namespace platform {

enum class MouseButton { Left, Right };

// A plain drop opens its file; one with Shift held lays its files over the picture shown.
enum class DropMode { Open, Compare };

// The keys that choose a menu item without the menu, anywhere in the window.
enum class Shortcut { None, CtrlC, CtrlS, F5, F6 };

// What the window hands the shell, each with its event's data; called on the window's thread.
struct Handlers {
    // Every path of one drop, in the order the drag source gave them.
    void (*filesDropped)(const std::vector<std::filesystem::path>& paths, DropMode mode) = nullptr;
    // A click on the image area; the release that ends a double click is none.
    void (*imageAreaClicked)(MouseButton button) = nullptr;
    // A menu item picked, or its shortcut pressed: after the menu has closed.
    void (*menuChosen)(int item) = nullptr;
    // Esc in the window while no menu or dialog is open.
    void (*escapePressed)() = nullptr;
};

// Brings up what the later calls need (the drag-and-drop layer among them) and reads the
// screen's scaling once. "" when it started, otherwise why not, in a sentence for the
// terminal (no display could be reached, say).
std::string startPlatform();
void stopPlatform();

// A text for the user outside any window (help, version, why the program could not start):
// the terminal the program was started from, or where a platform has none, a message box.
void writeToTerminal(std::string_view utf8, bool isError);

// Every size below is in screen pixels, one a picture pixel; each backend turns them into its
// window system's units itself, so that no rounding on the way can cost or add a pixel.
struct PixelSize {
    int width = 0;
    int height = 0;
};

// The largest inner area a window at (5, 5) can have inside the screen's work area (the screen
// less task bars and docks), its frame and title bar counted.
PixelSize largestInnerArea();

// The one top-level window, at (5, 5), with an inner area of the given size.
bool openMainWindow(std::string_view title, int width, int height);
void setWindowTitle(std::string_view title);
void setClientSize(int width, int height);  // the window's inner area

// The image area at (0, 0) of the inner area.
void createImageArea(int width, int height);
void resizeImageArea(int width, int height);
// The image area keeps its own copy of what it shows: the caller may release it at once.
void showPicture(const screen::ScreenImage& picture);
void showPreview(const screen::PreviewImage& preview);

// The label of a key as the menu shows it beside its item, in German like the rest.
constexpr std::string_view shortcutLabel(Shortcut shortcut) {
    switch (shortcut) {
        case Shortcut::CtrlC:
            return "Strg+C";
        case Shortcut::CtrlS:
            return "Strg+S";
        case Shortcut::F5:
            return "F5";
        case Shortcut::F6:
            return "F6";
        case Shortcut::None:
            break;
    }
    return {};
}

// An item with a shortcut shows its label and is chosen by the key as well.
void addMenuItem(int number, std::string_view text, bool checkable,
                 Shortcut shortcut = Shortcut::None);
void addMenuSeparator();
void checkMenuItem(int number, bool checked);
// Brings the window to the front and opens the menu one pixel left of and above the pointer.
void openContextMenuAtPointer();

// Files only, copy effect.
void acceptFileDrops();
void bindHandlers(const Handlers& handlers);
void runEventLoop();  // returns after the window's close request

// A save dialog opened in the folder, with the name suggested and one file type for each
// format, the first chosen; a name typed without an extension gets the chosen type's. Nothing
// when the user cancels.
struct SaveFormat {
    std::string_view label;      // "PNG-Bild"
    std::string_view extension;  // "png", without the dot
};
struct SaveTarget {
    std::filesystem::path path;  // with the chosen format's extension
    std::size_t format = 0;      // index into the formats offered
};
std::optional<SaveTarget> askSaveTarget(const std::filesystem::path& folder,
                                        std::string_view suggestedStem,
                                        const std::vector<SaveFormat>& formats);

// An existing file asked for in an open dialog with its title, opened in the folder, every
// file shown (an answer file has no extension of its own); nothing when the user cancels.
std::optional<std::filesystem::path> askOpenFile(std::string_view title,
                                                 const std::filesystem::path& folder);

// A line of text asked for in a small dialog with its prompt and a text to start from;
// nothing when the user cancels.
std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                   std::string_view initial);

// Several lines of text asked for in one small dialog, each field under its prompt and started
// from its text: the fields' texts in their order, or nothing when the user cancels.
struct TextField {
    std::string_view prompt;
    std::string_view initial;
};
std::optional<std::vector<std::string>> askTexts(std::string_view title,
                                                 const std::vector<TextField>& fields);

// The instrument's address asked for in a small dialog: the field starts from `initial`, the
// choices stand beside it (picking one puts its address in the field), and the check button
// shows in the dialog what `check` says of the address in the field. Nothing when the user
// cancels.
struct AddressChoice {
    std::string address;  // what goes into the field: "/dev/ttyUSB0", "COM3"
    std::string label;    // what the list shows: the address and what the system knows of it
};
struct AddressDialog {
    std::string_view title;
    std::string_view prompt;
    std::string_view initial;
    std::vector<AddressChoice> choices;
    std::string_view choicesPlaceholder;  // what the list says before a choice is picked
    std::string_view checkLabel;
    // Runs on the window's thread while the dialog waits; bounded by its own timeout.
    std::function<std::string(std::string_view address)> check;
};
std::optional<std::string> askAddress(const AddressDialog& dialog);

// The user's documents folder, where the program keeps the answer files it captures.
std::filesystem::path documentsFolder();

// A value kept between runs under the current user (Qt's settings on Linux, the registry on
// Windows); empty when none was kept.
std::string readSetting(std::string_view key);
void writeSetting(std::string_view key, std::string_view value);

// Runs the task on the window's thread, after the handler running now has returned. May be
// called from any thread: how a worker hands its result to the window.
void runOnWindowThread(std::function<void()> task);
// Runs the task on the window's thread once the delay has passed.
void runAfter(std::chrono::milliseconds delay, std::function<void()> task);
// Runs the work on a thread of its own, so that the window keeps answering meanwhile; the work
// hands its result back with runOnWindowThread and touches nothing else of the platform. Work
// still running when the program ends is abandoned, not awaited.
void runOnWorker(std::function<void()> work);

// A busy clipboard (another program holds it) gives false and is left as it was.
bool placeClipboardText(std::string_view utf8);

// The vector forms of a picture a clipboard holds beside the bitmap, so that a document pasted
// into prints it sharply at any size: an enhanced metafile on Windows, an SVG document on Linux.
enum class VectorForm { Emf, Svg };
// The picture drawn again in a vector form; empty when it cannot be drawn.
using DrawVectorForm = std::function<std::vector<std::uint8_t>(VectorForm form)>;

// The bitmap, and beside it the vector form this clipboard takes; a program that takes only
// bitmaps gets the bitmap. An empty vector form leaves the bitmap alone on the clipboard.
bool placeClipboardPicture(const screen::ScreenImage& picture, const DrawVectorForm& vector);

// One line of text in the platform's stock font, every pixel of its cell painted: glyph
// pixels in fg, the rest in bg, smoothed edges mixed. The drawing colour is not changed.
void drawText(screen::Canvas& canvas, int x, int y, std::string_view utf8, screen::Colour fg,
              screen::Colour bg);

}  // namespace platform
