// The window system as the shell needs it: free functions, no platform types. Exactly one
// implementation is linked into each program: win32/, qt/ or headless/.
#pragma once

#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/drawing.h"
#include "screen/image.h"

namespace platform {

enum class MouseButton { Left, Right };

// The keys that choose a menu item without the menu, anywhere in the window.
enum class Shortcut { None, CtrlC, CtrlS, F5, F6 };

// What the window hands the shell, each with its event's data; called on the window's thread.
struct Handlers {
    // Every path of one drop, in the order the drag source gave them.
    void (*filesDropped)(const std::vector<std::filesystem::path>& paths) = nullptr;
    // A click on the image area; the release that ends a double click is none.
    void (*imageAreaClicked)(MouseButton button) = nullptr;
    // A menu item picked, or its shortcut pressed: after the menu has closed.
    void (*menuChosen)(int item) = nullptr;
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

// A save dialog: the folder the user last saved in (at first the documents folder), the name
// suggested, one file type for each format, the first chosen. Nothing when the user cancels.
struct SaveFormat {
    std::string_view label;      // "PNG-Bild"
    std::string_view extension;  // "png", without the dot
};
struct SaveTarget {
    std::filesystem::path path;  // with the chosen format's extension
    std::size_t format = 0;      // index into the formats offered
};
std::optional<SaveTarget> askSaveTarget(std::string_view suggestedStem,
                                        const std::vector<SaveFormat>& formats);

// A busy clipboard (another program holds it) gives false and is left as it was.
bool placeClipboardText(std::string_view utf8);
bool placeClipboardPicture(const screen::ScreenImage& picture);

// One line of text in the platform's stock font, every pixel of its cell painted: glyph
// pixels in fg, the rest in bg, smoothed edges mixed. The drawing colour is not changed.
void drawText(screen::Canvas& canvas, int x, int y, std::string_view utf8, screen::Colour fg,
              screen::Colour bg);

}  // namespace platform
