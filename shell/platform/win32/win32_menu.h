// The context menu's side of the window: which item a WM_COMMAND picks, and the items' keys.
#pragma once

#include <windows.h>

namespace platform::win32 {

// The number of the item a menu pick or one of the items' keys chose; -1 for another command.
int chosenMenuItem(WPARAM wParam, LPARAM lParam);

// Whether a WM_COMMAND is the Esc key, pressed while no menu or dialog was open.
bool isEscapeKey(WPARAM wParam, LPARAM lParam);

// Makes the accelerator table of the items' keys and Esc, once the items are all added; then true when the
// message was one of those keys and went to `window` as its command.
void makeMenuKeys();
bool translateMenuKey(HWND window, MSG& message);

// Frees the menu and its keys, at stopPlatform.
void releaseMenu();

}  // namespace platform::win32
