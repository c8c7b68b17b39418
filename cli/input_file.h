// Reading an answer file: read-only, the whole file in one buffer, sized from its length.
#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace cli {

enum class ReadStatus {
    Read,        // bytes holds the whole file
    CannotOpen,  // error says why
    NotAFile,    // a folder, a device or a pipe: no length to size the buffer from
    TooLarge,    // 2 GiB or more: not read at all
    NoMemory,    // the buffer could not be had
    CannotRead,  // error says why
    ShortRead,   // the file ended before its length: it shrank while being read
};

struct InputFile {
    ReadStatus status = ReadStatus::CannotOpen;
    std::vector<std::uint8_t> bytes;
    std::int64_t length = 0;  // the length the file system gave
    std::error_code error;    // CannotOpen, CannotRead
};

InputFile readInputFile(const std::filesystem::path& path);

}  // namespace cli
