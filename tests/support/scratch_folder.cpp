#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Each test case runs in its own process, many at once: a random name, drawn again while it is
// taken, keeps their folders apart without POSIX's mkdtemp (the tests are built for Windows too).
std::string randomName() {
    static std::mt19937_64 generator{(std::uint64_t{std::random_device{}()} << 32) ^
                                     std::random_device{}()};
    static const char kDigits[] = "0123456789abcdef";
    std::string name = "velumar-test-";
    std::uint64_t value = generator();
    for (int i = 0; i < 16; ++i, value >>= 4) name += kDigits[value & 0xF];
    return name;
}

}  // namespace

ScratchFolder::ScratchFolder() {
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / randomName();
        if (fs::create_directory(candidate)) {
            path = candidate;
            return;
        }
    }
    throw std::runtime_error("no free scratch folder name under " + base.string());
}

// Windows refuses to delete a read-only file, and no system empties a folder without write
// access, so whatever a test took write access from gets it back first.
ScratchFolder::~ScratchFolder() {
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(path, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (it->is_symlink(ignored)) continue;
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
    fs::remove_all(path, error);
}

fs::path ScratchFolder::write(const fs::path& name, const std::vector<std::uint8_t>& bytes) const {
    const fs::path file = path / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> readBytes(const fs::path& file) {
    const std::string text = readAll(file);
    return {text.begin(), text.end()};
}

}  // namespace testsupport
