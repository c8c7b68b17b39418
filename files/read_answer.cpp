#include "files/read_answer.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include "answer/answer_file.h"
#include "files/file_system.h"

namespace files {
namespace {

struct OpenFile {
    os::Handle handle;
    explicit OpenFile(os::Handle opened) : handle(opened) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { os::closeFile(handle); }
};

ReadAnswer failed(ReadStatus status, std::int64_t length = 0, std::error_code error = {}) {
    ReadAnswer read;
    read.status = status;
    read.length = length;
    read.error = error;
    return read;
}

// Grows the buffer to `wanted` bytes and fills the new part from the file.
bool readUpTo(os::Handle handle, ReadAnswer& read, std::int64_t wanted) {
    const std::size_t done = read.bytes.size();
    if (wanted <= static_cast<std::int64_t>(done)) return true;
    try {
        read.bytes.resize(static_cast<std::size_t>(wanted));
    } catch (const std::bad_alloc&) {
        read.bytes = {};
        read.status = ReadStatus::NoMemory;
        return false;
    }
    const std::size_t got = os::readFully(handle, std::span(read.bytes).subspan(done), read.error);
    if (read.error) {
        read.bytes = {};
        read.status = ReadStatus::CannotRead;
        return false;
    }
    if (done + got < read.bytes.size()) {
        read.bytes.resize(done + got);
        read.status = ReadStatus::ShortRead;
        return false;
    }
    return true;
}

constexpr std::size_t kStreamChunk = 64 * 1024;

// Reads up to out.size() bytes; fewer only at the end of the stream or on an error.
std::size_t readStreamInto(std::FILE* stream, std::span<std::uint8_t> out, std::error_code& error) {
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t got = std::fread(out.data() + done, 1, out.size() - done, stream);
        done += got;
        if (got > 0) continue;
        if (std::ferror(stream) != 0) error = std::error_code(errno, std::generic_category());
        break;
    }
    return done;
}

// The stream's bytes past the kept ones, counted, never more than the first past the largest
// answer file.
std::int64_t countRest(std::FILE* stream, std::int64_t kept, std::error_code& error) {
    std::vector<std::uint8_t> chunk(kStreamChunk);
    std::int64_t length = kept;
    while (length <= answer::kMaxAnswerFileLength) {
        const std::size_t got = readStreamInto(stream, chunk, error);
        length += static_cast<std::int64_t>(got);
        if (got < chunk.size()) break;
    }
    return length;
}

bool keepFromStream(std::FILE* stream, ReadAnswer& read, std::int64_t wanted) {
    const std::size_t done = read.bytes.size();
    try {
        read.bytes.resize(static_cast<std::size_t>(wanted));
    } catch (const std::bad_alloc&) {
        read.bytes = {};
        read.status = ReadStatus::NoMemory;
        return false;
    }
    const std::size_t got = readStreamInto(stream, std::span(read.bytes).subspan(done), read.error);
    read.bytes.resize(done + got);
    if (read.error) {
        read.bytes = {};
        read.status = ReadStatus::CannotRead;
        return false;
    }
    return true;
}

}  // namespace

ReadAnswer readAnswerStream(std::FILE* stream) {
    ReadAnswer read;
    if (!keepFromStream(stream, read, answer::kHeadLength)) return read;
    // Without a length the layout is taken for the longest file; the block's bytes decide.
    const answer::AnswerLayout unbounded =
        answer::answerLayout(read.bytes, answer::kMaxAnswerFileLength);
    const std::int64_t wanted = answer::layoutStatus(unbounded) == answer::AnswerStatus::Sound
                                    ? unbounded.neededLength
                                    : kMaxHeadlessRead;
    if (static_cast<std::int64_t>(read.bytes.size()) == answer::kHeadLength &&
        !keepFromStream(stream, read, wanted))
        return read;
    read.length = static_cast<std::int64_t>(read.bytes.size());
    if (read.length == wanted) read.length = countRest(stream, read.length, read.error);
    if (read.error) {
        read.bytes = {};
        read.status = ReadStatus::CannotRead;
        return read;
    }
    if (read.length > answer::kMaxAnswerFileLength) {
        read.bytes = {};
        read.status = ReadStatus::TooLarge;
        return read;
    }
    read.status = ReadStatus::Read;
    return read;
}

ReadAnswer readWholeFile(const std::filesystem::path& path) {
    const os::OpenedFile opened = os::openForReading(path);
    if (opened.error) return failed(ReadStatus::CannotOpen, 0, opened.error);
    if (opened.kind == os::FileKind::Folder)
        return failed(ReadStatus::CannotOpen, 0, std::make_error_code(std::errc::is_a_directory));
    if (opened.kind != os::FileKind::Regular) return failed(ReadStatus::NotAFile);
    const OpenFile file(opened.handle);
    if (opened.length > answer::kMaxAnswerFileLength)
        return failed(ReadStatus::TooLarge, opened.length);
    ReadAnswer read;
    read.length = opened.length;
    if (!readUpTo(file.handle, read, read.length)) return read;
    read.status = ReadStatus::Read;
    return read;
}

ReadAnswer readAnswerFile(const std::filesystem::path& path) {
    const os::OpenedFile opened = os::openForReading(path);
    if (opened.error) return failed(ReadStatus::CannotOpen, 0, opened.error);
    if (opened.kind == os::FileKind::Folder)
        return failed(ReadStatus::CannotOpen, 0, std::make_error_code(std::errc::is_a_directory));
    if (opened.kind != os::FileKind::Regular) return failed(ReadStatus::NotAFile);
    const OpenFile file(opened.handle);

    if (opened.length > answer::kMaxAnswerFileLength)
        return failed(ReadStatus::TooLarge, opened.length);

    ReadAnswer read;
    read.length = opened.length;
    if (!readUpTo(file.handle, read, std::min(read.length, answer::kHeadLength))) return read;
    const answer::AnswerLayout layout = answer::answerLayout(read.bytes, read.length);
    // Checked before the rest is read: a long file that gives no picture costs its head only.
    const std::int64_t wanted = answer::layoutStatus(layout) == answer::AnswerStatus::Sound
                                    ? layout.neededLength
                                : read.length <= kMaxHeadlessRead ? read.length
                                                                  : answer::kHeadLength;
    if (!readUpTo(file.handle, read, wanted)) return read;
    read.status = ReadStatus::Read;
    return read;
}

}  // namespace files
