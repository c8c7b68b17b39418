#include "shell/save_picture.h"

#include <filesystem>
#include <optional>

#include "files/path_text.h"
#include "screen/annotation_words.h"

namespace shell {

namespace {

constexpr std::string_view kCommentKeyword = "Comment";

}  // namespace

std::string_view saveLabelOf(picture::Format format) {
    switch (format) {
        case picture::Format::Png:
            return "PNG-Bild";
        case picture::Format::Bmp:
            return "BMP-Bild";
        case picture::Format::Svg:
            return "SVG-Grafik";
        case picture::Format::Pdf:
            return "PDF-Dokument";
    }
    return "";
}

std::vector<platform::SaveFormat> saveFormats() {
    std::vector<platform::SaveFormat> offered;
    // The dialog's extension goes without the dot.
    for (const picture::FormatRow& row : picture::formats())
        offered.push_back(platform::SaveFormat{saveLabelOf(row.format), row.extension.substr(1)});
    return offered;
}

std::string suggestedStem(std::string_view shownName) {
    const std::u8string name(shownName.begin(), shownName.end());
    const std::u8string stem = std::filesystem::path(name).stem().u8string();
    if (stem.empty()) return "velumar";
    return std::string(stem.begin(), stem.end());
}

SaveAs saveAsTyped(const std::filesystem::path& typed, picture::Format chosen) {
    if (const std::optional<picture::Format> named =
            picture::formatWithExtension(files::utf8Of(typed.extension())))
        return {typed, *named};
    std::filesystem::path corrected = typed;
    corrected += picture::extensionOf(chosen);
    return {corrected, chosen};
}

// A raster file from the picture as it is shown: a BMP of the window is 24 bits a pixel. The
// note and the labels go into the file as text too, where the format has room for it, so that
// a search finds them.
std::vector<std::uint8_t> pictureFileBytes(picture::Format format, const ShownScreen& shown) {
    const std::string annotation =
        shown.annotation ? screen::annotationText(*shown.annotation) : std::string();
    std::vector<picture::PngText> texts;
    if (!annotation.empty()) texts.push_back({std::string(kCommentKeyword), annotation});
    if (picture::rowOf(format).drawing == picture::Drawing::Raster)
        return picture::encode(format, picture::drawnOf(shown.picture), texts);
    const answer::AnswerResult drawn = picture::drawFor(format, shown.answer, shown.answerLength,
                                                        shown.options,
                                                        {shown.title, {}, {}, annotation});
    return picture::encode(format, picture::drawnOf(drawn), texts);
}

}  // namespace shell
