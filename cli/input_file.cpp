/*
 * Opens the path, checks the file's kind and length, sizes the buffer and fills it, with the
 * outcome in status. The checks use the open descriptor and not the path, so they hold for the
 * very file that is read, even if the path is replaced meanwhile. Bytes are handed over only for
 * Read and ShortRead.
 */
#include "cli/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "shell/answer_file.h"

namespace cli {

namespace {

// Closes the descriptor on every way out of the reader.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Has to run before another call changes errno; in the returns below that is before Descriptor
// closes the file.
std::error_code lastError() { return {errno, std::generic_category()}; }

InputFile failed(ReadStatus status, std::int64_t length = 0, std::error_code error = {}) {
    InputFile file;
    file.status = status;
    file.length = length;
    file.error = error;
    return file;
}

// read() may hand over less than asked (signals, and at most about 2 GiB a call), so the one
// read of the file is as many calls as it takes to fill the buffer.
std::int64_t readAll(int fd, std::vector<std::uint8_t>& buffer, std::error_code& error) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got == 0) {
            // End of file before the buffer is full: the count stays below the length, which the
            // caller reports as ShortRead.
            break;
        } else if (errno != EINTR) {
            error = lastError();
            break;
        }
    }
    return static_cast<std::int64_t>(done);
}

}  // namespace

InputFile readInputFile(const std::filesystem::path& path) {
    const Descriptor input(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.fd < 0) return failed(ReadStatus::CannotOpen, 0, lastError());

    struct stat info {};
    if (::fstat(input.fd, &info) != 0) return failed(ReadStatus::CannotOpen, 0, lastError());
    // open() for reading succeeds on a folder, so it is caught here and given an error of its own.
    if (S_ISDIR(info.st_mode)) {
        return failed(ReadStatus::CannotOpen, 0, std::make_error_code(std::errc::is_a_directory));
    }
    if (!S_ISREG(info.st_mode)) return failed(ReadStatus::NotAFile);

    const std::int64_t length = info.st_size;
    if (length > shell::kMaxAnswerFileLength) return failed(ReadStatus::TooLarge, length);

    InputFile file;
    file.length = length;
    try {
        file.bytes.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        return failed(ReadStatus::NoMemory, length);
    }
    // An empty file makes no read() call: 0 of 0 bytes counts as Read.
    const std::int64_t got = readAll(input.fd, file.bytes, file.error);
    // Tested before the length, since a failed read usually leaves too few bytes as well.
    if (file.error) {
        file.status = ReadStatus::CannotRead;
        file.bytes = {};
    } else if (got < length) {
        file.status = ReadStatus::ShortRead;
        // Cuts off the zeros that resize() put in: with a length of 1000 and 600 bytes read, bytes
        // holds 600 and length still says 1000.
        file.bytes.resize(static_cast<std::size_t>(got));
    } else {
        file.status = ReadStatus::Read;
    }
    return file;
}

}  // namespace cli
