#include "cli/png_output.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <new>
#include <optional>

namespace cli {

namespace {

constexpr std::size_t kBytesPerPixel = 3;
constexpr std::size_t kMaxPaletteSize = 256;
// Four slots a palette entry keep the open-addressing probes short.
constexpr unsigned kSlotBits = 10;
constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;
constexpr std::uint32_t kHashMultiplier = 2654435761u;  // Knuth's multiplicative hash
constexpr std::uint32_t kNoColour = 0xFFFFFFFF;         // above every 24-bit colour: an empty slot
// A first guess of the file's size so that the output rarely grows more than once or twice.
constexpr std::size_t kOutputReserveDivisor = 16;

struct IndexedPixels {
    std::vector<png_color> palette;
    std::vector<std::uint8_t> indices;  // one byte a pixel, rows top-down
};

// The palette under construction: every colour seen so far, found through a small hash table.
struct ColourTable {
    std::array<std::uint32_t, kSlotCount> keys;
    std::array<std::uint8_t, kSlotCount> indices{};
    std::vector<png_color>& palette;

    explicit ColourTable(std::vector<png_color>& target) : palette(target) { keys.fill(kNoColour); }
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
    table.palette.push_back(png_color{static_cast<png_byte>(key >> 16),
                                      static_cast<png_byte>(key >> 8), static_cast<png_byte>(key)});
    table.keys[slot] = key;
    table.indices[slot] = index;
    return index;
}

std::size_t pixelCount(const screen::ScreenImage& image) {
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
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

// Most of a screen is long runs of the background, so the palette is looked up once a run.
std::optional<IndexedPixels> indexColours(const screen::ScreenImage& image) {
    IndexedPixels indexed;
    const std::size_t count = pixelCount(image);
    try {
        indexed.palette.reserve(kMaxPaletteSize);
        indexed.indices.resize(count);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    ColourTable table(indexed.palette);
    for (std::size_t i = 0; i < count;) {
        const std::uint8_t* pixel = image.rgb.data() + i * kBytesPerPixel;
        const auto index = paletteIndex(table, colourKey(pixel));
        if (!index) return std::nullopt;
        const std::size_t run = runLength(pixel, count - i);
        std::memset(indexed.indices.data() + i, *index, run);
        i += run;
    }
    return indexed;
}

int bitDepthFor(std::size_t paletteSize, bool smallest) {
    if (!smallest) return 8;
    if (paletteSize <= 2) return 1;
    if (paletteSize <= 4) return 2;
    if (paletteSize <= 16) return 4;
    return 8;
}

// Everything libpng needs, prepared before it runs so that nothing of C++ lives in the frame
// it may longjmp out of.
struct PngJob {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    const png_color* palette = nullptr;
    int paletteSize = 0;
    const std::uint8_t* rows = nullptr;
    std::size_t rowBytes = 0;  // one index or one RGB triple a pixel, before packing
    PngSettings settings;
};

void appendToOutput(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        output->insert(output->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    // Outside the handler: png_error longjmps, which must not leave a catch block.
    if (!stored) png_error(png, "no memory for the PNG file");
}

void flushNothing(png_structp) {}

// libpng would print its messages; the caller reports an empty result instead.
void failSilently(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

int zlibStrategy(PngStrategy strategy) {
    switch (strategy) {
        case PngStrategy::Rle:
            return Z_RLE;
        case PngStrategy::Filtered:
            return Z_FILTERED;
        case PngStrategy::Default:
        case PngStrategy::LibraryChoice:
            break;
    }
    return Z_DEFAULT_STRATEGY;
}

int libpngFilters(PngFilter filter) {
    switch (filter) {
        case PngFilter::None:
            return PNG_FILTER_NONE;
        case PngFilter::Up:
            return PNG_FILTER_UP;
        case PngFilter::Adaptive:
            break;
    }
    return PNG_ALL_FILTERS;
}

void configure(png_structp png, png_infop info, const PngJob& job) {
    png_set_IHDR(png, info, job.width, job.height, job.bitDepth, job.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job.palette != nullptr) png_set_PLTE(png, info, job.palette, job.paletteSize);
    png_set_compression_level(png, job.settings.compressionLevel);
    if (job.settings.strategy != PngStrategy::LibraryChoice) {
        png_set_compression_strategy(png, zlibStrategy(job.settings.strategy));
    }
    png_set_filter(png, PNG_FILTER_TYPE_BASE, libpngFilters(job.settings.filter));
}

void writeRows(png_structp png, png_infop info, const PngJob& job) {
    png_write_info(png, info);
    // Indices stay one a byte in memory; libpng packs them into the file's bit depth.
    if (job.bitDepth < 8) png_set_packing(png);
    for (png_uint_32 y = 0; y < job.height; ++y) png_write_row(png, job.rows + y * job.rowBytes);
    png_write_end(png, nullptr);
}

bool runLibpng(const PngJob& job, std::vector<std::uint8_t>& output) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failSilently, ignoreWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, appendToOutput, flushNothing);
    configure(png, info, job);
    writeRows(png, info, job);
    png_destroy_write_struct(&png, &info);
    return true;
}

PngJob jobFor(const screen::ScreenImage& image, const PngSettings& settings) {
    PngJob job;
    job.width = static_cast<png_uint_32>(image.width);
    job.height = static_cast<png_uint_32>(image.height);
    job.settings = settings;
    job.rows = image.rgb.data();
    job.rowBytes = static_cast<std::size_t>(image.width) * kBytesPerPixel;
    return job;
}

void useIndexed(PngJob& job, const IndexedPixels& indexed, bool smallestBitDepth) {
    job.colourType = PNG_COLOR_TYPE_PALETTE;
    job.bitDepth = bitDepthFor(indexed.palette.size(), smallestBitDepth);
    job.palette = indexed.palette.data();
    job.paletteSize = static_cast<int>(indexed.palette.size());
    job.rows = indexed.indices.data();
    job.rowBytes = job.width;
}

bool isWellFormed(const screen::ScreenImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgb.size() / kBytesPerPixel / static_cast<std::size_t>(image.width) >=
               static_cast<std::size_t>(image.height);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const screen::ScreenImage& image, const PngSettings& settings) {
    if (!isWellFormed(image)) return {};
    PngJob job = jobFor(image, settings);
    std::optional<IndexedPixels> indexed;
    if (settings.indexedWhenFew) indexed = indexColours(image);
    if (indexed) useIndexed(job, *indexed, settings.smallestBitDepth);

    std::vector<std::uint8_t> output;
    try {
        output.reserve(job.rowBytes * job.height / kOutputReserveDivisor);
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (!runLibpng(job, output)) return {};
    return output;
}

std::vector<std::uint8_t> encodePng(const screen::ScreenImage& image) {
    return encodePng(image, kLeanPng);
}

std::vector<std::uint8_t> encodePngTruecolourDefault(const screen::ScreenImage& image) {
    return encodePng(image, kDefaultTruecolourPng);
}

}  // namespace cli
