/*
 * Follows dropped files from their paths to their bytes: paths are joined into one text, a text
 * counts as a dropped file only if it names a single one, and a file is read whole into a buffer.
 * The fixture gives each reader test its own scratch folder with real files in it. A refusal is a
 * result that tests false, which is different from a buffer of zero bytes.
 */
#include "shell/dropped_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/shell/fixtures.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(JoinedPaths, LineFeedBetweenPathsNoneAfterTheLast) {
    const std::pair<std::vector<fs::path>, fs::path> cases[] = {
        {{}, fs::path()},
        {{"/a/b.dump"}, "/a/b.dump"},
        {{"/a/b.dump", "/c d/e"}, "/a/b.dump\n/c d/e"},
        {{"x", "y", "z"}, "x\ny\nz"},
    };
    for (const auto& [paths, joined] : cases) EXPECT_EQ(shell::joinedPaths(paths), joined);
}

TEST(DroppedFile, OnlyATextNamingOneFile) {
    // These two texts are what joinedPaths makes of no path and of two; the line feed is what
    // gives several files away.
    EXPECT_FALSE(shell::droppedFile(""));
    EXPECT_FALSE(shell::droppedFile("/a/b.dump\n/c/d.dump"));
    ASSERT_TRUE(shell::droppedFile("/a/b.dump"));
    EXPECT_EQ(*shell::droppedFile("/a/b.dump"), fs::path("/a/b.dump"));
    // The u8 literal builds the path from UTF-8 whatever the system's narrow encoding is, and the
    // spaces and umlauts must come back unchanged.
    const fs::path umlauts(u8"/Ordner mit Ümlaut/ß.dump");
    ASSERT_TRUE(shell::droppedFile(umlauts));
    EXPECT_EQ(*shell::droppedFile(umlauts), umlauts);
}

class ReadAnswerFile : public testing::Test {
  protected:
    testsupport::ScratchFolder folder;
};

TEST_F(ReadAnswerFile, WholeFileExactlyAsLong) {
    const std::vector<std::uint8_t> bytes = shelltest::minimalAnswer();
    const auto read = shell::readAnswerFile(folder.write("a.dump", bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, bytes);
}

TEST_F(ReadAnswerFile, EmptyFileGivesAnEmptyBuffer) {
    const auto read = shell::readAnswerFile(folder.write("empty.dump", {}));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->empty());
}

TEST_F(ReadAnswerFile, MissingFileIsNotCreated) {
    const fs::path missing = folder.path / "missing.dump";
    EXPECT_FALSE(shell::readAnswerFile(missing));
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(ReadAnswerFile, FolderGivesNothing) {
    fs::create_directory(folder.path / "sub");
    // On Linux a folder can be opened for reading, so a successful open alone does not show that
    // there is a file to read.
    EXPECT_FALSE(shell::readAnswerFile(folder.path / "sub"));
}

TEST_F(ReadAnswerFile, ReadOnlyFileIsRead) {
    const fs::path file = folder.write("ro.dump", shelltest::minimalAnswer());
    // Replaces the permissions outright, so the owner loses write access too, and an open that
    // also asked for writing would fail for an ordinary user.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto read = shell::readAnswerFile(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, shelltest::minimalAnswer());
}

// On Linux a running program's own file cannot be opened for writing, not even by root:
// reading it proves the open asks for reading alone.
TEST(ReadAnswerFileOpen, AsksForReadingOnly) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) GTEST_SKIP() << "no /proc/self/exe on this system";
    const auto read = shell::readAnswerFile(self);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), fs::file_size(self));
}

TEST_F(ReadAnswerFile, FileHeldOpenByItsWriterIsRead) {
    const fs::path file = folder.write("held.dump", shelltest::minimalAnswer());
    // Append mode keeps the bytes already written, where plain output mode would empty the file.
    // The stream lives to the end of the test, so the read happens while it is open.
    std::ofstream writer(file, std::ios::binary | std::ios::app);
    ASSERT_TRUE(writer.is_open());
    EXPECT_TRUE(shell::readAnswerFile(file));
}

TEST_F(ReadAnswerFile, ShortReadGivesNothing) {
    const fs::path file = folder.write("short.dump", shelltest::minimalAnswer());
    const std::uintmax_t length = fs::file_size(file);
    // The same file read twice: its exact length succeeds, one byte more gives nothing instead of
    // a shortened or padded buffer.
    EXPECT_TRUE(shell::readExactly(file, length));
    EXPECT_FALSE(shell::readExactly(file, length + 1));
}

TEST_F(ReadAnswerFile, TwoGibibytesOrMoreGiveNothing) {
    // Sparse: no disk space is used, and the reader must refuse before allocating.
    const fs::path file = folder.write("huge.dump", {});
    // 2147483648 bytes, one more than a signed 32-bit number can hold; the shift is done in the
    // wider type because it would not fit an int.
    fs::resize_file(file, std::uintmax_t{1} << 31);
    EXPECT_FALSE(shell::readAnswerFile(file));
}

}  // namespace
