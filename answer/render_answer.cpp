#include "answer/render_answer.h"

#include "screen/render_dump.h"

namespace answer {
namespace {

// The only title the instrument's screen is drawn with.
constexpr std::int32_t kTitleVariant = 0;

}  // namespace

AnswerResult renderAnswerFile(response::Bytes file, std::int64_t fileLength,
                              const screen::RenderOptions& options) {
    AnswerResult result;
    result.layout = answerLayout(file, fileLength);
    result.status = answerStatus(result.layout, file);
    if (!givesPicture(result.status)) return result;
    screen::RenderResult rendered = screen::renderDump(
        walkedBytes(result.layout, file), readCatalog(result.layout, file), options, kTitleVariant);
    result.image = std::move(rendered.image);
    return result;
}

AnswerResult renderAnswerFileSvg(response::Bytes file, std::int64_t fileLength,
                                 const screen::RenderOptions& options,
                                 const screen::SvgDescription& description) {
    AnswerResult result;
    result.layout = answerLayout(file, fileLength);
    result.status = answerStatus(result.layout, file);
    if (!givesPicture(result.status)) return result;
    result.svg =
        screen::renderDumpSvg(walkedBytes(result.layout, file), readCatalog(result.layout, file),
                              options, description, kTitleVariant)
            .svg;
    return result;
}

AnswerResult renderAnswerFileIndexed(response::Bytes file, std::int64_t fileLength,
                                     const screen::RenderOptions& options) {
    AnswerResult result;
    result.layout = answerLayout(file, fileLength);
    result.status = answerStatus(result.layout, file);
    if (!givesPicture(result.status)) return result;
    result.indexed =
        screen::renderDumpIndexed(walkedBytes(result.layout, file),
                                  readCatalog(result.layout, file), options, kTitleVariant)
            .image;
    return result;
}

AnswerResult renderAnswerFile(response::Bytes file, const screen::RenderOptions& options) {
    return renderAnswerFile(file, static_cast<std::int64_t>(file.size()), options);
}

}  // namespace answer
