// Reading answer files: what a render needs of the file, or the reason there is nothing.
#include "files/read_answer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "answer/answer_file.h"
#include "answer/diagnosis.h"
#include "tests/support/damage.h"
#include "tests/support/dump_writer.h"
#include "tests/support/scratch_folder.h"

namespace files {
namespace {

// Checks how much of an answer file the two readers take, and what they report when they can take
// nothing. The tests put a file in a scratch folder, read it back and look at the status, the
// bytes kept and the length on disk, so a read that stopped early shows as fewer bytes than the
// length. readAnswerFile stops where a render has enough, while readForDiagnosis may go on to the
// end, and its bytes and length then go to answer::diagnose. The list built here is shared by the
// tests and stays unchanged.
const std::vector<std::uint8_t> kList = testsupport::DumpWriter{}.opening().endOfPass().bytes;

TEST(ReadAnswerFile, ReadsEveryByteOfASoundFile) {
    const testsupport::ScratchFolder folder;
    const auto bytes = testsupport::answerFile(kList, "CH1,CH2");
    const ReadAnswer read = readAnswerFile(folder.write("a.dump", bytes));
    EXPECT_EQ(read.status, ReadStatus::Read);
    EXPECT_EQ(read.length, static_cast<std::int64_t>(bytes.size()));
    EXPECT_EQ(read.bytes, bytes);
}

// Without a header nothing tells where the answer ends, so the megabyte is expected back whole.
// With one, the read must end after the room kept for the catalog, however much follows.
TEST(ReadAnswerFile, ReadsOnlyWhatTheVerdictAndRenderNeed) {
    const testsupport::ScratchFolder folder;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t read;
    };
    std::vector<std::uint8_t> trailing = testsupport::answerFile(kList, "CH1");
    // The sum runs over two bytes before the header, the header, the list, the pair after it, the
    // longest catalog and the closing pair. The short catalog CH1 does not lower it: the window is
    // read at full size.
    const std::size_t needed = 2 + testsupport::blockHeader(kList.size()).size() + kList.size() +
                               2 + answer::kMaxCatalogLength + 2;
    trailing.resize(needed + (1 << 20), 'x');
    std::vector<std::uint8_t> headless(1 << 20, 'x');
    const Case cases[] = {
        {"an empty file", {}, 0},
        {"a short file without a header", {'\r', '\n', 'C'}, 3},
        {"a megabyte without a header", headless, headless.size()},
        {"a megabyte after the block", trailing, needed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadAnswer read = readAnswerFile(folder.write("a.dump", c.bytes));
        EXPECT_EQ(read.status, ReadStatus::Read);
        EXPECT_EQ(read.length, static_cast<std::int64_t>(c.bytes.size()));
        // This must end the test on a mismatch: std::equal below is given no end for the file's
        // bytes, so a longer result would run past them.
        ASSERT_EQ(read.bytes.size(), c.read);
        EXPECT_TRUE(std::equal(read.bytes.begin(), read.bytes.end(), c.bytes.begin()));
    }
}

// check and repair read a file whole only when a restoration could explain a file of its
// length; else no further than a render, however long the file.
TEST(ReadForDiagnosis, ReadsWholeOnlyWhatARestorationCanExplain) {
    const testsupport::ScratchFolder folder;
    std::vector<std::uint8_t> trailing = testsupport::answerFile(kList, "CH1");
    const std::size_t needed = 2 + testsupport::blockHeader(kList.size()).size() + kList.size() +
                               2 + answer::kMaxCatalogLength + 2;
    trailing.resize(needed + (1 << 20), 'x');
    // Every top-bit byte of the list doubled by UTF-8: the file outgrows what a render reads.
    testsupport::DumpWriter topBits;
    topBits.opening().lineTrace(0x8800, 0x0800, 2);
    // As UTF-8 each 0xFF becomes the two bytes C3 BF, so these samples alone add 100,000 bytes.
    // The digits in the block header are ASCII and still announce the old length.
    topBits.samples(0xA0, std::vector<std::uint8_t>(100'000, 0xFF)).endStream().endOfPass();
    const auto utf8 = testsupport::latin1AsUtf8(testsupport::answerFile(topBits.bytes, "CH1"));
    // Without this the second case could prove nothing: if a render's read already took the whole
    // file, both readers would give the same bytes.
    ASSERT_LT(readAnswerFile(folder.write("utf8.dump", utf8)).bytes.size(), utf8.size());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t read;
        answer::Verdict verdict;
    };
    const Case cases[] = {
        {"a megabyte after a six-byte block", trailing, needed, answer::Verdict::Damaged},
        {"a list saved as UTF-8", utf8, utf8.size(), answer::Verdict::Restorable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadAnswer read = readForDiagnosis(folder.write("a.dump", c.bytes));
        EXPECT_EQ(read.status, ReadStatus::Read);
        EXPECT_EQ(read.length, static_cast<std::int64_t>(c.bytes.size()));
        ASSERT_EQ(read.bytes.size(), c.read);
        EXPECT_TRUE(std::equal(read.bytes.begin(), read.bytes.end(), c.bytes.begin()));
        // The length goes along because the bytes may be only the head of the file: in the first
        // case 1,048,576 bytes stay unread.
        EXPECT_EQ(answer::diagnose(read.bytes, read.length).verdict, c.verdict);
    }
}

TEST(ReadAnswerFile, SaysWhyItCannotOpen) {
    const testsupport::ScratchFolder folder;
    struct Case {
        const char* name;
        std::filesystem::path path;
        std::errc error;
    };
    // A folder must count as a failure to open, although a POSIX open for reading accepts one. The
    // names of 256 letters are one past the 255 that common file systems allow, and the last case
    // puts such a name in the middle of the path.
    const Case cases[] = {
        {"missing", folder / "missing.dump", std::errc::no_such_file_or_directory},
        {"in a missing folder", folder / "no" / "a.dump", std::errc::no_such_file_or_directory},
        {"a folder", folder.path, std::errc::is_a_directory},
        {"a name too long", folder / std::string(256, 'n'), std::errc::filename_too_long},
        {"a folder's name too long", folder / std::string(256, 'n') / "a.dump",
         std::errc::filename_too_long},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadAnswer read = readAnswerFile(c.path);
        EXPECT_EQ(read.status, ReadStatus::CannotOpen);
        // Comparing with a condition asks for the meaning of the error, so a system's own error
        // number may differ from the generic one.
        EXPECT_EQ(read.error, std::make_error_condition(c.error));
        EXPECT_TRUE(read.bytes.empty());
    }
}

// An open that creates what it does not find would report success and leave an empty file behind,
// so the folder is looked at after the read.
TEST(ReadAnswerFile, LeavesAMissingFileMissing) {
    const testsupport::ScratchFolder folder;
    EXPECT_EQ(readAnswerFile(folder / "missing.dump").status, ReadStatus::CannotOpen);
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.dump"));
}

TEST(ReadAnswerFile, ReadsAReadOnlyFile) {
    const testsupport::ScratchFolder folder;
    const auto bytes = testsupport::answerFile(kList, "CH1");
    const auto file = folder.write("ro.dump", bytes);
    namespace fs = std::filesystem;
    // The given permissions replace the old ones, so no write bit is left and an open that also
    // asks for writing can be refused.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(readAnswerFile(file).bytes, bytes);
}

TEST(ReadAnswerFile, ReadsAFileItsWriterHoldsOpen) {
    const testsupport::ScratchFolder folder;
    const auto bytes = testsupport::answerFile(kList, "CH1");
    const auto file = folder.write("held.dump", bytes);
    // Append mode keeps the content; a plain output stream would empty the file before the read.
    // The writer stays open until the test ends, so on Windows the reader must share the file with
    // it.
    std::ofstream writer(file, std::ios::binary | std::ios::app);
    ASSERT_TRUE(writer.is_open());
    EXPECT_EQ(readAnswerFile(file).bytes, bytes);
}

}  // namespace
}  // namespace files
