/*
 * Gives each test a folder of its own below the system's temporary directory, and answer bytes to
 * put into it. The folder's name joins a tag drawn once per process with a running number. The
 * constructor clears and creates the folder, and the destructor deletes it with all it holds.
 */
#include "tests/shell/scratch_files.h"

#include <atomic>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "tests/support/dump_writer.h"

namespace shelltest {

namespace {

// Atomic, so that folders made on different threads of one process get different numbers.
std::atomic<int> folderCount{0};

// Several test processes run at once: a random tag per process keeps their folders apart.
const std::string& processTag() {
    static const std::string tag = std::to_string(std::random_device{}());
    return tag;
}

}  // namespace

ScratchFolder::ScratchFolder() {
    path = std::filesystem::temp_directory_path() /
           ("velumar-shell-" + processTag() + "-" + std::to_string(folderCount++));
    // Random tags can repeat, so a folder left behind under the same name is emptied first.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
}

// Windows refuses to delete a read-only file, so the tests' read-only files get write access
// back first.
ScratchFolder::~ScratchFolder() {
    // Destructors must not throw, so the calls that change or walk the folder report through error
    // codes; a failed cleanup passes silently.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Kept apart from the loop's own code: one entry whose permissions cannot be changed must
        // not end the walk.
        std::error_code ignored;
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path, error);
}

std::filesystem::path ScratchFolder::write(std::string_view name,
                                           const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path file = path / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream closes as the function returns, so the bytes are written out before the caller
    // uses the path.
    return file;
}

std::vector<std::uint8_t> minimalAnswer() {
    testsupport::DumpWriter w;
    w.opening().origin(0x8800, 0x0800).endOfPass();
    return testsupport::answerFile(w.bytes, "CH1,CH2");
}

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace shelltest
