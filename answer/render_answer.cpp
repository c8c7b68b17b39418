/*
 * Judges an answer file and, when the verdict allows a picture, draws its screen as an image, an
 * SVG document, palette indices or a PDF page. Each output has a function that passes renderWith a
 * lambda filling one field of the result; renderWith gets verdict, layout, list and catalog from
 * answerScreen and decides whether the lambda runs. The list is a view, so the file's bytes must
 * stay alive while drawing.
 */
#include "answer/render_answer.h"

#include "screen/render_dump.h"

namespace answer {
namespace {

// The only title the instrument's screen is drawn with.
constexpr std::int32_t kTitleVariant = 0;

// The verdict on the file before anything is drawn; `draw` (list, catalog, result) only for a
// file that gives a picture.
template <typename Draw>
AnswerResult renderWith(response::Bytes file, std::int64_t fileLength, Draw draw) {
    const AnswerScreen screen = answerScreen(file, fileLength);
    AnswerResult result;
    result.layout = screen.layout;
    result.status = screen.status;
    // Otherwise the output fields stay empty and the status alone says why; noCanvas depends on
    // this to tell a refused file from a failed drawing.
    if (givesPicture(result.status)) draw(screen.list, screen.catalog, result);
    return result;
}

}  // namespace

AnswerScreen answerScreen(response::Bytes file, std::int64_t fileLength) {
    AnswerScreen screen;
    screen.layout = answerLayout(file, fileLength);
    screen.status = answerStatus(screen.layout, file);
    if (givesPicture(screen.status)) {
        // The view runs past the list: with 1000 list bytes and 20 of catalog in a 1032-byte file,
        // the block starts at 8 and the view holds 1024 bytes, separator, catalog and closing
        // included.
        screen.list = walkedBytes(screen.layout, file);
        screen.catalog = readCatalog(screen.layout, file);
    }
    return screen;
}

AnswerResult renderAnswerFile(response::Bytes file, std::int64_t fileLength,
                              const screen::RenderOptions& options) {
    return renderWith(file, fileLength,
                      [&](response::Bytes list, const response::TraceSourceCatalog& catalog,
                          AnswerResult& result) {
                          result.image =
                              screen::renderDump(list, catalog, options, kTitleVariant).image;
                      });
}

AnswerResult renderAnswerFileSvg(response::Bytes file, std::int64_t fileLength,
                                 const screen::RenderOptions& options,
                                 const screen::SvgDescription& description) {
    return renderWith(
        file, fileLength,
        [&](response::Bytes list, const response::TraceSourceCatalog& catalog,
            AnswerResult& result) {
            // svg is a plain string, so an empty document counts as no picture.
            result.svg =
                screen::renderDumpSvg(list, catalog, options, description, kTitleVariant).svg;
        });
}

AnswerResult renderAnswerFileIndexed(response::Bytes file, std::int64_t fileLength,
                                     const screen::RenderOptions& options) {
    return renderWith(
        file, fileLength,
        [&](response::Bytes list, const response::TraceSourceCatalog& catalog,
            AnswerResult& result) {
            result.indexed = screen::renderDumpIndexed(list, catalog, options, kTitleVariant).image;
        });
}

AnswerResult renderAnswerFilePdf(response::Bytes file, std::int64_t fileLength,
                                 const screen::RenderOptions& options) {
    return renderWith(
        file, fileLength,
        [&](response::Bytes list, const response::TraceSourceCatalog& catalog,
            AnswerResult& result) {
            result.pdf = screen::renderDumpPdf(list, catalog, options, kTitleVariant).page;
        });
}

AnswerResult renderAnswerFile(response::Bytes file, const screen::RenderOptions& options) {
    // The span's size is taken as the file's length, so a prefix that ends inside the list would
    // come out as BlockTooLong.
    return renderAnswerFile(file, static_cast<std::int64_t>(file.size()), options);
}

}  // namespace answer
