#include "cli/grab_save.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace cli {

namespace {

namespace fs = std::filesystem;

// Far more than a person grabs in one second; past it something else is wrong.
constexpr unsigned kMaxNameNumber = 9999;
constexpr mode_t kFileMode = 0666;  // narrowed by the umask, as for any new file

std::string systemError(int code) { return std::strerror(code); }

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// A hidden name beside the final one, unique within this process and across processes.
fs::path temporaryPath(const fs::path& finalPath) {
    static std::atomic<unsigned> counter{0};
    const std::string name = "." + finalPath.filename().string() + ".part-" +
                             std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return finalPath.parent_path() / name;
}

struct Temporary {
    fs::path path;
    std::string error;  // empty when the file was written
};

// Writes and flushes the whole file to disk under a fresh temporary name.
Temporary writeTemporary(std::span<const std::uint8_t> bytes, const fs::path& finalPath) {
    Temporary temporary{temporaryPath(finalPath), {}};
    const int fd =
        ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        temporary.error =
            "cannot create a file in " + folderOf(finalPath).string() + ": " + systemError(errno);
        return temporary;
    }
    std::size_t done = 0;
    while (done < bytes.size() && temporary.error.empty()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (errno != EINTR) {
            temporary.error = "cannot write " + finalPath.string() + ": " + systemError(errno);
        }
    }
    // A rename after a crash must not reveal a file whose data never reached the disk.
    if (temporary.error.empty() && ::fsync(fd) != 0) {
        temporary.error = "cannot write " + finalPath.string() + ": " + systemError(errno);
    }
    if (::close(fd) != 0 && temporary.error.empty()) {
        temporary.error = "cannot write " + finalPath.string() + ": " + systemError(errno);
    }
    if (!temporary.error.empty()) ::unlink(temporary.path.c_str());
    return temporary;
}

enum class Claim { Taken, NameInUse, Failed };

// Gives the temporary file its final name unless that name exists. A hard link does that
// atomically; file systems without hard links get a check before the rename instead.
Claim claimName(const fs::path& temporary, const fs::path& finalPath, std::string& error) {
    if (::link(temporary.c_str(), finalPath.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return Claim::Taken;
    }
    if (errno == EEXIST) return Claim::NameInUse;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK) {
        error = "cannot save " + finalPath.string() + ": " + systemError(errno);
        return Claim::Failed;
    }
    struct stat existing {};
    if (::lstat(finalPath.c_str(), &existing) == 0) return Claim::NameInUse;
    if (::rename(temporary.c_str(), finalPath.c_str()) == 0) return Claim::Taken;
    error = "cannot save " + finalPath.string() + ": " + systemError(errno);
    return Claim::Failed;
}

bool companionTaken(const fs::path& folder, const std::string& numberedStem,
                    std::span<const std::string_view> companions) {
    std::error_code ignored;
    return std::any_of(companions.begin(), companions.end(), [&](std::string_view companion) {
        return fs::exists(
            fs::symlink_status(folder / (numberedStem + std::string(companion)), ignored));
    });
}

}  // namespace

std::string numberedName(std::string_view stem, std::string_view extension, unsigned number) {
    std::string name(stem);
    if (number > 0) name += "-" + std::to_string(number);
    name += extension;
    return name;
}

SaveResult saveReplacing(std::span<const std::uint8_t> bytes, const fs::path& path) {
    SaveResult result;
    result.path = path;
    const fs::path target = folderOf(path) / path.filename();
    Temporary temporary = writeTemporary(bytes, target);
    if (!temporary.error.empty()) {
        result.error = temporary.error;
        return result;
    }
    if (::rename(temporary.path.c_str(), target.c_str()) != 0) {
        result.error = "cannot save " + path.string() + ": " + systemError(errno);
        ::unlink(temporary.path.c_str());
        return result;
    }
    result.saved = true;
    return result;
}

SaveResult saveUnderFreeName(std::span<const std::uint8_t> bytes, const fs::path& folder,
                             std::string_view stem, std::string_view extension,
                             std::span<const std::string_view> companions) {
    SaveResult result;
    const fs::path first = folder / numberedName(stem, extension, 0);
    Temporary temporary = writeTemporary(bytes, first);
    if (!temporary.error.empty()) {
        result.error = temporary.error;
        return result;
    }
    for (unsigned number = 0; number <= kMaxNameNumber; ++number) {
        const fs::path candidate = folder / numberedName(stem, extension, number);
        if (companionTaken(folder, numberedName(stem, "", number), companions)) continue;
        switch (claimName(temporary.path, candidate, result.error)) {
            case Claim::Taken:
                result.saved = true;
                result.path = candidate;
                return result;
            case Claim::NameInUse:
                continue;
            case Claim::Failed:
                ::unlink(temporary.path.c_str());
                return result;
        }
    }
    ::unlink(temporary.path.c_str());
    result.error = "cannot save: every name from " + first.string() + " on is taken";
    return result;
}

}  // namespace cli
