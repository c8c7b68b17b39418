// From a drop to the bytes of one answer file: the dropped paths as one text, and one read of the
// whole file into one buffer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace shell {

// The dropped paths joined by line feeds, none after the last; empty when no file was dropped.
std::filesystem::path joinedPaths(const std::vector<std::filesystem::path>& paths);

// The one file the joined text names, or nothing: no file dropped, or several (the text then
// holds a line feed, which the drop treats as naming no file).
std::optional<std::filesystem::path> droppedFile(const std::filesystem::path& joined);

// The whole file in one buffer exactly as long as the file, or nothing: the path names no
// regular file, it cannot be opened for reading, it holds 2 GiB or more, or the read returns
// fewer bytes than its length. Read-only; no file is created, and other programs may keep it
// open meanwhile.
std::optional<std::vector<std::uint8_t>> readAnswerFile(const std::filesystem::path& path);

// The read itself: exactly length bytes from the start of the file, or nothing when the file
// cannot be opened or gives fewer.
std::optional<std::vector<std::uint8_t>> readExactly(const std::filesystem::path& path,
                                                     std::uintmax_t length);

}  // namespace shell
