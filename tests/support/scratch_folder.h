// A fresh folder under the system's temporary directory for one test, removed with everything
// in it when the test ends, and small file helpers over it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ScratchFolder {
    std::filesystem::path path;

    // Throws std::filesystem::filesystem_error (or std::runtime_error) when no folder can be made.
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path operator/(const std::filesystem::path& name) const { return path / name; }

    // Writes the bytes to `name` inside the folder, replacing what was there, and returns its path.
    std::filesystem::path write(const std::filesystem::path& name,
                                const std::vector<std::uint8_t>& bytes) const;
};

// The names of the entries in a folder, hidden ones included, sorted, so a test sees every file
// that was left behind. Throws when the folder cannot be listed (a missing folder, say).
std::vector<std::string> namesIn(const std::filesystem::path& folder);

// A file's bytes; nothing when it cannot be read.
std::string readAll(const std::filesystem::path& file);
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);

}  // namespace testsupport
