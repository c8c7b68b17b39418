// From the bytes of an answer file to the picture of the instrument's screen, without any
// user interface: what the desktop programs, the command line and the grab all call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "answer/answer_file.h"
#include "screen/image.h"
#include "screen/index_canvas.h"
#include "screen/pdf_canvas.h"
#include "screen/render_options.h"
#include "screen/svg_canvas.h"

namespace answer {

struct AnswerResult {
    AnswerStatus status = AnswerStatus::Empty;  // the file's verdict, decided before drawing
    AnswerLayout layout;
    // The picture; none when the verdict gives none, or when its memory could not be had.
    std::optional<screen::ScreenImage> image;
    std::string svg;  // the SVG document instead of the image, when one was asked for
    // The picture as palette indices instead of the image, when they were asked for.
    std::optional<screen::IndexImage> indexed;
    // The page of a PDF document instead of the image, when one was asked for.
    std::optional<screen::PdfPage> pdf;
    explicit operator bool() const { return image || indexed || !svg.empty() || pdf; }
    // The verdict gives a picture but there was no memory for it.
    bool noCanvas() const { return givesPicture(status) && !*this; }
};

// What any picture of the file is drawn from: the verdict and the layout, and when the verdict
// gives a picture the bytes the passes may walk and the catalog, as screen::drawList takes
// them. A drawing sink of its own needs nothing more.
struct AnswerScreen {
    AnswerStatus status = AnswerStatus::Empty;
    AnswerLayout layout;
    response::Bytes list;  // a view into the file
    response::TraceSourceCatalog catalog;
};

// `file` holds the first bytes of a file of fileLength bytes: at least the layout's
// neededLength, or the first kHeadLength when those already decide (what
// files::readAnswerFile reads).
AnswerScreen answerScreen(response::Bytes file, std::int64_t fileLength);

// The picture of the screen, for file as answerScreen takes it.
AnswerResult renderAnswerFile(response::Bytes file, std::int64_t fileLength,
                              const screen::RenderOptions& options);

// The same screen as an SVG document (in svg; image stays empty).
AnswerResult renderAnswerFileSvg(response::Bytes file, std::int64_t fileLength,
                                 const screen::RenderOptions& options,
                                 const screen::SvgDescription& description);

// The same screen as palette indices (in indexed; image stays empty), for a file encoder that
// takes them: no RGB picture to make and read back.
AnswerResult renderAnswerFileIndexed(response::Bytes file, std::int64_t fileLength,
                                     const screen::RenderOptions& options);

// The same screen as the page of a PDF document (in pdf; image stays empty), its content
// stream plain for a writer that deflates it.
AnswerResult renderAnswerFilePdf(response::Bytes file, std::int64_t fileLength,
                                 const screen::RenderOptions& options);

// A whole answer file in memory.
AnswerResult renderAnswerFile(response::Bytes file, const screen::RenderOptions& options);

}  // namespace answer
