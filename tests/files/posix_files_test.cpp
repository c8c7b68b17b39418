// What only a POSIX system can show the reader and the writer: pipes, devices, sparse files,
// and the end of the program on a signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <csignal>
#include <thread>

#include "answer/answer_file.h"
#include "files/atomic_file.h"
#include "files/file_system.h"
#include "files/read_answer.h"
#include "tests/support/dump_writer.h"
#include "tests/support/scratch_folder.h"

namespace files {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A sparse file takes no disk space however long it is.
fs::path sparseFile(const fs::path& path, off_t length, const std::vector<std::uint8_t>& start) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
    EXPECT_EQ(::ftruncate(fd, length), 0);
    ::close(fd);
    return path;
}

// The names Windows keeps for its devices are ordinary names here.
TEST(ReadAnswerFilePosix, TakesTheNamesOfWindowsDevicesAsFiles) {
    const testsupport::ScratchFolder folder;
    const std::vector<std::uint8_t> bytes = {'x'};
    for (const char* name : {"CON", "nul", "COM1.dump"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readAnswerFile(folder / name).error, std::errc::no_such_file_or_directory);
        EXPECT_EQ(writeFileAtomically(bytes, folder / name), "");
        EXPECT_EQ(readAnswerFile(folder / name).bytes, bytes);
    }
}

// A reader that opened the pipe in blocking mode would wait for this writer, which comes only
// after a while, so the reader's time tells.
TEST(ReadAnswerFilePosix, RefusesANamedPipeAtOnce) {
    const testsupport::ScratchFolder folder;
    const fs::path pipe = folder / "p.dump";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread lateWriter([&pipe] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    const auto started = Clock::now();
    const ReadAnswer read = readAnswerFile(pipe);
    const auto took = Clock::now() - started;
    lateWriter.join();
    EXPECT_EQ(read.status, ReadStatus::NotAFile);
    EXPECT_LT(took, std::chrono::seconds(1));
}

TEST(ReadAnswerFilePosix, RefusesADevice) {
    EXPECT_EQ(readAnswerFile("/dev/null").status, ReadStatus::NotAFile);
}

TEST(ReadAnswerFilePosix, ReadsTheHeadOfAHugeFileOnly) {
    const testsupport::ScratchFolder folder;
    const auto list = testsupport::DumpWriter{}.opening().endOfPass().bytes;
    const auto sound = testsupport::answerFile(list, "CH1");
    struct Case {
        const char* name;
        off_t length;
        std::vector<std::uint8_t> start;
        std::size_t read;
    };
    constexpr off_t kTwoGiB = off_t{1} << 31;
    const Case cases[] = {
        {"2 GiB less a byte of zeros", kTwoGiB - 1, {}, answer::kHeadLength},
        {"more zeros than a headless file is read", kMaxHeadlessRead + 1, {}, answer::kHeadLength},
        {"512 MiB after a six-byte block", off_t{512} << 20, sound,
         2 + testsupport::blockHeader(list.size()).size() + list.size() + 2 +
             answer::kMaxCatalogLength + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = sparseFile(folder / "huge.dump", c.length, c.start);
        // check and repair read such a file no further than a render does.
        for (const auto reader : {readAnswerFile, readForDiagnosis}) {
            const ReadAnswer read = reader(path);
            EXPECT_EQ(read.status, ReadStatus::Read);
            EXPECT_EQ(read.length, c.length);
            EXPECT_EQ(read.bytes.size(), c.read);
        }
        EXPECT_LE(readAnswerFile(path).bytes.capacity(), c.read + answer::kHeadLength);
    }
}

TEST(ReadAnswerFilePosix, RefusesTwoGibibytesWithoutReadingThem) {
    const testsupport::ScratchFolder folder;
    const ReadAnswer read = readAnswerFile(sparseFile(folder / "huge.dump", off_t{1} << 31, {}));
    EXPECT_EQ(read.status, ReadStatus::TooLarge);
    EXPECT_EQ(read.length, off_t{1} << 31);
    EXPECT_EQ(read.bytes.capacity(), 0u);
}

// On Linux a running program's own file cannot be opened for writing, not even by root:
// reading it proves the open asks for reading alone.
TEST(ReadAnswerFilePosix, AsksForReadingOnly) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) GTEST_SKIP() << "no /proc/self/exe on this system";
    EXPECT_EQ(readAnswerFile(self).status, ReadStatus::Read);
}

// Kernel attribute files claim a page and hold a few bytes: the read ends before the length.
TEST(ReadAnswerFilePosix, ReportsAReadShorterThanTheLength) {
    const fs::path attribute = "/sys/devices/system/cpu/online";
    std::error_code error;
    if (!fs::is_regular_file(attribute, error) || fs::file_size(attribute, error) == 0)
        GTEST_SKIP() << attribute << " is not there to read";
    const ReadAnswer read = readAnswerFile(attribute);
    EXPECT_EQ(read.status, ReadStatus::ShortRead);
    EXPECT_LT(static_cast<std::int64_t>(read.bytes.size()), read.length);
}

// The end of the program on a signal, in a child: a staged file is there, the signal comes,
// and the child must end with the shell's status for it and leave no file.
TEST(EndOnSignals, RemovesTheFilesInProgress) {
    const testsupport::ScratchFolder folder;
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const fs::path sub = folder / std::to_string(signal);
        fs::create_directory(sub);
        const auto child = [&sub, signal] {
            os::endOnSignalsRemovingTemporaries();
            const std::vector<std::uint8_t> bytes(100, 7);
            StagedFile staged = stageFile(bytes, sub);
            if (!staged || testsupport::namesIn(sub).size() != 1) ::_exit(1);
            ::kill(::getpid(), signal);
            std::this_thread::sleep_for(std::chrono::seconds(10));
            ::_exit(2);
        };
        EXPECT_EXIT(child(), testing::ExitedWithCode(128 + signal), "");
        EXPECT_TRUE(testsupport::namesIn(sub).empty());
    }
}

// A series of captures lets the first Ctrl-C only ask: the flag rises, the staged file stays
// and the program goes on; the second one removes the file and ends the program.
TEST(EndOnSignals, FirstSignalOnlyAsksWhileAFlagIsSet) {
    const testsupport::ScratchFolder folder;
    const testsupport::ScratchFolder outside;
    const fs::path marker = outside / "asked";
    const auto child = [&folder, &marker] {
        os::endOnSignalsRemovingTemporaries();
        std::atomic<bool> asked{false};
        askOnFirstSignal(&asked);
        const std::vector<std::uint8_t> bytes(100, 7);
        StagedFile staged = stageFile(bytes, folder.path);
        if (!staged) ::_exit(1);
        ::kill(::getpid(), SIGINT);
        for (int wait = 0; wait < 1000 && !asked.load(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!asked.load()) ::_exit(3);
        if (testsupport::namesIn(folder.path).size() != 1) ::_exit(4);
        // Seen from outside: the program lived on past the first signal.
        std::ofstream(marker) << "asked";
        ::kill(::getpid(), SIGINT);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        ::_exit(2);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(128 + SIGINT), "");
    EXPECT_TRUE(fs::exists(marker)) << "the first signal ended the program";
    EXPECT_TRUE(testsupport::namesIn(folder.path).empty());
}

}  // namespace
}  // namespace files
