// Putting a finished file in place so that its name never shows a half-written file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace cli {

// Writes the bytes to a temporary name in the target's folder and renames it to `path`,
// replacing a file of that name; on failure the temporary is gone again. "" on success,
// otherwise why, naming the path.
std::string writeFileAtomically(std::span<const std::uint8_t> bytes,
                                const std::filesystem::path& path);

// "" on success, otherwise why.
std::string writeStandardOutput(std::span<const std::uint8_t> bytes);

}  // namespace cli
