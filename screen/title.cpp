// The built-in title lists: a dot record at a fixed anchor, the instrument maker's name and a
// model designation as dot-matrix text, and the end pair.
//
//   05 23 88 14 09 C9 | H A M E G | 2A 00 | model | C0 00
//
// Characters are 5 columns by 7 dots. y 0C is the lowest row and 24 the highest, 4 units
// apart; columns are 4 step units apart. A character opens with BA (an empty column, then its
// first column and a dot there), 9A adds a dot to the column, A2 moves to the next column
// with a dot, and its last column opens with AA. 2A 00 leaves four empty columns.
#include "screen/title.h"

#include "screen/dot_codes.h"

#include <array>
#include <string_view>
#include <vector>

namespace screen {
namespace {

constexpr std::uint8_t kTitleRecord[] = {0x05, 0x23, 0x88, 0x14, 0x09, 0xC9};

// H, A, M, E, G exactly as the instrument writes them.
constexpr std::uint8_t kMakerName[] = {
    0xBA, 0x0C, 0x9A, 0x10, 0x9A, 0x14, 0x9A, 0x18, 0x9A, 0x1C, 0x9A, 0x20, 0x9A, 0x24, 0xA2, 0x18,
    0xA2, 0x18, 0xA2, 0x18, 0xAA, 0x0C, 0x9A, 0x10, 0x9A, 0x14, 0x9A, 0x18, 0x9A, 0x1C, 0x9A, 0x20,
    0x9A, 0x24, 0xBA, 0x0C, 0x9A, 0x10, 0x9A, 0x14, 0x9A, 0x18, 0x9A, 0x1C, 0xA2, 0x14, 0x9A, 0x20,
    0xA2, 0x14, 0x9A, 0x24, 0xA2, 0x14, 0x9A, 0x20, 0xAA, 0x0C, 0x9A, 0x10, 0x9A, 0x14, 0x9A, 0x18,
    0x9A, 0x1C, 0xBA, 0x0C, 0x9A, 0x10, 0x9A, 0x14, 0x9A, 0x18, 0x9A, 0x1C, 0x9A, 0x20, 0x9A, 0x24,
    0xA2, 0x20, 0xA2, 0x1C, 0xA2, 0x20, 0xAA, 0x0C, 0x9A, 0x10, 0x9A, 0x14, 0x9A, 0x18, 0x9A, 0x1C,
    0x9A, 0x20, 0x9A, 0x24, 0xBA, 0x0C, 0x9A, 0x10, 0x9A, 0x14, 0x9A, 0x18, 0x9A, 0x1C, 0x9A, 0x20,
    0x9A, 0x24, 0xA2, 0x0C, 0x9A, 0x18, 0x9A, 0x24, 0xA2, 0x0C, 0x9A, 0x18, 0x9A, 0x24, 0xA2, 0x0C,
    0x9A, 0x18, 0x9A, 0x24, 0xAA, 0x0C, 0x9A, 0x24, 0xBA, 0x10, 0x9A, 0x14, 0x9A, 0x18, 0x9A, 0x1C,
    0x9A, 0x20, 0xA2, 0x0C, 0x9A, 0x24, 0xA2, 0x0C, 0x9A, 0x18, 0x9A, 0x24, 0xA2, 0x0C, 0x9A, 0x18,
    0x9A, 0x24, 0xAA, 0x10, 0x9A, 0x14, 0x9A, 0x18,
};

constexpr std::uint8_t kGap[] = {0x2A, 0x00};
constexpr std::uint8_t kEnd[] = {0xC0, 0x00};

// The model designations of the three title variants: the instrument family's.
constexpr std::string_view kModels[] = {"HMO724", "HMO722", "HM1508"};

constexpr std::uint8_t kLowestRow = 0x0C;
constexpr std::uint8_t kRowStep = 4;
constexpr int kRows = static_cast<int>(std::tuple_size_v<GlyphRows>);
constexpr int kColumns = 5;

struct Glyph {
    char character;
    GlyphRows rows;
};

constexpr Glyph kGlyphs[] = {
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
};

const Glyph* glyphOf(char character) {
    for (const Glyph& glyph : kGlyphs)
        if (glyph.character == character) return &glyph;
    return nullptr;
}

void appendPair(std::vector<std::uint8_t>& list, std::uint8_t first, std::uint8_t second) {
    list.push_back(first);
    list.push_back(second);
}

// The dots of one column, lowest first.
std::vector<std::uint8_t> columnDots(const GlyphRows& rows, int column) {
    std::vector<std::uint8_t> dots;
    for (int row = kRows - 1; row >= 0; --row)
        if (rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#')
            dots.push_back(static_cast<std::uint8_t>(kLowestRow + kRowStep * (kRows - 1 - row)));
    return dots;
}

}  // namespace

void appendGlyph(std::vector<std::uint8_t>& list, const GlyphRows& rows) {
    bool openedWithStep8 = false;
    for (int column = 0; column < kColumns; ++column) {
        const std::vector<std::uint8_t> dots = columnDots(rows, column);
        if (dots.empty()) {
            // An empty first column still skips the gap column before it.
            appendPair(list, kSkip4, 0x00);
            if (column == 0) appendPair(list, kSkip4, 0x00);
            continue;
        }
        std::uint8_t opener = kStep4;
        if (column == 0) {
            opener = kStep8;
            openedWithStep8 = true;
        } else if (column == kColumns - 1 && openedWithStep8) {
            // AA moves one column only when no AA came since the last BA.
            opener = kStepAlt;
        }
        appendPair(list, opener, dots.front());
        for (std::size_t i = 1; i < dots.size(); ++i) appendPair(list, kSame, dots[i]);
    }
}

namespace {

// Byte by byte: GCC 12 misjudges the bounds of a range insert into a growing vector here.
void appendBytes(std::vector<std::uint8_t>& list, response::Bytes bytes) {
    for (std::uint8_t byte : bytes) list.push_back(byte);
}

std::vector<std::uint8_t> buildTitle(std::string_view model) {
    std::vector<std::uint8_t> list;
    appendBytes(list, kTitleRecord);
    appendBytes(list, kMakerName);
    appendBytes(list, kGap);
    for (char character : model)
        if (const Glyph* glyph = glyphOf(character)) appendGlyph(list, glyph->rows);
    appendBytes(list, kEnd);
    return list;
}

}  // namespace

response::Bytes titleList(std::int32_t titleVariant) {
    static const std::vector<std::uint8_t> kTitles[] = {
        buildTitle(kModels[0]), buildTitle(kModels[1]), buildTitle(kModels[2])};
    if (titleVariant < 0 || titleVariant > 2) return kEnd;
    return kTitles[titleVariant];
}

}  // namespace screen
