// Answer files on disk for the shell's tests: a fresh folder per test, removed afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace shelltest {

struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
};

// 01 00 04 00, the origin, 03 01: the shortest list the instrument could send, with "CH1,CH2"
// as its catalog.
std::vector<std::uint8_t> minimalAnswer();

std::vector<std::uint8_t> bytesOf(std::string_view text);

}  // namespace shelltest
