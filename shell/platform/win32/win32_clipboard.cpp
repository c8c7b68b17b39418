// The clipboard: the command text as CF_UNICODETEXT, a picture as its packed DIB (CF_DIB) and
// beside it as an enhanced metafile (CF_ENHMETAFILE), which office programs paste as vectors.
// A clipboard that another program holds is not waited for.
#include "shell/platform/platform.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "picture/dib.h"
#include "win32_handles.h"
#include "win32_utf16.h"
#include "win32_window.h"

namespace platform {
namespace {

using win32::EnhancedMetafile;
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

EnhancedMetafile metafileOf(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return EnhancedMetafile{};
    return EnhancedMetafile{SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data())};
}

// Empties the clipboard and places the memory in its format on it, and the metafile beside it
// when there is one. A clipboard that another program holds is skipped without a word; what
// the clipboard did not take is then freed here.
bool placeOnClipboard(UINT format, GlobalMemory memory, EnhancedMetafile metafile) {
    if (!memory) return false;
    ClipboardSession clipboard(win32::mainWindow());
    if (!clipboard.open || !EmptyClipboard()) return false;
    if (SetClipboardData(format, memory.handle) == nullptr) return false;
    memory.release();  // the clipboard owns it now
    // Without its vector form the picture is still on the clipboard as a bitmap.
    if (metafile && SetClipboardData(CF_ENHMETAFILE, metafile.handle) != nullptr)
        metafile.release();
    return true;
}

}  // namespace

bool placeClipboardText(std::string_view utf8) {
    const std::wstring text = widen(utf8);
    return placeOnClipboard(CF_UNICODETEXT,
                            globalCopy(text.c_str(), (text.size() + 1) * sizeof(wchar_t)),
                            EnhancedMetafile{});
}

bool placeClipboardPicture(const screen::ScreenImage& shown, const DrawVectorForm& vector) {
    const std::size_t size = picture::packedDibSize(shown);
    if (size == 0) return false;
    GlobalMemory memory{GlobalAlloc(GMEM_MOVEABLE, size)};
    if (!memory) return false;
    auto* target = static_cast<std::uint8_t*>(GlobalLock(memory.handle));
    if (target == nullptr) return false;
    picture::writePackedDib(shown, std::span(target, size));
    GlobalUnlock(memory.handle);
    // Drawn before the clipboard is opened, so that other programs wait for it no longer.
    return placeOnClipboard(CF_DIB, std::move(memory), metafileOf(vector(VectorForm::Emf)));
}

}  // namespace platform
