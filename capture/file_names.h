// The names a capture's files get: a stem from the moment of the capture, numbered "-1", "-2",
// ... while the folder already holds a file of that name. Naming only: the folder is looked at,
// nothing is written. The caller places each file with a call that never replaces another, and
// asks again from the next number when someone took the name in between.
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace capture {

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

}  // namespace capture
