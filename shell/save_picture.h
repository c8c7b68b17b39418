// "Bild speichern unter…": the formats offered, the name suggested, and the file's bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/image.h"
#include "screen/render_options.h"
#include "shell/platform/platform.h"

namespace shell {

// PNG first, the default.
enum class PictureFormat { Png, Bmp, Svg };

struct PictureFormatText {
    PictureFormat format;
    std::string_view label;      // the dialog's file type
    std::string_view extension;  // without the dot
};

inline constexpr std::array<PictureFormatText, 3> kSaveFormats{{
    {PictureFormat::Png, "PNG-Bild", "png"},
    {PictureFormat::Bmp, "BMP-Bild", "bmp"},
    {PictureFormat::Svg, "SVG-Grafik", "svg"},
}};

// What the window shows: the picture, and the answer file it was drawn from with the options
// it was drawn with, from which an SVG picture draws the same screen as vectors.
struct ShownScreen {
    screen::ScreenImage picture;
    std::vector<std::uint8_t> answer;  // the file's first bytes, as files::readAnswerFile reads
    std::int64_t answerLength = 0;
    screen::RenderOptions options;
    std::string title;  // the file's name, the SVG document's title
};

// The save dialog's file types, in the order of kSaveFormats.
std::vector<platform::SaveFormat> saveFormats();

// The name the dialog suggests: the shown file's name without its extension; "velumar" when
// the picture has no file.
std::string suggestedStem(std::string_view shownName);

// The file's bytes; empty when the picture has no pixels or the memory cannot be had.
std::vector<std::uint8_t> pictureFileBytes(PictureFormat format, const ShownScreen& shown);

}  // namespace shell
