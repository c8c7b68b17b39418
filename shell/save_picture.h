// "Bild speichern unter…": the formats offered, the name suggested, and the file's bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "picture/formats.h"
#include "screen/annotation.h"
#include "screen/image.h"
#include "screen/render_options.h"
#include "shell/platform/platform.h"

namespace shell {

// What the window shows: the picture, and the answer file it was drawn from with the options
// it was drawn with, from which a vector file draws the same screen again.
struct ShownScreen {
    screen::ScreenImage picture;
    std::vector<std::uint8_t> answer;  // the file's first bytes, as files::readAnswerFile reads
    std::int64_t answerLength = 0;
    screen::RenderOptions options;
    std::string title;  // the file's name, a document's title
    // What options.annotation points into, kept as long as a vector file may be drawn again.
    std::shared_ptr<const screen::Annotation> annotation{};
};

// The dialog's name of a file type: "PNG-Bild".
std::string_view saveLabelOf(picture::Format format);

// The save dialog's file types, in the order of picture::formats().
std::vector<platform::SaveFormat> saveFormats();

// The name the dialog suggests: the shown file's name without its extension; "velumar" when
// the picture has no file.
std::string suggestedStem(std::string_view shownName);

// Where and in which format the picture goes. The extension typed wins over the file type
// chosen, as the command line's -o does; a name of no format's extension keeps it and gets
// the chosen type's added, so that the name always tells what the file holds.
struct SaveAs {
    std::filesystem::path path;
    picture::Format format;
};
SaveAs saveAsTyped(const std::filesystem::path& typed, picture::Format chosen);

// The file's bytes, a raster file from the picture shown, a vector file drawn again from the
// answer file; empty when the picture has no pixels or the memory cannot be had.
std::vector<std::uint8_t> pictureFileBytes(picture::Format format, const ShownScreen& shown);

}  // namespace shell
