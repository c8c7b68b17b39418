// Reading an answer file from disk, for the command line and the desktop programs alike:
// read-only, never waiting on a pipe or a device, and never more of the file than a render
// needs: the header decides first, then the block, the separator and the catalog window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace files {

enum class ReadStatus {
    Read,        // bytes holds what the file's verdict and render need
    CannotOpen,  // error says why (a folder among them)
    NotAFile,    // a device, a pipe or a socket
    NoMemory,    // the buffer could not be had
    CannotRead,  // error says why
    ShortRead,   // the file ended before its length: it shrank while being read
};

struct ReadAnswer {
    ReadStatus status = ReadStatus::CannotOpen;
    // The file's first bytes: answer::AnswerLayout::neededLength of them, or only its first
    // answer::kHeadLength when those already tell that no picture can result.
    std::vector<std::uint8_t> bytes;
    std::int64_t length = 0;  // the file's length
    std::error_code error;    // CannotOpen, CannotRead
};

ReadAnswer readAnswerFile(const std::filesystem::path& path);

}  // namespace files
