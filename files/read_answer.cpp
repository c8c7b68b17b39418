#include "files/read_answer.h"

#include <algorithm>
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
    const std::size_t got = os::readFully(
        handle, std::span(read.bytes).subspan(done), read.error);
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

}  // namespace

ReadAnswer readAnswerFile(const std::filesystem::path& path) {
    const os::OpenedFile opened = os::openForReading(path);
    if (opened.error) return failed(ReadStatus::CannotOpen, 0, opened.error);
    if (opened.kind == os::FileKind::Folder)
        return failed(ReadStatus::CannotOpen, 0, std::make_error_code(std::errc::is_a_directory));
    if (opened.kind != os::FileKind::Regular) return failed(ReadStatus::NotAFile);
    const OpenFile file(opened.handle);

    ReadAnswer read;
    read.length = opened.length;
    if (!readUpTo(file.handle, read, std::min(read.length, answer::kHeadLength))) return read;
    const answer::AnswerLayout layout = answer::answerLayout(read.bytes, read.length);
    // Without a usable header, or with a block the file cannot hold, the head is the verdict:
    // nothing more is read, however long the file.
    if (answer::layoutStatus(layout) == answer::AnswerStatus::Sound &&
        !readUpTo(file.handle, read, layout.neededLength))
        return read;
    read.status = ReadStatus::Read;
    return read;
}

}  // namespace files
