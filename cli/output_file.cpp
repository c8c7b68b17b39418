#include "cli/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace cli {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file
// Names are unique per process and call, so a clash means a stale file of a crashed run
// with the same process id; a few more tries step past it.
constexpr int kNameAttempts = 8;

std::string systemError(int code) { return std::generic_category().message(code); }

std::string cannotWrite(const fs::path& path, int code) {
    return "cannot write " + path.string() + ": " + systemError(code);
}

fs::path temporaryBeside(const fs::path& path) {
    static std::atomic<unsigned long> counter{0};
    const std::string name = "." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                             "-" + std::to_string(counter++);
    return path.parent_path() / name;
}

// 0 on success, else the errno of the failing call.
int writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

struct Temporary {
    fs::path path;
    int fd = -1;
    int error = 0;
};

Temporary createTemporary(const fs::path& path) {
    Temporary temporary;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary.path = temporaryBeside(path);
        temporary.fd =
            ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (temporary.fd >= 0 || errno != EEXIST) break;
    }
    if (temporary.fd < 0) temporary.error = errno;
    return temporary;
}

}  // namespace

std::string writeFileAtomically(std::span<const std::uint8_t> bytes, const fs::path& path) {
    Temporary temporary = createTemporary(path);
    if (temporary.fd < 0) return cannotWrite(path, temporary.error);

    int error = writeAll(temporary.fd, bytes);
    // close() reports what a network file system could not store.
    if (::close(temporary.fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.path.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.path.c_str());
        return cannotWrite(path, error);
    }
    return "";
}

std::string writeStandardOutput(std::span<const std::uint8_t> bytes) {
    const int error = writeAll(STDOUT_FILENO, bytes);
    if (error != 0) return "cannot write to standard output: " + systemError(error);
    return "";
}

}  // namespace cli
