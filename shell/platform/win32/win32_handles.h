// Owned Win32 handles, shared by the files of the Win32 backend.
#pragma once

#include <windows.h>

#include <utility>

namespace platform::win32 {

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

inline void freeGlobal(HGLOBAL memory) { GlobalFree(memory); }
inline void freeBitmap(HBITMAP bitmap) { DeleteObject(bitmap); }
inline void freeDc(HDC dc) { DeleteDC(dc); }
inline void freeMenu(HMENU menu) { DestroyMenu(menu); }
inline void freeAccelerators(HACCEL table) { DestroyAcceleratorTable(table); }
inline void freeMetafile(HENHMETAFILE metafile) { DeleteEnhMetaFile(metafile); }

using GlobalMemory = Owned<HGLOBAL, freeGlobal>;
using Bitmap = Owned<HBITMAP, freeBitmap>;
using MemoryDc = Owned<HDC, freeDc>;
using Menu = Owned<HMENU, freeMenu>;
using Accelerators = Owned<HACCEL, freeAccelerators>;
using EnhancedMetafile = Owned<HENHMETAFILE, freeMetafile>;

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

}  // namespace platform::win32
