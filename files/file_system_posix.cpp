// The file calls on POSIX systems.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

#include "files/file_system.h"
#include "files/pending_files.h"

namespace files::os {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file
// The shell's way of telling a program that a signal ended it.
constexpr int kSignalExitBase = 128;

std::error_code lastError() { return {errno, std::generic_category()}; }

int descriptor(Handle handle) { return static_cast<int>(handle); }

}  // namespace

std::error_code nameProblem(const std::filesystem::path&) { return {}; }

OpenedFile openForReading(const std::filesystem::path& path) {
    OpenedFile opened;
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        opened.error = lastError();
        return opened;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        opened.error = lastError();
        ::close(fd);
        return opened;
    }
    if (!S_ISREG(info.st_mode)) {
        opened.kind = S_ISDIR(info.st_mode) ? FileKind::Folder : FileKind::Other;
        ::close(fd);
        return opened;
    }
    opened.handle = fd;
    opened.kind = FileKind::Regular;
    opened.length = info.st_size;
    return opened;
}

// read() may hand over less than asked (signals, and at most about 2 GiB a call).
std::size_t readFully(Handle handle, std::span<std::uint8_t> out, std::error_code& error) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::read(descriptor(handle), out.data() + done, out.size() - done);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            error = lastError();
            break;
        }
    }
    return done;
}

void closeFile(Handle handle) {
    if (handle != kNoHandle) ::close(descriptor(handle));
}

FileIdentity identityOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

Handle createNew(const std::filesystem::path& path, std::error_code& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd < 0) error = lastError();
    return fd < 0 ? kNoHandle : fd;
}

std::error_code writeFully(Handle handle, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(descriptor(handle), bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno != EINTR) {
            return lastError();
        }
    }
    return {};
}

std::error_code syncAndClose(Handle handle) {
    std::error_code error;
    if (::fsync(descriptor(handle)) != 0) error = lastError();
    // close() reports what a network file system could not store.
    if (::close(descriptor(handle)) != 0 && !error) error = lastError();
    return error;
}

std::error_code renameReplacing(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return lastError();
    return {};
}

// A hard link claims the name atomically; file systems without hard links get a check
// before the rename instead.
std::error_code renameIfFree(const std::filesystem::path& from, const std::filesystem::path& to,
                             bool& nameInUse) {
    nameInUse = false;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return {};
    }
    if (errno == EEXIST) {
        nameInUse = true;
        return lastError();
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EMLINK)
        return lastError();
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        nameInUse = true;
        return std::make_error_code(std::errc::file_exists);
    }
    return renameReplacing(from, to);
}

void removeFile(const std::filesystem::path::value_type* path) { ::unlink(path); }

unsigned long processNumber() { return static_cast<unsigned long>(::getpid()); }

namespace {

// The signals are blocked in every thread and taken by one thread of their own, so the
// cleaning runs as ordinary code, never inside a signal handler.
void takeSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    if (::pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0) return;
    try {
        std::thread([signals] {
            int taken = 0;
            while (::sigwait(&signals, &taken) != 0 ||
                   raiseFirstSignalFlag(kSignalExitBase + taken)) {
            }
            removeAllPending();
            ::_exit(kSignalExitBase + taken);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to take them: the signals end the program as they always do.
        ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    }
}

}  // namespace

void endOnSignalsRemovingTemporaries() {
    static std::once_flag once;
    std::call_once(once, takeSignals);
}

}  // namespace files::os
