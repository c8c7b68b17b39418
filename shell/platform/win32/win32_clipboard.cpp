// The clipboard: the command text as CF_UNICODETEXT, a picture as its packed DIB (CF_DIB). A
// clipboard that another program holds is not waited for.
#include "shell/platform/platform.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "picture/dib.h"
#include "win32_handles.h"
#include "win32_utf16.h"
#include "win32_window.h"

namespace platform {
namespace {

using win32::GlobalMemory;
using win32::widen;

struct ClipboardSession {
    bool open;
    explicit ClipboardSession(HWND owner) : open(OpenClipboard(owner) != FALSE) {}
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    ~ClipboardSession() {
        if (open) CloseClipboard();
    }
};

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
    ClipboardSession clipboard(win32::mainWindow());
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

}  // namespace platform
