// The PDF canvas: a drawing sink that writes the screen as the one page of a PDF document,
// the drawings grouped into paths as screen/path_canvas.h groups them. The page is the
// picture's size at 96 pixels an inch; its content stream draws in pixels, y downward, so that
// a renderer at 96 dpi without smoothing sets the pixels the pixel canvas sets. Rectangles are
// filled paths from whole pixels; lines run between pixel centres a pixel wide with square
// caps, so that a line covers both its end pixels; everything is clipped to the picture.
//
// The content stream is written plain: a writer that has a deflater compresses it and hands
// it to pdfDocument as deflated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "screen/image.h"
#include "screen/path_canvas.h"

namespace screen {

struct PdfPaths {
    std::string content;  // the page's drawing so far
    // The colours the content stream has set, so that a path in the same colour sets none.
    std::optional<Colour> fill;
    std::optional<Colour> stroke;
};

void openPath(PdfPaths& pdf, PathKind kind, Colour colour);
void appendRectangle(PdfPaths& pdf, PathPoint pen, std::int64_t x0, std::int64_t y0,
                     std::int64_t x1, std::int64_t y1);
void appendLine(PdfPaths& pdf, PathPoint pen, PathPoint from, PathPoint to);
void closePath(PdfPaths& pdf, PathKind kind, Colour colour);

using PdfCanvas = PathCanvas<PdfPaths>;

// A PDF canvas of the given size, nothing drawn; it starts white and Filled.
PdfCanvas beginPdf(std::int32_t width, std::int32_t height);

// The page: its size in pixels, and its content stream: the pixel grid and the clip set up,
// the background, everything drawn, in drawing order.
struct PdfPage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string content;
};

PdfPage finishPdfPage(PdfCanvas& canvas, Colour background);

// What the document says about itself in its information dictionary, each entry left out when
// empty and the dictionary when all are: the input's name, the trace sources, the program, and
// the time of the capture (RFC 3339, as 2024-05-17T09:30:00Z; left out in another form).
struct PdfDescription {
    std::string title;
    std::string subject;
    std::string producer;
    std::string creationTime;
};

enum class PdfContent { Plain, Deflated };

// The whole file: a page of width by height pixels with the content stream (deflated by the
// caller when it says so) and the information dictionary.
std::string pdfDocument(std::int32_t width, std::int32_t height, std::string_view content,
                        PdfContent encoding, const PdfDescription& description);

// A sheet of paper in points.
struct PdfPaper {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
inline constexpr PdfPaper kA4Paper{595, 842};
inline constexpr PdfPaper kLetterPaper{612, 792};

// One page of a document of several: its size in quarter points, its content stream, and
// whether that writes text in the document's one font (Helvetica).
struct PdfSheet {
    std::int64_t widthQuarters = 0;
    std::int64_t heightQuarters = 0;
    std::string content;
    bool text = false;
};

// Where a picture of width by height pixels stands on the paper above a caption of so many
// lines: its top-left corner in points from the paper's top-left corner, and its pixel's side in
// points. It fills the space within the margins and above the caption, no larger than at 96
// pixels an inch, and the picture and the caption together stand in the paper's middle.
struct PdfPlacement {
    double left = 0;
    double top = 0;
    double pixel = 0;
};
PdfPlacement placementOn(PdfPaper paper, std::int32_t width, std::int32_t height,
                         std::size_t captionLines);

// The page of the picture's size, as pdfDocument above writes it.
PdfSheet pictureSheet(const PdfPage& page);
// The picture placed on the paper, the caption's lines below it, each line a text from
// outside (read as screen::codePointsOf reads it).
PdfSheet paperSheet(const PdfPage& picture, PdfPaper paper, std::span<const std::string> caption);
// The caption's lines alone, from the top of the paper's margins: the page of an input that
// gave no picture.
PdfSheet paperSheet(PdfPaper paper, std::span<const std::string> caption);

// The whole file of the sheets in their order, their content streams deflated by the caller
// when it says so. One sheet of pictureSheet gives the bytes of pdfDocument above.
std::string pdfDocument(std::span<const PdfSheet> sheets, PdfContent encoding,
                        const PdfDescription& description);

// The whole file with the canvas's content stream as it is.
std::string finishPdf(PdfCanvas& canvas, Colour background, const PdfDescription& description);

// A PDF date (D:20240517093000Z) from an RFC 3339 time; nothing for another form.
std::optional<std::string> pdfDate(std::string_view rfc3339);

// A PDF text string: printable ASCII as a literal string, anything else as UTF-16BE with its
// byte-order mark, read as screen::codePointsOf reads it and the control characters left out.
std::string pdfTextString(std::string_view text);

// A literal string of the text in WinAnsiEncoding, for a font that uses it: a character the
// encoding lacks reads as "?", control characters are left out, and every byte outside
// printable ASCII, and each of ( ) and the backslash, is escaped.
std::string winAnsiString(std::string_view text);

}  // namespace screen
