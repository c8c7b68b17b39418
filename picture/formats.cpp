/*
 * Ties each picture format to a function that draws the screen for it and one that turns the
 * drawing into file bytes. Both steps go through one constant table: drawFor calls the draw
 * function of the format's row, drawnOf wraps the result in views, and encode calls the row's
 * encoder on them. The views own nothing, so the result has to outlive the encode call. PNG and
 * BMP share a draw function, so one result serves both; a format whose encoder finds no drawing of
 * its kind yields an empty file.
 */
#include "picture/formats.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "picture/bmp_file.h"
#include "picture/pdf_file.h"

namespace picture {

namespace {

// Drawn as palette indices: one byte a pixel, no RGB picture to make and read back.
answer::AnswerResult drawIndices(response::Bytes file, std::int64_t length,
                                 const screen::RenderOptions& options,
                                 const screen::SvgDescription&) {
    return answer::renderAnswerFileIndexed(file, length, options);
}

answer::AnswerResult drawSvg(response::Bytes file, std::int64_t length,
                             const screen::RenderOptions& options,
                             const screen::SvgDescription& description) {
    return answer::renderAnswerFileSvg(file, length, options, description);
}

answer::AnswerResult drawPdf(response::Bytes file, std::int64_t length,
                             const screen::RenderOptions& options, const screen::SvgDescription&) {
    return answer::renderAnswerFilePdf(file, length, options);
}

// Indices win when both drawings are present; pixels are the fallback, as for a ScreenImage passed
// to drawnOf.
std::vector<std::uint8_t> pngFile(const Drawn& drawn, std::span<const PngText> texts) {
    if (drawn.indexed != nullptr) return encodePng(*drawn.indexed, texts);
    if (drawn.image != nullptr) return encodePng(*drawn.image, texts);
    return {};
}

// The texts are dropped here; the parameter is there only to fit EncodeFunction.
std::vector<std::uint8_t> bmpFile(const Drawn& drawn, std::span<const PngText>) {
    if (drawn.indexed != nullptr) return encodeBmp(*drawn.indexed);
    if (drawn.image != nullptr) return encodeBmp(*drawn.image);
    return {};
}

// The document's bytes are the file, so an empty document gives the same empty result as a
// failure.
std::vector<std::uint8_t> svgFile(const Drawn& drawn, std::span<const PngText>) {
    return {drawn.document.begin(), drawn.document.end()};
}

std::vector<std::uint8_t> pdfFile(const Drawn& drawn, std::span<const PngText> texts) {
    if (drawn.page == nullptr) return {};
    return encodePdf(*drawn.page, texts);
}

// Order matters: formats() hands the rows out as they stand, and rowOf falls back on the first.
constexpr std::array kFormats{
    FormatRow{Format::Png, "png", ".png", Drawing::Raster, drawIndices, pngFile},
    FormatRow{Format::Bmp, "bmp", ".bmp", Drawing::Raster, drawIndices, bmpFile},
    FormatRow{Format::Svg, "svg", ".svg", Drawing::Vector, drawSvg, svgFile},
    FormatRow{Format::Pdf, "pdf", ".pdf", Drawing::Vector, drawPdf, pdfFile},
};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so "pn" does not match "png". The unsigned
    // char parameters keep bytes above 0x7F from reaching std::tolower as negative values, which
    // is undefined.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

}  // namespace

std::span<const FormatRow> formats() { return kFormats; }

const FormatRow& rowOf(Format format) {
    for (const FormatRow& row : kFormats) {
        if (row.format == format) return row;
    }
    return kFormats.front();
}

std::string_view extensionOf(Format format) { return rowOf(format).extension; }

std::optional<Format> formatNamed(std::string_view name) {
    for (const FormatRow& row : kFormats) {
        if (sameIgnoringCase(row.name, name)) return row.format;
    }
    return std::nullopt;
}

// The dot is part of the comparison: ".PNG" finds Png, while "png" and an empty extension find
// nothing.
std::optional<Format> formatWithExtension(std::string_view extension) {
    for (const FormatRow& row : kFormats) {
        if (sameIgnoringCase(row.extension, extension)) return row.format;
    }
    return std::nullopt;
}

answer::AnswerResult drawFor(Format format, response::Bytes file, std::int64_t length,
                             const screen::RenderOptions& options,
                             const screen::SvgDescription& description) {
    return rowOf(format).draw(file, length, options, description);
}

// Parts the result lacks become null pointers, which the encoders test for. Do not keep the Drawn
// of a temporary result, as its pointers would dangle.
Drawn drawnOf(const answer::AnswerResult& result) {
    return Drawn{result.image ? &*result.image : nullptr,
                 result.indexed ? &*result.indexed : nullptr, result.svg,
                 result.pdf ? &*result.pdf : nullptr};
}

Drawn drawnOf(const screen::ScreenImage& image) { return Drawn{&image, nullptr, {}}; }

std::vector<std::uint8_t> encode(Format format, const Drawn& drawn,
                                 std::span<const PngText> texts) {
    return rowOf(format).encode(drawn, texts);
}

}  // namespace picture
