// The built-in title: its lists, the text they spell in the instrument's 5 x 7 dot-matrix
// encoding, where and in which colour its dots land, and what it leaves in the decoder state.
#include "screen/title.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "screen/interpreter.h"
#include "screen/image.h"
#include "screen/render_dump.h"
#include "tests/screen/sizes.h"
#include "tests/support/dump_writer.h"
#include "tests/support/pixel_art.h"

namespace {

using screen::Colour;
using screen::ScreenImage;
using testsupport::DumpWriter;

// The maker's name as every title list begins: the dot record 05 23 with anchor 8814 09C9,
// the glyphs of H, A, M, E and G, and the gap pair 2A 00.
const std::vector<std::uint8_t> kTitleHead = {
    0x05, 0x23, 0x88, 0x14, 0x09, 0xC9, 0xBA, 0x0C, 0x9A, 0x10, 0x9A, 0x14, 0x9A, 0x18, 0x9A, 0x1C,
    0x9A, 0x20, 0x9A, 0x24, 0xA2, 0x18, 0xA2, 0x18, 0xA2, 0x18, 0xAA, 0x0C, 0x9A, 0x10, 0x9A, 0x14,
    0x9A, 0x18, 0x9A, 0x1C, 0x9A, 0x20, 0x9A, 0x24, 0xBA, 0x0C, 0x9A, 0x10, 0x9A, 0x14, 0x9A, 0x18,
    0x9A, 0x1C, 0xA2, 0x14, 0x9A, 0x20, 0xA2, 0x14, 0x9A, 0x24, 0xA2, 0x14, 0x9A, 0x20, 0xAA, 0x0C,
    0x9A, 0x10, 0x9A, 0x14, 0x9A, 0x18, 0x9A, 0x1C, 0xBA, 0x0C, 0x9A, 0x10, 0x9A, 0x14, 0x9A, 0x18,
    0x9A, 0x1C, 0x9A, 0x20, 0x9A, 0x24, 0xA2, 0x20, 0xA2, 0x1C, 0xA2, 0x20, 0xAA, 0x0C, 0x9A, 0x10,
    0x9A, 0x14, 0x9A, 0x18, 0x9A, 0x1C, 0x9A, 0x20, 0x9A, 0x24, 0xBA, 0x0C, 0x9A, 0x10, 0x9A, 0x14,
    0x9A, 0x18, 0x9A, 0x1C, 0x9A, 0x20, 0x9A, 0x24, 0xA2, 0x0C, 0x9A, 0x18, 0x9A, 0x24, 0xA2, 0x0C,
    0x9A, 0x18, 0x9A, 0x24, 0xA2, 0x0C, 0x9A, 0x18, 0x9A, 0x24, 0xAA, 0x0C, 0x9A, 0x24, 0xBA, 0x10,
    0x9A, 0x14, 0x9A, 0x18, 0x9A, 0x1C, 0x9A, 0x20, 0xA2, 0x0C, 0x9A, 0x24, 0xA2, 0x0C, 0x9A, 0x18,
    0x9A, 0x24, 0xA2, 0x0C, 0x9A, 0x18, 0x9A, 0x24, 0xAA, 0x10, 0x9A, 0x14, 0x9A, 0x18, 0x2A, 0x00,
};

// A character: seven rows of five columns, the top row first ('#' a dot).
using Glyph = std::array<std::string, 7>;

// The maker's name as the head's pairs draw it.
const Glyph kH = {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
const Glyph kA = {"..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#"};
const Glyph kM = {"#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#", "#...#"};
const Glyph kE = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
const Glyph kG = {".###.", "#....", "#....", "#.###", "#...#", "#...#", ".###."};
const std::vector<Glyph> kMakerName = {kH, kA, kM, kE, kG};

// A common 5 x 7 shape of each character the designations use, and of the letters above.
struct Shape {
    char character;
    Glyph glyph;
};
const Shape kShapes[] = {
    {'H', kH},
    {'A', kA},
    {'M', kM},
    {'E', kE},
    {'G', kG},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
};

const Glyph& shapeOf(char character) {
    for (const Shape& shape : kShapes)
        if (shape.character == character) return shape.glyph;
    ADD_FAILURE() << "no shape for '" << character << "'";
    return kShapes[0].glyph;
}

int cellsApart(const Glyph& a, const Glyph& b) {
    int apart = 0;
    for (std::size_t row = 0; row < a.size(); ++row)
        for (std::size_t col = 0; col < 5; ++col) apart += a[row][col] != b[row][col];
    return apart;
}

std::string pictureOf(const Glyph& glyph) {
    std::string text;
    for (const std::string& row : glyph) text += "  " + row + "\n";
    return text;
}

// A glyph reads as a character when it lies closer to that character's shape than to any
// other shape, and no more than a few cells from it: a different design of the same letter.
testing::AssertionResult readsAs(const Glyph& glyph, char character) {
    constexpr int kMostCellsApart = 6;
    const int own = cellsApart(glyph, shapeOf(character));
    for (const Shape& other : kShapes) {
        if (other.character == character) continue;
        if (cellsApart(glyph, other.glyph) <= own)
            return testing::AssertionFailure()
                   << "the glyph\n"
                   << pictureOf(glyph) << "is as close to '" << other.character << "' as to '"
                   << character << "'";
    }
    if (own > kMostCellsApart)
        return testing::AssertionFailure()
               << "the glyph\n"
               << pictureOf(glyph) << "is " << own << " cells away from a '" << character << "'";
    return testing::AssertionSuccess();
}

// The list's dots, read by the rules of the character encoding rather than by the decoder:
// BA steps two columns, the first AA after it one column and every further AA two, A2 one;
// BA, AA, A2 and 9A put a dot in the column they reach, on row (y - 0C) / 4 counted from the
// bottom. 22 and 2A move one and four columns without a dot: a character whose first or last
// column is empty needs them.
struct TitleDot {
    int column;  // 4 step units each, from the start of the stream
    int row;     // 0 for y 0C, the lowest row, up to 6 for y 24
};

struct DecodedDots {
    std::vector<TitleDot> dots;
    std::string problem;  // empty when the pairs follow the encoding up to a final C0 00
};

DecodedDots decodeDots(const std::vector<std::uint8_t>& list, std::size_t from) {
    DecodedDots decoded;
    auto fail = [&decoded](std::size_t at, const char* why) {
        decoded.problem = "byte " + std::to_string(at) + ": " + why;
        return decoded;
    };
    int column = 0;
    bool aaSeen = false;
    for (std::size_t at = from; at + 1 < list.size(); at += 2) {
        const std::uint8_t code = list[at];
        const std::uint8_t y = list[at + 1];
        switch (code) {
            case 0xC0:
                if (at + 2 != list.size()) return fail(at, "the end pair is not the last pair");
                return decoded;
            case 0xBA:
                column += 2, aaSeen = false;
                break;
            case 0xAA:
                column += aaSeen ? 2 : 1, aaSeen = true;
                break;
            case 0xA2:
                column += 1;
                break;
            case 0x9A:
                break;
            case 0x22:
                column += 1;
                continue;
            case 0x2A:
                column += 4;
                continue;
            default:
                return fail(at, "a pair the character encoding does not use");
        }
        if (y < 0x0C || y > 0x24 || (y - 0x0C) % 4 != 0)
            return fail(at, "a dot off the seven rows");
        decoded.dots.push_back({column, (y - 0x0C) / 4});
    }
    return fail(list.size(), "no end pair");
}

// The maker's name starts in column 2; the gap 2A 00 after G's last column (30) moves to
// column 34, and the designation's first BA to 36. Every character takes five columns and
// one empty column before it.
constexpr int kMakerFirstColumn = 2;
constexpr int kDesignationFirstColumn = 36;
constexpr int kColumnsPerCharacter = 6;

// The characters in the cells from firstColumn on; the problem names a dot outside them.
struct CellText {
    std::vector<Glyph> glyphs;
    std::string problem;
};

CellText glyphsInCells(const std::vector<TitleDot>& dots, int firstColumn, std::size_t count) {
    CellText text;
    text.glyphs.assign(count, Glyph{".....", ".....", ".....", ".....", ".....", ".....", "....."});
    const int endColumn = firstColumn + kColumnsPerCharacter * static_cast<int>(count);
    for (const TitleDot& dot : dots) {
        if (dot.column < firstColumn - 1 || dot.column >= endColumn - 1)
            continue;  // another word's
        const int cell = (dot.column - firstColumn + 1) / kColumnsPerCharacter;
        const int inCell = dot.column - firstColumn - kColumnsPerCharacter * cell;
        if (inCell < 0 || inCell > 4) {
            text.problem = "a dot in the empty column before character " + std::to_string(cell);
            continue;
        }
        text.glyphs[static_cast<std::size_t>(cell)][static_cast<std::size_t>(6 - dot.row)]
                   [static_cast<std::size_t>(inCell)] = '#';
    }
    return text;
}

// Every dot lies in one of the title's cells.
testing::AssertionResult onlyInCells(const std::vector<TitleDot>& dots,
                                     std::size_t designationLength) {
    const int makerEnd = kMakerFirstColumn + kColumnsPerCharacter * 5 - 1;
    const int designationEnd =
        kDesignationFirstColumn + kColumnsPerCharacter * static_cast<int>(designationLength) - 1;
    for (const TitleDot& dot : dots) {
        const bool maker = dot.column >= kMakerFirstColumn && dot.column < makerEnd;
        const bool designation =
            dot.column >= kDesignationFirstColumn && dot.column < designationEnd;
        if (!maker && !designation)
            return testing::AssertionFailure()
                   << "a dot in column " << dot.column << ", outside the characters";
    }
    return testing::AssertionSuccess();
}

std::vector<std::uint8_t> listOf(std::int32_t variant) {
    const response::Bytes bytes = screen::titleList(variant);
    return {bytes.begin(), bytes.end()};
}

// The title's dot stream starts after the record 05 23 and its two words.
constexpr std::size_t kFirstPair = 6;

struct Variant {
    std::int32_t number;
    const char* designation;
};
const Variant kVariants[] = {{0, "HMO724"}, {1, "HMO722"}, {2, "HM1508"}};

// What the designation of a variant must draw: the common shape of each character, or the
// list's own glyph where that is another design of the same character.
std::vector<Glyph> designationGlyphs(const Variant& variant) {
    const std::string designation = variant.designation;
    const DecodedDots decoded = decodeDots(listOf(variant.number), kFirstPair);
    EXPECT_EQ(decoded.problem, "");
    const CellText text = glyphsInCells(decoded.dots, kDesignationFirstColumn, designation.size());
    EXPECT_EQ(text.problem, "");
    for (std::size_t i = 0; i < designation.size(); ++i) {
        EXPECT_TRUE(text.glyphs[i] == shapeOf(designation[i]) ||
                    readsAs(text.glyphs[i], designation[i]))
            << "character " << i;
    }
    return text.glyphs;
}

// The dots of the title on each screen size. The stream's anchor lies 20 units right of and
// 457 below the title's origin, so baseY is 2048 - 2505 + 500 = 43. A dot in column c
// (step 4 c) on row r (y = 0C + 4 r) lands at X = round((20 + 8 c) / 2 * s) and
// Y = round((31 - 4 r) * s) + margin.
struct Size {
    const char* name;
    screen::ScreenSize choice;
    double scale;
    std::int32_t margin;
    std::int32_t markSize;
};
const Size kSizes[] = {{"Large", screentest::kLarge, 1.0, 12, 3},
                       {"Medium", screentest::kMedium, 0.75, 9, 2},
                       {"Small", screentest::kSmall, 0.5, 6, 2}};

double roundAway(double v) { return v > 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5); }

struct Mark {
    std::int32_t x, y;
};

void addGlyphMarks(std::vector<Mark>& marks, const Size& size, const std::vector<Glyph>& glyphs,
                   int firstColumn) {
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (glyphs[g][static_cast<std::size_t>(6 - row)][static_cast<std::size_t>(col)] !=
                    '#')
                    continue;
                const int column = firstColumn + kColumnsPerCharacter * static_cast<int>(g) + col;
                marks.push_back(
                    {static_cast<std::int32_t>(roundAway((20 + 8 * column) / 2.0 * size.scale)),
                     static_cast<std::int32_t>(roundAway((31 - 4 * row) * size.scale)) +
                         size.margin});
            }
        }
    }
}

std::vector<Mark> titleMarks(const Size& size, const Variant& variant) {
    std::vector<Mark> marks;
    addGlyphMarks(marks, size, kMakerName, kMakerFirstColumn);
    addGlyphMarks(marks, size, designationGlyphs(variant), kDesignationFirstColumn);
    return marks;
}

std::string hexOf(Colour colour) {
    std::ostringstream out;
    out << std::hex << std::uppercase;
    out.width(6);
    out.fill('0');
    out << ((colour.r << 16) | (colour.g << 8) | colour.b);
    return out.str();
}

void paintMark(ScreenImage& image, Mark mark, std::int32_t side, Colour colour) {
    if (mark.x < 0 || mark.y < 0 || mark.x >= image.width || mark.y >= image.height) return;
    for (std::int32_t y = mark.y; y < mark.y + side && y < image.height; ++y) {
        for (std::int32_t x = mark.x; x < mark.x + side && x < image.width; ++x) {
            const auto at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(x)) *
                            3;
            image.rgb[at] = colour.r;
            image.rgb[at + 1] = colour.g;
            image.rgb[at + 2] = colour.b;
        }
    }
}

testing::AssertionResult sameImage(const ScreenImage& actual, const ScreenImage& want) {
    if (actual.width != want.width || actual.height != want.height)
        return testing::AssertionFailure() << "the images differ in size";
    if (actual.rgb == want.rgb) return testing::AssertionSuccess();
    std::ostringstream problems;
    std::size_t mismatches = 0;
    for (std::int32_t y = 0; y < want.height; ++y) {
        for (std::int32_t x = 0; x < want.width; ++x) {
            if (actual.pixel(x, y) == want.pixel(x, y)) continue;
            if (++mismatches <= 8)
                problems << "  (" << x << ", " << y << ") is " << hexOf(actual.pixel(x, y))
                         << ", wanted " << hexOf(want.pixel(x, y)) << "\n";
        }
    }
    return testing::AssertionFailure() << mismatches << " pixels differ:\n" << problems.str();
}

// The title drawn on a canvas of its own at the start of the first pass over a short block.
struct TitleRun {
    std::vector<std::uint8_t> block = DumpWriter{}.opening().endOfPass().bytes;
    ScreenImage image;
    screen::Canvas canvas;
    screen::DecoderState state;

    TitleRun(screen::ScreenSize size, bool blackWhite) {
        image = *screen::createScreenImage({.size = size, .blackWhite = blackWhite});
        canvas = screen::beginDrawing(image);
        state = screen::startDecoding({.size = size, .blackWhite = blackWhite}, &canvas);
    }
    TitleRun(const TitleRun&) = delete;
    TitleRun& operator=(const TitleRun&) = delete;

    void draw(std::int32_t variant) { screen::drawTitleOverlay(state, variant); }
};

TEST(TitleList, EveryVariantOpensWithTheMakersNameAndEndsWithC000) {
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.designation);
        const auto list = listOf(variant.number);
        ASSERT_GT(list.size(), kTitleHead.size() + 2);
        EXPECT_EQ(std::vector<std::uint8_t>(
                      list.begin(), list.begin() + static_cast<std::ptrdiff_t>(kTitleHead.size())),
                  kTitleHead);
        EXPECT_EQ(list[list.size() - 2], 0xC0);
        EXPECT_EQ(list[list.size() - 1], 0x00);
        EXPECT_LE(list.size(), kTitleHead.size() + 6 * 35 * 2 + 2) << "six characters at most";
    }
    for (const std::int32_t other : {3, 5, -1, 255}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(listOf(other), (std::vector<std::uint8_t>{0xC0, 0x00}));
    }
}

TEST(TitleList, SpellsTheMakersNameAndTheModel) {
    // Read independently of the decoder: a list that strays from the character encoding, a
    // dot between the characters, or a glyph that is no version of its character fails here.
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.designation);
        const std::string designation = variant.designation;
        const DecodedDots decoded = decodeDots(listOf(variant.number), kFirstPair);
        EXPECT_EQ(decoded.problem, "");
        EXPECT_TRUE(onlyInCells(decoded.dots, designation.size()));

        const CellText maker = glyphsInCells(decoded.dots, kMakerFirstColumn, kMakerName.size());
        EXPECT_EQ(maker.problem, "");
        for (std::size_t i = 0; i < kMakerName.size(); ++i)
            EXPECT_EQ(pictureOf(maker.glyphs[i]), pictureOf(kMakerName[i])) << "HAMEG"[i];

        const CellText model =
            glyphsInCells(decoded.dots, kDesignationFirstColumn, designation.size());
        EXPECT_EQ(model.problem, "");
        for (std::size_t i = 0; i < designation.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "character " << i << ", '" << designation[i] << "'");
            EXPECT_TRUE(model.glyphs[i] == shapeOf(designation[i]) ||
                        readsAs(model.glyphs[i], designation[i]));
            EXPECT_NE(
                pictureOf(model.glyphs[i]),
                pictureOf(Glyph{".....", ".....", ".....", ".....", ".....", ".....", "....."}));
        }
    }
}

TEST(TitleOverlay, FirstCharacterOnLarge) {
    TitleRun run(screentest::kLarge, false);
    run.draw(0);
    // Seven dots in column X 18 at Y 43 up to 19, the bar at Y 31 in X 22, 26 and 30, and the
    // AA column at X 34; the next character starts at X 42. The art starts at (17, 18).
    // clang-format off
    const std::vector<std::string> art = {
        ".....................",  // 18
        ".###.............###.",  // 19
        ".###.............###.",  // 20
        ".###.............###.",  // 21
        ".....................",  // 22
        ".###.............###.",  // 23
        ".###.............###.",  // 24
        ".###.............###.",  // 25
        ".....................",  // 26
        ".###.............###.",  // 27
        ".###.............###.",  // 28
        ".###.............###.",  // 29
        ".....................",  // 30
        ".###.###.###.###.###.",  // 31
        ".###.###.###.###.###.",  // 32
        ".###.###.###.###.###.",  // 33
        ".....................",  // 34
        ".###.............###.",  // 35
        ".###.............###.",  // 36
        ".###.............###.",  // 37
        ".....................",  // 38
        ".###.............###.",  // 39
        ".###.............###.",  // 40
        ".###.............###.",  // 41
        ".....................",  // 42
        ".###.............###.",  // 43
        ".###.............###.",  // 44
        ".###.............###.",  // 45
        ".....................",  // 46
    };
    // clang-format on
    EXPECT_TRUE(testsupport::expectRegion(run.image, 17, 18, art,
                                          {{'#', screen::kGraticuleGrey}, {'.', screen::kBlack}}));
}

TEST(TitleOverlay, FirstDotOnEverySizeGreyOrBlack) {
    struct Case {
        const char* name;
        screen::ScreenSize size;
        std::int32_t x, y;
        std::vector<std::string> art;  // from (x, y); '#' the title's colour
    };
    const Case cases[] = {
        // (18, 43): a 3-pixel mark, alone in its column's lowest row.
        {"Large", screentest::kLarge, 17, 42, {".....", ".###.", ".###.", ".###.", "....."}},
        // (14, 32): 13.5 rounds to 14, 23.25 + 9 to 32.
        {"Medium", screentest::kMedium, 13, 31, {"....", ".##.", ".##.", "...."}},
        // (9, 22): 15.5 rounds to 16, + 6; the dot above it at Y 20 touches it.
        {"Small", screentest::kSmall, 8, 20, {".##.", ".##.", ".##.", ".##.", "...."}},
    };
    for (const bool blackWhite : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.name << (blackWhite ? ", black and white" : ", colour"));
            TitleRun run(c.size, blackWhite);
            run.draw(0);
            const testsupport::Palette palette =
                blackWhite
                    ? testsupport::Palette{{'#', screen::kBlack}, {'.', screen::kWhite}}
                    : testsupport::Palette{{'#', screen::kGraticuleGrey}, {'.', screen::kBlack}};
            EXPECT_TRUE(testsupport::expectRegion(run.image, c.x, c.y, c.art, palette));
        }
    }
}

TEST(TitleOverlay, EveryVariantDrawsItsTextAndNothingElse) {
    struct Case {
        const Size& size;
        const Variant& variant;
        bool blackWhite;
    };
    const Case cases[] = {
        {kSizes[0], kVariants[0], false}, {kSizes[1], kVariants[0], false},
        {kSizes[2], kVariants[0], false}, {kSizes[0], kVariants[0], true},
        {kSizes[0], kVariants[1], false}, {kSizes[0], kVariants[2], false},
        {kSizes[2], kVariants[2], true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variant.designation << " on " << c.size.name
                                        << (c.blackWhite ? ", black and white" : ", colour"));
        TitleRun run(c.size.choice, c.blackWhite);
        run.draw(c.variant.number);
        ScreenImage want =
            *screen::createScreenImage({.size = c.size.choice, .blackWhite = c.blackWhite});
        const Colour ink = c.blackWhite ? screen::kBlack : screen::kGraticuleGrey;
        for (const Mark& mark : titleMarks(c.size, c.variant))
            paintMark(want, mark, c.size.markSize, ink);
        EXPECT_TRUE(sameImage(run.image, want));
    }
}

TEST(TitleOverlay, LeavesItsOriginAndAnchorAndGivesTheBlockBack) {
    struct Case {
        const char* name;
        std::int32_t variant;
        std::uint16_t anchorX, anchorY;  // the dot anchor the title leaves
        bool draws;
    };
    const Case cases[] = {
        {"variant 0", 0, 34836, 2505, true},
        {"variant 2", 2, 34836, 2505, true},
        // The empty list is only an end pair: no dot record, so the old anchor stays.
        {"variant 5", 5, 0x1111, 0x2222, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitleRun run(screentest::kLarge, false);
        auto& state = run.state;
        state.originX = 5;
        state.originY = 6;
        state.dotAnchorX = 0x1111;
        state.dotAnchorY = 0x2222;
        state.curveCount = 2;
        state.colourClass = 5;
        state.catalogIndex = 1;
        run.draw(c.variant);
        EXPECT_EQ(state.originX, 34816);
        EXPECT_EQ(state.originY, 2048);
        EXPECT_EQ(state.dotAnchorX, c.anchorX);
        EXPECT_EQ(state.dotAnchorY, c.anchorY);
        EXPECT_EQ(state.pass, screen::Pass::Count) << "the first pass goes on after the title";
        EXPECT_EQ(state.curveCount, 2);
        EXPECT_EQ(state.colourClass, 5);
        EXPECT_EQ(state.catalogIndex, 1);
        EXPECT_EQ(testsupport::countPixels(run.image, screen::kGraticuleGrey) > 0, c.draws);
        EXPECT_EQ(testsupport::countPixels(run.image, screen::kBlack) ==
                      static_cast<std::size_t>(run.image.width) *
                          static_cast<std::size_t>(run.image.height),
                  !c.draws);
    }
}

ScreenImage renderWithTitle(const std::vector<std::uint8_t>& list, std::string_view catalog,
                            bool title, std::int32_t variant, screen::ScreenSize size,
                            bool blackWhite) {
    const auto bytes = testsupport::listWithCatalog(list, catalog);
    auto result =
        screen::renderDump(bytes, response::splitCatalog(std::string(catalog)),
                           {.size = size, .title = title, .blackWhite = blackWhite}, variant);
    EXPECT_EQ(result.status, screen::RenderStatus::Rendered);
    return result ? std::move(*result.image) : ScreenImage{};
}

TEST(TitleOverlay, DrawnFirstUnderTheBlocksTracesAndDots) {
    // A block shorter than the title list that sets its own origin, then draws a yellow line
    // over the top row of the title's first dot and a white dot exactly over the H's bar dot
    // at (22, 31) (both on Large). Everything the block draws covers the title.
    const auto list = DumpWriter{}
                          .opening()
                          .origin(0, 0)
                          // Anchor X 24: X0 = 12, X = (12 + 2 n) / 2 + 12 = 18, 19, 20. Anchor Y
                          // 2011 wraps: 500 - 2011 + 2050 = 539, and 539 - 4 * 255 + 524 = 43.
                          .lineTrace(24, 2011, 2)
                          .pairs({{0x18, 0xFF}, {0xA0, 0xFF}, {0xA0, 0xFF}})
                          .endStream()
                          // X = 28 / 2 + 8 = 22, Y = 500 - 469 - 12 + 12 = 31.
                          .dotRecord(0x22, 28, 469)
                          .pair(0xBA, 0x0C)
                          .endStream()
                          .endOfPass()
                          .bytes;
    ASSERT_LT(list.size(), listOf(0).size());
    for (const Size& size : kSizes) {
        for (const bool blackWhite : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << size.name << (blackWhite ? ", black and white" : ", colour"));
            const ScreenImage without =
                renderWithTitle(list, "CH1", false, 0, size.choice, blackWhite);
            const ScreenImage with = renderWithTitle(list, "CH1", true, 0, size.choice, blackWhite);
            if (size.choice == screen::ScreenSize::Large && !blackWhite) {
                ASSERT_EQ(hexOf(without.pixel(18, 43)), hexOf(screen::kYellow))
                    << "the line lies over the title";
                ASSERT_EQ(hexOf(without.pixel(22, 31)), hexOf(screen::kWhite))
                    << "the dot lies over the title";
            }
            // The picture without the title, with the title's dots over the background and the
            // graticule but under whatever the block drew.
            const Colour background = blackWhite ? screen::kWhite : screen::kBlack;
            const Colour ink = blackWhite ? screen::kBlack : screen::kGraticuleGrey;
            ScreenImage titleOnly =
                *screen::createScreenImage({.size = size.choice, .blackWhite = blackWhite});
            for (const Mark& mark : titleMarks(size, kVariants[0]))
                paintMark(titleOnly, mark, size.markSize, ink);
            ScreenImage want = without;
            for (std::int32_t y = 0; y < want.height; ++y) {
                for (std::int32_t x = 0; x < want.width; ++x) {
                    const Colour under = without.pixel(x, y);
                    const bool blockDrew = under != background && under != screen::kGraticuleGrey;
                    if (!blockDrew && titleOnly.pixel(x, y) == ink) paintMark(want, {x, y}, 1, ink);
                }
            }
            EXPECT_TRUE(sameImage(with, want));
        }
    }
}

TEST(TitleOverlay, DrawnEvenWhenTheFirstRecordEndsThePass) {
    const auto list = DumpWriter{}.opening().endOfPass().bytes;
    ScreenImage want = renderWithTitle(list, "", false, 0, screentest::kLarge, false);
    for (const Mark& mark : titleMarks(kSizes[0], kVariants[0]))
        paintMark(want, mark, 3, screen::kGraticuleGrey);
    EXPECT_TRUE(sameImage(renderWithTitle(list, "", true, 0, screentest::kLarge, false), want));
}

TEST(TitleOverlay, BlockWithoutOriginUsesTheTitlesOrigin) {
    // A dot record with no origin record before it: BA 0C at step 8, y 12, on Large.
    struct Case {
        const char* name;
        std::uint16_t anchorX, anchorY;
        bool title;
        std::vector<testsupport::Point> mark;  // white pixels
    };
    auto square = [](std::int32_t x, std::int32_t y) {
        std::vector<testsupport::Point> points;
        for (std::int32_t py = y; py < y + 3; ++py)
            for (std::int32_t px = x; px < x + 3; ++px) points.push_back({px, py});
        return points;
    };
    const Case cases[] = {
        // Over the title's origin (34816, 2048): X = (400 + 16) / 2, base 2048 - 2248 + 500 = 300.
        {"anchor near the title's origin, title on", 35216, 2248, true, square(208, 300)},
        // Over (0, 0) X would be 17616: off the canvas.
        {"anchor near the title's origin, title off", 35216, 2248, false, {}},
        // Over (0, 0): X = (400 + 16) / 2, base 500 - 300 = 200.
        {"anchor near zero, title off", 400, 300, false, square(208, 200)},
        // Over the title's origin X would be negative.
        {"anchor near zero, title on", 400, 300, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = DumpWriter{}
                              .opening()
                              .dotRecord(0x22, c.anchorX, c.anchorY)
                              .pair(0xBA, 0x0C)
                              .endStream()
                              .endOfPass()
                              .bytes;
        const ScreenImage image = renderWithTitle(list, "", c.title, 0, screentest::kLarge, false);
        EXPECT_EQ(testsupport::pixelsOfColour(image, screen::kWhite), c.mark);
    }
}

TEST(TitleOverlay, EmptyVariantDrawsNothingButSetsTheOrigin) {
    const auto withOrigin = DumpWriter{}
                                .opening()
                                .origin(0, 0)
                                .dotRecord(0x22, 400, 300)
                                .pair(0xBA, 0x0C)
                                .endStream()
                                .endOfPass()
                                .bytes;
    EXPECT_TRUE(sameImage(renderWithTitle(withOrigin, "", true, 5, screentest::kLarge, false),
                          renderWithTitle(withOrigin, "", false, 0, screentest::kLarge, false)));

    // Without an origin record the block still sees the title's origin: the dot that lands
    // at (208, 300) over it.
    const auto withoutOrigin = DumpWriter{}
                                   .opening()
                                   .dotRecord(0x22, 35216, 2248)
                                   .pair(0xBA, 0x0C)
                                   .endStream()
                                   .endOfPass()
                                   .bytes;
    const ScreenImage image =
        renderWithTitle(withoutOrigin, "", true, 5, screentest::kLarge, false);
    const auto white = testsupport::pixelsOfColour(image, screen::kWhite);
    ASSERT_FALSE(white.empty());
    EXPECT_EQ(white.front(), (testsupport::Point{208, 300}));
    EXPECT_EQ(white.size(), 9u);
}

}  // namespace
