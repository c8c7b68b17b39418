// The two pictures the shell draws itself: the start screen with its instructions, and the empty
// graticule shown after a change of size or colour mode.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "answer/answer_file.h"
#include "screen/image.h"
#include "screen/screen_size.h"

namespace shell {

struct StartLine {
    std::int32_t x;
    std::int32_t y;
    std::string_view text;  // UTF-8, set between two kStartBand
};

// Before and after each line: widens the black band under it.
inline constexpr std::string_view kStartBand = "   ";

// The second line is the command the clipboard holds at start.
inline constexpr std::array<StartLine, 5> kStartLines{{
    {50, 200, "Die Daten mit dem SCPI-Kommando einlesen - es wurde in die Zwischenablage kopiert:"},
    {50, 230, answer::kDumpCommand},
    {50, 280, "Die Daten von dem 'Display Dump' per Drag & Drop anzeigen."},
    {50, 330, "Das Bild wird jeweils in die Zwischenablage kopiert."},
    {50, 380, "Rechtsklick für Optionen im Kontextmenü."},
}};

// The grey graticule of the size on black with the five lines in white on black, set in
// the platform's font and cut off at the picture's edge. Nothing when the image cannot be had.
std::optional<screen::PreviewImage> paintStartScreen(screen::ScreenSize size);

// The size the window starts at: the largest whose side fits an inner area of width x height
// screen pixels, Small when none does.
screen::ScreenSize startingSize(std::int32_t width, std::int32_t height);

// The grey graticule of the options' size: on black, or on white in black-and-white mode, the
// way a picture rendered in that mode looks. Nothing when the image cannot be had.
std::optional<screen::PreviewImage> paintEmptyGraticule(const screen::RenderOptions& options);

}  // namespace shell
