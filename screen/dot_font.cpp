// The font's glyphs and their encoding. y 0C is the lowest row and 24 the highest, 4 units
// apart; columns are 4 step units apart. A character opens with BA (an empty column, then its
// first column and a dot there), 9A adds a dot to the column, A2 moves to the next column with
// a dot, and its last column opens with AA; 22 00 passes over an empty column.
#include "screen/dot_font.h"

#include "screen/dot_codes.h"

namespace screen {
namespace {

// Turns characters into dot-stream pairs of the kind drawDotStream reads. dotText walks a line,
// dotGlyph finds a character's rows, and appendGlyph takes the dots of each column from columnDots
// and writes them as a command byte and a height. The functions share nothing but the constant
// table. A cell comes to 24 step units whether it holds a glyph or a blank, which keeps the
// characters evenly spaced.
constexpr std::uint8_t kLowestRow = 0x0C;
constexpr std::uint8_t kRowStep = 4;
constexpr int kRows = static_cast<int>(std::tuple_size_v<GlyphRows>);
constexpr int kColumns = 5;

struct Glyph {
    char character;
    GlyphRows rows;
};

// Each row must be five characters long, because columnDots indexes kColumns of them with no
// bounds check. Only '#' counts as a dot. Were a character listed twice, the first entry would
// win.
constexpr Glyph kFont[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'f', {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
    {'g', {".....", ".####", "#...#", "#...#", ".####", "....#", ".###."}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'t', {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
    {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'*', {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."}},
    {kArrowRight, {"#....", "##...", "###..", "####.", "###..", "##...", "#...."}},
    {kArrowLeft, {"....#", "...##", "..###", ".####", "..###", "...##", "....#"}},
    {kArrowDown, {"#####", "#####", ".###.", ".###.", "..#..", "..#..", "....."}},
};

void appendPair(std::vector<std::uint8_t>& list, std::uint8_t first, std::uint8_t second) {
    list.push_back(first);
    list.push_back(second);
}

// The gap column and five more.
void appendBlankCell(std::vector<std::uint8_t>& list) {
    // 16 + 4 + 4 = 24 step units, the same as a glyph's 8 for BA plus four columns of 4. Any other
    // sum would shift the characters after the blank.
    appendPair(list, kSkip16, 0x00);
    appendPair(list, kSkip4, 0x00);
    appendPair(list, kSkip4, 0x00);
}

// The dots of one column, lowest first.
std::vector<std::uint8_t> columnDots(const GlyphRows& rows, int column) {
    std::vector<std::uint8_t> dots;
    // Runs from the bottom row up, so front() is the column's lowest dot. Row 6 gives 0C, row 3
    // gives 0C + 4 * 3 = 18 and row 0 gives 24 (all hex), so the heights fit the second byte as
    // they are.
    for (int row = kRows - 1; row >= 0; --row)
        if (rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#')
            dots.push_back(static_cast<std::uint8_t>(kLowestRow + kRowStep * (kRows - 1 - row)));
    return dots;
}

}  // namespace

const GlyphRows* dotGlyph(char character) {
    // Taken by reference, so the pointer returned leads into the static table and stays valid; one
    // into a loop copy would dangle.
    for (const Glyph& glyph : kFont)
        if (glyph.character == character) return &glyph.rows;
    return nullptr;
}

// '-' has a dot at 18 in all five columns and becomes BA 18, A2 18, A2 18, A2 18, AA 18. The first
// column never opens with A2, which as the very first pair of a stream would also change the shift
// and the colour.
void appendGlyph(std::vector<std::uint8_t>& list, const GlyphRows& rows) {
    bool openedWithStep8 = false;
    for (int column = 0; column < kColumns; ++column) {
        const std::vector<std::uint8_t> dots = columnDots(rows, column);
        // In '.', columns 0, 3 and 4 are empty, which gives 22 00, 22 00, A2 0C, 9A 10, A2 0C, 9A
        // 10, 22 00, 22 00.
        if (dots.empty()) {
            // An empty first column still skips the gap column before it.
            appendPair(list, kSkip4, 0x00);
            if (column == 0) appendPair(list, kSkip4, 0x00);
            continue;
        }
        // A glyph with an empty first column, such as kArrowLeft, writes no BA, so its last column
        // keeps A2. An AA from the character before could still count there, and a second AA would
        // move 8 units and widen the cell.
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

// An empty line gives an empty list, not nullopt. One character without a glyph discards the pairs
// of the whole line, so a caller never gets half a text. The list holds the cells alone, with no
// pair to end the stream.
std::optional<std::vector<std::uint8_t>> dotText(std::string_view line) {
    std::vector<std::uint8_t> pairs;
    for (char c : line) {
        if (c == ' ') {
            appendBlankCell(pairs);
        } else if (const GlyphRows* rows = dotGlyph(c)) {
            appendGlyph(pairs, *rows);
        } else {
            return std::nullopt;
        }
    }
    return pairs;
}

}  // namespace screen
