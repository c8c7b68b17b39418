// The platform layer on Win32: start and stop, the window and its image area, the event loop,
// tasks and timers. The other rooms: the context menu (win32_menu.cpp), OLE drops
// (win32_drop_target.cpp), the dialogs (win32_dialogs.cpp), settings and folders
// (win32_settings.cpp), the clipboard (win32_clipboard.cpp), GDI text (win32_text.cpp).
//
// Does: one fixed-size top-level window with a static bitmap control as the image area; the
//       right-button release on it as the right click; menu picks and the items' keys handed to
//       the menu handler.
// Does not: react to DPI changes after start (the logical DPI is read once).
//
// The program is DPI-aware (its manifest says so), so the window system's units are screen
// pixels and sizes from the shell are used as they come; only the window's place, 5 units from
// the corner, is scaled by the logical DPI read at start.
#include "shell/platform/platform.h"

// windows.h comes first: the other Win32 headers build on it.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "picture/dib.h"
#include "win32_drop_target.h"
#include "win32_handles.h"
#include "win32_menu.h"
#include "win32_resources.h"
#include "win32_utf16.h"
#include "win32_window.h"

namespace platform {
namespace {

using win32::Bitmap;
using win32::bitmapInfo;
using win32::topDown32;
using win32::widen;

// --- State ---------------------------------------------------------------------------------

constexpr wchar_t kWindowClass[] = L"VelumarWindow";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr int kWindowLeft = 5;  // 1/96 inch, like every other length handed in
constexpr int kWindowTop = 5;
constexpr int kImageAreaId = 1;
constexpr UINT_PTR kImageAreaSubclass = 1;
// A task handed over by runOnWindowThread, its std::function in lParam.
constexpr UINT kRunTaskMessage = WM_APP + 1;

struct Win32State {
    HINSTANCE instance = nullptr;
    bool oleStarted = false;
    int dpiX = 96;
    int dpiY = 96;
    HWND window = nullptr;
    HWND imageArea = nullptr;
    bool dropTargetRegistered = false;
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

// --- Events --------------------------------------------------------------------------------

void onFilesDropped(std::vector<std::filesystem::path> paths, DropMode mode) {
    if (state.handlers.filesDropped != nullptr) state.handlers.filesDropped(paths, mode);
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
            if (win32::isEscapeKey(wParam, lParam)) {
                if (state.handlers.escapePressed != nullptr) state.handlers.escapePressed();
                return 0;
            }
            // A menu pick, posted by TrackPopupMenu once the menu has closed, or an item's key.
            if (const int item = win32::chosenMenuItem(wParam, lParam); item >= 0) {
                if (state.handlers.menuChosen != nullptr) state.handlers.menuChosen(item);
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

// --- The image area's bitmap --------------------------------------------------------------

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
    state = Win32State{};  // frees any bitmap the image area referenced
    win32::releaseMenu();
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

// --- Events and the loop -------------------------------------------------------------------

void acceptFileDrops() {
    if (state.imageArea == nullptr || state.dropTargetRegistered) return;
    state.dropTargetRegistered = win32::registerFileDropTarget(state.imageArea, onFilesDropped);
}

void bindHandlers(const Handlers& handlers) { state.handlers = handlers; }

void runEventLoop() {
    if (state.window == nullptr) return;
    win32::makeMenuKeys();
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (win32::translateMenuKey(state.window, message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// --- Tasks --------------------------------------------------------------------------------

void runOnWindowThread(std::function<void()> task) {
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    if (state.window != nullptr &&
        PostMessageW(state.window, kRunTaskMessage, 0, reinterpret_cast<LPARAM>(owned.get())))
        owned.release();  // the window procedure frees it
}

namespace {

DWORD WINAPI runWork(void* parameter) {
    const std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(parameter));
    (*work)();
    return 0;
}

}  // namespace

void runOnWorker(std::function<void()> work) {
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    if (HANDLE thread = CreateThread(nullptr, 0, runWork, owned.get(), 0, nullptr)) {
        owned.release();  // the thread frees it
        CloseHandle(thread);
    }
}

void runAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    if (state.window == nullptr) return;
    const UINT_PTR id = state.nextTimer++;
    state.timers[id] = std::move(task);
    SetTimer(state.window, id, static_cast<UINT>(delay.count()), nullptr);
}

namespace win32 {

HWND mainWindow() { return state.window; }
HINSTANCE programInstance() { return state.instance; }

}  // namespace win32
}  // namespace platform
