#include "picture/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "screen/unicode_text.h"

namespace picture {

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkFraming = 12;  // length, type, CRC
constexpr std::size_t kHeaderDataSize = 13;
constexpr std::uint8_t kColourTypeRgb = 2;
constexpr std::uint8_t kColourTypePalette = 3;
constexpr std::uint8_t kCompressionDeflate = 0;
constexpr std::uint8_t kFilterMethodAdaptive = 0;
constexpr std::uint8_t kNoInterlace = 0;
constexpr std::uint8_t kRowFilterNone = 0;
constexpr std::size_t kMaxKeywordLength = 79;
constexpr std::uint8_t kFirstPrintable = 0x20;
constexpr std::uint8_t kLastLatin1 = 0xFF;
constexpr std::uint8_t kDelete = 0x7F;
constexpr std::uint8_t kLastAscii = 0x7F;
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;

constexpr std::size_t kBytesPerPixel = 3;
constexpr std::size_t kMaxPaletteSize = 256;
// Four slots a palette entry keep the open-addressing probes short.
constexpr unsigned kSlotBits = 10;
constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;
constexpr std::uint32_t kHashMultiplier = 2654435761u;  // Knuth's multiplicative hash
constexpr std::uint32_t kNoColour = 0xFFFFFFFF;         // above every 24-bit colour: an empty slot

// zlib's strongest parse (lazy matching) with a shorter search. Most of a screen is
// background, and every position of a run of it lands in the same hash chain, so the match
// that pays, the same bytes a row or a few rows up, sits a row's length or more deep in the
// chain: 512 links reach one row up at 1024 pixels (4 bits, 513 bytes a row), an 8 KiB window
// sixteen rows, where zlib's level 9 walks 4096 links over 32 KiB for a sixth less at three
// times the time. Chosen by measuring the samples and the synthetic capture (README).
constexpr int kLevel = 9;
constexpr int kWindowBits = 13;
constexpr int kMemoryLevel = 8;
constexpr int kGoodLength = 8;
constexpr int kMaxLazy = 16;
constexpr int kNiceLength = 258;
constexpr int kMaxChain = 512;
constexpr std::size_t kFirstOutputShare = 16;
constexpr std::size_t kFirstOutputExtra = 1024;

struct Palette {
    std::vector<std::uint8_t> rgb;  // three bytes an entry
    std::size_t size() const { return rgb.size() / kBytesPerPixel; }
};

// The palette under construction: every colour seen so far, found through a small hash table.
struct ColourTable {
    std::array<std::uint32_t, kSlotCount> keys;
    std::array<std::uint8_t, kSlotCount> indices{};
    Palette& palette;

    explicit ColourTable(Palette& target) : palette(target) { keys.fill(kNoColour); }
};

std::uint32_t colourKey(const std::uint8_t* pixel) {
    return std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
}

// The palette index of the colour, added when new; nothing once a 257th colour turns up.
std::optional<std::uint8_t> paletteIndex(ColourTable& table, std::uint32_t key) {
    std::size_t slot = (key * kHashMultiplier) >> (32 - kSlotBits);
    while (table.keys[slot] != kNoColour) {
        if (table.keys[slot] == key) return table.indices[slot];
        slot = (slot + 1) & (kSlotCount - 1);
    }
    if (table.palette.size() == kMaxPaletteSize) return std::nullopt;
    const auto index = static_cast<std::uint8_t>(table.palette.size());
    table.palette.rgb.insert(table.palette.rgb.end(),
                             {static_cast<std::uint8_t>(key >> 16),
                              static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key)});
    table.keys[slot] = key;
    table.indices[slot] = index;
    return index;
}

std::uint64_t load64(const std::uint8_t* bytes) {
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// How many pixels from `pixel` on, at most `limit`, have its colour. A run of one colour is a
// stretch of bytes each equal to the byte one pixel before, compared eight at a time.
std::size_t runLength(const std::uint8_t* pixel, std::size_t limit) {
    const std::size_t span = (limit - 1) * kBytesPerPixel;
    std::size_t same = 0;
    while (same + sizeof(std::uint64_t) <= span &&
           load64(pixel + kBytesPerPixel + same) == load64(pixel + same)) {
        same += sizeof(std::uint64_t);
    }
    while (same < span && pixel[kBytesPerPixel + same] == pixel[same]) ++same;
    return 1 + same / kBytesPerPixel;
}

int bitDepthFor(std::size_t paletteSize) {
    if (paletteSize <= 2) return 1;
    if (paletteSize <= 4) return 2;
    if (paletteSize <= 16) return 4;
    return 8;
}

std::size_t packedRowBytes(std::size_t width, int bitDepth) {
    return (width * static_cast<std::size_t>(bitDepth) + 7) / 8;
}

// The scanlines as deflate takes them: each row its filter byte, then its pixels.
struct Scanlines {
    std::vector<std::uint8_t> bytes;
    std::size_t rowBytes = 0;  // without the filter byte
};

// One index byte a pixel, each row after its filter byte. Most of a screen is long runs of the
// background, so the palette is looked up once a run; a run may go on into the next row.
bool indexRows(const screen::ScreenImage& image, Palette& palette, Scanlines& lines) {
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    lines.rowBytes = width;
    lines.bytes.resize((width + 1) * height);
    ColourTable table(palette);
    // Runs alternate mostly between the background and one other colour (a dotted graticule,
    // a trace): the colour before the last one is kept beside the table.
    std::uint32_t earlierKey = kNoColour;
    std::uint8_t earlierIndex = 0;
    std::uint32_t lastKey = kNoColour;
    std::uint8_t lastIndex = 0;
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = lines.bytes.data() + y * (width + 1);
        row[0] = kRowFilterNone;
        const std::uint8_t* pixels = image.rgb.data() + y * width * kBytesPerPixel;
        for (std::size_t x = 0; x < width;) {
            const std::uint32_t key = colourKey(pixels + x * kBytesPerPixel);
            if (key != lastKey) {
                std::uint8_t index = earlierIndex;
                if (key != earlierKey) {
                    const auto found = paletteIndex(table, key);
                    if (!found) return false;
                    index = *found;
                }
                earlierKey = std::exchange(lastKey, key);
                earlierIndex = std::exchange(lastIndex, index);
            }
            const std::size_t run = runLength(pixels + x * kBytesPerPixel, width - x);
            std::memset(row + 1 + x, lastIndex, run);
            x += run;
        }
    }
    return true;
}

// The pixels of one packed byte, the leftmost in the high bits; missing ones past the row's end
// are 0.
std::uint8_t packedByte(const std::uint8_t* indices, std::size_t count, int bitDepth) {
    unsigned byte = 0;
    const std::size_t perByte = static_cast<std::size_t>(8 / bitDepth);
    for (std::size_t k = 0; k < perByte; ++k) {
        byte = byte << bitDepth | (k < count ? indices[k] : 0u);
    }
    return static_cast<std::uint8_t>(byte);
}

// Packs the index rows to the bit depth in place: every packed row starts no later than its
// unpacked one, so nothing is overwritten before it is read. The whole bytes of a row take the
// short loop of their depth; a row's last, partly filled byte the general one.
void packRows(Scanlines& lines, std::size_t height, int bitDepth) {
    if (bitDepth == 8) return;
    const std::size_t width = lines.rowBytes;
    const std::size_t packed = packedRowBytes(width, bitDepth);
    const std::size_t perByte = static_cast<std::size_t>(8 / bitDepth);
    const std::size_t whole = width / perByte;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* from = lines.bytes.data() + y * (width + 1) + 1;
        std::uint8_t* to = lines.bytes.data() + y * (packed + 1);
        to[0] = kRowFilterNone;
        if (bitDepth == 4) {
            for (std::size_t i = 0; i < whole; ++i) {
                to[1 + i] = static_cast<std::uint8_t>(from[2 * i] << 4 | from[2 * i + 1]);
            }
        } else {
            for (std::size_t i = 0; i < whole; ++i) {
                to[1 + i] = packedByte(from + i * perByte, perByte, bitDepth);
            }
        }
        if (whole < packed) {
            to[1 + whole] = packedByte(from + whole * perByte, width - whole * perByte, bitDepth);
        }
    }
    lines.rowBytes = packed;
    lines.bytes.resize((packed + 1) * height);
}

void truecolourRows(const screen::ScreenImage& image, Scanlines& lines) {
    const auto height = static_cast<std::size_t>(image.height);
    lines.rowBytes = static_cast<std::size_t>(image.width) * kBytesPerPixel;
    lines.bytes.resize((lines.rowBytes + 1) * height);
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = lines.bytes.data() + y * (lines.rowBytes + 1);
        row[0] = kRowFilterNone;
        std::memcpy(row + 1, image.rgb.data() + y * lines.rowBytes, lines.rowBytes);
    }
}

std::optional<std::vector<std::uint8_t>> compress(const std::vector<std::uint8_t>& raw) {
    z_stream stream{};
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return std::nullopt;
    }
    deflateTune(&stream, kGoodLength, kMaxLazy, kNiceLength, kMaxChain);
    std::vector<std::uint8_t> out;
    int status = Z_OK;
    try {
        // A screen shrinks to a few percent of its rows: the output starts small and doubles
        // when full, rather than zeroing deflateBound's worst case of more than the rows.
        out.resize(raw.size() / kFirstOutputShare + kFirstOutputExtra);
        stream.next_in = const_cast<Bytef*>(raw.data());
        stream.avail_in = static_cast<uInt>(raw.size());
        while (status == Z_OK) {
            if (stream.total_out == out.size()) out.resize(2 * out.size());
            stream.next_out = out.data() + stream.total_out;
            stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
            status = deflate(&stream, Z_FINISH);
        }
        out.resize(stream.total_out);
    } catch (const std::bad_alloc&) {
        status = Z_MEM_ERROR;
    }
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

void putU32(std::vector<std::uint8_t>& file, std::uint32_t value) {
    file.insert(file.end(),
                {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                 static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

void putChunk(std::vector<std::uint8_t>& file, std::string_view type,
              std::span<const std::uint8_t> data) {
    putU32(file, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    const auto crc = crc32(0L, file.data() + typeAt, static_cast<uInt>(file.size() - typeAt));
    putU32(file, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> headerData(std::int32_t width, std::int32_t height, int bitDepth,
                                     std::uint8_t colourType) {
    std::vector<std::uint8_t> data;
    data.reserve(kHeaderDataSize);
    putU32(data, static_cast<std::uint32_t>(width));
    putU32(data, static_cast<std::uint32_t>(height));
    data.insert(data.end(), {static_cast<std::uint8_t>(bitDepth), colourType, kCompressionDeflate,
                             kFilterMethodAdaptive, kNoInterlace});
    return data;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= kLastAscii; });
}

// UTF-8 goes into iTXt; text that is not UTF-8 can only be Latin-1, tEXt's own.
bool asInternational(std::string_view text) { return !isAscii(text) && screen::isUtf8(text); }

// The keyword rules of the format: 1 to 79 printable Latin-1 characters, no spaces at either
// end and never two in a row. Keywords here are the program's own, so ASCII is enough.
bool isKeyword(std::string_view keyword) {
    if (keyword.empty() || keyword.size() > kMaxKeywordLength) return false;
    if (keyword.front() == ' ' || keyword.back() == ' ') return false;
    if (keyword.find("  ") != std::string_view::npos) return false;
    return std::all_of(keyword.begin(), keyword.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= kFirstPrintable && byte != kDelete && byte <= kLastLatin1 &&
               byte <= kLastAscii;
    });
}

//   tEXt  keyword | 0 | text in Latin-1
//   iTXt  keyword | 0 | compression flag 0 | method 0 | language "" | 0 | translated "" | 0 | UTF-8
std::vector<std::uint8_t> textChunkData(const PngText& text) {
    std::vector<std::uint8_t> data(text.keyword.begin(), text.keyword.end());
    data.push_back(0);
    if (asInternational(text.text)) data.insert(data.end(), {0, 0, 0, 0});
    data.insert(data.end(), text.text.begin(), text.text.end());
    return data;
}

std::string_view textChunkType(const PngText& text) { return isAscii(text.text) ? "tEXt" : "iTXt"; }

bool isWellFormed(const screen::ScreenImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgb.size() / kBytesPerPixel / static_cast<std::size_t>(image.width) >=
               static_cast<std::size_t>(image.height);
}

bool fitChunks(std::span<const PngText> texts, std::size_t compressed) {
    for (const PngText& text : texts) {
        if (!isKeyword(text.keyword)) return false;
        if (text.keyword.size() + text.text.size() + 5 > kMaxChunkLength) return false;
    }
    return compressed <= kMaxChunkLength;
}

std::vector<std::uint8_t> assemble(std::int32_t width, std::int32_t height, int bitDepth,
                                   const Palette& palette, std::span<const PngText> texts,
                                   const std::vector<std::uint8_t>& compressed) {
    std::size_t size = sizeof kSignature + 4 * kChunkFraming + kHeaderDataSize +
                       palette.rgb.size() + compressed.size();
    for (const PngText& text : texts) size += kChunkFraming + textChunkData(text).size();
    std::vector<std::uint8_t> file(std::begin(kSignature), std::end(kSignature));
    file.reserve(size);
    const bool indexed = palette.size() > 0;
    putChunk(file, "IHDR",
             headerData(width, height, bitDepth, indexed ? kColourTypePalette : kColourTypeRgb));
    if (indexed) putChunk(file, "PLTE", palette.rgb);
    for (const PngText& text : texts) putChunk(file, textChunkType(text), textChunkData(text));
    putChunk(file, "IDAT", compressed);
    putChunk(file, "IEND", {});
    return file;
}

// The file of scanlines ready for deflate; an empty palette means truecolour.
std::vector<std::uint8_t> encodeScanlines(std::int32_t width, std::int32_t height, int bitDepth,
                                          const Palette& palette, std::span<const PngText> texts,
                                          Scanlines& lines) {
    const std::optional<std::vector<std::uint8_t>> compressed = compress(lines.bytes);
    lines.bytes = {};
    if (!compressed || !fitChunks(texts, compressed->size())) return {};
    return assemble(width, height, bitDepth, palette, texts, *compressed);
}

std::vector<std::uint8_t> encodeChecked(const screen::ScreenImage& image,
                                        std::span<const PngText> texts) {
    Palette palette;
    Scanlines lines;
    int bitDepth = 8;
    if (indexRows(image, palette, lines)) {
        bitDepth = bitDepthFor(palette.size());
        packRows(lines, static_cast<std::size_t>(image.height), bitDepth);
    } else {
        palette.rgb.clear();
        truecolourRows(image, lines);
    }
    return encodeScanlines(image.width, image.height, bitDepth, palette, texts, lines);
}

// Where each of the canvas's palette entries goes in the file's palette, which lists the colours
// in the order they first appear in the rows, once each: the palette the RGB picture's rows
// give, so the same pixels make the same file whichever way they were drawn. An index past the
// canvas's palette is black, as the picture made from the canvas shows it. Entries are given
// as the rows are written, so the rows are read once.
struct PaletteOrder {
    explicit PaletteOrder(const screen::IndexImage& canvas) : image(canvas) {
        fileEntry.fill(kNoEntry);
    }
    static constexpr std::int16_t kNoEntry = -1;
    const screen::IndexImage& image;
    std::array<std::int16_t, kMaxPaletteSize> fileEntry;
    Palette palette;
};

screen::Colour colourOf(const screen::IndexImage& image, std::uint8_t index) {
    return index < image.palette.size() ? image.palette[index] : screen::kBlack;
}

std::optional<std::uint8_t> entryOfColour(const Palette& palette, screen::Colour colour) {
    for (std::size_t entry = 0; entry < palette.size(); ++entry) {
        const std::uint8_t* known = palette.rgb.data() + entry * kBytesPerPixel;
        if (known[0] == colour.r && known[1] == colour.g && known[2] == colour.b) {
            return static_cast<std::uint8_t>(entry);
        }
    }
    return std::nullopt;
}

// Out of line: the rows' loop keeps only the table lookup, the first sight of a colour is rare.
[[gnu::noinline]] std::uint8_t firstFileEntry(PaletteOrder& order, std::uint8_t index) {
    std::int16_t& entry = order.fileEntry[index];
    const screen::Colour colour = colourOf(order.image, index);
    if (const auto known = entryOfColour(order.palette, colour)) {
        entry = *known;
    } else {
        entry = static_cast<std::int16_t>(order.palette.size());
        order.palette.rgb.insert(order.palette.rgb.end(), {colour.r, colour.g, colour.b});
    }
    return static_cast<std::uint8_t>(entry);
}

inline std::uint8_t fileEntryOf(PaletteOrder& order, std::uint8_t index) {
    const std::int16_t entry = order.fileEntry[index];
    if (entry == PaletteOrder::kNoEntry) return firstFileEntry(order, index);
    return static_cast<std::uint8_t>(entry);
}

// The colours of the canvas's palette, each once: the most the rows can show but for black.
std::size_t distinctColours(const std::vector<screen::Colour>& palette) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (std::find(palette.begin(), palette.begin() + static_cast<std::ptrdiff_t>(i),
                      palette[i]) == palette.begin() + static_cast<std::ptrdiff_t>(i)) {
            ++count;
        }
    }
    return count;
}

// `count` pixels' file entries packed from the high bits down, a last byte's missing pixels 0.
void packPixels(const std::uint8_t* from, std::size_t count, int bitDepth, PaletteOrder& order,
                std::uint8_t* to) {
    unsigned byte = 0;
    int bits = 0;
    for (std::size_t k = 0; k < count; ++k) {
        byte = byte << bitDepth | fileEntryOf(order, from[k]);
        bits += bitDepth;
        if (bits == 8) {
            *to++ = static_cast<std::uint8_t>(byte);
            byte = 0;
            bits = 0;
        }
    }
    if (bits > 0) *to = static_cast<std::uint8_t>(byte << (8 - bits));
}

// One byte holding the entry in every pixel.
std::uint8_t repeated(std::uint8_t entry, int bitDepth) {
    unsigned byte = 0;
    for (int bits = 0; bits < 8; bits += bitDepth) byte = byte << bitDepth | entry;
    return static_cast<std::uint8_t>(byte);
}

constexpr std::size_t kGroup = 8;  // pixels a group: bitDepth bytes of the row
constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

// Each row its filter byte, then its pixels' file entries at the bit depth. Most of a screen is
// runs of one index, which go eight pixels at a time.
void indexedRows(const screen::IndexImage& image, PaletteOrder& order, int bitDepth,
                 Scanlines& lines) {
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    const auto groupBytes = static_cast<std::size_t>(bitDepth);
    lines.rowBytes = packedRowBytes(width, bitDepth);
    lines.bytes.resize((lines.rowBytes + 1) * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* from = image.indices.data() + y * width;
        std::uint8_t* to = lines.bytes.data() + y * (lines.rowBytes + 1);
        *to++ = kRowFilterNone;
        std::size_t x = 0;
        for (; x + kGroup <= width; x += kGroup, to += groupBytes) {
            if (load64(from + x) == from[x] * kEveryByte) {
                std::memset(to, repeated(fileEntryOf(order, from[x]), bitDepth), groupBytes);
            } else {
                packPixels(from + x, kGroup, bitDepth, order, to);
            }
        }
        if (x < width) packPixels(from + x, width - x, bitDepth, order, to);
    }
}

bool isWellFormed(const screen::IndexImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.indices.size() / static_cast<std::size_t>(image.width) >=
               static_cast<std::size_t>(image.height);
}

// The depth is guessed from the canvas's palette; when fewer of its colours are in the rows, or
// black beyond them, the rows are written again at their own depth.
std::vector<std::uint8_t> encodeIndexedChecked(const screen::IndexImage& image,
                                               std::span<const PngText> texts) {
    PaletteOrder order(image);
    int bitDepth = bitDepthFor(distinctColours(image.palette));
    Scanlines lines;
    indexedRows(image, order, bitDepth, lines);
    if (bitDepthFor(order.palette.size()) != bitDepth) {
        bitDepth = bitDepthFor(order.palette.size());
        indexedRows(image, order, bitDepth, lines);
    }
    return encodeScanlines(image.width, image.height, bitDepth, order.palette, texts, lines);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const screen::ScreenImage& image,
                                    std::span<const PngText> texts) {
    if (!isWellFormed(image)) return {};
    try {
        return encodeChecked(image, texts);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

std::vector<std::uint8_t> encodePng(const screen::IndexImage& image,
                                    std::span<const PngText> texts) {
    if (!isWellFormed(image)) return {};
    try {
        return encodeIndexedChecked(image, texts);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace picture
