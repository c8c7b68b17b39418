// Text in the stock system font, drawn by GDI: the start screen's lines.
#include "shell/platform/platform.h"

#include <windows.h>

#include <cstdint>
#include <string>

#include "screen/drawing.h"
#include "win32_handles.h"
#include "win32_utf16.h"
#include "win32_window.h"

namespace platform {
namespace {

using win32::Bitmap;
using win32::MemoryDc;
using win32::Selection;
using win32::widen;

}  // namespace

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

    const BITMAPINFO info = win32::bitmapInfo(win32::topDown32(cell.cx, cell.cy));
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
