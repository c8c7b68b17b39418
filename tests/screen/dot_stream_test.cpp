// The dot stream: how each pair moves the step counter, what it does to the stream's flags
// and colour, where the cursor is left, and which squares land on the canvas.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "screen/interpreter.h"
#include "screen/image.h"
#include "tests/screen/sizes.h"
#include "tests/support/dump_writer.h"

namespace {

using screentest::kLarge;
using screentest::kMedium;
using screentest::kSmall;
using screentest::sizeName;

using screen::Colour;
using screen::DecoderState;
using screen::ScreenImage;
using testsupport::Pair;

// The colour the stream starts in: one that no command of the stream sets, so that a
// command changing the colour, or failing to, shows.
constexpr Colour kStartColour = screen::kBlue;

// Anchor X 400 over origin 0, anchor Y 0 over origin Y 0: on Large a dot of step P and
// value y lands at X = 400 / 2 + P (6 more when shifted) and Y = 500 - y + 12.
constexpr std::uint16_t kAnchorX = 400;
constexpr std::int64_t kLargeX0 = 200;
constexpr std::int32_t kLargeBaseY = 512;
constexpr std::int32_t kLargeShift = 6;
// The side of a dot's square in pixels on Large. Neighbouring columns are 4 pixels apart there, so
// two dots at the same height one column apart leave a pixel free between them and cannot hide
// each other.
constexpr std::int32_t kLargeMark = 3;

// A dot as a case expects it. The step is the counter's value at the moment the dot is placed,
// extra steps included, and y is the height after the command's raise or lowering, not the raw
// byte: A3 10 is written as y 272, A5 10 as y -240. Both may be negative.
struct Dot {
    std::int64_t step;
    std::int32_t y;
    bool shifted;
    Colour colour;
};
// An unshifted dot. The colour defaults to the one the run starts in, so a case names a colour
// just where a command is expected to have changed it.
Dot at(std::int64_t step, std::int32_t y, Colour colour = kStartColour) {
    return {step, y, false, colour};
}
Dot shifted(std::int64_t step, std::int32_t y, Colour colour = kStartColour) {
    return {step, y, true, colour};
}

// The stream's flags, one bit each, so that a row can name the ones it leaves set.
enum Flag : unsigned {
    kNoFlag = 0,
    kAaSeen = 1u << 0,
    kHeld = 1u << 1,
    kShift = 1u << 2,
    kRaise = 1u << 3,
    kPerDot = 1u << 4,
    kBack = 1u << 5,
    kStopped = 1u << 6,
};

// Folds the stream's booleans into one mask, so that a single comparison also catches a flag that
// should be clear but is set. A flag added to the stream state needs a bit in Flag, a term here
// and a name in flagNames; without them no case would notice it.
unsigned flagsOf(const screen::DotStreamState& state) {
    return (state.aaSeen ? kAaSeen : 0u) | (state.columnHeld ? kHeld : 0u) |
           (state.shiftRight ? kShift : 0u) | (state.stepRaisePerDot ? kRaise : 0u) |
           (state.stepPerDot ? kPerDot : 0u) | (state.a5StepsBack ? kBack : 0u) |
           (state.dotsStopped ? kStopped : 0u);
}

// Turns a mask into words for readable failures: kShift | kStopped becomes "shiftRight
// dotsStopped", and 0 becomes "none". The masks are compared through this text, so a bit without
// an entry in the table would drop out of the comparison.
std::string flagNames(unsigned flags) {
    static const std::pair<unsigned, const char*> kNames[] = {
        {kAaSeen, "aaSeen"},         {kHeld, "columnHeld"},   {kShift, "shiftRight"},
        {kRaise, "stepRaisePerDot"}, {kPerDot, "stepPerDot"}, {kBack, "a5StepsBack"},
        {kStopped, "dotsStopped"},
    };
    std::string names;
    for (const auto& [bit, name] : kNames) {
        if (flags & bit) names += std::string(names.empty() ? "" : " ") + name;
    }
    return names.empty() ? "none" : names;
}

std::string hexOf(Colour colour) {
    std::ostringstream out;
    out << std::hex << std::uppercase;
    // The width holds for the next value written and then falls back to 0, so it has to be set
    // anew for each colour. With the fill it keeps leading zeros: red 0, green 0, blue 255 comes
    // out as 0000FF.
    out.width(6);
    out.fill('0');
    out << ((colour.r << 16) | (colour.g << 8) | colour.b);
    return out.str();
}

// The pairs as they stand, with no end pair added, for the cases that place the end themselves or
// leave it out.
std::vector<std::uint8_t> bytesOf(const std::vector<Pair>& pairs) {
    return testsupport::DumpWriter{}.pairs(pairs).bytes;
}

// The pairs with C0 00 behind them. The end pair is part of the returned bytes, so the list's size
// is also where the cursor should be after a stream that runs to its end.
std::vector<std::uint8_t> streamEnded(const std::vector<Pair>& pairs) {
    return testsupport::DumpWriter{}.pairs(pairs).endStream().bytes;
}

// A dot stream over a list of its own, started with the cursor on the list's first byte.
struct StreamRun {
    // What a case can vary: screen size, black and white instead of colour, the pass, and the
    // anchor. The defaults match the constants above, so largeDots fits a run that leaves size and
    // anchor alone.
    struct Options {
        screen::ScreenSize size = kLarge;
        bool blackWhite = false;
        bool dotPass = true;
        std::uint16_t anchorX = kAnchorX;
        std::uint16_t anchorY = 0;
    };

    std::vector<std::uint8_t> list;
    ScreenImage image;
    screen::Canvas canvas;
    DecoderState state;
    response::ByteReader reader;
    screen::DotStreamState stream;

    // Takes the bytes into the object first; from then on the parameter is moved from, and the
    // reader must be built over the member. The steps in the body depend on each other: the canvas
    // is begun on the image, and the decoder is started with the canvas's address.
    StreamRun(std::vector<std::uint8_t> bytes, Options options) : list(std::move(bytes)) {
        image =
            *screen::createScreenImage({.size = options.size, .blackWhite = options.blackWhite});
        canvas = screen::beginDrawing(image);
        state = screen::startDecoding({.size = options.size, .blackWhite = options.blackWhite},
                                      &canvas);
        reader = response::ByteReader(list);
        // Any pass other than Dots would do to show that nothing is drawn; the trace pass stands
        // for them.
        state.pass = options.dotPass ? screen::Pass::Dots : screen::Pass::Traces;
        // No opening or dot record is run here, so the origin and the anchor that they would
        // supply are put into the state by hand. With both origins at 0 the anchors count as plain
        // coordinates.
        state.originX = 0;
        state.originY = 0;
        state.dotAnchorX = options.anchorX;
        state.dotAnchorY = options.anchorY;
        // As the opening record leaves it; set on the canvas itself, since the decoder's own
        // colour changes are for colour mode only.
        screen::setDrawColour(canvas, options.blackWhite ? screen::kBlack : kStartColour);
    }
    // The state was started with the address of this object's canvas. In a copy it would still
    // refer to the canvas of the object copied from, so copying is ruled out.
    StreamRun(const StreamRun&) = delete;
    StreamRun& operator=(const StreamRun&) = delete;

    // Draws one stream from the reader's present position and keeps its final state for the
    // checks. Neither the cursor nor the image is reset, so a second call reads the stream that
    // follows and draws over the first one's dots.
    StreamRun& drawStream() {
        stream = screen::drawDotStream(state, reader);
        return *this;
    }
};

// A square as the canvas has it: dropped when its top-left pixel is off the canvas, cut
// off at the right and bottom edges otherwise. Painted straight into memory.
void paintMark(ScreenImage& image, std::int64_t x, std::int64_t y, std::int32_t side,
               Colour colour) {
    // The corner decides for the whole square, even if part of it would reach onto the canvas. A
    // dot with y -512 on Large has its corner at Y 512 + 512 = 1024 and is dropped.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    for (std::int64_t py = y; py < y + side && py < image.height; ++py) {
        for (std::int64_t px = x; px < x + side && px < image.width; ++px) {
            // Pixels lie row by row with three bytes each, red first. Squares painted later
            // overwrite earlier ones, which is why the dots of a case are listed in drawing order.
            const auto at = static_cast<std::size_t>((py * image.width + px) * 3);
            image.rgb[at] = colour.r;
            image.rgb[at + 1] = colour.g;
            image.rgb[at + 2] = colour.b;
        }
    }
}

// Takes its dimensions from the image it is to be compared with, so that the expected picture
// needs no size table of its own and the comparison is about pixels.
ScreenImage blankLike(const ScreenImage& image, Colour background) {
    ScreenImage blank{image.width, image.height, {}};
    blank.rgb.resize(image.rgb.size());
    for (std::size_t i = 0; i < blank.rgb.size(); i += 3) {
        blank.rgb[i] = background.r;
        blank.rgb[i + 1] = background.g;
        blank.rgb[i + 2] = background.b;
    }
    return blank;
}

// Builds the expected picture by plain arithmetic instead of through the canvas under test. An
// unshifted dot at step 8 with y 12 has its corner at X 200 + 8 = 208 and Y 512 - 12 = 500;
// shifted, it moves to X 214. The background is black in colour mode and white in black and white.
ScreenImage largeDots(const ScreenImage& like, Colour background, const std::vector<Dot>& dots) {
    ScreenImage want = blankLike(like, background);
    for (const Dot& dot : dots) {
        paintMark(want, kLargeX0 + dot.step + (dot.shifted ? kLargeShift : 0), kLargeBaseY - dot.y,
                  kLargeMark, dot.colour);
    }
    return want;
}

// Compares the buffers as a whole first, which settles the usual case quickly, and goes through
// the pixels just to describe a difference.
testing::AssertionResult sameImage(const ScreenImage& actual, const ScreenImage& want) {
    if (actual.width != want.width || actual.height != want.height)
        return testing::AssertionFailure() << "the images differ in size";
    if (actual.rgb == want.rgb) return testing::AssertionSuccess();
    std::ostringstream problems;
    std::size_t mismatches = 0;
    for (std::int32_t y = 0; y < want.height; ++y) {
        for (std::int32_t x = 0; x < want.width; ++x) {
            const Colour got = actual.pixel(x, y);
            const Colour wanted = want.pixel(x, y);
            if (got == wanted) continue;
            // Counts before it tests the limit, so the message gives the full number of differing
            // pixels but spells out the first eight, in reading order from the top row down.
            if (++mismatches <= 8)
                problems << "  (" << x << ", " << y << ") is " << hexOf(got) << ", wanted "
                         << hexOf(wanted) << "\n";
        }
    }
    // The pixels have the last word: buffers that differ while all pixels inside the image agree
    // still count as equal.
    if (mismatches == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << mismatches << " pixels differ:\n" << problems.str();
}

// One stream and the whole of what it should leave behind. Flags and colour default to "nothing
// set" and "unchanged", so a row that omits them also demands that its commands leave them alone.
struct StreamCase {
    const char* name;
    std::vector<Pair> pairs;  // C0 00 follows
    std::int64_t step;        // stepCounter when the stream has ended
    std::vector<Dot> dots;    // in drawing order, on Large
    unsigned flags = kNoFlag;
    Colour colour = kStartColour;  // the drawing colour the stream leaves
};

// Runs a case on Large, in colour and in the dot pass, and checks every trace a stream leaves:
// counter, flags, drawing colour, cursor and picture. The expected background is black, so cases
// for other modes need a check of their own.
void checkStream(const StreamCase& c) {
    SCOPED_TRACE(c.name);
    const auto list = streamEnded(c.pairs);
    StreamRun run(list, {});
    run.drawStream();
    EXPECT_EQ(run.stream.stepCounter, c.step);
    EXPECT_EQ(flagNames(flagsOf(run.stream)), flagNames(c.flags));
    EXPECT_EQ(hexOf(screen::currentColour(run.state)), hexOf(c.colour));
    EXPECT_EQ(run.reader.position(), static_cast<std::int64_t>(list.size()))
        << "the end pair C0 00 is consumed";
    EXPECT_TRUE(sameImage(run.image, largeDots(run.image, screen::kBlack, c.dots)));
}

// A column is 4 steps, and the cases show when a command takes one, two or none. In the run of AA
// the counter goes 8 (BA), 12 (first AA), 20 (further AA), 28 (BA) and 32: BA clears the memory of
// an earlier AA, so the next one moves a single column again.
TEST(DotStream, ColumnRulesOfTheCharacterCommands) {
    // For the hold, the first A5 steps to 4 and then A2 and A5 stay at 4 without releasing it. 9A
    // draws in place and releases it, so the last A2 moves on to 8. The heights come from the
    // byte: 9B raises by 256, 9C lowers by 512 and 9D by 256, so 10 gives 272, -496 and -240.
    const StreamCase cases[] = {
        {"BA steps over an empty column to the next", {{0xBA, 0x0C}}, 8, {at(8, 12)}},
        {"the first AA moves one column", {{0xAA, 0x10}}, 4, {at(4, 16)}, kAaSeen},
        {"every further AA moves two",
         {{0xAA, 0x10}, {0xAA, 0x14}},
         12,
         {at(4, 16), at(12, 20)},
         kAaSeen},
        {"BA starts a new run of AA",
         {{0xBA, 0x10}, {0xAA, 0x14}, {0xAA, 0x18}, {0xBA, 0x1C}, {0xAA, 0x20}},
         32,
         {at(8, 16), at(12, 20), at(20, 24), at(28, 28), at(32, 32)},
         kAaSeen},
        {"A2 later in a stream moves one column, unshifted",
         {{0xBA, 0x0C}, {0xA2, 0x10}},
         12,
         {at(8, 12), at(12, 16)}},
        {"A2 as the first pair shifts the stream and turns it white",
         {{0xA2, 0x10}, {0xA2, 0x14}},
         8,
         {shifted(4, 16, screen::kWhite), shifted(8, 20, screen::kWhite)},
         kShift,
         screen::kWhite},
        {"9A adds a dot to the column",
         {{0xBA, 0x0C}, {0x9A, 0x10}, {0x9A, 0x24}},
         8,
         {at(8, 12), at(8, 16), at(8, 36)}},
        {"A3 moves one column and raises by 256", {{0xA3, 0x10}}, 4, {at(4, 272)}},
        {"A4 moves back a column and lowers by 512", {{0xA4, 0x10}}, -4, {at(-4, -496)}},
        {"A5 lowers by 256 and holds the column for A2 and A5",
         {{0xA5, 0x10}, {0xA2, 0x14}, {0xA5, 0x18}, {0x9A, 0x1C}, {0xA2, 0x20}},
         8,
         {at(4, -240), at(4, 20), at(4, -232), at(4, 28), at(8, 32)}},
        {"A5 steps before it holds",
         {{0xBA, 0x0C}, {0xA5, 0x10}, {0xA5, 0x14}},
         12,
         {at(8, 12), at(12, -240), at(12, -236)},
         kHeld},
        {"9B, 9C and 9D add to the column and release the hold",
         {{0xA5, 0x10},
          {0x9B, 0x10},
          {0xA5, 0x14},
          {0x9C, 0x10},
          {0xA5, 0x18},
          {0x9D, 0x10},
          {0xA2, 0x1C}},
         16,
         {at(4, -240), at(4, 272), at(8, -236), at(8, -496), at(12, -232), at(12, -240),
          at(16, 28)}},
        {"22 moves one column without a dot",
         {{0xBA, 0x0C}, {0x22, 0xFF}, {0xA2, 0x10}},
         16,
         {at(8, 12), at(16, 16)}},
        {"2A moves four columns without a dot; a later A2 is not first",
         {{0x2A, 0x33}, {0xA2, 0x10}},
         20,
         {at(20, 16)}},
    };
    for (const StreamCase& c : cases) checkStream(c);
}

// Several commands move a column themselves as well as changing the style. With 30 10 first, the
// counter goes to 4; BA adds 8 and the drawn dot 4, giving 16. 9A goes back to 12 and its dot
// returns it to 16, and A2 ends at 16 + 4 + 4 = 24. After 88 10 there is no such step back, so 9A
// moves from 12 to 16.
TEST(DotStream, StyleShiftAndHiddenCommands) {
    // 1A moves a column too: 8 after BA, 12 after 1A, 16 after A2. It ends the drawing and with it
    // the extra steps that go with drawn dots, but later commands still move the counter, set
    // flags and change the colour, as the 30 10 after it shows.
    const StreamCase cases[] = {
        {"1A stops the dots; the steps after it still count",
         {{0xBA, 0x0C}, {0x1A, 0x00}, {0xA2, 0x10}, {0x9A, 0x14}},
         16,
         {at(8, 12)},
         kShift | kStopped,
         screen::kRed},
        {"30 08 moves a column, shifts and turns red",
         {{0x30, 0x08}, {0xBA, 0x0C}},
         12,
         {shifted(12, 12, screen::kRed)},
         kShift,
         screen::kRed},
        {"30 10: every drawn dot a column further and 4 higher; 9A steps back to stay",
         {{0x30, 0x10}, {0xBA, 0x0C}, {0x9A, 0x10}, {0xA2, 0x18}},
         24,
         {shifted(16, 16, screen::kWhite), shifted(16, 20, screen::kWhite),
          shifted(24, 28, screen::kWhite)},
         kShift | kRaise,
         screen::kWhite},
        {"30 00 only shifts", {{0x30, 0x00}, {0xBA, 0x0C}}, 8, {shifted(8, 12)}, kShift},
        {"30 with another byte is a shifted dot in place",
         {{0xBA, 0x0C}, {0x30, 0x44}},
         8,
         {at(8, 12), shifted(8, 0x44)},
         kShift},
        {"88 10: every drawn dot a column further",
         {{0x88, 0x10}, {0xBA, 0x0C}, {0x9A, 0x10}},
         16,
         {shifted(12, 12), shifted(16, 16)},
         kShift | kPerDot},
        {"88 with another byte only shifts",
         {{0x88, 0x00}, {0xBA, 0x0C}},
         8,
         {shifted(8, 12)},
         kShift},
        {"the extra step is taken for a dot that falls off the canvas",
         {{0x88, 0x10}, {0x9C, 0x00}, {0xA2, 0x10}},
         12,
         {shifted(4, -512), shifted(12, 16)},
         kShift | kPerDot},
        {"no extra steps after 1A",
         {{0x1A, 0x00}, {0x30, 0x10}, {0xBA, 0x0C}, {0xA2, 0x10}},
         20,
         {},
         kShift | kRaise | kStopped,
         screen::kWhite},
        {"36 40 is a dot in place, any other 36 is not",
         {{0xBA, 0x0C}, {0x36, 0x40}, {0x36, 0x41}},
         8,
         {at(8, 12), at(8, 0x40)}},
        {"8A and 8E are hidden",
         {{0xBA, 0x0C}, {0x8A, 0x55}, {0x8E, 0x66}, {0x9A, 0x10}},
         8,
         {at(8, 12), at(8, 16)}},
        {"8F FF steps back a column without a dot",
         {{0xBA, 0x0C}, {0x8F, 0xFF}, {0x9A, 0x10}},
         4,
         {at(8, 12), at(4, 16)}},
        {"8F with another byte does nothing",
         {{0xBA, 0x0C}, {0x8F, 0xFE}, {0x9A, 0x10}},
         8,
         {at(8, 12), at(8, 16)}},
        {"00 07 is blank", {{0xBA, 0x0C}, {0x00, 0x07}, {0x9A, 0x10}}, 8, {at(8, 12), at(8, 16)}},
        {"00 with another byte is a dot", {{0xBA, 0x0C}, {0x00, 0x01}}, 8, {at(8, 12), at(8, 1)}},
        {"unknown pairs are dots in place",
         {{0xBA, 0x0C}, {0x1C, 0x20}, {0x50, 0x30}, {0xBF, 0x08}},
         8,
         {at(8, 12), at(8, 0x20), at(8, 0x30), at(8, 0x08)}},
    };
    for (const StreamCase& c : cases) checkStream(c);
}

// Whether a pair arms depends on both of its bytes. The pair itself neither moves the counter nor
// draws, armed or not, so the steps seen here come from the two A5 alone: -4 and -8 when armed, 4
// and 4 when not.
TEST(DotStream, ArmingPairsMakeA5StepBack) {
    struct Case {
        Pair arm;
        bool arms;
    };
    const Case cases[] = {
        {{0x31, 0x09}, true},
        {{0x32, 0x41}, true},
        {{0x33, 0x89}, true},
        {{0x31, 0xE9}, true},
        {{0x34, 0x49}, true},
        {{0x35, 0x61}, true},
        {{0x34, 0x81}, true},
        {{0x35, 0x91}, true},
        {{0x34, 0xE1}, true},
        // The two groups have their own bytes; a neighbour of an arming byte does not arm.
        {{0x31, 0x49}, false},
        {{0x33, 0xE1}, false},
        {{0x34, 0x09}, false},
        {{0x35, 0x89}, false},
        {{0x32, 0x08}, false},
        {{0x35, 0x62}, false},
        {{0x36, 0x09}, false},
    };
    for (const Case& c : cases) {
        // The bytes are widened to int because a stream would print them as characters and ignore
        // the hexadecimal setting.
        SCOPED_TRACE(testing::Message()
                     << std::hex << int{c.arm.first} << " " << int{c.arm.second});
        const auto list = streamEnded({c.arm, {0xA5, 0x10}, {0xA5, 0x14}});
        StreamRun run(list, {});
        run.drawStream();
        // Stepping back wins over the hold that the first A5 sets.
        const std::vector<Dot> dots = c.arms ? std::vector<Dot>{at(-4, -240), at(-8, -236)}
                                             : std::vector<Dot>{at(4, -240), at(4, -236)};
        EXPECT_EQ(run.stream.stepCounter, c.arms ? -8 : 4);
        EXPECT_EQ(run.stream.a5StepsBack, c.arms);
        EXPECT_TRUE(sameImage(run.image, largeDots(run.image, screen::kBlack, dots)));
    }
}

// The counter must run on the commands' own moves, without the extra step of a drawn dot. For 30
// 10 that is 4, then 12 after BA, then back to 8 at 9A, which steps back here as well, then 12
// after A2; in the dot pass the same pairs end at 24.
TEST(DotStream, OutsideTheDotPassMovesButDrawsNothingAndTakesNoExtraSteps) {
    struct Case {
        const char* name;
        std::vector<Pair> pairs;
        std::int64_t step;
        Colour colour;
    };
    const Case cases[] = {
        {"30 10", {{0x30, 0x10}, {0xBA, 0x0C}, {0x9A, 0x10}, {0xA2, 0x18}}, 12, screen::kWhite},
        {"88 10", {{0x88, 0x10}, {0xBA, 0x0C}, {0x9A, 0x10}}, 8, kStartColour},
        {"the colour still changes", {{0xBA, 0x0C}, {0x30, 0x08}}, 12, screen::kRed},
        {"first A2", {{0xA2, 0x10}}, 4, screen::kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = streamEnded(c.pairs);
        StreamRun run(list, {.dotPass = false});
        run.drawStream();
        EXPECT_EQ(run.stream.stepCounter, c.step);
        EXPECT_EQ(run.reader.position(), static_cast<std::int64_t>(list.size()));
        EXPECT_EQ(hexOf(screen::currentColour(run.state)), hexOf(c.colour));
        // No dots are expected, so the picture must still be the blank background.
        EXPECT_TRUE(sameImage(run.image, largeDots(run.image, screen::kBlack, {})));
    }
}

// The cursor is a byte offset, two for each pair. In the first 00 00 case it stands at 4 after
// that pair and skips 6 bytes to 10, leaving the A2 pair unread. The C0 among the skipped pairs
// does not count as an end, and the skip stops at the end of the list if fewer pairs are left.
TEST(DotStream, EndRulesLeaveTheCursorWhereTheRecordLoopGoesOn) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> list;
        std::int64_t cursor;
        std::vector<Dot> dots;
    };
    const Case cases[] = {
        {"C0 is consumed", bytesOf({{0xBA, 0x0C}, {0xC0, 0x00}, {0xBA, 0x10}}), 4, {at(8, 12)}},
        {"FF is an end pair too", bytesOf({{0xFF, 0x12}, {0xBA, 0x10}}), 2, {}},
        {"BF is no end pair but a dot", bytesOf({{0xBF, 0x10}, {0xC0, 0x00}}), 4, {at(0, 16)}},
        {"00 00 passes over the next three pairs, C0 among them",
         bytesOf(
             {{0xBA, 0x0C}, {0x00, 0x00}, {0xC0, 0x00}, {0xBA, 0x10}, {0x9A, 0x14}, {0xA2, 0x18}}),
         10,
         {at(8, 12)}},
        {"00 00 passes over the end and stops there",
         bytesOf({{0xBA, 0x0C}, {0x00, 0x00}, {0xC0, 0x00}}),
         6,
         {at(8, 12)}},
        {"05 22 is handed back to the record loop",
         bytesOf({{0xBA, 0x0C}, {0x05, 0x22}, {0x00, 0x10}}),
         2,
         {at(8, 12)}},
        {"any 05 pair is handed back",
         bytesOf({{0xBA, 0x0C}, {0x05, 0xA6}, {0x9A, 0x10}}),
         2,
         {at(8, 12)}},
        {"without an end pair the stream stops at the last pair",
         bytesOf({{0xBA, 0x0C}, {0x9A, 0x10}}),
         4,
         {at(8, 12), at(8, 16)}},
        {"a lone last byte is no pair", {0xBA, 0x0C, 0x9A}, 2, {at(8, 12)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists go in as written. Appending C0 00 as checkStream does would hide how a stream
        // behaves when its end pair is absent.
        StreamRun run(c.list, {});
        run.drawStream();
        EXPECT_EQ(run.reader.position(), c.cursor);
        EXPECT_TRUE(sameImage(run.image, largeDots(run.image, screen::kBlack, c.dots)));
    }
}

TEST(DotStream, RecordPairEndsTheStreamAndStartsTheNextRecord) {
    // 05 22 at anchor (400, 0), one dot, then 05 22 at anchor (400, 100), one dot. The second
    // record's base lies 100 higher: its dot is at Y 400 instead of 500.
    const auto list = testsupport::DumpWriter{}
                          .dotRecord(0x22, kAnchorX, 0)
                          .pair(0xBA, 0x0C)
                          .dotRecord(0x22, kAnchorX, 100)
                          .pair(0xBA, 0x0C)
                          .endStream()
                          .bytes;
    // The anchors and the colour set up by hand are replaced by those of the records: the run
    // begins in blue, yet both dots are expected in white.
    StreamRun run(list, {});
    EXPECT_TRUE(screen::runRecord(run.state, run.reader));
    // The first record takes 8 bytes: 6 for the record pair and its anchor, 2 for the dot. The
    // next 05 22 must stay unread, or the second call would start in the middle of a record.
    EXPECT_EQ(run.reader.position(), 8) << "the stream hands 05 22 back";
    EXPECT_TRUE(screen::runRecord(run.state, run.reader));
    EXPECT_EQ(run.reader.position(), static_cast<std::int64_t>(list.size()));

    ScreenImage want = blankLike(run.image, screen::kBlack);
    // BA moves to step 8, so both squares have X 200 + 8 = 208; with y 12 the first lies at Y 512
    // - 12 = 500.
    paintMark(want, 208, 500, kLargeMark, screen::kWhite);
    paintMark(want, 208, 400, kLargeMark, screen::kWhite);
    EXPECT_TRUE(sameImage(run.image, want));
}

// The anchor is 396 rather than 400 to bring rounding into play: steps 4, 8 and 12 give X 202, 206
// and 210, which at three quarters end in a half on Medium. From 400 they would be 204, 208 and
// 212 and scale to whole numbers. The shift and the margin are added after rounding, which is why
// the table keeps them as separate terms.
TEST(DotStream, MarksOnEveryScreenSize) {
    // Anchor X 396, origin 0: X = round((396 + 2 P) / 2 * s) + dotShiftX, no margin.
    // Anchor Y 0: Y = round((500 - y) * s) + margin. The first A2 shifts the stream and the
    // third pair's y is F9 + 256 = 505, just below the base.
    struct Mark {
        // The square's top-left pixel, with shift and margin already included.
        std::int32_t x, y;
    };
    struct Case {
        const char* name;
        screen::ScreenSize size;
        std::int32_t markSize;
        std::vector<Mark> marks;
    };
    const Case cases[] = {
        {"Large", kLarge, 3, {{202 + 6, 484 + 12}, {206 + 6, 478 + 12}, {210 + 6, -5 + 12}}},
        // 151.5, 154.5 and 157.5 round up; 358.5 rounds up; -3.75 rounds to -4.
        {"Medium", kMedium, 2, {{152 + 4, 363 + 9}, {155 + 4, 359 + 9}, {158 + 4, -4 + 9}}},
        // -2.5 rounds away from zero to -3.
        {"Small", kSmall, 2, {{101 + 3, 242 + 6}, {103 + 3, 239 + 6}, {105 + 3, -3 + 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRun run(streamEnded({{0xA2, 0x10}, {0xA2, 0x16}, {0xA3, 0xF9}}),
                      {.size = c.size, .anchorX = 396});
        run.drawStream();
        // White, since the A2 that opens the stream changes the colour before its own dot is
        // drawn.
        ScreenImage want = blankLike(run.image, screen::kBlack);
        for (const Mark& mark : c.marks)
            paintMark(want, mark.x, mark.y, c.markSize, screen::kWhite);
        EXPECT_TRUE(sameImage(run.image, want));
    }
}

// The commands that would turn the stream white or red must leave the colour black, while counter
// and flags change as in colour mode. In the first case the steps are 4 (A2), 8 (30 08), 16 (BA)
// and 20 (1A), and the 9A behind 1A draws nothing.
TEST(DotStream, BlackAndWhiteKeepsEveryDotBlack) {
    const StreamCase cases[] = {
        {"first A2, 30 08 and 1A",
         {{0xA2, 0x10}, {0x30, 0x08}, {0xBA, 0x0C}, {0x1A, 0x00}, {0x9A, 0x10}},
         20,
         {shifted(4, 16, screen::kBlack), shifted(16, 12, screen::kBlack)},
         kShift | kStopped,
         screen::kBlack},
        {"30 10",
         {{0x30, 0x10}, {0xBA, 0x0C}},
         16,
         {shifted(16, 16, screen::kBlack)},
         kShift | kRaise,
         screen::kBlack},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = streamEnded(c.pairs);
        StreamRun run(list, {.blackWhite = true});
        run.drawStream();
        EXPECT_EQ(run.stream.stepCounter, c.step);
        EXPECT_EQ(flagNames(flagsOf(run.stream)), flagNames(c.flags));
        EXPECT_EQ(hexOf(screen::currentColour(run.state)), hexOf(c.colour));
        // The background is white here, so a dot drawn in white by mistake would be missing from
        // the picture and show as a difference.
        EXPECT_TRUE(sameImage(run.image, largeDots(run.image, screen::kWhite, c.dots)));
    }
}

TEST(DotStream, StateIsSetAfreshAtEveryStart) {
    // The first stream leaves every flag set and a step count behind; the second must start
    // from zero, unshifted, with a first pair of its own.
    const auto list = testsupport::DumpWriter{}
                          .pairs({{0x30, 0x10},
                                  {0x88, 0x10},
                                  {0x31, 0x09},
                                  {0xAA, 0x0C},
                                  {0xA5, 0x10},
                                  {0x1A, 0x00}})
                          .endStream()
                          .pairs({{0xAA, 0x0C}, {0xA5, 0x10}, {0xA2, 0x14}})
                          .endStream()
                          .bytes;
    StreamRun run(list, {});
    run.drawStream();
    // The hold is set although the armed A5 steps back: arming overrides the hold's effect on the
    // step, not the flag.
    EXPECT_EQ(flagNames(flagsOf(run.stream)),
              flagNames(kShift | kRaise | kPerDot | kBack | kHeld | kAaSeen | kStopped));
    // The drawing colour is the canvas's and outlives the stream; the 1A has left it red. Setting
    // it back lets the second stream's dots be told from the first's.
    screen::setDrawColour(run.canvas, kStartColour);
    // Reads on behind the first C0 00. The A2 in this stream is its third pair, so it must neither
    // shift nor turn white, and the hold from A5 keeps it at step 8.
    run.drawStream();
    EXPECT_EQ(run.stream.stepCounter, 8) << "AA +4, A5 +4, then held";
    // The first stream's two dots: AA at 4 + 4 + 4 + 4 = 16, y 16; A5 back to 12, then 20, y -236.
    const std::vector<Dot> dots = {shifted(16, 16, screen::kWhite),
                                   shifted(20, -236, screen::kWhite), at(4, 12), at(8, -240),
                                   at(8, 20)};
    EXPECT_TRUE(sameImage(run.image, largeDots(run.image, screen::kBlack, dots)));
}

}  // namespace
