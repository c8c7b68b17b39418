// The window system as the shell needs it: free functions, no platform types. Exactly one
// implementation is linked into each program: win32/, qt/ or headless/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "screen/drawing.h"
#include "screen/image.h"

namespace platform {

// A handler reads the current event through the accessors below and returns 0.
using Handler = int (*)();

// Brings up what the later calls need (the drag-and-drop layer among them) and reads the
// screen's logical DPI once. False when the platform cannot start.
bool startPlatform();
void stopPlatform();

int logicalDpiX();
int logicalDpiY();

// The one top-level window, at (5, 5); width and height in the window system's units.
bool openMainWindow(const char* title, int width, int height);
void setClientSize(int width, int height);  // the window's inner area, same units

// The image area at (0, 0) of the inner area, nominal size in its own units.
void createImageArea(int width, int height);
void resizeImageArea(int width, int height);
// A screen picture is only referenced: the caller keeps it alive while it is shown.
void showPicture(const screen::ScreenImage& picture);
// A preview is copied: the caller may release it at once.
void showPreview(const screen::PreviewImage& preview);

void addMenuItem(int number, const char* text);
void addMenuSeparator();
void checkMenuItem(int number, bool checked);
// Brings the window to the front and opens the menu one pixel left of and above the pointer.
void openContextMenuAtPointer();

// Files only, copy effect.
void acceptFileDrops();
void bindHandlers(Handler filesDropped, Handler imageAreaEvent, Handler menuChoice);
void runEventLoop();  // returns after the window's close request

// The current events.
std::vector<std::filesystem::path> droppedPaths();
bool isRightClick();  // the image area's event is a right click
int chosenMenuItem();

bool placeClipboardText(std::string_view utf8);
bool placeClipboardDib(std::span<const std::uint8_t> packedDib);

// One line of text in the platform's stock font, every pixel of its cell painted: glyph
// pixels in fg, the rest in bg, smoothed edges mixed. The drawing colour is not changed.
void drawText(screen::Canvas& canvas, int x, int y, std::string_view utf8, screen::Colour fg,
              screen::Colour bg);

}  // namespace platform
