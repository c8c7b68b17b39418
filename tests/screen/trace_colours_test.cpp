// Which analog curve belongs to which catalog entry, which curves are hidden, and the colours
// that the source names, the logic probe and the colour commands inside a trace give.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "screen/interpreter.h"
#include "screen/image.h"
#include "screen/render_dump.h"
#include "tests/support/dump_writer.h"

namespace {

using screen::Colour;
using screen::ScreenImage;
using testsupport::DumpWriter;

std::string hexOf(Colour colour) {
    std::ostringstream out;
    out << std::hex << std::uppercase;
    out.width(6);
    out.fill('0');
    out << ((colour.r << 16) | (colour.g << 8) | colour.b);
    return out.str();
}

// The test screen, on Large with origin 0. Slot k (from 1) holds one line trace at Y 576:
// anchor Y 0 and y 70 (112) give 500 - 4 * 112 + 512 + 12. Its anchor X puts the first point
// at X = 42 + 30 k, and with a step multiplier of 8 every A0 pair moves 4 pixels right. The
// trace draws three segments: in the colour it starts with, after 05 A6, after 05 A4.
constexpr std::int32_t kSlotY = 576;
constexpr std::int32_t slotX(int slot) { return 42 + 30 * slot; }

DumpWriter& slotTrace(DumpWriter& list, int slot, std::uint16_t followUp = 0x0480) {
    const auto anchorX = static_cast<std::uint16_t>(4 * (slotX(slot) - 12));
    return list.traceHeader(0xA7, anchorX, 0, 8, 0x00, followUp)
        .pairs({{0x18, 0x70}, {0xA0, 0x70}, {0x05, 0xA6}, {0xA0, 0x70}, {0x05, 0xA4}, {0xA0, 0x70}})
        .endStream();
}

// A logic trace of constant level y (1 to 7) at Y = 512 - 24 y: its points start at the left
// margin, X 12, 4 pixels apart, in the same three segments.
constexpr std::int32_t levelY(int level) { return 512 - 24 * level; }

DumpWriter& levelTrace(DumpWriter& list, std::uint8_t level) {
    return list.logicTrace(0, 0, 8)
        .pairs({{0x18, level},
                {0xA0, level},
                {0x05, 0xA6},
                {0xA0, level},
                {0x05, 0xA4},
                {0xA0, level}})
        .endStream();
}

// The middle pixel of each segment.
struct Segments {
    Colour first, pale, full;
};

Segments segmentsAt(const ScreenImage& image, std::int32_t x, std::int32_t y) {
    return {image.pixel(x + 2, y), image.pixel(x + 6, y), image.pixel(x + 10, y)};
}

Segments slotSegments(const ScreenImage& image, int slot) {
    return segmentsAt(image, slotX(slot), kSlotY);
}
Segments levelSegments(const ScreenImage& image, int level) {
    return segmentsAt(image, 12, levelY(level));
}

ScreenImage render(const std::vector<std::uint8_t>& list, std::string_view catalog,
                   bool blackWhite) {
    const auto bytes = testsupport::listWithCatalog(list, catalog);
    auto result = screen::renderDump(bytes, response::splitCatalog(std::string(catalog)),
                                     {.title = false, .blackWhite = blackWhite});
    EXPECT_EQ(result.status, screen::RenderStatus::Rendered);
    return result ? std::move(*result.image) : ScreenImage{};
}

// The graticule alone: what a hidden curve leaves at its pixels.
ScreenImage emptyScreen(bool blackWhite) {
    return render(DumpWriter{}.opening().endOfPass().bytes, "", blackWhite);
}

// What a trace shows: hidden, or its first colour and the colours 05 A6 and 05 A4 give in it.
struct Look {
    bool drawn;
    Segments colours;
};
Look hidden() { return {false, {}}; }
Look drawnAs(Colour first, Colour pale, Colour full) { return {true, {first, pale, full}}; }

// A trace's own colour with the pale and full colours that 05 A6 and 05 A4 give in it: the
// cyan pair for class 2, the green pair for class 7, the yellow pair for every other class.
Look yellowPair(Colour first) { return drawnAs(first, screen::kLightYellow, screen::kYellow); }
Look cyanPair(Colour first) { return drawnAs(first, screen::kLightCyan, screen::kCyan); }
Look greenPair(Colour first) { return drawnAs(first, screen::kLightGreen, screen::kGreen); }

void expectLook(const Segments& got, const Look& want, const Segments& empty, bool blackWhite) {
    if (!want.drawn) {
        EXPECT_EQ(hexOf(got.first), hexOf(empty.first)) << "hidden: nothing is drawn";
        EXPECT_EQ(hexOf(got.pale), hexOf(empty.pale)) << "hidden: nothing is drawn";
        EXPECT_EQ(hexOf(got.full), hexOf(empty.full)) << "hidden: nothing is drawn";
        return;
    }
    const Segments colours =
        blackWhite ? Segments{screen::kBlack, screen::kBlack, screen::kBlack} : want.colours;
    EXPECT_EQ(hexOf(got.first), hexOf(colours.first)) << "the trace's own colour";
    EXPECT_EQ(hexOf(got.pale), hexOf(colours.pale)) << "after 05 A6";
    EXPECT_EQ(hexOf(got.full), hexOf(colours.full)) << "after 05 A4";
}

TEST(TraceColours, AnalogCurvesByCatalogAndCurveCount) {
    using namespace screen;
    struct Case {
        const char* catalog;
        std::vector<Look> curves;  // one per analog curve, in the order of the list
    };
    const Look yellow = yellowPair(kYellow), cyan = cyanPair(kCyan), red = yellowPair(kRed);
    // Math and reference curves have colours of their own but classes that give the yellow pair.
    const Look pink = yellowPair(kPink), blue = yellowPair(kBlue),
               lightGrey = yellowPair(kLightGrey), lavender = yellowPair(kLavender);
    const Case cases[] = {
        {"CH1,CH2", {yellow, cyan}},
        {"CH2", {cyan}},
        {"CH2,CH1,MA1", {cyan}},
        {"CH1", {yellow, hidden()}},
        {"CH1,CH2,MA1", {yellow, cyan}},
        {"CH1", {yellow, red, red}},
        {"CH1,CH2", {yellow, cyan, red}},
        {"CH1,CH2,MA1,RE1", {yellow, cyan, pink}},
        {"CH2", {cyan, hidden(), hidden(), hidden()}},
        {"CH1,CH2", {yellow, hidden(), cyan, hidden()}},
        {"CH1,CH2,MA1", {yellow, cyan, pink, red}},
        {"CH1,CH2,MA1,RE1", {yellow, cyan, pink, lightGrey}},
        {"CH1,CH2,MA1,RE1,ZCH1", {yellow, cyan, pink, lightGrey}},
        {"MA1,CH1", {pink, blue, blue, blue, blue}},
        {"CH2,CH1", {cyan, cyan, cyan, cyan, cyan, cyan}},
        {"", {red}},
        {"", {red, red}},
        {"", {red, red, red}},
        {"", {red, hidden(), hidden(), hidden()}},
        {"", {red, red, red, red, red}},
        // The first curve of each group is pink or light grey, whichever of its names it has.
        {"MA2,MA1,RE3,RE3", {pink, blue, lightGrey, lavender}},
        {"RE5,MA5,RE1,MA4", {lightGrey, pink, lavender, blue}},
        {"ZCH1,ZCH2,ADD1,ZADD1",
         {yellowPair(kLightYellow), cyanPair(kLightCyan), yellow, yellowPair(kLightYellow)}},
        // An unknown name keeps the header's yellow and the class of the curve before it.
        {"FOO", {yellow}},
        {"CH2,FOO", {cyan, cyanPair(kYellow)}},
        {"CH2,MA6", {cyan, cyanPair(kYellow)}},
        {"CH2,ch1", {cyan, cyanPair(kYellow)}},
        {"CH2,CH1X", {cyan, cyanPair(kYellow)}},
        {"CH2,RE", {cyan, cyanPair(kYellow)}},
        // A missing entry is red and sets class 1.
        {"CH2", {cyan, red, red}},
        // The logic probe is no entry.
        {"POD1,CH2", {cyan}},
    };
    for (const bool blackWhite : {false, true}) {
        const ScreenImage empty = emptyScreen(blackWhite);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "catalog \"" << c.catalog << "\", " << c.curves.size() << " curves"
                         << (blackWhite ? ", black and white" : ""));
            DumpWriter list;
            list.opening().origin(0, 0);
            for (std::size_t k = 1; k <= c.curves.size(); ++k) slotTrace(list, static_cast<int>(k));
            list.endOfPass();
            const ScreenImage image = render(list.bytes, c.catalog, blackWhite);
            for (std::size_t k = 1; k <= c.curves.size(); ++k) {
                SCOPED_TRACE(testing::Message() << "curve " << k);
                const int slot = static_cast<int>(k);
                expectLook(slotSegments(image, slot), c.curves[k - 1], slotSegments(empty, slot),
                           blackWhite);
            }
        }
    }
}

TEST(TraceColours, LogicTracesByProbeName) {
    using namespace screen;
    struct Case {
        const char* catalog;
        Colour first;
    };
    const Case cases[] = {
        {"CH1,POD1", kGreen},   {"ZPOD1", kLightGreen}, {"POD1,ZPOD1", kLightGreen},
        {"ZPOD1,POD1", kGreen}, {"", kGreen},           {"pod1", kGreen},
        {"CH1, ZPOD1", kGreen},
    };
    for (const bool blackWhite : {false, true}) {
        const ScreenImage empty = emptyScreen(blackWhite);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "catalog \"" << c.catalog << "\""
                                            << (blackWhite ? ", black and white" : ""));
            DumpWriter list;
            list.opening().origin(0, 0);
            levelTrace(list, 5);
            list.endOfPass();
            const ScreenImage image = render(list.bytes, c.catalog, blackWhite);
            expectLook(levelSegments(image, 5), greenPair(c.first), levelSegments(empty, 5),
                       blackWhite);
        }
    }
}

TEST(TraceColours, LogicTracesAreNeitherCountedNorNumbered) {
    using namespace screen;
    struct Case {
        const char* catalog;
        Look second;  // the analog curve after the logic trace
    };
    const Case cases[] = {
        {"CH1,CH2", cyanPair(kCyan)},
        {"CH1", hidden()},  // two analog curves and one entry: the second is hidden
    };
    const ScreenImage empty = emptyScreen(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catalog);
        DumpWriter list;
        list.opening().origin(0, 0);
        slotTrace(list, 1);
        levelTrace(list, 5);
        slotTrace(list, 2);
        list.endOfPass();
        const ScreenImage image = render(list.bytes, c.catalog, false);
        expectLook(slotSegments(image, 1), yellowPair(kYellow), slotSegments(empty, 1), false);
        expectLook(levelSegments(image, 5), greenPair(kGreen), levelSegments(empty, 5), false);
        expectLook(slotSegments(image, 2), c.second, slotSegments(empty, 2), false);
    }
}

TEST(TraceColours, ColourClassOutlivesItsCurve) {
    using namespace screen;
    // A trace header with the follow-up 04 00 is a red line trace that takes no catalog colour:
    // its 05 A6 and 05 A4 show the class that the traces before it left.
    constexpr std::uint16_t kRedFollowUp = 0x0400;
    struct Case {
        const char* name;
        const char* catalog;
        std::vector<char> traces;  // 'a' analog curve, 'l' logic trace, 'r' red trace; slot by slot
        std::vector<Look> looks;
    };
    const Look red = yellowPair(kRed);
    const Case cases[] = {
        {"no curve classified yet", "CH2", {'r', 'a'}, {yellowPair(kRed), cyanPair(kCyan)}},
        {"after a CH2 curve", "CH2", {'a', 'r'}, {cyanPair(kCyan), cyanPair(kRed)}},
        {"after a logic trace",
         "CH2",
         {'a', 'l', 'r'},
         {cyanPair(kCyan), greenPair(kGreen), greenPair(kRed)}},
        {"a hidden curve leaves the class",
         "CH2,CH1",
         {'a', 'a', 'r', 'a', 'a'},
         {cyanPair(kCyan), hidden(), cyanPair(kRed), yellowPair(kYellow), hidden()}},
        {"an unknown name leaves the class",
         "CH2,FOO",
         {'a', 'a', 'r'},
         {cyanPair(kCyan), cyanPair(kYellow), cyanPair(kRed)}},
        {"a missing entry sets class 1",
         "CH2",
         {'a', 'a', 'a', 'r'},
         {cyanPair(kCyan), red, red, yellowPair(kRed)}},
        {"red traces are neither counted nor numbered",
         "CH1,CH2",
         {'a', 'r', 'r', 'a'},
         {yellowPair(kYellow), red, red, cyanPair(kCyan)}},
    };
    for (const bool blackWhite : {false, true}) {
        const ScreenImage empty = emptyScreen(blackWhite);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (blackWhite ? ", black and white" : ""));
            DumpWriter list;
            list.opening().origin(0, 0);
            int slot = 0;
            for (char trace : c.traces) {
                ++slot;
                if (trace == 'l')
                    levelTrace(list, static_cast<std::uint8_t>(slot));
                else
                    slotTrace(list, slot, trace == 'r' ? kRedFollowUp : 0x0480);
            }
            list.endOfPass();
            const ScreenImage image = render(list.bytes, c.catalog, blackWhite);
            for (std::size_t i = 0; i < c.traces.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "trace " << i + 1);
                const int at = static_cast<int>(i + 1);
                if (c.traces[i] == 'l')
                    expectLook(levelSegments(image, at), c.looks[i], levelSegments(empty, at),
                               blackWhite);
                else
                    expectLook(slotSegments(image, at), c.looks[i], slotSegments(empty, at),
                               blackWhite);
            }
        }
    }
}

// Numbering and hiding, state by state: curve k of c counted curves with n catalog entries.
TEST(TraceColours, NumberingChoosesTheEntryOrHides) {
    struct Case {
        std::int32_t curves;  // counted in pass 1
        std::size_t entries;  // in the catalog
        const char* choices;  // per curve met after pass 1: its entry, or '-' for hidden
        std::int32_t startIndex = 0;
    };
    const Case cases[] = {
        {1, 0, "0"},      {1, 1, "0"},      {1, 3, "0"},
        {1, 2, "00"},  // the third pass numbers on: one counted curve always takes entry 0
        {2, 0, "01"},     {2, 1, "0-"},     {2, 2, "01"},
        {2, 3, "01--"},   {3, 0, "012"},    {3, 1, "012"},
        {3, 4, "012---"}, {4, 0, "0---"},   {4, 1, "0---"},
        {4, 2, "0-1-"},   {4, 3, "0123"},   {4, 4, "0123----"},
        {5, 2, "00000"},  {6, 0, "000000"}, {5, 3, "22222", 2},  // five and more keep the index
    };
    const std::vector<std::string> names = {"CH1", "CH2", "ZCH1", "ZCH2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.curves << " curves, " << c.entries << " entries");
        auto state = screen::startDecoding<screen::Canvas>({}, nullptr);
        state.catalog.entries.assign(names.begin(),
                                     names.begin() + static_cast<std::ptrdiff_t>(c.entries));
        state.curveCount = c.curves;
        state.catalogIndex = c.startIndex;
        state.pass = screen::Pass::Traces;
        const std::string choices = c.choices;
        for (std::size_t k = 1; k <= choices.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "curve " << k);
            const std::int32_t indexBefore = state.catalogIndex;
            state.record.traceVisible = true;  // as every record starts
            screen::identifyAnalogCurve(state);
            EXPECT_EQ(state.curveNumber, static_cast<std::int32_t>(k));
            EXPECT_EQ(state.curveCount, c.curves) << "only the first pass counts";
            const char choice = choices[k - 1];
            EXPECT_EQ(state.record.traceVisible, choice != '-');
            EXPECT_EQ(state.catalogIndex, choice == '-' ? indexBefore : choice - '0');
        }
    }
}

TEST(TraceColours, FirstPassOnlyCountsAndHides) {
    screen::ScreenImage image = *screen::createScreenImage({});
    screen::Canvas canvas = screen::beginDrawing(image);
    auto state = screen::startDecoding({}, &canvas);
    state.catalog.entries = {"CH2", "MA1"};
    state.pass = screen::Pass::Count;
    state.colourClass = 5;
    state.catalogIndex = 1;
    screen::setDrawColour(canvas, screen::kYellow);  // as the header leaves it
    for (std::int32_t k = 1; k <= 3; ++k) {
        state.record.traceVisible = true;
        screen::identifyAnalogCurve(state);
        EXPECT_EQ(state.curveCount, k);
        EXPECT_FALSE(state.record.traceVisible);
    }
    EXPECT_EQ(state.curveNumber, 0);
    EXPECT_EQ(state.catalogIndex, 1);
    EXPECT_EQ(state.colourClass, 5);
    EXPECT_FALSE(state.mathTraceSeen);
    EXPECT_EQ(hexOf(screen::currentColour(state)), hexOf(screen::kYellow));
}

TEST(TraceColours, BlackAndWhiteClassifiesWithoutColour) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;
        std::string podName;
        bool logic;
        std::int32_t colourClass;
    };
    const Case cases[] = {
        {"CH2", {"CH2"}, "", false, 2},  {"MA1", {"MA1"}, "", false, 3},
        {"RE1", {"RE1"}, "", false, 5},  {"missing entry", {}, "", false, 1},
        {"logic", {}, "ZPOD1", true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen::ScreenImage image = *screen::createScreenImage({.blackWhite = true});
        screen::Canvas canvas = screen::beginDrawing(image);
        auto state = screen::startDecoding({.blackWhite = true}, &canvas);
        state.pass = screen::Pass::Traces;
        state.catalog.entries = c.entries;
        state.catalog.podName = c.podName;
        state.curveCount = 1;
        screen::setDrawColour(canvas, screen::kBlack);  // as every record starts in black and white
        if (c.logic)
            screen::identifyLogicTrace(state);
        else
            screen::identifyAnalogCurve(state);
        EXPECT_EQ(state.colourClass, c.colourClass);
        EXPECT_TRUE(state.record.traceVisible);
        EXPECT_EQ(hexOf(screen::currentColour(state)), hexOf(screen::kBlack));
    }
}

}  // namespace
