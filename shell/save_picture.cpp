#include "shell/save_picture.h"

#include <filesystem>

#include "answer/render_answer.h"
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

std::vector<std::uint8_t> pictureFileBytes(PictureFormat format, const ShownScreen& shown) {
    switch (format) {
        case PictureFormat::Png:
            return picture::encodePng(shown.picture);
        case PictureFormat::Bmp:
            return picture::encodeBmp(shown.picture);
        case PictureFormat::Svg: {
            const answer::AnswerResult svg = answer::renderAnswerFileSvg(
                shown.answer, shown.answerLength, shown.options, {shown.title, {}});
            return std::vector<std::uint8_t>(svg.svg.begin(), svg.svg.end());
        }
    }
    return {};
}

}  // namespace shell
