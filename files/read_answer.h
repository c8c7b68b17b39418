// Reading an answer file, for the command line and the desktop programs alike: from disk
// read-only, never waiting on a pipe or a device, and never more of the file than a render
// needs: the header decides first, then the block, the separator and the catalog window.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace files {

// A file whose head gives no picture (no header at its place, a block it cannot hold) is read
// whole up to this length, so that a diagnosis can look for its header elsewhere; the
// instrument's lists stay far below it, and grab refuses longer ones. A longer such file is
// judged by its head alone.
inline constexpr std::int64_t kMaxHeadlessRead = 64 * 1024 * 1024;

enum class ReadStatus {
    Read,        // bytes holds what the file's verdict and render need
    CannotOpen,  // error says why (a folder among them)
    NotAFile,    // a device, a pipe or a socket
    TooLarge,    // 2 GiB or more: not read at all (a stream: more than that came)
    NoMemory,    // the buffer could not be had
    CannotRead,  // error says why
    ShortRead,   // the file ended before its length: it shrank while being read
};

struct ReadAnswer {
    ReadStatus status = ReadStatus::CannotOpen;
    // The file's first bytes: answer::AnswerLayout::neededLength of them; when the head gives
    // no picture, the whole file up to kMaxHeadlessRead, else only answer::kHeadLength.
    std::vector<std::uint8_t> bytes;
    std::int64_t length = 0;  // the file's length
    std::error_code error;    // CannotOpen, CannotRead
};

ReadAnswer readAnswerFile(const std::filesystem::path& path);

// The whole file, opened the same way; bytes holds every byte.
ReadAnswer readWholeFile(const std::filesystem::path& path);

// The file as far as its diagnosis and restoration can use it (check and repair): whole when
// its first bytes allow a restoration of its length (answer::longestRestorable), else as far as
// readAnswerFile reads it, so that a file no restoration can explain costs what its render does.
ReadAnswer readForDiagnosis(const std::filesystem::path& path);

// The same from a stream with no length to size a buffer from (standard input, a pipe): the
// bytes a render or a diagnosis needs are kept as above, the rest is only counted, up to the
// first byte past what an answer file can hold (then TooLarge). length is the count.
// CannotRead carries the stream's error.
ReadAnswer readAnswerStream(std::FILE* stream);

}  // namespace files
