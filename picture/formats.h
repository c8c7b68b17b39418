// The picture files the programs write, one row of kFormats each: how the screen is drawn for
// the file, and how the file is made from what was drawn. The command line takes a row's name
// for -f and its extension from an output's name; the window offers every row in its save
// dialog. A new format is a new row.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "answer/render_answer.h"
#include "picture/png_file.h"
#include "response/byte_reader.h"
#include "screen/image.h"
#include "screen/index_canvas.h"
#include "screen/pdf_canvas.h"
#include "screen/render_options.h"
#include "screen/svg_canvas.h"

namespace picture {

enum class Format { Png, Bmp, Svg, Pdf };

// A raster file is made from the screen's pixels or palette indices, so a picture already drawn
// will do; a vector file from a document drawn for it.
enum class Drawing { Raster, Vector };

// What an encoder reads, one of them set: the screen as pixels, as palette indices, the
// document a vector format was drawn as, or the page of a PDF document. Views into what the
// caller keeps.
struct Drawn {
    const screen::ScreenImage* image = nullptr;
    const screen::IndexImage* indexed = nullptr;
    std::string_view document;
    const screen::PdfPage* page = nullptr;
};

// `file` holds the first bytes of a file of `length` bytes, as answer::renderAnswerFile takes
// them; the description is the title and time a document carries.
using DrawFunction = answer::AnswerResult (*)(response::Bytes file, std::int64_t length,
                                              const screen::RenderOptions& options,
                                              const screen::SvgDescription& description);
// Empty when nothing was drawn for the format or the memory cannot be had; `texts` go into the
// formats that carry them.
using EncodeFunction = std::vector<std::uint8_t> (*)(const Drawn& drawn,
                                                     std::span<const PngText> texts);

struct FormatRow {
    Format format;
    std::string_view name;       // lower case, as -f takes it
    std::string_view extension;  // with its dot, as std::filesystem::path::extension gives it
    Drawing drawing;
    DrawFunction draw;
    EncodeFunction encode;
};

// In the order the window offers them; the first is the default.
std::span<const FormatRow> formats();

const FormatRow& rowOf(Format format);

std::string_view extensionOf(Format format);

// The format of a name as -f takes it, or of an extension with its dot, in any case; nothing
// for a name or extension of no format.
std::optional<Format> formatNamed(std::string_view name);
std::optional<Format> formatWithExtension(std::string_view extension);

// The screen of an answer file drawn as the format needs it: palette indices for a raster
// file, the document for a vector file.
answer::AnswerResult drawFor(Format format, response::Bytes file, std::int64_t length,
                             const screen::RenderOptions& options,
                             const screen::SvgDescription& description);

Drawn drawnOf(const answer::AnswerResult& result);
Drawn drawnOf(const screen::ScreenImage& image);

// The file's bytes; empty when nothing was drawn for the format or the memory cannot be had.
std::vector<std::uint8_t> encode(Format format, const Drawn& drawn,
                                 std::span<const PngText> texts = {});

}  // namespace picture
