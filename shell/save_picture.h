// "Bild speichern unter…": the formats offered, the name suggested, and the file's bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/image.h"
#include "shell/platform/platform.h"

namespace shell {

// PNG first, the default. An SVG picture joins them here once the screen can be drawn as
// vectors: one more row, and its writer in pictureFileBytes.
enum class PictureFormat { Png, Bmp };

struct PictureFormatText {
    PictureFormat format;
    std::string_view label;      // the dialog's file type
    std::string_view extension;  // without the dot
};

inline constexpr std::array<PictureFormatText, 2> kSaveFormats{{
    {PictureFormat::Png, "PNG-Bild", "png"},
    {PictureFormat::Bmp, "BMP-Bild", "bmp"},
}};

// The save dialog's file types, in the order of kSaveFormats.
std::vector<platform::SaveFormat> saveFormats();

// The name the dialog suggests: the shown file's name without its extension; "velumar" when
// the picture has no file.
std::string suggestedStem(std::string_view shownName);

// The file's bytes; empty when the picture has no pixels or the memory cannot be had.
std::vector<std::uint8_t> pictureFileBytes(PictureFormat format,
                                           const screen::ScreenImage& picture);

}  // namespace shell
