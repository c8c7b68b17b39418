// The list reader: its position stays inside the bytes whatever it is told, and nothing
// outside the bytes is ever read.
#include "response/byte_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using response::ByteReader;
using response::Bytes;

// Five list bytes between sentinels: a read that strays off the span sees EE, not 0.
constexpr std::array<std::uint8_t, 9> kFramed{0xEE, 0xEE, 0x05, 0x22, 0x88, 0x14, 0x09, 0xEE, 0xEE};
// A view into kFramed, not a copy: indices 0 to 4 hold 05 22 88 14 09, with a sentinel directly
// before and after.
const Bytes kList = Bytes(kFramed).subspan(2, 5);

TEST(ByteReader, ReadsPairsBytesAndWordsInOrder) {
    ByteReader reader(kList);
    // Words are read high byte first, 88 then 14. Peeking must not move the position, or the pair
    // read below would not start at 05.
    EXPECT_EQ(reader.peekWord(2), 0x8814);
    EXPECT_EQ(reader.peek(4), 0x09);
    const response::BytePair pair = reader.nextPair();
    EXPECT_EQ(pair.first, 0x05);
    EXPECT_EQ(pair.second, 0x22);
    EXPECT_EQ(reader.position(), 2);
    EXPECT_EQ(reader.nextByte(), 0x88);
    EXPECT_EQ(reader.remaining(), 2);
    EXPECT_TRUE(reader.holdsPair());
    // One step back is a whole pair, two bytes: from position 3 to 1, so the next pair begins with
    // 22.
    reader.stepBack();
    EXPECT_EQ(reader.position(), 1);
    EXPECT_EQ(reader.nextPair().first, 0x22);
}

TEST(ByteReader, AtAndPastTheEndEveryReadGivesZero) {
    ByteReader reader(kList, 4);  // on the last byte
    EXPECT_FALSE(reader.holdsPair());
    EXPECT_FALSE(reader.atEnd());
    EXPECT_EQ(reader.peek(1), 0x00) << "the byte after the list";
    // The last byte becomes the high half and the missing one counts as zero, hence 0900 and not
    // 0009.
    EXPECT_EQ(reader.peekWord(), 0x0900);
    const response::BytePair pair = reader.nextPair();
    EXPECT_EQ(pair.first, 0x09);
    EXPECT_EQ(pair.second, 0x00);
    EXPECT_TRUE(reader.atEnd());
    // Two bytes on from position 4 would be 6; the position is held at 5, so remaining() cannot
    // turn negative.
    EXPECT_EQ(reader.position(), 5) << "a pair read on the last byte stops at the end";
    EXPECT_EQ(reader.nextByte(), 0x00);
    EXPECT_EQ(reader.peek(), 0x00);
    // Offsets count from the position, now 5, so -6 means index -1, where a sentinel lies.
    EXPECT_EQ(reader.peek(-6), 0x00) << "before the start";
    EXPECT_EQ(reader.peekWord(1000), 0x0000);
    EXPECT_EQ(reader.position(), 5);
}

TEST(ByteReader, PositionStaysBetweenStartAndEnd) {
    struct Case {
        const char* name;
        std::int64_t start;
        std::int64_t skip;
        int stepsBack;
        std::int64_t position;
    };
    // Adding the largest skip to position 3 would overflow a signed 64-bit sum, so the reader has
    // to limit the skip before it adds. Three steps back from the end go 5, 3, 1 and then 0, since
    // the last one has only a single byte to give back.
    const Case cases[] = {
        {"start past the end", 99, 0, 0, 5},      {"negative start", -3, 0, 0, 0},
        {"skip to the end exactly", 1, 4, 0, 5},  {"skip past the end", 1, 40, 0, 5},
        {"the largest skip", 3, INT64_MAX, 0, 5}, {"negative skip moves nothing", 3, -2, 0, 3},
        {"step back at the start", 0, 0, 1, 0},   {"step back from the first byte", 1, 0, 1, 0},
        {"step back from the end", 5, 0, 1, 3},   {"three steps back from the end", 5, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader reader(kList, c.start);
        reader.skip(c.skip);
        for (int i = 0; i < c.stepsBack; ++i) reader.stepBack();
        EXPECT_EQ(reader.position(), c.position);
        EXPECT_EQ(reader.remaining(), 5 - c.position);
    }
}

TEST(ByteReader, NoBytesReadAsAnEndedList) {
    // The second view is empty but points at real list bytes, so a read that ignored its length
    // would give 05 instead of 0.
    for (const Bytes bytes : {Bytes{}, kList.first(0)}) {
        ByteReader reader(bytes);
        EXPECT_TRUE(reader.atEnd());
        EXPECT_FALSE(reader.holdsPair());
        const response::BytePair pair = reader.nextPair();
        EXPECT_EQ(pair.first, 0x00);
        EXPECT_EQ(pair.second, 0x00);
        reader.stepBack();
        EXPECT_EQ(reader.position(), 0);
    }
}

TEST(ByteAt, ReadsOnlyInsideTheBytes) {
    EXPECT_EQ(response::byteAt(kList, 0), 0x05);
    EXPECT_EQ(response::byteAt(kList, 4), 0x09);
    EXPECT_EQ(response::byteAt(kList, 5), 0x00);
    EXPECT_EQ(response::byteAt(kList, -1), 0x00);
    EXPECT_EQ(response::wordAt(kList, 4), 0x0900);
    // Each half of a word is checked on its own: index -1 gives 0 for the high byte, while index 0
    // still gives 05 for the low one.
    EXPECT_EQ(response::wordAt(kList, -1), 0x0005);
}

}  // namespace
