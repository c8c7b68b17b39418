// Fuzzes the road `velumar render` and the window's save take from the bytes of an answer file
// to a picture file, for every row of the format table: the drawing the format asks for (palette
// indices for PNG and BMP, the document for SVG) and the file made from it, and the file made
// from the pixel canvas's picture as the window has it. Besides the sanitizers it checks that a
// format draws a picture exactly when the pixel canvas does, that the index canvas draws the
// pixel canvas's picture, that libpng and a plain BMP reader read that picture back from every
// PNG and BMP file, that the PNG from the indices is the pixel picture's file, that the SVG
// document is well-formed XML without control characters, and that the PDF file's
// cross-reference gives each object's place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "answer/render_answer.h"
#include "fuzz/answer_input.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/read_back.h"
#include "fuzz/render_input.h"
#include "fuzz/text_checks.h"
#include "picture/formats.h"
#include "screen/index_canvas.h"

namespace {

using velumarfuzz::AnswerInput;

// What a reader of the format takes from the file: the picture, or a well-formed document.
bool fileShows(picture::Format format, const std::vector<std::uint8_t>& file,
               const screen::ScreenImage& picture) {
    switch (format) {
        case picture::Format::Png:
            return velumarfuzz::pngShows(file, picture);
        case picture::Format::Bmp:
            return velumarfuzz::bmpShows(file, picture);
        case picture::Format::Svg: {
            const std::string_view document(reinterpret_cast<const char*>(file.data()),
                                            file.size());
            return !velumarfuzz::hasControlCharacter(document) &&
                   velumarfuzz::wellFormedSvg(document);
        }
        case picture::Format::Pdf:
            return velumarfuzz::pdfCrossReferenced(
                std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    }
    return true;  // a format this target has no reader for; the switch's warning names it
}

void checkIndices(const answer::AnswerResult& drawn, const screen::ScreenImage& picture) {
    VELUMAR_FUZZ_REQUIRE(drawn.indexed && !drawn.image && drawn.svg.empty());
    VELUMAR_FUZZ_REQUIRE(velumarfuzz::indicesInPalette(*drawn.indexed));
    VELUMAR_FUZZ_REQUIRE(velumarfuzz::samePicture(screen::screenImageOf(*drawn.indexed), picture));
}

void checkFormat(const picture::FormatRow& row, const AnswerInput& input,
                 const answer::AnswerResult& pixels, const std::string& title) {
    const screen::SvgDescription description{title, "2026-12-22T11:17:25Z"};
    std::vector<picture::PngText> texts;
    if (!title.empty()) texts.push_back({"Title", title});
    const answer::AnswerResult drawn =
        row.draw(response::Bytes(input.file, input.length),
                 static_cast<std::int64_t>(input.length), input.options, description);
    VELUMAR_FUZZ_REQUIRE(drawn.status == pixels.status);
    VELUMAR_FUZZ_REQUIRE(static_cast<bool>(drawn) == pixels.image.has_value());
    if (!drawn) return;
    const screen::ScreenImage& picture = *pixels.image;
    const std::vector<std::uint8_t> file = row.encode(picture::drawnOf(drawn), texts);
    VELUMAR_FUZZ_REQUIRE(!file.empty());
    VELUMAR_FUZZ_REQUIRE(fileShows(row.format, file, picture));
    if (row.drawing != picture::Drawing::Raster) return;

    checkIndices(drawn, picture);
    const std::vector<std::uint8_t> fromPixels = row.encode(picture::drawnOf(picture), texts);
    VELUMAR_FUZZ_REQUIRE(fileShows(row.format, fromPixels, picture));
    if (row.format == picture::Format::Png) VELUMAR_FUZZ_REQUIRE(fromPixels == file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AnswerInput input = velumarfuzz::splitAnswerInput(data, size);
    const answer::AnswerResult pixels =
        answer::renderAnswerFile(response::Bytes(input.file, input.length), input.options);
    const std::string title = velumarfuzz::pictureTitle(input);
    for (const picture::FormatRow& row : picture::formats()) checkFormat(row, input, pixels, title);
    return 0;
}
