// From the bytes of an answer file to the picture of the instrument's screen, without any
// user interface: what the desktop programs, the command line and the grab all call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "answer/answer_file.h"
#include "screen/image.h"
#include "screen/render_options.h"
#include "screen/svg_canvas.h"

namespace answer {

struct AnswerResult {
    AnswerStatus status = AnswerStatus::Empty;  // the file's verdict, decided before drawing
    AnswerLayout layout;
    // The picture; none when the verdict gives none, or when its memory could not be had.
    std::optional<screen::ScreenImage> image;
    std::string svg;  // the SVG document instead of the image, when one was asked for
    explicit operator bool() const { return image.has_value() || !svg.empty(); }
    // The verdict gives a picture but there was no memory for it.
    bool noCanvas() const { return givesPicture(status) && !image && svg.empty(); }
};

// `file` holds the first bytes of a file of fileLength bytes: at least the layout's
// neededLength, or the first kHeadLength when those already decide (what
// files::readAnswerFile reads).
AnswerResult renderAnswerFile(response::Bytes file, std::int64_t fileLength,
                              const screen::RenderOptions& options);

// The same screen as an SVG document (in svg; image stays empty).
AnswerResult renderAnswerFileSvg(response::Bytes file, std::int64_t fileLength,
                                 const screen::RenderOptions& options,
                                 const screen::SvgDescription& description);

// A whole answer file in memory.
AnswerResult renderAnswerFile(response::Bytes file, const screen::RenderOptions& options);

}  // namespace answer
