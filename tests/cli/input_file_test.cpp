// Reading answer files: the whole file in one buffer, or the reason there is none.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "cli/input_file.h"
#include "tests/support/scratch_folder.h"

namespace cli {
namespace {

// Runs readInputFile on real files: small ones in a scratch folder, a device, a sparse file and a
// kernel attribute. The tests check the status together with the bytes, since no bytes can mean an
// empty file or a failure. The length is checked separately because it can exceed what was read.
// The bytes here include zeros, a line feed and a carriage return, which text handling could drop
// or change.
TEST(InputFile, ReadsEveryByteOfTheFile) {
    const testsupport::ScratchFolder folder;
    const std::vector<std::uint8_t> bytes = {0x00, 0x23, 0xFF, 0x0A, 0x0D, 0x00, 0x80};
    folder.write("a.dump", bytes);
    const InputFile file = readInputFile(folder / "a.dump");
    EXPECT_EQ(file.status, ReadStatus::Read);
    EXPECT_EQ(file.length, 7);
    EXPECT_EQ(file.bytes, bytes);
}

// Emptiness is no read problem: the status stays Read, and "the file is empty" belongs to an
// answer status.
TEST(InputFile, ReadsAnEmptyFileAsNoBytes) {
    const testsupport::ScratchFolder folder;
    folder.write("empty.dump", {});
    const InputFile file = readInputFile(folder / "empty.dump");
    EXPECT_EQ(file.status, ReadStatus::Read);
    EXPECT_TRUE(file.bytes.empty());
}

TEST(InputFile, SaysWhyItCannotOpen) {
    const testsupport::ScratchFolder folder;
    struct Case {
        const char* name;
        std::filesystem::path path;
        ReadStatus status;
        std::errc error;
    };
    // On Linux open() accepts a folder for reading and read() then fails, but the folder row still
    // expects CannotOpen.
    const Case cases[] = {
        {"missing", folder / "missing.dump", ReadStatus::CannotOpen,
         std::errc::no_such_file_or_directory},
        {"in a missing folder", folder / "no" / "a.dump", ReadStatus::CannotOpen,
         std::errc::no_such_file_or_directory},
        {"a folder", folder.path, ReadStatus::CannotOpen, std::errc::is_a_directory},
        {"a device", "/dev/null", ReadStatus::NotAFile, std::errc{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const InputFile file = readInputFile(c.path);
        EXPECT_EQ(file.status, c.status);
        // std::errc{} is the value 0 and marks a row whose error is not compared.
        if (c.error != std::errc{}) {
            // Two error_codes are equal only if their categories match too, so the same errno
            // number under system_category would fail here.
            EXPECT_EQ(file.error, std::make_error_code(c.error));
        }
        EXPECT_TRUE(file.bytes.empty());
    }
}

// A sparse file takes no disk space, and the reader must not take 2 GiB of memory for it.
TEST(InputFile, RefusesTwoGibibytesWithoutReadingThem) {
    const testsupport::ScratchFolder folder;
    // 2147483648, one more than a signed 32-bit integer holds, hence the shift in off_t.
    constexpr off_t kTwoGiB = off_t{1} << 31;
    const auto path = folder / "huge.dump";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, kTwoGiB), 0);
    ::close(fd);
    const InputFile file = readInputFile(path);
    EXPECT_EQ(file.status, ReadStatus::TooLarge);
    EXPECT_EQ(file.length, kTwoGiB);
    // A vector that was filled and then cleared keeps its capacity, so this says more than empty()
    // would.
    EXPECT_EQ(file.bytes.capacity(), 0u);
}

// Kernel attribute files claim a page and hold a few bytes: the read ends before the length.
TEST(InputFile, ReportsAReadShorterThanTheLength) {
    const std::filesystem::path attribute = "/sys/devices/system/cpu/online";
    std::error_code error;
    // The error_code overloads keep a missing path from throwing. A length of 0 is skipped too, as
    // no read can fall short of it.
    if (!std::filesystem::is_regular_file(attribute, error) ||
        std::filesystem::file_size(attribute, error) == 0) {
        GTEST_SKIP() << attribute << " is not there to read";
    }
    const InputFile file = readInputFile(attribute);
    EXPECT_EQ(file.status, ReadStatus::ShortRead);
    EXPECT_LT(static_cast<std::int64_t>(file.bytes.size()), file.length);
}

}  // namespace
}  // namespace cli
