// An enhanced metafile as Windows plays it: PlayEnhMetaFile into a 32-bit DIB section at the
// size given, read back as the picture's RGB rows.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/image.h"

namespace testsupport {

// Where nothing was played: a colour no picture has.
inline constexpr COLORREF kUnpainted = RGB(0xFE, 0x01, 0xFE);

// The metafile played into width by height pixels filled with kUnpainted first; width 0 when
// GDI takes no such metafile, makes no such bitmap, or fails to play it.
inline screen::ScreenImage playMetafile(const std::vector<std::uint8_t>& emf, int width,
                                        int height) {
    screen::ScreenImage image{};
    HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(emf.size()), emf.data());
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (metafile != nullptr && dc != nullptr && bitmap != nullptr) {
        HGDIOBJ previous = SelectObject(dc, bitmap);
        HBRUSH unpainted = CreateSolidBrush(kUnpainted);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, unpainted);
        DeleteObject(unpainted);
        const bool playedAll = PlayEnhMetaFile(dc, metafile, &all) != FALSE;
        GdiFlush();
        if (playedAll) {
            const auto* pixels = static_cast<const std::uint8_t*>(bits);
            const std::size_t count = static_cast<std::size_t>(width) * height;
            image = screen::ScreenImage{width, height, std::vector<std::uint8_t>(3 * count)};
            for (std::size_t i = 0; i < count; ++i) {
                image.rgb[3 * i] = pixels[4 * i + 2];
                image.rgb[3 * i + 1] = pixels[4 * i + 1];
                image.rgb[3 * i + 2] = pixels[4 * i];
            }
        }
        SelectObject(dc, previous);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (dc != nullptr) DeleteDC(dc);
    if (metafile != nullptr) DeleteEnhMetaFile(metafile);
    return image;
}

}  // namespace testsupport
