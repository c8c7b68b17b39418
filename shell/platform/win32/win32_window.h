// What the rooms of the Win32 backend take from its window: the window itself, the program's
// instance, and the header of the DIBs they draw into.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "picture/dib.h"

namespace platform::win32 {

// Null before openMainWindow and after stopPlatform.
HWND mainWindow();
HINSTANCE programInstance();

// Every DIB here has the header picture::writeDibHeader writes, the one layout of the image
// area's DIB sections, the text cells and the clipboard's CF_DIB.
static_assert(sizeof(BITMAPINFOHEADER) == picture::kDibHeaderSize);

inline BITMAPINFO bitmapInfo(const picture::DibHeader& header) {
    BITMAPINFO info{};
    picture::writeDibHeader(
        std::span<std::uint8_t, picture::kDibHeaderSize>(
            reinterpret_cast<std::uint8_t*>(&info.bmiHeader), picture::kDibHeaderSize),
        header);
    return info;
}

// A 32-bit DIB section with rows top-down, B G R x a pixel.
inline picture::DibHeader topDown32(int width, int height) { return {width, -height, 32, 0, 0}; }

}  // namespace platform::win32
