// Saving a grabbed answer as an answer file, in the very layout the renderer reads:
//
//   CR LF, the block with its header as received, CR LF, the catalog text, CR LF
//
// and always through a temporary file in the same folder, so the final name only ever holds
// a complete file.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

inline constexpr std::string_view kDumpExtension = ".dump";

// The bytes of the answer file for a block (header included) and its catalog text.
std::vector<std::uint8_t> answerFileBytes(std::span<const std::uint8_t> block,
                                          std::string_view catalog);

// "velumar-20240131-154502" for that local time.
std::string defaultDumpStem(const std::tm& localTime);

// "stem.dump", then "stem-1.dump", "stem-2.dump", ...: the n-th candidate name.
std::string numberedName(std::string_view stem, std::string_view extension, unsigned number);

struct SaveResult {
    bool saved = false;
    std::filesystem::path path;  // where the file went
    std::string error;
};

// Writes the file under `path`, replacing a file of that name.
SaveResult saveReplacing(std::span<const std::uint8_t> bytes, const std::filesystem::path& path);

// Writes the file under the first numbered name in `folder` that is free, never replacing
// anything, even when another grab picks the same name at the same moment.
SaveResult saveUnderFreeName(std::span<const std::uint8_t> bytes,
                             const std::filesystem::path& folder, std::string_view stem,
                             std::string_view extension);

}  // namespace cli
