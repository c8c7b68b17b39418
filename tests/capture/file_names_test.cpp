// How captured files are named: the stem from the moment of the capture, and the numbered name
// that passes over every name the folder already holds.
#include "capture/file_names.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// std::tm counts years from 1900 and months from 0, so 2024 - 1900 and month 0 must come out as
// "202401"; the single-digit 9, 5 and 2 check that each part is padded to two digits.
TEST(CaptureStem, IsTheLocalTimeToTheSecond) {
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 31;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 2;
    EXPECT_EQ(capture::timeStamp(when), "20240131-090502");

    // The clock moves on, so only the shape is checked here. "velumar-" takes indexes 0 to 7 and
    // the date 8 to 15, which puts the second dash at 16; the size is asserted first so that this
    // index exists.
    const std::string stem = capture::captureStem(std::chrono::system_clock::now());
    ASSERT_EQ(stem.size(), std::string("velumar-YYYYMMDD-HHMMSS").size());
    EXPECT_EQ(stem.rfind("velumar-", 0), 0u);
    EXPECT_EQ(stem[16], '-');
}

// Number 0 gives the bare name with no suffix; a higher number goes between the stem and the
// extension.
TEST(NumberedName, NumbersFromTheSecondName) {
    EXPECT_EQ(capture::numberedName("velumar-20240131-090502", ".dump", 0),
              "velumar-20240131-090502.dump");
    EXPECT_EQ(capture::numberedName("velumar-20240131-090502", ".dump", 2),
              "velumar-20240131-090502-2.dump");
}

TEST(FreeNameNumber, PassesOverEveryNumberWithAnyOfItsNamesTaken) {
    const testsupport::ScratchFolder folder;
    constexpr std::array kDumpOnly{".dump"sv};
    constexpr std::array kWithPicture{".dump"sv, ".png"sv};
    EXPECT_EQ(capture::freeNameNumber(folder.path, "velumar-x", kWithPicture), 0u)
        << "an empty folder";

    // Each entry blocks a different number: 0 through its dump, 1 only when pictures count, 3
    // through a folder. The .bmp blocks nothing, as neither list holds that extension.
    std::ofstream(folder.path / "velumar-x.dump") << "earlier";
    std::ofstream(folder.path / "velumar-x-1.png") << "a picture of another capture";
    std::ofstream(folder.path / "velumar-x-2.bmp") << "another format: no matter";
    fs::create_directory(folder.path / "velumar-x-3.dump");
    EXPECT_EQ(capture::freeNameNumber(folder.path, "velumar-x", kDumpOnly), 1u);
    // With both extensions asked for, 0 falls to the .dump and 1 to the .png, so 2 is the first
    // number whose names are all free.
    EXPECT_EQ(capture::freeNameNumber(folder.path, "velumar-x", kWithPicture), 2u);
    EXPECT_EQ(capture::freeNameNumber(folder.path, "velumar-x", kDumpOnly, 3), 4u)
        << "a folder of that name takes it too";
    EXPECT_EQ(capture::freeNameNumber(folder.path, "velumar-y", kDumpOnly), 0u);
    // The last number is itself still usable; a search that starts one past it has nothing to try
    // and gives nullopt.
    EXPECT_EQ(capture::freeNameNumber(folder.path, "velumar-x", kDumpOnly, capture::kMaxNameNumber),
              capture::kMaxNameNumber);
    EXPECT_EQ(
        capture::freeNameNumber(folder.path, "velumar-x", kDumpOnly, capture::kMaxNameNumber + 1),
        std::nullopt)
        << "past the last number";
}

}  // namespace
