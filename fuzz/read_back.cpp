#include "fuzz/read_back.h"

#include <libxml/parser.h>

#include <algorithm>
#include <cstddef>

#include "tests/support/bmp_reading.h"
#include "tests/support/png_reading.h"

namespace velumarfuzz {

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

bool pngChunksWhole(const std::vector<std::uint8_t>& file) {
    constexpr std::size_t kSignatureSize = 8;
    constexpr std::size_t kChunkFraming = 12;  // length, type and checksum
    const std::vector<testsupport::PngChunk> chunks = testsupport::pngChunks(file);
    std::size_t length = kSignatureSize;
    for (const testsupport::PngChunk& chunk : chunks) {
        if (!chunk.checksumMatches) return false;
        length += kChunkFraming + chunk.data.size();
    }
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
    xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()),
                                     "render.svg", nullptr, kOptions);
    if (parsed == nullptr) return false;
    const xmlNode* root = xmlDocGetRootElement(parsed);
    const bool svgRoot = root != nullptr && xmlStrEqual(root->name, BAD_CAST "svg");
    xmlFreeDoc(parsed);
    return svgRoot;
}

}  // namespace velumarfuzz
