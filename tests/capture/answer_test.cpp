/*
 * Drives receiveAnswer, and in some tests the AnswerReader and feedAnswer directly, with byte
 * streams held in memory instead of a live link. A scripted ReadChunk cuts a stream into pieces of
 * a chosen size and then reports a close, a timeout or a failure, so pieces of one byte put a
 * boundary at every position. Whole answers must give back the block, header included, and the
 * catalog. Malformed or cut ones must say what went wrong and carry the matching CaptureFailure.
 */
#include "capture/answer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/capture/fake_instrument.h"
#include "tests/support/dump_writer.h"

namespace {

using capture::ChunkOutcome;
using capture::ChunkRead;
using namespace std::chrono_literals;

// The silence texts in scriptedReads and IncompleteAnswer spell this out as "300 ms", so the three
// must change together. Scripted reads return at once, so the value costs no running time.
constexpr std::chrono::milliseconds kTimeout = 300ms;

// A literal passed here ends at its first zero byte; a stream that holds one must come as a
// std::string built with an explicit length.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> concat(std::vector<std::uint8_t> first,
                                 const std::vector<std::uint8_t>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Hands out `stream` in pieces of at most `chunk` bytes, then reports `end` for ever.
capture::ReadChunk scriptedReads(std::vector<std::uint8_t> stream, std::size_t chunk,
                                 ChunkOutcome end = ChunkOutcome::Closed) {
    // The lambda below is not mutable, so its captures are const; the shared counter lets it
    // advance, and copies of the callable go on from the same place.
    auto position = std::make_shared<std::size_t>(0);
    return [stream = std::move(stream), chunk, end, position](std::span<std::uint8_t> buffer,
                                                              std::chrono::microseconds) {
        // An empty stream reports the end on the very first call.
        if (*position >= stream.size()) {
            // "broken" also goes with Closed, yet IncompleteAnswer expects "closed the connection"
            // there, so the receiver has to supply those words itself.
            return ChunkRead{end, 0,
                             end == ChunkOutcome::TimedOut ? "silence for 300 ms" : "broken"};
        }
        // Capped by the piece size, the reader's buffer and what is left, so the copy overruns
        // neither side.
        const std::size_t count = std::min({chunk, buffer.size(), stream.size() - *position});
        std::memcpy(buffer.data(), stream.data() + *position, count);
        *position += count;
        return ChunkRead{ChunkOutcome::Data, count, {}};
    };
}

// A received block keeps its header, so expected values need it in front of the list.
std::vector<std::uint8_t> withHeader(const std::vector<std::uint8_t>& list) {
    return concat(bytesOf(testsupport::blockHeader(list.size())), list);
}

struct WireForm {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores; it must also be unique.
    std::string name;
    std::string before;     // blanks the instrument may send first
    std::string separator;  // between the two answers
    std::string catalog;    // as sent
    std::string lineEnd;
    std::string expectedCatalog;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WireForm& value, std::ostream* os) { *os << value.name; }

// Must stay above the instantiation that reads it, as globals in one file are initialised in
// order. With an empty catalog the line end follows the separator directly, and the answer must
// count as complete rather than wait for names. Blanks are dropped only before the block: those
// inside the catalog come back unchanged.
const std::vector<WireForm> kWireForms{
    {"semicolon", "", ";", "CH1,CH2,POD1", "\n", "CH1,CH2,POD1"},
    {"lineFeed", "", "\n", "CH1,CH2", "\n", "CH1,CH2"},
    {"crLf", "", "\r\n", "CH1,ZCH1", "\r\n", "CH1,ZCH1"},
    {"semicolonCrLfEnd", "", ";", "MA1,RE1", "\r\n", "MA1,RE1"},
    {"leadingBlanks", " \r\n\t\n", ";", "CH1", "\n", "CH1"},
    {"emptyCatalogAfterSemicolon", "", ";", "", "\n", ""},
    {"emptyCatalogLine", "", "\r\n", "", "\r\n", ""},
    {"catalogKeepsInnerBlanks", "", ";", " CH1 ,\tCH2 ", "\n", " CH1 ,\tCH2 "},
};

class CompleteAnswer : public testing::TestWithParam<std::tuple<WireForm, std::size_t>> {};

TEST_P(CompleteAnswer, GivesTheBlockAsReceivedAndTheCatalog) {
    const auto& [form, chunk] = GetParam();
    const auto list = grabtest::realisticList();
    const auto stream =
        concat(bytesOf(form.before),
               grabtest::wireAnswer(list, form.catalog, form.separator, form.lineEnd));

    const auto answer = capture::receiveAnswer(scriptedReads(stream, chunk), kTimeout);

    ASSERT_TRUE(answer.complete) << answer.error;
    EXPECT_EQ(answer.block, withHeader(list));
    EXPECT_EQ(answer.catalog, form.expectedCatalog);
}

// Eight forms times four piece sizes make 32 tests. A size of 1 splits even CR from LF, while 1 <<
// 20 leaves the cut to the reader's own buffer.
INSTANTIATE_TEST_SUITE_P(Forms, CompleteAnswer,
                         testing::Combine(testing::ValuesIn(kWireForms),
                                          testing::Values(1, 3, 4096, 1 << 20)),
                         [](const auto& info) {
                             // The size keeps names apart within one form, as in "crLf_chunk1" and
                             // "crLf_chunk3".
                             return std::get<0>(info.param).name + "_chunk" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(AnswerReader, KeepsTheHeaderExactlyAsReceived) {
    // Leading zeros are legal in the length; the saved file must carry them unchanged.
    const auto stream = bytesOf("#5000041234;CH1\n");
    const auto answer = capture::receiveAnswer(scriptedReads(stream, 2), kTimeout);
    ASSERT_TRUE(answer.complete) << answer.error;
    // The 5 announces five length digits, and 00004 the four bytes "1234". A header rebuilt from
    // the number would be "#14" and fail here.
    EXPECT_EQ(answer.block, bytesOf("#5000041234"));
    EXPECT_EQ(answer.catalog, "CH1");
}

TEST(AnswerReader, TakesTheBlockByItsLengthWhateverItHolds) {
    // The list is nothing but delimiters: a reader that looked for them would stop early.
    const auto list = bytesOf("\n;\r\n#3\n\n");
    const auto answer =
        capture::receiveAnswer(scriptedReads(grabtest::wireAnswer(list, "CH2"), 1), kTimeout);
    ASSERT_TRUE(answer.complete) << answer.error;
    EXPECT_EQ(answer.block, withHeader(list));
    EXPECT_EQ(answer.catalog, "CH2");
}

TEST(AnswerReader, RefusesAnyByteAfterTheCatalogLine) {
    capture::AnswerReader reader;
    // "#13" announces three bytes, "abc"; the answer is complete after CR LF, with the surplus in
    // the same feed.
    const auto stream = bytesOf("#13abc;CH1\r\nleftover");
    const auto used = capture::feedAnswer(reader, stream);
    EXPECT_EQ(reader.stage, capture::AnswerStage::Failed);
    EXPECT_EQ(reader.fault, capture::AnswerFault::BytesAfterAnswer);
    // The count stops before the first surplus byte: 12 of the 20 bytes are used, although the
    // reader has already failed.
    EXPECT_EQ(used, stream.size() - std::string_view("leftover").size());
}

TEST(AnswerReader, BoundsTheTimeBeforeTheHeaderWhateverBlanksCome) {
    // A peer that sends a line end every so often keeps every single wait short; the header
    // must still begin within the timeout.
    int calls = 0;
    const capture::ReadChunk lineEnds = [&calls](std::span<std::uint8_t> buffer,
                                                 std::chrono::microseconds wait) {
        // A backstop: a receiver without an overall limit would loop for ever, but here it gets a
        // close and then fails the check on calls.
        if (++calls > 1000) return ChunkRead{ChunkOutcome::Closed, 0, {}};
        // Stands for a peer with nothing to send in so short a time. If the receiver passes the
        // time it has left, about eight reads of 10 ms bring 100 ms down to this point.
        if (wait < 20ms) return ChunkRead{ChunkOutcome::TimedOut, 0, "silence"};
        std::this_thread::sleep_for(10ms);
        buffer[0] = '\n';
        return ChunkRead{ChunkOutcome::Data, 1, {}};
    };
    const auto answer = capture::receiveAnswer(lineEnds, 100ms);
    EXPECT_FALSE(answer.complete);
    // The message must tell this case from plain silence, even though the last read may have
    // reported a timeout.
    EXPECT_NE(answer.error.find("only blanks and line ends for 100 ms"), std::string::npos)
        << answer.error;
    EXPECT_LT(calls, 1000);
}

TEST(AnswerReader, ReportsProgressUpToTheAnnouncedLength) {
    const auto list = grabtest::realisticList();
    std::vector<std::uint64_t> seen;
    const auto answer =
        capture::receiveAnswer(scriptedReads(grabtest::wireAnswer(list, "CH1"), 1000), kTimeout,
                               [&seen, &list](std::uint64_t received, std::uint64_t announced) {
                                   // Progress counts the list alone, without the header bytes,
                                   // from the first report on.
                                   EXPECT_EQ(announced, list.size());
                                   seen.push_back(received);
                               });
    ASSERT_TRUE(answer.complete) << answer.error;
    ASSERT_FALSE(seen.empty());
    // Equal neighbours pass, so a repeated report is allowed but a step back is not.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), list.size());
}

struct Broken {
    std::string name;
    std::string stream;
    std::string messagePart;
    // Rows name a failure only where it differs from Malformed.
    capture::CaptureFailure failure = capture::CaptureFailure::Malformed;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Broken& value, std::ostream* os) { *os << value.name; }

class MalformedAnswer : public testing::TestWithParam<Broken> {};

TEST_P(MalformedAnswer, EndsWithAClearMessage) {
    const auto& broken = GetParam();
    // Each stream runs byte by byte and in large pieces, as the verdict must not depend on where
    // the reads happen to cut.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{4096}}) {
        const auto answer =
            capture::receiveAnswer(scriptedReads(bytesOf(broken.stream), chunk), kTimeout);
        EXPECT_FALSE(answer.complete);
        EXPECT_NE(answer.error.find(broken.messagePart), std::string::npos)
            << "chunk " << chunk << ": " << answer.error;
        EXPECT_EQ(answer.failure, broken.failure) << "chunk " << chunk;
    }
}

// Both oversized rows end right after the header, so they must be refused on the announced length
// alone; waiting for data would end in ClosedEarly. "#867108865" has eight length digits and is
// one byte over 64 MiB. What stands before a surplus ';' decides the blame: "CH1" reads as source
// names, so the catalog is at fault, while "de" counts as more list. The explicit 17 keeps the
// zero byte and the line feed after it in the stream.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedAnswer,
    testing::Values(
        Broken{"indefiniteLength", "#0\x01\x02\n", "indefinite length (#0)"},
        Broken{"digitCountNotADigit", "#A1234", "malformed: a digit was expected, got 'A"},
        Broken{"lengthDigitNotADigit", "#31x4abcd;CH1\n",
               "malformed: a digit was expected, got 'x"},
        Broken{"notABlock", "\r\n-113,\"Undefined header\"\n", "does not start with a block"},
        Broken{"emptyBlock", "#10;CH1\n", "announces an empty display list"},
        Broken{"tooLarge", "#9100000000", "more than the 64 MiB",
               capture::CaptureFailure::TooLarge},
        Broken{"justOverTheBound", "#867108865", "67108865 bytes",
               capture::CaptureFailure::TooLarge},
        Broken{"noSeparator", "#14abcdX;CH1\n", "came 'X"},
        Broken{"loneCarriageReturn", "#14abcd\rCH1\n", "instead of ';' or a line end"},
        Broken{"endlessCatalog",
               "#14abcd;" + std::string(capture::kMaxCatalogLength + 1, 'C') + "\n", "ran past",
               capture::CaptureFailure::TooLarge},
        Broken{"endlessBlanks",
               std::string(capture::kMaxBlanksBeforeHeader + 1, '\n') + "#13abc;CH1\n",
               "64 KiB of blanks and line ends"},
        // Bytes after the block that fit no part of the layout, whatever they start with.
        Broken{"emptyLineBeforeCatalog", "#13abc;\nCH1,CH2\n",
               "more after the trace-source catalog"},
        Broken{"lineFeedLineBeforeCatalog", "#13abc\r\n\nCH1,CH2\r\n",
               "more after the trace-source catalog"},
        Broken{"secondCatalog", "#13abc;CH1\nCH2\n", "more after the trace-source catalog"},
        Broken{"moreListAfterSemicolon", "#13abc;\x03\x01;CH1\n",
               "more than the block header announced"},
        Broken{"moreListAfterLineFeed", "#13abc\n\x80\x02;CH1\n",
               "more than the block header announced"},
        Broken{"moreTextAfterSemicolon", "#13abc;de;CH1\n", "more than the block header announced"},
        // After source names the catalog itself is at fault.
        Broken{"semicolonInCatalog", "#13abc;CH1;CH2\n",
               "the trace-source catalog 'CH1' goes on with ';"},
        Broken{"controlByteInCatalog", std::string("#13abc;CH1, CH2\0\n", 17),
               "the trace-source catalog 'CH1, CH2' goes on with '\\x00"}),
    [](const auto& info) { return info.param.name; });

TEST(MalformedAnswer, AcceptsABlockAtTheBound) {
    // The bound itself is allowed: the reader must not refuse it before the data comes.
    capture::AnswerReader reader;
    // Only the header is fed, eight digits giving 64 * 1024 * 1024 = 67108864, so the reader stops
    // at the start of the block.
    capture::feedAnswer(reader, bytesOf("#867108864"));
    EXPECT_EQ(reader.stage, capture::AnswerStage::Block);
    // Ties the digits written out above to the constant; changing the bound means changing them
    // too.
    EXPECT_EQ(reader.announced, capture::kMaxGrabBlockLength);
}

struct CutShort {
    std::string name;
    std::string stream;
    std::string where;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CutShort& value, std::ostream* os) { *os << value.name; }

class IncompleteAnswer : public testing::TestWithParam<std::tuple<CutShort, ChunkOutcome>> {};

TEST_P(IncompleteAnswer, SaysWhereTheAnswerStopped) {
    const auto& [cut, end] = GetParam();
    // Pieces of two bytes make even the short streams arrive in several reads before the end is
    // reported.
    const auto answer =
        capture::receiveAnswer(scriptedReads(bytesOf(cut.stream), 2, end), kTimeout);
    EXPECT_FALSE(answer.complete);
    EXPECT_NE(answer.error.find(cut.where), std::string::npos) << answer.error;
    const std::string cause = end == ChunkOutcome::Closed     ? "closed the connection"
                              : end == ChunkOutcome::TimedOut ? " for 300 ms"
                                                              : "broken";
    EXPECT_NE(answer.error.find(cause), std::string::npos) << answer.error;
    // Each way of ending has a failure of its own, wherever in the answer it strikes.
    EXPECT_EQ(answer.failure, end == ChunkOutcome::Closed ? capture::CaptureFailure::ClosedEarly
                              : end == ChunkOutcome::TimedOut
                                  ? capture::CaptureFailure::Silent
                                  : capture::CaptureFailure::LinkFailed);
    // Nothing partial is handed out, not even in the cases where the whole block had arrived and
    // only the catalog was cut.
    EXPECT_TRUE(answer.block.empty());
}

// Eight cuts times three endings. In "#210abc" the 2 announces two length digits and 10 the
// length, of which three bytes come: hence "after 3 of 10". A CR without its LF ends neither the
// separator nor the catalog line.
INSTANTIATE_TEST_SUITE_P(
    Ends, IncompleteAnswer,
    testing::Combine(
        testing::Values(
            CutShort{"nothing", "", "before the answer began"},
            CutShort{"blanksOnly", "\r\n", "before the answer began"},
            CutShort{"insideHeader", "#41", "inside the block header"},
            CutShort{"insideBlock", "#210abc", "after 3 of 10 bytes of the display list"},
            CutShort{"afterBlock", "#13abc", "before the trace-source catalog"},
            CutShort{"afterCarriageReturn", "#13abc\r", "before the trace-source catalog"},
            CutShort{"insideCatalog", "#13abc;CH1,CH", "inside the trace-source catalog"},
            CutShort{"catalogWithoutLineFeed", "#13abc\nCH1\r", "inside the trace-source catalog"}),
        testing::Values(ChunkOutcome::Closed, ChunkOutcome::TimedOut, ChunkOutcome::Failed)),
    [](const auto& info) {
        const auto end = std::get<1>(info.param);
        return std::get<0>(info.param).name + (end == ChunkOutcome::Closed     ? "_closed"
                                               : end == ChunkOutcome::TimedOut ? "_silent"
                                                                               : "_failed");
    });

}  // namespace

namespace {

TEST(MalformedAnswer, ShowsTheStrayTextThatCameInstead) {
    // An instrument that did not understand the command answers with its error text.
    const auto answer = capture::receiveAnswer(
        scriptedReads(bytesOf("-113,\"Undefined header\"\n"), 4096), kTimeout);
    EXPECT_FALSE(answer.complete);
    // The large piece size matters: the whole line arrives in one read and can be quoted in full.
    // The line feed must show as \x0A so that the message stays on one line.
    EXPECT_NE(answer.error.find("'-113,\"Undefined header\"\\x0A'"), std::string::npos)
        << answer.error;
}

}  // namespace
