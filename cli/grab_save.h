// Saving a grabbed answer file, always through a temporary file in the same folder, so the
// final name only ever holds a complete file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct SaveResult {
    bool saved = false;
    std::filesystem::path path;  // where the file went
    std::string error;
};

// Writes the file under `path`, replacing a file of that name.
SaveResult saveReplacing(std::span<const std::uint8_t> bytes, const std::filesystem::path& path);

// Writes the file under the first numbered name in `folder` that is free
// (files::placeUnderFreeName), never replacing anything, even when another grab picks the same
// name at the same moment. A number is free only when the stem with each of `companions`
// (".png": the picture written next) is free too.
SaveResult saveUnderFreeName(std::span<const std::uint8_t> bytes,
                             const std::filesystem::path& folder, std::string_view stem,
                             std::string_view extension,
                             std::span<const std::string_view> companions = {});

}  // namespace cli
