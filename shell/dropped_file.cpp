#include "shell/dropped_file.h"

#include <fstream>
#include <new>
#include <system_error>

#include "shell/answer_file.h"

namespace shell {

namespace {

constexpr std::filesystem::path::value_type kLineFeed = 10;

}  // namespace

std::filesystem::path joinedPaths(const std::vector<std::filesystem::path>& paths) {
    std::filesystem::path::string_type text;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) text.push_back(kLineFeed);
        text += paths[i].native();
    }
    return std::filesystem::path(std::move(text));
}

// On Linux a line feed is a legal character of a file name, so the joined text of two paths
// could name a real file; it is refused here instead of being left to the open.
std::optional<std::filesystem::path> droppedFile(const std::filesystem::path& joined) {
    if (joined.empty()) return std::nullopt;
    if (joined.native().find(kLineFeed) != std::filesystem::path::string_type::npos)
        return std::nullopt;
    return joined;
}

std::optional<std::vector<std::uint8_t>> readExactly(const std::filesystem::path& path,
                                                     std::uintmax_t length) {
    // An input-only stream opens for reading alone, never creates the file, and (on Windows as
    // well) lets the program that wrote the file keep it open.
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> buffer;
    try {
        buffer.assign(static_cast<std::size_t>(length), 0);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (length == 0) return buffer;
    const auto wanted = static_cast<std::streamsize>(length);
    file.read(reinterpret_cast<char*>(buffer.data()), wanted);
    if (file.gcount() != wanted) return std::nullopt;
    return buffer;
}

std::optional<std::vector<std::uint8_t>> readAnswerFile(const std::filesystem::path& path) {
    std::error_code error;
    // A folder opens as a stream on Linux; only a regular file can be an answer file.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    // Checked before anything is allocated: such a file is refused without being read.
    if (length > static_cast<std::uintmax_t>(kMaxAnswerFileLength)) return std::nullopt;
    return readExactly(path, length);
}

}  // namespace shell
