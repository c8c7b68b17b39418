// A fresh folder per test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace grabtest {

struct ScratchFolder {
    std::filesystem::path path;

    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// The names of the entries in a folder, hidden ones included, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

std::string readAll(const std::filesystem::path& file);

}  // namespace grabtest
