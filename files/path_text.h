// A path as messages write it: UTF-8 on every system, in both programs.
#pragma once

#include <filesystem>
#include <string>

namespace files {

// path::string() would give the code page's bytes on Windows, where a folder named with an
// umlaut would come out garbled.
inline std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace files
