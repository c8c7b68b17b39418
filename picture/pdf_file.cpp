#include "picture/pdf_file.h"

#include <zlib.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace picture {
namespace {

// zlib's lightest level with lazy matching: on the synthetic capture's 580 KB of content a
// sixth smaller than the greedy levels 1 to 3, in a third of the default level 6's time for
// the same size within one per cent.
constexpr int kLevel = 4;

// The PNG keywords and the entries that say the same.
constexpr std::pair<std::string_view, std::string screen::PdfDescription::*> kEntries[] = {
    {"Title", &screen::PdfDescription::title},
    {"Comment", &screen::PdfDescription::subject},
    {"Software", &screen::PdfDescription::producer},
    {"Creation Time", &screen::PdfDescription::creationTime},
};

screen::PdfDescription descriptionOf(std::span<const PngText> texts) {
    screen::PdfDescription description;
    for (const PngText& text : texts)
        for (const auto& [keyword, entry] : kEntries)
            if (text.keyword == keyword) description.*entry = text.text;
    return description;
}

std::optional<std::string> deflated(std::string_view content) {
    uLongf size = compressBound(static_cast<uLong>(content.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(content.data()),
                  static_cast<uLong>(content.size()), kLevel) != Z_OK)
        return std::nullopt;
    out.resize(size);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodePdf(const screen::PdfPage& page, std::span<const PngText> texts) {
    const screen::PdfSheet sheet = screen::pictureSheet(page);
    return encodePdf(std::span(&sheet, 1), texts);
}

std::vector<std::uint8_t> encodePdf(std::span<const screen::PdfSheet> sheets,
                                    std::span<const PngText> texts) {
    std::vector<screen::PdfSheet> deflatedSheets;
    deflatedSheets.reserve(sheets.size());
    for (const screen::PdfSheet& sheet : sheets) {
        std::optional<std::string> stream = deflated(sheet.content);
        if (!stream) return {};
        deflatedSheets.push_back(
            {sheet.widthQuarters, sheet.heightQuarters, std::move(*stream), sheet.text});
    }
    const std::string file =
        screen::pdfDocument(deflatedSheets, screen::PdfContent::Deflated, descriptionOf(texts));
    return {file.begin(), file.end()};
}

}  // namespace picture
