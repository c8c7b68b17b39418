/*
 * Reads encoder output back and answers yes or no, so that a fuzz target can require the answer.
 * The raster checks decode a file and compare the result with the expected picture, the PNG one
 * after walking its chunks. The SVG check leans on libxml2, and the PDF check follows the file's
 * own pointers from its tail to the table and on to the objects. The functions keep no state
 * between calls and may be called in any order.
 */
#include "fuzz/read_back.h"

#include <libxml/parser.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/bmp_reading.h"
#include "tests/support/png_reading.h"

namespace velumarfuzz {

// The sizes are compared as well as the bytes, because a 2 by 3 and a 3 by 2 picture hold equally
// many bytes.
bool samePicture(const screen::ScreenImage& a, const screen::ScreenImage& b) {
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

bool indicesInPalette(const screen::IndexImage& image) {
    constexpr std::size_t kLargestPalette = 256;
    return !image.palette.empty() && image.palette.size() <= kLargestPalette &&
           std::all_of(image.indices.begin(), image.indices.end(),
                       [&](std::uint8_t index) { return index < image.palette.size(); });
}

namespace {

// Adds up what the chunks should occupy and compares it with the file size, so bytes after IEND
// fail too. With 13, 10 and 0 data bytes in IHDR, IDAT and IEND the sum is 8 + 25 + 22 + 12 = 67.
bool pngChunksWhole(const std::vector<std::uint8_t>& file) {
    constexpr std::size_t kSignatureSize = 8;
    constexpr std::size_t kChunkFraming = 12;  // length, type and checksum
    const std::vector<testsupport::PngChunk> chunks = testsupport::pngChunks(file);
    std::size_t length = kSignatureSize;
    for (const testsupport::PngChunk& chunk : chunks) {
        if (!chunk.checksumMatches) return false;
        length += kChunkFraming + chunk.data.size();
    }
    // The empty test must come first, since back() on an empty vector is undefined.
    return !chunks.empty() && chunks.back().type == "IEND" && length == file.size();
}

}  // namespace

bool pngShows(const std::vector<std::uint8_t>& file, const screen::ScreenImage& picture) {
    return testsupport::isPng(file) && pngChunksWhole(file) &&
           samePicture(testsupport::decodePng(file), picture);
}

bool bmpShows(const std::vector<std::uint8_t>& file, const screen::ScreenImage& picture) {
    return samePicture(testsupport::decodeBmp(file), picture);
}

bool wellFormedSvg(std::string_view document) {
    constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // The name only labels libxml2's messages. The null encoding leaves it to the document to
    // declare its own.
    xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()),
                                     "render.svg", nullptr, kOptions);
    if (parsed == nullptr) return false;
    const xmlNode* root = xmlDocGetRootElement(parsed);
    // The root belongs to the parsed document, so its name is compared before the document is
    // freed.
    const bool svgRoot = root != nullptr && xmlStrEqual(root->name, BAD_CAST "svg");
    xmlFreeDoc(parsed);
    return svgRoot;
}

namespace {

// The number at the start of text, and the rest after it; nothing when there is none.
std::optional<std::size_t> leadingNumber(std::string_view& text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow counts as no number too, and text then stays as it was. On success "0000000017
    // 00000 n" gives 17 and leaves " 00000 n".
    if (error != std::errc{}) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

}  // namespace

bool pdfCrossReferenced(std::string_view file) {
    constexpr std::string_view kStart = "startxref\n";
    constexpr std::string_view kTable = "xref\n0 ";
    constexpr std::size_t kEntrySize = 20;
    if (!file.starts_with("%PDF-") || !file.ends_with("%%EOF\n")) return false;
    // Searching from the end finds the last startxref, even if the same words occur earlier in the
    // file's content.
    const std::size_t start = file.rfind(kStart);
    if (start == std::string_view::npos) return false;
    std::string_view rest = file.substr(start + kStart.size());
    const std::optional<std::size_t> table = leadingNumber(rest);
    // The offset is tested before substr, which throws when it starts beyond the end.
    if (!table || *table >= file.size() || !file.substr(*table).starts_with(kTable)) return false;
    rest = file.substr(*table + kTable.size());
    const std::optional<std::size_t> objects = leadingNumber(rest);
    if (!objects || !rest.starts_with("\n")) return false;
    rest.remove_prefix(1);
    if (rest.size() < *objects * kEntrySize) return false;
    // Entry 0 heads the list of free objects and has no body, so the walk starts at 1. If entry 3
    // says 120, the bytes at 120 must begin with "3 0 obj".
    for (std::size_t object = 1; object < *objects; ++object) {
        std::string_view entry = rest.substr(object * kEntrySize, kEntrySize);
        const std::optional<std::size_t> offset = leadingNumber(entry);
        if (!offset || *offset >= file.size()) return false;
        if (!file.substr(*offset).starts_with(std::to_string(object) + " 0 obj\n")) return false;
    }
    return true;
}

}  // namespace velumarfuzz
