// The context menu: a popup menu whose picks come back as WM_COMMAND after it closes, and an
// accelerator table for the items' keys, so that they work while the menu is closed.
#include "win32_menu.h"

#include <vector>

#include "shell/platform/platform.h"
#include "win32_handles.h"
#include "win32_utf16.h"
#include "win32_window.h"

namespace platform {
namespace {

using win32::Accelerators;
using win32::Menu;
using win32::widen;

// Menu item n is command kMenuCommandBase + n: command 0 would be indistinguishable from "none".
constexpr UINT kMenuCommandBase = 0x100;
// Esc's command, below the items' so that no item is taken for it.
constexpr WORD kEscapeCommand = 0xFF;
// WM_COMMAND's notification code: 0 from a menu, 1 from an accelerator.
constexpr WORD kFromMenu = 0;
constexpr WORD kFromAccelerator = 1;

struct MenuState {
    Menu menu;
    std::vector<ACCEL> keys;    // one for each item with a shortcut
    Accelerators accelerators;  // made from keys when the loop starts
};

MenuState state;

HMENU contextMenu() {
    if (!state.menu) state.menu = Menu{CreatePopupMenu()};
    return state.menu.handle;
}

WORD virtualKeyOf(Shortcut shortcut) {
    switch (shortcut) {
        case Shortcut::CtrlC:
            return 'C';
        case Shortcut::CtrlS:
            return 'S';
        case Shortcut::F5:
            return VK_F5;
        case Shortcut::F6:
            return VK_F6;
        case Shortcut::None:
            break;
    }
    return 0;
}

bool withControl(Shortcut shortcut) {
    return shortcut == Shortcut::CtrlC || shortcut == Shortcut::CtrlS;
}

}  // namespace

// The text after a tab is the menu's shortcut column; the key itself goes to the accelerator
// table, so that it works while the menu is closed.
void addMenuItem(int number, std::string_view text, bool, Shortcut shortcut) {
    HMENU menu = contextMenu();
    if (menu == nullptr) return;
    std::string label(text);
    if (shortcut != Shortcut::None) (label += '\t') += shortcutLabel(shortcut);
    const UINT command = kMenuCommandBase + static_cast<UINT>(number);
    AppendMenuW(menu, MF_STRING, command, widen(label).c_str());
    if (shortcut == Shortcut::None) return;
    const BYTE flags = FVIRTKEY | (withControl(shortcut) ? FCONTROL : 0);
    state.keys.push_back(ACCEL{flags, virtualKeyOf(shortcut), static_cast<WORD>(command)});
}

void addMenuSeparator() {
    if (HMENU menu = contextMenu()) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

void checkMenuItem(int number, bool checked) {
    if (state.menu)
        CheckMenuItem(state.menu.handle, kMenuCommandBase + static_cast<UINT>(number),
                      MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// Without TPM_RETURNCMD the pick is posted to the window as WM_COMMAND and so reaches the menu
// handler after the menu has closed; TPM_RIGHTBUTTON lets either button pick.
void openContextMenuAtPointer() {
    HWND window = win32::mainWindow();
    if (!state.menu || window == nullptr) return;
    POINT pointer{};
    GetCursorPos(&pointer);
    SetForegroundWindow(window);
    TrackPopupMenu(state.menu.handle, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, pointer.x - 1,
                   pointer.y - 1, 0, window, nullptr);
}

namespace win32 {

int chosenMenuItem(WPARAM wParam, LPARAM lParam) {
    if ((HIWORD(wParam) != kFromMenu && HIWORD(wParam) != kFromAccelerator) || lParam != 0 ||
        LOWORD(wParam) < kMenuCommandBase)
        return -1;
    return static_cast<int>(LOWORD(wParam) - kMenuCommandBase);
}

bool isEscapeKey(WPARAM wParam, LPARAM lParam) {
    return HIWORD(wParam) == kFromAccelerator && LOWORD(wParam) == kEscapeCommand && lParam == 0;
}

void makeMenuKeys() {
    if (state.accelerators) return;
    state.keys.push_back(ACCEL{FVIRTKEY, VK_ESCAPE, kEscapeCommand});
    state.accelerators = Accelerators{
        CreateAcceleratorTableW(state.keys.data(), static_cast<int>(state.keys.size()))};
}

bool translateMenuKey(HWND window, MSG& message) {
    return state.accelerators &&
           TranslateAcceleratorW(window, state.accelerators.handle, &message) != 0;
}

void releaseMenu() { state = MenuState{}; }

}  // namespace win32
}  // namespace platform
