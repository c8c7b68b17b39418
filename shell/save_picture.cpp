#include "shell/save_picture.h"

#include <filesystem>

#include "picture/bmp_file.h"
#include "picture/png_file.h"

namespace shell {

std::vector<platform::SaveFormat> saveFormats() {
    std::vector<platform::SaveFormat> formats;
    for (const PictureFormatText& format : kSaveFormats)
        formats.push_back(platform::SaveFormat{format.label, format.extension});
    return formats;
}

std::string suggestedStem(std::string_view shownName) {
    const std::u8string name(shownName.begin(), shownName.end());
    const std::u8string stem = std::filesystem::path(name).stem().u8string();
    if (stem.empty()) return "velumar";
    return std::string(stem.begin(), stem.end());
}

std::vector<std::uint8_t> pictureFileBytes(PictureFormat format,
                                           const screen::ScreenImage& picture) {
    switch (format) {
        case PictureFormat::Png:
            return picture::encodePng(picture);
        case PictureFormat::Bmp:
            return picture::encodeBmp(picture);
    }
    return {};
}

}  // namespace shell
