// Fuzzes the road `velumar render` takes from the bytes of an answer file to a picture file: the
// index canvas with its PNG and BMP files, and the SVG document. Besides the sanitizers it
// checks that the index canvas draws the pixel canvas's picture, that libpng and a plain BMP
// reader read that picture back from the files, that the PNG from the indices is the file the
// pixel picture gives, and that the SVG document is well-formed XML without control characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "fuzz/answer_input.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/read_back.h"
#include "fuzz/render_input.h"
#include "fuzz/text_checks.h"
#include "picture/bmp_file.h"
#include "picture/png_file.h"
#include "screen/index_canvas.h"

namespace {

using velumarfuzz::AnswerInput;

void checkFiles(const screen::IndexImage& indexed, const screen::ScreenImage& picture,
                const std::string& title) {
    std::vector<picture::PngText> texts;
    if (!title.empty()) texts.push_back({"Title", title});
    const std::vector<std::uint8_t> png = picture::encodePng(indexed, texts);
    VELUMAR_FUZZ_REQUIRE(velumarfuzz::pngShows(png, picture));
    VELUMAR_FUZZ_REQUIRE(picture::encodePng(picture, texts) == png);
    VELUMAR_FUZZ_REQUIRE(velumarfuzz::bmpShows(picture::encodeBmp(indexed), picture));
}

void checkSvg(const AnswerInput& input, const answer::AnswerResult& pixels,
              const std::string& title) {
    const screen::SvgDescription description{title, "2026-12-22T11:17:25Z"};
    const answer::AnswerResult result = answer::renderAnswerFileSvg(
        response::Bytes(input.file, input.length), static_cast<std::int64_t>(input.length),
        input.options, description);
    VELUMAR_FUZZ_REQUIRE(result.status == pixels.status);
    VELUMAR_FUZZ_REQUIRE(!result.image && !result.indexed);
    VELUMAR_FUZZ_REQUIRE(result.svg.empty() == !pixels.image);
    if (result.svg.empty()) return;
    VELUMAR_FUZZ_REQUIRE(!velumarfuzz::hasControlCharacter(result.svg));
    VELUMAR_FUZZ_REQUIRE(velumarfuzz::wellFormedSvg(result.svg));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AnswerInput input = velumarfuzz::splitAnswerInput(data, size);
    const response::Bytes file(input.file, input.length);
    const answer::AnswerResult pixels = answer::renderAnswerFile(file, input.options);
    const answer::AnswerResult indices = answer::renderAnswerFileIndexed(
        file, static_cast<std::int64_t>(input.length), input.options);
    VELUMAR_FUZZ_REQUIRE(indices.status == pixels.status);
    VELUMAR_FUZZ_REQUIRE(!indices.image && indices.svg.empty());
    VELUMAR_FUZZ_REQUIRE(indices.indexed.has_value() == pixels.image.has_value());
    const std::string title = velumarfuzz::pictureTitle(input);
    if (indices.indexed) {
        VELUMAR_FUZZ_REQUIRE(velumarfuzz::indicesInPalette(*indices.indexed));
        const screen::ScreenImage picture = screen::screenImageOf(*indices.indexed);
        VELUMAR_FUZZ_REQUIRE(velumarfuzz::samePicture(picture, *pixels.image));
        checkFiles(*indices.indexed, picture, title);
    }
    checkSvg(input, pixels, title);
    return 0;
}
