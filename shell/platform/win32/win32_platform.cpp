// The platform layer on Win32: window, image area, context menu, drop target, clipboard, text.
//
// Does: one fixed-size top-level window with a static bitmap control as the image area; the
//       right-button release on it as the right click; a popup menu whose picks come back as
//       WM_COMMAND after it closes, and an accelerator table for the items' keys; OLE drops of
//       file lists (win32_drop_target.cpp); the clipboard as CF_UNICODETEXT and CF_DIB; text in
//       the stock system font through GDI.
// Does not: keep anything between runs, retry a busy clipboard, or react to DPI changes after
//       start (the logical DPI is read once).
//
// The program is DPI-aware (its manifest says so), so the window system's units are screen
// pixels and sizes from the shell are used as they come; only the window's place, 5 units from
// the corner, is scaled by the logical DPI read at start.
#include "shell/platform/platform.h"

// windows.h comes first: the other Win32 headers build on it.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "picture/dib.h"
#include "win32_drop_target.h"
#include "win32_resources.h"

namespace platform {
namespace {

// --- Owned handles -------------------------------------------------------------------------
//
// Each wrapper frees its handle on every way out of scope. release() gives the handle away and
// is called only once ownership has passed to the system: after SetClipboardData succeeded the
// clipboard frees the memory, and freeing it here as well would free it twice.
template <typename Handle, void (*freeHandle)(Handle)>
struct Owned {
    Handle handle = nullptr;

    Owned() = default;
    explicit Owned(Handle owned) : handle(owned) {}
    Owned(Owned&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            reset();
            handle = std::exchange(other.handle, nullptr);
        }
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { reset(); }

    void reset() {
        if (handle != nullptr) freeHandle(handle);
        handle = nullptr;
    }
    Handle release() { return std::exchange(handle, nullptr); }
    explicit operator bool() const { return handle != nullptr; }
};

void freeGlobal(HGLOBAL memory) { GlobalFree(memory); }
void freeBitmap(HBITMAP bitmap) { DeleteObject(bitmap); }
void freeDc(HDC dc) { DeleteDC(dc); }
void freeMenu(HMENU menu) { DestroyMenu(menu); }
void freeAccelerators(HACCEL table) { DestroyAcceleratorTable(table); }

using GlobalMemory = Owned<HGLOBAL, freeGlobal>;
using Bitmap = Owned<HBITMAP, freeBitmap>;
using MemoryDc = Owned<HDC, freeDc>;
using Menu = Owned<HMENU, freeMenu>;
using Accelerators = Owned<HACCEL, freeAccelerators>;

// Puts the DC's previous object back, so the DC and the object can each be deleted afterwards.
struct Selection {
    HDC dc;
    HGDIOBJ previous;
    Selection(HDC into, HGDIOBJ object) : dc(into), previous(SelectObject(into, object)) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    ~Selection() {
        if (previous != nullptr && previous != HGDI_ERROR) SelectObject(dc, previous);
    }
};

struct ClipboardSession {
    bool open;
    explicit ClipboardSession(HWND owner) : open(OpenClipboard(owner) != FALSE) {}
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    ~ClipboardSession() {
        if (open) CloseClipboard();
    }
};

// --- State ---------------------------------------------------------------------------------

constexpr wchar_t kWindowClass[] = L"VelumarWindow";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr int kWindowLeft = 5;  // 1/96 inch, like every other length handed in
constexpr int kWindowTop = 5;
constexpr int kImageAreaId = 1;
constexpr UINT_PTR kImageAreaSubclass = 1;
// Menu item n is command kMenuCommandBase + n: command 0 would be indistinguishable from "none".
constexpr UINT kMenuCommandBase = 0x100;
// A task handed over by runOnWindowThread, its std::function in lParam.
constexpr UINT kRunTaskMessage = WM_APP + 1;
// WM_COMMAND's notification code: 0 from a menu, 1 from an accelerator.
constexpr WORD kFromMenu = 0;
constexpr WORD kFromAccelerator = 1;

struct Win32State {
    HINSTANCE instance = nullptr;
    bool oleStarted = false;
    int dpiX = 96;
    int dpiY = 96;
    HWND window = nullptr;
    HWND imageArea = nullptr;
    bool dropTargetRegistered = false;
    Menu menu;
    std::vector<ACCEL> keys;    // one for each item with a shortcut
    Accelerators accelerators;  // made from keys when the loop starts
    // The bitmap the image area shows by reference, kept alive here while it is shown; empty
    // when the control made its own copy.
    Bitmap shownBitmap;
    bool rightReleaseEndsDoubleClick = false;

    Handlers handlers;
    std::map<UINT_PTR, std::function<void()>> timers;  // by timer id, for runAfter
    UINT_PTR nextTimer = 1;
};

Win32State state;

int scaledX(int units) { return MulDiv(units, state.dpiX, 96); }
int scaledY(int units) { return MulDiv(units, state.dpiY, 96); }

std::wstring widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                            length);
    return wide;
}

// --- Events --------------------------------------------------------------------------------

void onFilesDropped(std::vector<std::filesystem::path> paths) {
    if (state.handlers.filesDropped != nullptr) state.handlers.filesDropped(paths);
}

void reportClick(MouseButton button) {
    if (state.handlers.imageAreaClicked != nullptr) state.handlers.imageAreaClicked(button);
}

// A static control with SS_NOTIFY receives the mouse itself; its class has CS_DBLCLKS, so a
// right double-click arrives as down, up, WM_RBUTTONDBLCLK, up, and the last up is not a click.
LRESULT CALLBACK imageAreaProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
    switch (message) {
        case WM_RBUTTONDBLCLK:
            state.rightReleaseEndsDoubleClick = true;
            return 0;
        case WM_RBUTTONUP:
            if (std::exchange(state.rightReleaseEndsDoubleClick, false)) return 0;
            reportClick(MouseButton::Right);
            return 0;
        case WM_LBUTTONUP:
            reportClick(MouseButton::Left);
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(control, imageAreaProc, kImageAreaSubclass);
            break;
        default:
            break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // A menu pick, posted by TrackPopupMenu once the menu has closed, or an item's key.
            if ((HIWORD(wParam) == kFromMenu || HIWORD(wParam) == kFromAccelerator) &&
                lParam == 0 && LOWORD(wParam) >= kMenuCommandBase) {
                if (state.handlers.menuChosen != nullptr)
                    state.handlers.menuChosen(static_cast<int>(LOWORD(wParam) - kMenuCommandBase));
                return 0;
            }
            break;
        case kRunTaskMessage: {
            // Posted by runOnWindowThread with a task made there; it is ours to run and free.
            std::unique_ptr<std::function<void()>> task(
                reinterpret_cast<std::function<void()>*>(lParam));
            if (task && *task) (*task)();
            return 0;
        }
        case WM_TIMER: {
            KillTimer(window, wParam);
            const auto found = state.timers.find(wParam);
            if (found == state.timers.end()) return 0;
            std::function<void()> task = std::move(found->second);
            state.timers.erase(found);
            if (task) task();
            return 0;
        }
        case WM_CLOSE:
            // The close request ends the event loop; the window itself goes at stopPlatform.
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// --- Bitmaps -------------------------------------------------------------------------------

// Every DIB here has the header picture::writeDibHeader writes, the one layout of the image
// area's DIB sections, the text cells and the clipboard's CF_DIB.
static_assert(sizeof(BITMAPINFOHEADER) == picture::kDibHeaderSize);

BITMAPINFO bitmapInfo(const picture::DibHeader& header) {
    BITMAPINFO info{};
    picture::writeDibHeader(
        std::span<std::uint8_t, picture::kDibHeaderSize>(
            reinterpret_cast<std::uint8_t*>(&info.bmiHeader), picture::kDibHeaderSize),
        header);
    return info;
}

// A 32-bit DIB section with rows top-down, B G R x a pixel.
picture::DibHeader topDown32(int width, int height) { return {width, -height, 32, 0, 0}; }

// Hands a bitmap to the image area, which takes the bitmap's size (plain SS_BITMAP).
//
// The static control of common controls 6 keeps its own copy of a 32-bpp bitmap but only a
// reference to a 24-bpp one. So the handle it gives back is ours to free either way (our former
// bitmap, or the copy it made of a preview), and a bitmap it references must stay alive until it
// is replaced. Which of the two happened is read back with STM_GETIMAGE rather than assumed.
void showBitmap(Bitmap bitmap) {
    if (state.imageArea == nullptr || !bitmap) return;
    auto* previous = reinterpret_cast<HBITMAP>(SendMessageW(
        state.imageArea, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.handle)));
    if (previous != nullptr && previous != state.shownBitmap.handle) DeleteObject(previous);
    state.shownBitmap.reset();
    auto* current =
        reinterpret_cast<HBITMAP>(SendMessageW(state.imageArea, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (current == bitmap.handle) state.shownBitmap = std::move(bitmap);
}

}  // namespace

// --- Start and stop ------------------------------------------------------------------------

std::string startPlatform() {
    state.instance = GetModuleHandleW(nullptr);
    // Drag and drop needs OLE on this (single-threaded apartment) thread.
    if (FAILED(OleInitialize(nullptr))) return "OLE, which drag and drop needs, could not start";
    state.oleStarted = true;

    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    if (HDC screen = GetDC(nullptr)) {
        state.dpiX = GetDeviceCaps(screen, LOGPIXELSX);
        state.dpiY = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    if (state.dpiX <= 0) state.dpiX = 96;
    if (state.dpiY <= 0) state.dpiY = 96;
    return "";
}

// A program of the Windows subsystem has no console of its own: the text goes to where its
// output was redirected, else to the console it was started from, else into a message box.
void writeToTerminal(std::string_view utf8, bool isError) {
    const DWORD which = isError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE out = GetStdHandle(which);
    if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS))
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) {
        MessageBoxW(nullptr, widen(utf8).c_str(), L"Velumar",
                    MB_OK | (isError ? MB_ICONERROR : MB_ICONINFORMATION));
        return;
    }
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(out, &mode)) {
        const std::wstring text = widen(utf8);
        WriteConsoleW(out, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
    } else {
        WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    }
}

void stopPlatform() {
    if (state.dropTargetRegistered) win32::revokeFileDropTarget(state.imageArea);
    if (state.window != nullptr) DestroyWindow(state.window);  // the image area goes with it
    const bool oleStarted = state.oleStarted;
    state = Win32State{};  // frees the menu and any bitmap the image area referenced
    if (oleStarted) OleUninitialize();
}

// --- Window and image area -----------------------------------------------------------------

namespace {

// The outer size of a window whose inner area is the given number of pixels.
SIZE outerSize(int clientWidth, int clientHeight) {
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&frame, kWindowStyle, FALSE);
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace

PixelSize largestInnerArea() {
    RECT work{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        work.right = GetSystemMetrics(SM_CXSCREEN);
        work.bottom = GetSystemMetrics(SM_CYSCREEN);
    }
    const SIZE frame = outerSize(0, 0);
    // The window stays at its place, so only the work area's right and bottom edges count.
    return PixelSize{work.right - scaledX(kWindowLeft) - frame.cx,
                     work.bottom - scaledY(kWindowTop) - frame.cy};
}

bool openMainWindow(std::string_view title, int width, int height) {
    if (state.window != nullptr) return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = state.instance;
    windowClass.hIcon = LoadIconW(state.instance, MAKEINTRESOURCEW(VELUMAR_ICON));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(state.instance, MAKEINTRESOURCEW(VELUMAR_ICON), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;

    const SIZE outer = outerSize(width, height);
    state.window = CreateWindowExW(0, kWindowClass, widen(title).c_str(), kWindowStyle | WS_VISIBLE,
                                   scaledX(kWindowLeft), scaledY(kWindowTop), outer.cx, outer.cy,
                                   nullptr, nullptr, state.instance, nullptr);
    if (state.window == nullptr) return false;
    UpdateWindow(state.window);
    return true;
}

void setWindowTitle(std::string_view title) {
    if (state.window != nullptr) SetWindowTextW(state.window, widen(title).c_str());
}

void setClientSize(int width, int height) {
    if (state.window == nullptr) return;
    const SIZE outer = outerSize(width, height);
    SetWindowPos(state.window, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void createImageArea(int width, int height) {
    if (state.window == nullptr || state.imageArea != nullptr) return;
    // SS_NOTIFY makes the control hit-testable, so it gets the mouse rather than the window.
    state.imageArea = CreateWindowExW(
        0, WC_STATICW, nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_NOTIFY, 0, 0, width, height,
        state.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kImageAreaId)), state.instance,
        nullptr);
    if (state.imageArea != nullptr)
        SetWindowSubclass(state.imageArea, imageAreaProc, kImageAreaSubclass, 0);
}

void resizeImageArea(int width, int height) {
    if (state.imageArea == nullptr) return;
    SetWindowPos(state.imageArea, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Painted before it returns, so that a slower step after it (the clipboard) does not keep
// the picture from the screen.
void showPicture(const screen::ScreenImage& shown) {
    const std::optional<picture::DibHeader> header = picture::pictureDibHeader(shown);
    if (!header) return;
    const BITMAPINFO info = bitmapInfo(*header);
    void* bits = nullptr;
    Bitmap bitmap{CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)};
    if (!bitmap || bits == nullptr) return;
    picture::writeDibRows(shown, std::span(static_cast<std::uint8_t*>(bits), header->pixelSize));
    showBitmap(std::move(bitmap));
    if (state.imageArea != nullptr) UpdateWindow(state.imageArea);
}

void showPreview(const screen::PreviewImage& preview) {
    if (preview.width <= 0 || preview.height <= 0 ||
        preview.rgba.size() <
            static_cast<std::size_t>(preview.width) * static_cast<std::size_t>(preview.height) * 4)
        return;
    const BITMAPINFO info = bitmapInfo(topDown32(preview.width, preview.height));
    void* bits = nullptr;
    Bitmap bitmap{CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)};
    if (!bitmap || bits == nullptr) return;
    auto* out = static_cast<std::uint8_t*>(bits);
    const std::uint8_t* in = preview.rgba.data();
    const std::size_t pixels =
        static_cast<std::size_t>(preview.width) * static_cast<std::size_t>(preview.height);
    for (std::size_t i = 0; i < pixels; ++i, in += 4, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = in[3];
    }
    showBitmap(std::move(bitmap));
}

// --- Context menu --------------------------------------------------------------------------

namespace {

HMENU contextMenu() {
    if (!state.menu) state.menu = Menu{CreatePopupMenu()};
    return state.menu.handle;
}

}  // namespace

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
    if (!state.menu || state.window == nullptr) return;
    POINT pointer{};
    GetCursorPos(&pointer);
    SetForegroundWindow(state.window);
    TrackPopupMenu(state.menu.handle, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, pointer.x - 1,
                   pointer.y - 1, 0, state.window, nullptr);
}

// --- Events and the loop -------------------------------------------------------------------

void acceptFileDrops() {
    if (state.imageArea == nullptr || state.dropTargetRegistered) return;
    state.dropTargetRegistered = win32::registerFileDropTarget(state.imageArea, onFilesDropped);
}

void bindHandlers(const Handlers& handlers) { state.handlers = handlers; }

void runEventLoop() {
    if (state.window == nullptr) return;
    if (!state.keys.empty() && !state.accelerators)
        state.accelerators = Accelerators{
            CreateAcceleratorTableW(state.keys.data(), static_cast<int>(state.keys.size()))};
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (state.accelerators &&
            TranslateAcceleratorW(state.window, state.accelerators.handle, &message) != 0)
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// --- Dialogs, folders, settings, tasks ------------------------------------------------------

namespace {

// The file types as the common dialog wants them: label, NUL, pattern, NUL, ..., NUL.
std::wstring fileTypeFilter(const std::vector<SaveFormat>& formats) {
    std::wstring filter;
    for (const SaveFormat& format : formats) {
        const std::wstring extension = widen(format.extension);
        filter += widen(format.label) + L" (*." + extension + L")";
        filter.push_back(L'\0');
        filter += L"*." + extension;
        filter.push_back(L'\0');
    }
    filter.push_back(L'\0');
    return filter;
}

// The text dialog, built in memory: a prompt, an edit field, OK and Abbrechen.
constexpr WORD kPromptId = 100;
constexpr WORD kTextId = 101;

struct TextDialog {
    std::wstring title;
    std::wstring prompt;
    std::wstring text;  // in: the initial text; out: what the user typed
};

void appendText(std::vector<WORD>& out, const std::wstring& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// DLGITEMTEMPLATE, on a DWORD boundary, with a predefined class given by its atom.
void appendItem(std::vector<WORD>& out, DWORD style, short x, short y, short cx, short cy, WORD id,
                WORD classAtom, const std::wstring& text) {
    if (out.size() % 2 != 0) out.push_back(0);
    DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
    const auto* words = reinterpret_cast<const WORD*>(&item);
    out.insert(out.end(), words, words + sizeof(item) / sizeof(WORD));
    out.push_back(0xFFFF);
    out.push_back(classAtom);
    appendText(out, text);
    out.push_back(0);  // no creation data
}

std::vector<WORD> textDialogTemplate(const TextDialog& dialog) {
    constexpr WORD kButton = 0x0080;
    constexpr WORD kEdit = 0x0081;
    constexpr WORD kStatic = 0x0082;
    std::vector<WORD> out;
    DLGTEMPLATE head{DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                     0,
                     4,
                     0,
                     0,
                     240,
                     66};
    const auto* words = reinterpret_cast<const WORD*>(&head);
    out.insert(out.end(), words, words + sizeof(head) / sizeof(WORD));
    out.push_back(0);  // no menu
    out.push_back(0);  // the standard dialog class
    appendText(out, dialog.title);
    out.push_back(9);  // points
    appendText(out, L"MS Shell Dlg");
    appendItem(out, SS_LEFT, 7, 7, 226, 10, kPromptId, kStatic, dialog.prompt);
    appendItem(out, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 226, 14, kTextId, kEdit,
               dialog.text);
    appendItem(out, BS_DEFPUSHBUTTON | WS_TABSTOP, 129, 42, 50, 14, IDOK, kButton, L"OK");
    appendItem(out, BS_PUSHBUTTON | WS_TABSTOP, 183, 42, 50, 14, IDCANCEL, kButton, L"Abbrechen");
    return out;
}

INT_PTR CALLBACK textDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                auto* data = reinterpret_cast<TextDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
                const int length = GetWindowTextLengthW(GetDlgItem(dialog, kTextId));
                data->text.assign(static_cast<std::size_t>(length) + 1, L'\0');
                GetDlgItemTextW(dialog, kTextId, data->text.data(), length + 1);
                data->text.resize(static_cast<std::size_t>(length));
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

std::string narrow(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                            length, nullptr, nullptr);
    return utf8;
}

constexpr wchar_t kSettingsKey[] = L"Software\\Velumar";

}  // namespace

std::optional<SaveTarget> askSaveTarget(const std::filesystem::path& folder,
                                        std::string_view suggestedStem,
                                        const std::vector<SaveFormat>& formats) {
    if (formats.empty()) return std::nullopt;
    const std::wstring filter = fileTypeFilter(formats);
    const std::wstring title = L"Bild speichern unter";
    const std::wstring initialFolder = folder.wstring();
    const std::wstring extension = widen(formats.front().extension);
    std::wstring name = widen(suggestedStem);
    name.resize(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = state.window;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    dialog.lpstrTitle = title.c_str();
    // The default extension follows the file type chosen.
    dialog.lpstrDefExt = extension.c_str();
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (!GetSaveFileNameW(&dialog)) return std::nullopt;
    const std::size_t chosen = dialog.nFilterIndex >= 1 ? dialog.nFilterIndex - 1 : 0;
    return SaveTarget{std::filesystem::path(name.c_str()), chosen < formats.size() ? chosen : 0};
}

std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                   std::string_view initial) {
    TextDialog dialog{widen(title), widen(prompt), widen(initial)};
    const std::vector<WORD> layout = textDialogTemplate(dialog);
    const INT_PTR result =
        DialogBoxIndirectParamW(state.instance, reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()),
                                state.window, textDialogProc, reinterpret_cast<LPARAM>(&dialog));
    if (result != IDOK) return std::nullopt;
    return narrow(dialog.text);
}

std::filesystem::path documentsFolder() {
    PWSTR path = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path)) && path != nullptr)
        folder = path;
    CoTaskMemFree(path);
    return folder;
}

std::string readSetting(std::string_view key) {
    const std::wstring name = widen(key);
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS ||
        bytes < sizeof(wchar_t))
        return {};
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name.c_str(), RRF_RT_REG_SZ, nullptr,
                     value.data(), &bytes) != ERROR_SUCCESS)
        return {};
    value.resize(wcsnlen(value.c_str(), value.size()));
    return narrow(value);
}

void writeSetting(std::string_view key, std::string_view value) {
    HKEY settings = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &settings, nullptr) != ERROR_SUCCESS)
        return;
    const std::wstring name = widen(key);
    const std::wstring text = widen(value);
    RegSetValueExW(settings, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(settings);
}

void runOnWindowThread(std::function<void()> task) {
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    if (state.window != nullptr &&
        PostMessageW(state.window, kRunTaskMessage, 0, reinterpret_cast<LPARAM>(owned.get())))
        owned.release();  // the window procedure frees it
}

void runAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    if (state.window == nullptr) return;
    const UINT_PTR id = state.nextTimer++;
    state.timers[id] = std::move(task);
    SetTimer(state.window, id, static_cast<UINT>(delay.count()), nullptr);
}

// --- Clipboard -----------------------------------------------------------------------------

namespace {

GlobalMemory globalCopy(const void* data, std::size_t size) {
    GlobalMemory memory{GlobalAlloc(GMEM_MOVEABLE, size)};
    if (!memory) return memory;
    void* target = GlobalLock(memory.handle);
    if (target == nullptr) return GlobalMemory{};
    std::memcpy(target, data, size);
    GlobalUnlock(memory.handle);
    return memory;
}

// Empties the clipboard and places one format on it. A clipboard that another program holds is
// skipped without a word; the memory is then freed here.
bool placeOnClipboard(UINT format, GlobalMemory memory) {
    if (!memory) return false;
    ClipboardSession clipboard(state.window);
    if (!clipboard.open || !EmptyClipboard()) return false;
    if (SetClipboardData(format, memory.handle) == nullptr) return false;
    memory.release();  // the clipboard owns it now
    return true;
}

}  // namespace

bool placeClipboardText(std::string_view utf8) {
    const std::wstring text = widen(utf8);
    return placeOnClipboard(CF_UNICODETEXT,
                            globalCopy(text.c_str(), (text.size() + 1) * sizeof(wchar_t)));
}

bool placeClipboardPicture(const screen::ScreenImage& shown) {
    const std::size_t size = picture::packedDibSize(shown);
    if (size == 0) return false;
    GlobalMemory memory{GlobalAlloc(GMEM_MOVEABLE, size)};
    if (!memory) return false;
    auto* target = static_cast<std::uint8_t*>(GlobalLock(memory.handle));
    if (target == nullptr) return false;
    picture::writePackedDib(shown, std::span(target, size));
    GlobalUnlock(memory.handle);
    return placeOnClipboard(CF_DIB, std::move(memory));
}

// --- Text ----------------------------------------------------------------------------------

// GDI draws the line opaquely into a 32-bit DIB section the size of its cell; the cell is then
// copied pixel by pixel into the canvas, which clips it at the border.
void drawText(screen::Canvas& canvas, int x, int y, std::string_view utf8, screen::Colour fg,
              screen::Colour bg) {
    if (!screen::drawingStarted(canvas) || utf8.empty()) return;
    const std::wstring text = widen(utf8);
    const int length = static_cast<int>(text.size());

    MemoryDc dc{CreateCompatibleDC(nullptr)};
    if (!dc) return;
    Selection font(dc.handle, GetStockObject(SYSTEM_FONT));  // the stock font: none is chosen
    SIZE cell{};
    if (!GetTextExtentPoint32W(dc.handle, text.c_str(), length, &cell) || cell.cx <= 0 ||
        cell.cy <= 0)
        return;

    const BITMAPINFO info = bitmapInfo(topDown32(cell.cx, cell.cy));
    void* bits = nullptr;
    Bitmap bitmap{CreateDIBSection(dc.handle, &info, DIB_RGB_COLORS, &bits, nullptr, 0)};
    if (!bitmap || bits == nullptr) return;
    Selection target(dc.handle, bitmap.handle);

    SetTextColor(dc.handle, RGB(fg.r, fg.g, fg.b));
    SetBkColor(dc.handle, RGB(bg.r, bg.g, bg.b));
    SetBkMode(dc.handle, OPAQUE);
    RECT area{0, 0, cell.cx, cell.cy};
    ExtTextOutW(dc.handle, 0, 0, ETO_OPAQUE, &area, text.c_str(), static_cast<UINT>(length),
                nullptr);
    GdiFlush();

    const auto* pixel = static_cast<const std::uint8_t*>(bits);  // B G R x, rows top-down
    for (int row = 0; row < cell.cy; ++row)
        for (int column = 0; column < cell.cx; ++column, pixel += 4)
            screen::paintPixel(canvas, x + column, y + row,
                               screen::Colour{pixel[2], pixel[1], pixel[0]});
}

}  // namespace platform
