// The record step: which record kind a command pair is, which operands it reads, how far it
// moves the cursor, what it stores and which colour it leaves, in both colour modes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/interpreter.h"
#include "screen/drawing.h"
#include "screen/image.h"

namespace screen {
namespace {

// The six words a record may store. Every test starts them at 1 to 6, so a row shows both
// what its record sets and what it leaves alone.
struct Words {
    // Each pair of words belongs to one group of records: origins write the first pair, dot
    // records the second, trace headers the third. The words are unsigned 16-bit, so 0xFFFF reads
    // back as 65535 and not as -1.
    std::uint16_t originX, originY, dotAnchorX, dotAnchorY, traceAnchorX, traceAnchorY;
    // Compares all six words, so a record that writes the right values into the wrong pair, or
    // touches a second pair as well, fails its row.
    friend bool operator==(const Words&, const Words&) = default;
};
// Six different values, so a swapped or stray write shows up as a changed number. The bench loads
// them into the state, and the helpers below repeat them as literals, so the two must be changed
// together.
constexpr Words kUntouched{1, 2, 3, 4, 5, 6};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the same namespace as Words. Without it a failure would print the struct as raw bytes.
void PrintTo(const Words& w, std::ostream* os) {
    *os << "origin (" << w.originX << ", " << w.originY << ") dot anchor (" << w.dotAnchorX << ", "
        << w.dotAnchorY << ") trace anchor (" << w.traceAnchorX << ", " << w.traceAnchorY << ")";
}

// The braces fill Words by position, so this order must follow the member order in the struct.
Words wordsOf(const DecoderState& s) {
    return {s.originX, s.originY, s.dotAnchorX, s.dotAnchorY, s.traceAnchorX, s.traceAnchorY};
}

// Gives the expected words after an origin: the new pair in front, the other four still at 3 to 6.
// For 01 F4 00 64 the row expects 500 and 100, each word with its high byte first.
Words withOrigin(std::uint16_t x, std::uint16_t y) { return {x, y, 3, 4, 5, 6}; }
Words withDotAnchor(std::uint16_t x, std::uint16_t y) { return {1, 2, x, y, 5, 6}; }
Words withTraceAnchor(std::uint16_t x, std::uint16_t y) { return {1, 2, 3, 4, x, y}; }

// One record at offset 0 of its bytes, in the second pass, on a small canvas. The catalog
// names one source CH1 and pass 1 counted one curve, so an analog curve stays yellow.
struct RecordBench {
    // Members are built in the order declared here, whatever the initialiser list says. The canvas
    // needs the image, the state takes the canvas's address and the reader runs over these bytes,
    // so each must come after what it uses.
    std::vector<std::uint8_t> bytes;
    ScreenImage image;
    Canvas canvas;
    DecoderState state;
    response::ByteReader list;

    // The size and colour mode are given twice, once for the image and once for the decoder state,
    // and must agree. The reader is built on the member, because the parameter has been moved from
    // by then.
    RecordBench(std::vector<std::uint8_t> listBytes, bool blackWhite)
        : bytes(std::move(listBytes)),
          image(*createScreenImage({.size = ScreenSize::Small, .blackWhite = blackWhite})),
          canvas(beginDrawing(image)),
          state(startDecoding({.size = ScreenSize::Small, .blackWhite = blackWhite}, &canvas)),
          list(bytes) {
        // The dot rows run in this pass too, and still expect their anchor, their colour and
        // DotStream.
        state.pass = Pass::Traces;
        state.catalog.entries = {"CH1"};
        state.curveCount = 1;
        // Set after startDecoding, so the starting words are the known ones and not whatever a
        // fresh state holds.
        state.originX = kUntouched.originX;
        state.originY = kUntouched.originY;
        state.dotAnchorX = kUntouched.dotAnchorX;
        state.dotAnchorY = kUntouched.dotAnchorY;
        state.traceAnchorX = kUntouched.traceAnchorX;
        state.traceAnchorY = kUntouched.traceAnchorY;
    }
    // The state keeps a pointer to this object's own canvas, so a copied bench would go on using
    // the canvas of the first one. Deleting the copy also keeps the compiler from supplying a
    // move.
    RecordBench(const RecordBench&) = delete;
    RecordBench& operator=(const RecordBench&) = delete;
};

struct RecordCase {
    // Shown by SCOPED_TRACE when a row fails. Offsets in these names count from the first operand,
    // not from the command pair: in 05 27 00 64 00 C8 31 07 04 80 the 04 80 is at offsets 6 and 7,
    // which are bytes 8 and 9 of the record.
    const char* name;
    std::vector<std::uint8_t> bytes;
    // Tells which kind of stream follows the record. The step itself stops in front of that
    // stream, so the rows need no stream bytes.
    StepResult result;
    std::optional<std::int64_t> cursor;  // after the step; not looked at for an end of pass
    // The defaults from here on describe a record that sets nothing. Rows are filled by position,
    // so one that differs only in its colour must still spell out the members before it, as the
    // yellow and red dot rows do.
    Words words = kUntouched;
    TraceKind traceKind = TraceKind::None;
    bool dotMode = false;
    // Stays 1 unless a trace header supplies it. The XY row with 31 07 still expects 1, so the 07
    // is not taken as a multiplier there.
    std::int32_t stepMultiplier = 1;
    Colour colour = kWhite;  // with colour on; every record leaves black in black and white
};

// One row per record kind, in the order the kinds are told apart.
// clang-format off
const std::vector<RecordCase>& recordCases() {
    // Built on the first call and shared by both table tests, which only read it.
    static const std::vector<RecordCase> cases = {
        // Origins: two words, and the cursor moves past two bytes nobody reads.
        {"05 20 origin, 9A BC after it not read", {0x05, 0x20, 0x01, 0xF4, 0x00, 0x64, 0x9A, 0xBC},
         StepResult::NoStream, 8, withOrigin(500, 100)},
        {"05 40 origin", {0x05, 0x40, 0x88, 0x14, 0x09, 0xC9, 0x00, 0x00},
         StepResult::NoStream, 8, withOrigin(34836, 2505)},
        {"origin words are unsigned", {0x05, 0x20, 0xFF, 0xFF, 0x88, 0x00, 0x00, 0x00},
         StepResult::NoStream, 8, withOrigin(65535, 34816)},

        // Dot records: two words, then the dot stream.
        {"05 22 dot record", {0x05, 0x22, 0x00, 0x10, 0x00, 0x20},
         StepResult::DotStream, 6, withDotAnchor(0x10, 0x20)},
        {"05 23 dot record", {0x05, 0x23, 0x88, 0x14, 0x09, 0xC9},
         StepResult::DotStream, 6, withDotAnchor(34836, 2505)},
        {"05 43 dot record", {0x05, 0x43, 0x00, 0x10, 0x00, 0x20},
         StepResult::DotStream, 6, withDotAnchor(0x10, 0x20)},
        {"05 A3 dot record", {0x05, 0xA3, 0x00, 0x10, 0x00, 0x20},
         StepResult::DotStream, 6, withDotAnchor(0x10, 0x20)},
        {"05 61 yellow dots", {0x05, 0x61, 0x00, 0x10, 0x00, 0x20},
         StepResult::DotStream, 6, withDotAnchor(0x10, 0x20), TraceKind::None, false, 1, kYellow},
        {"05 63 yellow dots", {0x05, 0x63, 0x00, 0x10, 0x00, 0x20},
         StepResult::DotStream, 6, withDotAnchor(0x10, 0x20), TraceKind::None, false, 1, kYellow},
        {"05 FF red dots", {0x05, 0xFF, 0x00, 0x10, 0x00, 0x20},
         StepResult::DotStream, 6, withDotAnchor(0x10, 0x20), TraceKind::None, false, 1, kRed},
        {"05 03 red dots", {0x05, 0x03, 0x00, 0x10, 0x00, 0x20},
         StepResult::DotStream, 6, withDotAnchor(0x10, 0x20), TraceKind::None, false, 1, kRed},
        {"05 45 red dots", {0x05, 0x45, 0x00, 0x10, 0x00, 0x20},
         StepResult::DotStream, 6, withDotAnchor(0x10, 0x20), TraceKind::None, false, 1, kRed},
        {"05 67 red dots", {0x05, 0x67, 0x00, 0x10, 0x00, 0x20},
         StepResult::DotStream, 6, withDotAnchor(0x10, 0x20), TraceKind::None, false, 1, kRed},

        // Trace headers: anchor, style, multiplier, two bytes nobody reads, follow-up pair.
        {"05 A7 analog curve; style 30 is no dot mode here",
         {0x05, 0xA7, 0x00, 0x64, 0x00, 0xC8, 0x30, 0x02, 0xAA, 0xBB, 0x04, 0x80},
         StepResult::VectorStream, 12, withTraceAnchor(100, 200), TraceKind::Line, false, 2, kYellow},
        {"05 A5 style 30 is no dot mode either",
         {0x05, 0xA5, 0x00, 0x64, 0x00, 0xC8, 0x30, 0x03, 0x00, 0x00, 0x04, 0x80},
         StepResult::VectorStream, 12, withTraceAnchor(100, 200), TraceKind::Line, false, 3, kYellow},
        {"05 47 style 30 is dot mode",
         {0x05, 0x47, 0x00, 0x64, 0x00, 0xC8, 0x30, 0x04, 0x00, 0x00, 0x04, 0x80},
         StepResult::VectorStream, 12, withTraceAnchor(100, 200), TraceKind::Line, true, 4, kYellow},
        {"05 47 style 31 draws lines",
         {0x05, 0x47, 0x00, 0x64, 0x00, 0xC8, 0x31, 0x04, 0x00, 0x00, 0x04, 0x80},
         StepResult::VectorStream, 12, withTraceAnchor(100, 200), TraceKind::Line, false, 4, kYellow},
        {"05 27 style 30 is a 12-byte trace header even with 04 80 at offsets 6 and 7",
         {0x05, 0x27, 0x00, 0x64, 0x00, 0xC8, 0x30, 0x05, 0x04, 0x80, 0x04, 0x80},
         StepResult::VectorStream, 12, withTraceAnchor(100, 200), TraceKind::Line, true, 5, kYellow},
        {"05 27 style 30 logic trace",
         {0x05, 0x27, 0x00, 0x64, 0x00, 0xC8, 0x30, 0x01, 0x04, 0x80, 0x04, 0x46},
         StepResult::VectorStream, 12, withTraceAnchor(100, 200), TraceKind::Logic, true, 1, kGreen},
        {"follow-up 04 46 is a logic trace",
         {0x05, 0xA7, 0x00, 0x64, 0x00, 0xC8, 0x00, 0x02, 0x00, 0x00, 0x04, 0x46},
         StepResult::VectorStream, 12, withTraceAnchor(100, 200), TraceKind::Logic, false, 2, kGreen},
        {"any other follow-up is a red line",
         {0x05, 0xA7, 0x00, 0x64, 0x00, 0xC8, 0x00, 0x02, 0x00, 0x00, 0x04, 0x81},
         StepResult::VectorStream, 12, withTraceAnchor(100, 200), TraceKind::Line, false, 2, kRed},
        {"step multiplier 0",
         {0x05, 0xA7, 0x00, 0x64, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x04, 0x80},
         StepResult::VectorStream, 12, withTraceAnchor(100, 200), TraceKind::Line, false, 0, kYellow},
        {"step multiplier FF is 255",
         {0x05, 0xA7, 0xFF, 0xFF, 0x88, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x04, 0x80},
         StepResult::VectorStream, 12, withTraceAnchor(65535, 34816), TraceKind::Line, false, 255, kYellow},

        // 05 27 without style 30: offsets 6 and 7 decide between XY trace and red dots.
        {"05 27 style 31 with 04 80 is a 10-byte XY header",
         {0x05, 0x27, 0x00, 0x64, 0x00, 0xC8, 0x31, 0x07, 0x04, 0x80, 0xA0, 0x80},
         StepResult::VectorStream, 10, withTraceAnchor(100, 200), TraceKind::XY, false, 1, kYellow},
        {"05 27 style 00 with 04 80 is an XY header",
         {0x05, 0x27, 0x00, 0x64, 0x00, 0xC8, 0x00, 0x00, 0x04, 0x80},
         StepResult::VectorStream, 10, withTraceAnchor(100, 200), TraceKind::XY, false, 1, kYellow},
        {"05 27 style 31 with 04 46 is a 6-byte red dot record",
         {0x05, 0x27, 0x00, 0x64, 0x00, 0xC8, 0x31, 0x07, 0x04, 0x46},
         StepResult::DotStream, 6, withDotAnchor(100, 200), TraceKind::None, false, 1, kRed},

        // 04 00 takes the next pair with it, whatever it holds.
        {"04 00 02 00", {0x04, 0x00, 0x02, 0x00}, StepResult::NoStream, 4},
        {"04 00 7F 7F", {0x04, 0x00, 0x7F, 0x7F}, StepResult::NoStream, 4},
        {"04 00 swallows an origin pair", {0x04, 0x00, 0x05, 0x20, 0x01, 0xF4, 0x00, 0x64},
         StepResult::NoStream, 4},
        {"04 01 is no skip", {0x04, 0x01, 0x05, 0x20}, StepResult::NoStream, 2},

        // Only 03 01 and 03 03 end a pass; everything else steps over two bytes.
        {"03 01 ends the pass", {0x03, 0x01, 0x05, 0x20}, StepResult::EndOfPass, std::nullopt},
        {"03 03 ends the pass", {0x03, 0x03, 0x05, 0x20}, StepResult::EndOfPass, std::nullopt},
        {"03 02 stepped over", {0x03, 0x02, 0x05, 0x20}, StepResult::NoStream, 2},
        {"06 00 stepped over", {0x06, 0x00, 0x05, 0x20}, StepResult::NoStream, 2},
        {"00 00 stepped over", {0x00, 0x00, 0x05, 0x20}, StepResult::NoStream, 2},

        // Operands past the end of the bytes read as 0; the reader stops at the end.
        {"origin cut short", {0x05, 0x20, 0x12}, StepResult::NoStream, 3, withOrigin(0x1200, 0)},
        {"dot record cut short", {0x05, 0x22, 0x00, 0x10, 0x00},
         StepResult::DotStream, 5, withDotAnchor(0x10, 0)},
        {"trace header cut short: multiplier 0, follow-up 00 00 is red", {0x05, 0xA7, 0x00, 0x64},
         StepResult::VectorStream, 4, withTraceAnchor(100, 0), TraceKind::Line, false, 0, kRed},
        {"05 27 cut before offset 6 is red dots", {0x05, 0x27, 0x00, 0x64, 0x00, 0xC8, 0x31},
         StepResult::DotStream, 6, withDotAnchor(100, 200), TraceKind::None, false, 1, kRed},
        {"05 27 style 30 cut before its follow-up", {0x05, 0x27, 0x00, 0x64, 0x00, 0xC8, 0x30, 0x02},
         StepResult::VectorStream, 8, withTraceAnchor(100, 200), TraceKind::Line, true, 2, kRed},
        {"a lone command byte", {0x05},
         StepResult::DotStream, 1, withDotAnchor(0, 0), TraceKind::None, false, 1, kRed},
    };
    return cases;
}
// clang-format on

void checkRecord(const RecordCase& c, bool blackWhite) {
    // A new bench for each row, so no words, colour or cursor position carry over from the row
    // before.
    RecordBench bench(c.bytes, blackWhite);
    DecoderState& state = bench.state;

    EXPECT_EQ(recordStep(state, bench.list), c.result);
    if (c.cursor) {
        EXPECT_EQ(bench.list.position(), *c.cursor);
    }
    // After an end of pass only the result counts; the words, record fields and colour are left
    // unchecked for those rows.
    if (c.result == StepResult::EndOfPass) return;
    EXPECT_EQ(wordsOf(state), c.words);
    EXPECT_EQ(state.record.traceKind, c.traceKind);
    EXPECT_EQ(state.record.dotMode, c.dotMode);
    EXPECT_EQ(state.record.stepMultiplier, c.stepMultiplier);
    // The mode overrides the row's colour: a yellow 05 61 record has to leave black here when
    // blackWhite is set.
    EXPECT_EQ(currentColour(state), blackWhite ? kBlack : c.colour);
}

TEST(Records, EveryKindReadsItsOperandsAndMovesTheCursor) {
    for (const RecordCase& c : recordCases()) {
        SCOPED_TRACE(c.name);
        checkRecord(c, false);
    }
}

TEST(Records, BlackAndWhiteLeavesEveryRecordBlack) {
    for (const RecordCase& c : recordCases()) {
        SCOPED_TRACE(c.name);
        checkRecord(c, true);
    }
}

TEST(Records, EveryRecordStartsFromTheDefaults) {
    for (bool blackWhite : {false, true}) {
        SCOPED_TRACE(blackWhite ? "black and white" : "colour");
        // 06 00 is a pair that sets nothing of its own, so the values found after the step come
        // from the reset at its start.
        RecordBench bench({0x06, 0x00}, blackWhite);
        DecoderState& state = bench.state;
        // Each field gets a value other than its default, so one the step forgot to reset would
        // keep it and fail below.
        state.record.traceKind = TraceKind::XY;
        state.record.dotMode = true;
        state.record.stepMultiplier = 9;
        state.record.traceVisible = false;
        // Pink is the expected colour in neither mode, so a colour left over from before the step
        // cannot pass.
        setDrawColour(bench.canvas, kPink);

        EXPECT_EQ(recordStep(state, bench.list), StepResult::NoStream);
        EXPECT_EQ(state.record.traceKind, TraceKind::None);
        EXPECT_FALSE(state.record.dotMode);
        EXPECT_EQ(state.record.stepMultiplier, 1);
        EXPECT_TRUE(state.record.traceVisible);
        EXPECT_EQ(currentColour(state), blackWhite ? kBlack : kWhite);
    }
}

TEST(Records, StreamColourLastsUntilTheNextRecord) {
    // A CH2 curve whose stream switches to its pale colour, then an origin record.
    RecordBench bench({0x05, 0xA7, 0x88, 0x00, 0x08, 0x00, 0x00, 0x01, 0x00,
                       0x00, 0x04, 0x80, 0x05, 0xA6, 0xC0, 0x00,  // pale colour, end of the stream
                       0x05, 0x20, 0x88, 0x00, 0x08, 0x00, 0x00, 0x00},
                      false);
    // Replaces the bench's CH1, so the curve takes the CH2 colours and its pale colour is light
    // cyan.
    bench.state.catalog.entries = {"CH2"};
    // Unlike recordStep, runRecord also consumes the stream behind the header. It must succeed for
    // the next step to begin on the origin record, hence the ASSERT.
    ASSERT_TRUE(runRecord(bench.state, bench.list));
    EXPECT_EQ(currentColour(bench.state), kLightCyan);
    // 12 bytes of header, then two stream pairs, 05 A6 and C0 00: 12 + 4 = 16, the first byte of
    // the origin record.
    EXPECT_EQ(bench.list.position(), 16);

    EXPECT_EQ(recordStep(bench.state, bench.list), StepResult::NoStream);
    EXPECT_EQ(currentColour(bench.state), kWhite);
}

TEST(Records, PlacementOutlivesTheRecordThatSetIt) {
    // An origin, a dot record, a trace header, then two pairs that set nothing.
    RecordBench bench({0x05, 0x20, 0x88, 0x00, 0x08, 0x00, 0x00, 0x00,  //
                       0x05, 0x22, 0x88, 0x14, 0x09, 0xC9,              //
                       0x05, 0xA7, 0x88, 0x20, 0x07, 0x00, 0x00, 0x01, 0x00,
                       0x00, 0x04, 0x81, 0x06, 0x00, 0x04, 0x00, 0x7F, 0x7F},
                      false);
    DecoderState& state = bench.state;
    // Only recordStep is used, so no stream is read and the next header can follow the operands
    // directly.
    EXPECT_EQ(recordStep(state, bench.list), StepResult::NoStream);
    EXPECT_EQ(recordStep(state, bench.list), StepResult::DotStream);
    EXPECT_EQ(recordStep(state, bench.list), StepResult::VectorStream);
    EXPECT_EQ(recordStep(state, bench.list), StepResult::NoStream);
    EXPECT_EQ(recordStep(state, bench.list), StepResult::NoStream);
    // 8 for the origin, 6 for the dot record, 12 for the trace header, 2 for 06 00 and 4 for 04 00
    // with the pair it takes along: 32, the end of the list.
    EXPECT_EQ(bench.list.position(), 32);
    // All three pairs are read after the last step, so each has survived the records behind it.
    // The origin's 0x8800 and 0x0800, for example, come through four further steps.
    EXPECT_EQ(wordsOf(state), (Words{0x8800, 0x0800, 0x8814, 0x09C9, 0x8820, 0x0700}));
}

}  // namespace
}  // namespace screen
