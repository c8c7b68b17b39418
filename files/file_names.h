// The names a capture's files get: a stem from the moment of the capture, numbered "-1", "-2",
// ... while the folder already holds a file of that name, and the placing of a staged file
// under the first such name that is free, never over another file.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/atomic_file.h"

namespace files {

inline constexpr std::string_view kAnswerFileExtension = ".dump";
// Far more than a person captures in one second; past it something else is wrong.
inline constexpr unsigned kMaxNameNumber = 9999;

// "YYYYMMDD-HHMMSS".
std::string timeStamp(const std::tm& localTime);

// "velumar-YYYYMMDD-HHMMSS", in local time.
std::string captureStem(std::chrono::system_clock::time_point when);

// "stem.dump", then "stem-1.dump", "stem-2.dump", ...: the n-th candidate name.
std::string numberedName(std::string_view stem, std::string_view extension, unsigned number);

// The first number from `from` on, up to kMaxNameNumber, under which the folder holds no file
// (nor folder, nor link) named with the stem and any of the extensions: the answer file's and
// those of the files written beside it (".png": its picture). None when all are taken.
std::optional<unsigned> freeNameNumber(const std::filesystem::path& folder, std::string_view stem,
                                       std::span<const std::string_view> extensions,
                                       unsigned from = 0);

struct FreeNamePlacement {
    // Placed; Failed (error says why); NameInUse: every number up to kMaxNameNumber is taken.
    Placement placement = Placement::Failed;
    std::filesystem::path path;  // Placed: the name the file got
    std::string error;
};

// Gives the staged file the name STEM + extensions[0] in the folder, or the first numbered one
// (freeNameNumber) under which the stem with each of the extensions is free: those after the
// first are the files written beside it (".png": its picture). A name someone takes between
// the look at the folder and the placing is passed over, so nothing is ever replaced, even
// when another program picks the same name at the same moment. Unless placed, the staged file
// is discarded.
FreeNamePlacement placeUnderFreeName(StagedFile& staged, const std::filesystem::path& folder,
                                     std::string_view stem,
                                     std::span<const std::string_view> extensions);

}  // namespace files
