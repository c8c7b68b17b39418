// The answer file's layout, its verdict and the bounds of what a render may look at.
#include "answer/answer_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "answer/soundness.h"
#include "tests/support/damage.h"
#include "tests/support/dump_writer.h"

namespace answer {
namespace {

using testsupport::DumpWriter;
using namespace std::string_view_literals;

// A plain literal ends at its first zero byte when it becomes a string_view; test data with zeros
// in it needs the sv suffix.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Six bytes: four of the opening and two of the end record. The WalkedBytes tests rely on this
// length, which they announce as "#16".
const std::vector<std::uint8_t> kList = DumpWriter{}.opening().endOfPass().bytes;

// The expected values follow from the size alone: available is size - 8, and catalogLength is size
// - 1010 less 2 closing bytes, so it falls to -2 when the file ends with the separator.
// catalogRead is that length held between 0 and kMaxCatalogLength, and neededLength stops two
// bytes after the window even if the file goes on.
TEST(AnswerLayout, LocatesEachPiece) {
    struct Case {
        const char* name;
        std::int64_t size;
        std::int64_t available, catalogStart, catalogLength, catalogRead, needed;
    };
    // "..#41000" and a block of 1000 bytes: the block starts at 8, its catalog at 1010.
    const Case cases[] = {
        {"no room for a catalog", 1010, 1002, 1010, -2, 0, 1010},
        {"an 18-byte catalog", 1030, 1022, 1010, 18, 18, 1030},
        {"a catalog that fills the window", 1010 + kMaxCatalogLength + 2,
         1002 + kMaxCatalogLength + 2, 1010, kMaxCatalogLength, kMaxCatalogLength,
         1010 + kMaxCatalogLength + 2},
        {"a megabyte after the block", 1010 + (1 << 20), 1002 + (1 << 20), 1010, (1 << 20) - 2,
         kMaxCatalogLength, 1010 + kMaxCatalogLength + 2},
    };
    // Eight bytes stand in for files of up to a megabyte, because the layout takes the file's
    // length as a separate argument.
    const auto head = bytesOf("..#41000");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnswerLayout layout = answerLayout(head, c.size);
        EXPECT_TRUE(layout.header);
        EXPECT_EQ(layout.blockStart, 8);
        EXPECT_EQ(layout.blockLength, 1000);
        EXPECT_EQ(layout.available, c.available);
        EXPECT_EQ(layout.catalogStart, c.catalogStart);
        EXPECT_EQ(layout.catalogLength, c.catalogLength);
        EXPECT_EQ(layout.catalogRead, c.catalogRead);
        EXPECT_EQ(layout.neededLength, c.needed);
    }
}

// With no header found, the two lead bytes are still skipped: 14 bytes of text leave 12 available
// from offset 2, and the block has length 0.
TEST(AnswerLayout, WithoutHeaderTheBlockStartsAtTheLead) {
    const auto file = bytesOf("no header here");
    const AnswerLayout layout = answerLayout(file, static_cast<std::int64_t>(file.size()));
    EXPECT_FALSE(layout.header);
    EXPECT_EQ(layout.blockLength, 0);
    EXPECT_EQ(layout.blockStart, 2);
    EXPECT_EQ(layout.available, 12);
}

// The head alone decides the header, however long the file it comes from.
TEST(AnswerLayout, ReadsTheHeaderFromTheHeadOfALongerFile) {
    // The longest header there is: 2 lead bytes, "#9" and nine digits make 13 bytes, so the block
    // starts at 13 although its length is just 6.
    const auto head = bytesOf("\r\n#9000000006");
    ASSERT_EQ(static_cast<std::int64_t>(head.size()), kHeadLength);
    const AnswerLayout layout = answerLayout(head, std::int64_t{1} << 30);
    EXPECT_TRUE(layout.header);
    EXPECT_EQ(layout.blockStart, 13);
    EXPECT_EQ(layout.blockLength, 6);
    EXPECT_EQ(layout.neededLength, 13 + 6 + 2 + kMaxCatalogLength + 2);
}

// Sound means less here than in the diagnosis: a block that opens with 01 00 04 00 is enough, even
// without an end record or a catalog, as the case "just the block" shows.
TEST(AnswerStatus, IsDecidedFromTheFileAlone) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::int64_t length;  // 0: the file's own
        AnswerStatus status;
    };
    // "#16" with nothing behind it and "#15" with four bytes behind it both announce more than the
    // file has. "#0" and "#3000" differ in form, but both come out as a block of length 0.
    const Case cases[] = {
        {"a sound file", testsupport::answerFile(kList, "CH1"), 0, AnswerStatus::Sound},
        {"a list without the opening commands",
         testsupport::answerFile(DumpWriter{}.pair(0x03, 0x01).bytes, "CH1"), 0,
         AnswerStatus::WrongOpening},
        {"nothing", {}, 0, AnswerStatus::Empty},
        {"no header", bytesOf("\r\nCH1,CH2\r\n"), 0, AnswerStatus::NoHeader},
        {"a header cut short", bytesOf("\r\n#41"), 0, AnswerStatus::NoHeader},
        {"#0", bytesOf("\r\n#0\r\nCH1\r\n"), 0, AnswerStatus::BlockLengthZero},
        {"#3000", bytesOf("\r\n#3000\r\n"), 0, AnswerStatus::BlockLengthZero},
        {"nothing after the header", bytesOf("\r\n#16"), 0, AnswerStatus::BlockTooLong},
        {"one byte of the block missing", bytesOf("\r\n#15\x01\x00\x04\x00"sv), 0,
         AnswerStatus::BlockTooLong},
        {"just the block", bytesOf("\r\n#14\x01\x00\x04\x00"sv), 0, AnswerStatus::Sound},
        {"2 GiB less a byte", testsupport::answerFile(kList, "CH1"), kMaxAnswerFileLength,
         AnswerStatus::Sound},
        {"2 GiB", testsupport::answerFile(kList, "CH1"), kMaxAnswerFileLength + 1,
         AnswerStatus::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two cases at the size limit claim a length their few bytes do not have, so the limit
        // is tested without a file of 2 GiB.
        const std::int64_t length =
            c.length != 0 ? c.length : static_cast<std::int64_t>(c.file.size());
        const AnswerLayout layout = answerLayout(c.file, length);
        EXPECT_EQ(answerStatus(layout, c.file), c.status);
        // A list with the wrong opening still gives a picture; of the statuses in the table, it
        // and Sound are the two that do.
        EXPECT_EQ(givesPicture(c.status),
                  c.status == AnswerStatus::Sound || c.status == AnswerStatus::WrongOpening);
    }
}

// A render walks the block, the separator, the catalog window and two bytes more, and no byte
// of whatever follows them.
TEST(WalkedBytes, EndAfterTheCatalogWindow) {
    struct Case {
        const char* name;
        std::size_t after;  // bytes after the block
        std::size_t walked;
    };
    // With 9 bytes after the block all 15 are walked. With a megabyte after it the walk ends after
    // the 6 bytes of the block, 2 of separator, the catalog window and 2 more.
    const Case cases[] = {
        {"a short catalog", 9, 6 + 9},
        {"nothing after the block", 0, 6},
        {"a megabyte after the block", 1 << 20, 6 + 2 + kMaxCatalogLength + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> file = bytesOf("\r\n#16");
        file.insert(file.end(), kList.begin(), kList.end());
        file.resize(file.size() + c.after, 0xA0);
        const AnswerLayout layout = answerLayout(file, static_cast<std::int64_t>(file.size()));
        const response::Bytes walked = walkedBytes(layout, file);
        EXPECT_EQ(walked.size(), c.walked);
        // Comparing addresses shows that the result is a view into the file and no copy, starting
        // right after the five bytes "\r\n#16".
        EXPECT_EQ(walked.data(), file.data() + 5);
    }
}

// The layout is that of the whole file, but the first call hands over 8 bytes of it. The block
// runs from 5 to 11, so it is not all there and nothing may be walked; with the whole file, all
// but the five header bytes are.
TEST(WalkedBytes, AreNoneUnlessTheFileHoldsTheBlock) {
    const auto file = testsupport::answerFile(kList, "CH1");
    const AnswerLayout layout = answerLayout(file, static_cast<std::int64_t>(file.size()));
    EXPECT_TRUE(walkedBytes(layout, response::Bytes(file).first(8)).empty());
    EXPECT_EQ(walkedBytes(layout, file).size(), file.size() - 5);
}

TEST(ReadCatalog, TakesTheTextBetweenSeparatorAndClosing) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::vector<std::string> entries;
        std::string pod;
    };
    std::vector<std::uint8_t> trailing = testsupport::answerFile(kList, "CH1,CH2,POD1");
    trailing.resize(trailing.size() + (4 << 20), ' ');
    // An empty catalog makes a file of 15 bytes whose catalog starts at 13. After
    // kMaxCatalogLength blanks are added, the names go in two bytes before the end, at 13 +
    // kMaxCatalogLength, which is the first byte outside the window.
    std::vector<std::uint8_t> late = testsupport::answerFile(kList, "");
    late.resize(late.size() + kMaxCatalogLength, ' ');
    const std::string names = "CH1,CH2\r\n";
    late.insert(late.end() - 2, names.begin(), names.end());
    // The pod's name is kept apart from the entries. With the closing "H2" the file ends in
    // "CH1H2", so counting the closing as catalog text would spoil the name CH1.
    const Case cases[] = {
        {"a catalog", testsupport::answerFile(kList, "CH1,CH2,POD1"), {"CH1", "CH2"}, "POD1"},
        {"no catalog", testsupport::answerFile(kList, ""), {}, ""},
        {"the closing bytes are no part of it",
         testsupport::answerFile(kList, "CH1", {.closing = "H2"}),
         {"CH1"},
         ""},
        {"megabytes of blanks after it", trailing, {"CH1", "CH2"}, "POD1"},
        {"names beyond the window", late, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnswerLayout layout = answerLayout(c.file, static_cast<std::int64_t>(c.file.size()));
        const response::TraceSourceCatalog catalog = readCatalog(layout, c.file);
        EXPECT_EQ(catalog.entries, c.entries);
        EXPECT_EQ(catalog.podName, c.pod);
    }
}

// Compares answerFileBytes with the test writer's file first, then reads the result back through
// answerLayout, so that writer and reader must agree on where each piece lies.
TEST(AnswerFileBytes, IsTheLayoutItselfReads) {
    // Delimiters inside the list must not matter: the layout goes by the announced length.
    const std::vector<std::uint8_t> list{0x01, 0x00, 0x04, 0x00, 0x03, 0x01,
                                         '\n', ';',  '\r', '#',  0x00, 0xFF};
    const std::string header = testsupport::blockHeader(list.size());
    std::vector<std::uint8_t> block(header.begin(), header.end());
    block.insert(block.end(), list.begin(), list.end());
    for (const std::string catalog : {"CH1,CH2,POD1", ""}) {
        SCOPED_TRACE(catalog);
        const auto file = answerFileBytes(block, catalog);
        EXPECT_EQ(file, testsupport::answerFile(list, catalog));

        const AnswerLayout layout = answerLayout(file, static_cast<std::int64_t>(file.size()));
        EXPECT_EQ(answerStatus(layout, file), AnswerStatus::Sound);
        EXPECT_EQ(layout.blockLength, static_cast<std::int64_t>(list.size()));
        // Holds for the empty catalog too: the two closing bytes are not counted, so the length is
        // 0.
        EXPECT_EQ(layout.catalogRead, static_cast<std::int64_t>(catalog.size()));
        EXPECT_EQ(std::string(file.begin() + layout.catalogStart,
                              file.begin() + layout.catalogStart + layout.catalogRead),
                  catalog);
    }
}

// Wherever a file is cut inside its block, the partial answer keeps the records before the cut
// that are whole (a stream's pairs among them), loses at most the one the cut fell in, and is
// a sound answer of its own.
TEST(PartialAnswer, KeepsTheWholeRecordsBeforeAnyCut) {
    const std::vector<std::uint8_t> file = testsupport::realisticCapture(2, 40);
    const AnswerLayout whole = answerLayout(file, static_cast<std::int64_t>(file.size()));
    const response::Bytes list = bytesWithin(file, whole.blockStart, whole.blockLength);
    // Stops one byte short of the whole block, so each pass has an incomplete block, which the
    // status below confirms before partialAnswer is asked.
    for (std::int64_t arrived = 1; arrived < whole.blockLength; ++arrived) {
        SCOPED_TRACE(arrived);
        const auto cut = static_cast<std::size_t>(whole.blockStart + arrived);
        const response::Bytes cutFile = response::Bytes(file).first(cut);
        const AnswerLayout layout = answerLayout(cutFile, static_cast<std::int64_t>(cut));
        ASSERT_EQ(layoutStatus(layout), AnswerStatus::BlockTooLong);
        const PartialAnswer partial = partialAnswer(layout, cutFile);
        // The opening takes 4 bytes, and with fewer there is no list to keep.
        if (arrived < 4) {
            EXPECT_TRUE(partial.bytes.empty()) << "the opening has not arrived";
            continue;
        }
        ASSERT_FALSE(partial.bytes.empty());
        EXPECT_LE(partial.recordBytes, arrived);
        // Allows 12 bytes for the record that was cut: of 20 bytes arrived, at least 8 must be
        // kept.
        EXPECT_GE(partial.recordBytes, arrived - 12);
        EXPECT_TRUE(isSound(partial.bytes));
        const AnswerLayout drawn =
            answerLayout(partial.bytes, static_cast<std::int64_t>(partial.bytes.size()));
        // The comparison covers recordBytes bytes from the start of the new block; whatever else
        // that block holds is left out of it.
        const response::Bytes kept = bytesWithin(partial.bytes, drawn.blockStart, partial.recordBytes);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), list.begin()));
        // A length of 0, not -2, shows that the partial answer has its separator and closing with
        // an empty catalog between them.
        EXPECT_EQ(drawn.catalogLength, 0);
    }
}

// No line end belongs to the command: its three parts have 15, 16 and 15 characters, 46 in all.
// The start screen shows this same constant.
TEST(DumpCommand, IsTheInstrumentsCommandText) {
    EXPECT_EQ(kDumpCommand, ":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?");
    EXPECT_EQ(kDumpCommand.size(), 46u);
}

}  // namespace
}  // namespace answer
