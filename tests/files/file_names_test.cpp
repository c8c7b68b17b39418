// How captured files are named: the stem from the moment of the capture, the numbered name
// that passes over every name the folder already holds, and the placing under it.
#include "files/file_names.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Checks the naming from the time stamp up to the placed file. A stem is joined with a number and
// an extension by numberedName, freeNameNumber looks for the first number whose names are all free
// for the given extensions, and placeUnderFreeName puts a staged file under such a name. The
// folder tests first lay out files that block some numbers for one set of extensions but not for
// another, so the expected numbers depend on which extensions are asked for.
TEST(CaptureStem, IsTheLocalTimeToTheSecond) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so 124 and 0 give "202401". The one-digit
    // hour, minute and second check the padding with zeros.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 31;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 2;
    EXPECT_EQ(files::timeStamp(when), "20240131-090502");

    const std::string stem = files::captureStem(std::chrono::system_clock::now());
    // The current time has no fixed text to compare with, so only the shape is checked. The size
    // is asserted first because the index below needs it: 8 characters of prefix and 8 of date put
    // the dash at 16.
    ASSERT_EQ(stem.size(), std::string("velumar-YYYYMMDD-HHMMSS").size());
    EXPECT_EQ(stem.rfind("velumar-", 0), 0u);
    EXPECT_EQ(stem[16], '-');
}

TEST(NumberedName, NumbersFromTheSecondName) {
    // Number 0 stands for the bare name, so the second file of the same stem gets "-1".
    EXPECT_EQ(files::numberedName("velumar-20240131-090502", ".dump", 0),
              "velumar-20240131-090502.dump");
    EXPECT_EQ(files::numberedName("velumar-20240131-090502", ".dump", 2),
              "velumar-20240131-090502-2.dump");
}

TEST(FreeNameNumber, PassesOverEveryNumberWithAnyOfItsNamesTaken) {
    const testsupport::ScratchFolder folder;
    constexpr std::array kDumpOnly{".dump"sv};
    constexpr std::array kWithPicture{".dump"sv, ".png"sv};
    EXPECT_EQ(files::freeNameNumber(folder.path, "velumar-x", kWithPicture), 0u)
        << "an empty folder";

    std::ofstream(folder.path / "velumar-x.dump") << "earlier";
    std::ofstream(folder.path / "velumar-x-1.png") << "a picture of another capture";
    std::ofstream(folder.path / "velumar-x-2.bmp") << "another format: no matter";
    fs::create_directory(folder.path / "velumar-x-3.dump");
    // Number 0 is taken by its dump. Number 1 has only a picture, so it is free for a dump alone
    // but not for a dump with a picture, which moves on to 2, where the .bmp does not count.
    EXPECT_EQ(files::freeNameNumber(folder.path, "velumar-x", kDumpOnly), 1u);
    EXPECT_EQ(files::freeNameNumber(folder.path, "velumar-x", kWithPicture), 2u);
    EXPECT_EQ(files::freeNameNumber(folder.path, "velumar-x", kDumpOnly, 3), 4u)
        << "a folder of that name takes it too";
    EXPECT_EQ(files::freeNameNumber(folder.path, "velumar-y", kDumpOnly), 0u);
    // The last number can still be given out; starting one past it finds nothing, although no file
    // is in the way.
    EXPECT_EQ(files::freeNameNumber(folder.path, "velumar-x", kDumpOnly, files::kMaxNameNumber),
              files::kMaxNameNumber);
    EXPECT_EQ(
        files::freeNameNumber(folder.path, "velumar-x", kDumpOnly, files::kMaxNameNumber + 1),
        std::nullopt)
        << "past the last number";
}

// Each file goes under the first name free for it and its companions, and nothing else in the
// folder changes: no file replaced, no temporary left behind.
TEST(PlaceUnderFreeName, TakesTheFirstFreeNameAndLeavesEverythingElse) {
    const testsupport::ScratchFolder folder;
    std::ofstream(folder.path / "velumar-x.dump") << "earlier";
    std::ofstream(folder.path / "velumar-x-1.png") << "a picture of another capture";
    constexpr std::array kWithPicture{".dump"sv, ".png"sv};
    constexpr std::array kDumpOnly{".dump"sv};
    // The rows build on each other, so their order matters. The first passes over 0 for its dump
    // and 1 for its picture; the second needs only a dump and takes 1; the third then finds 0, 1
    // and 2 taken and gets 3.
    const struct {
        std::span<const std::string_view> extensions;
        const char* bytes;
        const char* name;
    } placements[] = {
        {kWithPicture, "first", "velumar-x-2.dump"},
        {kDumpOnly, "second", "velumar-x-1.dump"},
        {kWithPicture, "third", "velumar-x-3.dump"},
    };
    for (const auto& p : placements) {
        SCOPED_TRACE(p.name);
        const std::string_view text(p.bytes);
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        // Each row stages a file of its own, since a successful placing uses the staged one up.
        files::StagedFile staged = files::stageFile(bytes, folder.path);
        ASSERT_TRUE(staged) << staged.error;
        const files::FreeNamePlacement placed =
            files::placeUnderFreeName(staged, folder.path, "velumar-x", p.extensions);
        ASSERT_EQ(placed.placement, files::Placement::Placed) << placed.error;
        EXPECT_EQ(placed.path, folder.path / p.name);
        EXPECT_EQ(testsupport::readAll(placed.path), text);
    }
    // The expected names are in byte order, where '-' comes before '.', so the file without a
    // number stands last.
    EXPECT_EQ(testsupport::namesIn(folder.path),
              (std::vector<std::string>{"velumar-x-1.dump", "velumar-x-1.png", "velumar-x-2.dump",
                                        "velumar-x-3.dump", "velumar-x.dump"}));
    EXPECT_EQ(testsupport::readAll(folder.path / "velumar-x.dump"), "earlier");
}

}  // namespace
