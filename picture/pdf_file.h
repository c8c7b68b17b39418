// PDF files of screen pictures: the page the PDF canvas drew (screen/pdf_canvas.h), its content
// stream deflated with zlib, and what a PNG file of the picture says about itself in the
// information dictionary.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "picture/png_file.h"
#include "screen/pdf_canvas.h"

namespace picture {

// The PNG's text keywords that have an entry of the information dictionary: Title the title,
// Comment the subject (the trace sources), Software the producer, Creation Time (RFC 3339) the
// creation date. Other texts are left out, and without texts so is the dictionary, so that the
// file is the same for the same picture.
//
// The file's bytes; empty when the memory cannot be had.
std::vector<std::uint8_t> encodePdf(const screen::PdfPage& page,
                                    std::span<const PngText> texts = {});

// A document of several sheets in their order, each content stream deflated, described by
// `texts` as above.
std::vector<std::uint8_t> encodePdf(std::span<const screen::PdfSheet> sheets,
                                    std::span<const PngText> texts = {});

}  // namespace picture
