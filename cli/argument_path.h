// File names from the command line, which are UTF-8 text on every system (the Windows entry
// point converts them). A path made straight from a std::string would read it in the system's
// code page on Windows.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "files/path_text.h"

namespace cli {

inline std::filesystem::path pathFromArgument(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The name as UTF-8 text, for messages.
inline std::string argumentOf(const std::filesystem::path& path) { return files::utf8Of(path); }

}  // namespace cli
