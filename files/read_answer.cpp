#include "files/read_answer.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>

#include "answer/answer_file.h"
#include "answer/repair.h"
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

// The read ends with `status` and no bytes.
bool givenUp(ReadAnswer& read, ReadStatus status) {
    read.bytes = {};
    read.status = status;
    return false;
}

// The buffer grown to `wanted` bytes, the new ones 0; without the memory for them, none.
bool grown(ReadAnswer& read, std::int64_t wanted) {
    try {
        read.bytes.resize(static_cast<std::size_t>(wanted));
    } catch (const std::bad_alloc&) {
        return givenUp(read, ReadStatus::NoMemory);
    }
    return true;
}

// Grows the buffer to `wanted` bytes and fills the new part from the file.
bool readUpTo(os::Handle handle, ReadAnswer& read, std::int64_t wanted) {
    const std::size_t done = read.bytes.size();
    if (wanted <= static_cast<std::int64_t>(done)) return true;
    if (!grown(read, wanted)) return false;
    const std::size_t got = os::readFully(handle, std::span(read.bytes).subspan(done), read.error);
    if (read.error) return givenUp(read, ReadStatus::CannotRead);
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
    if (!grown(read, wanted)) return false;
    const std::size_t got = readStreamInto(stream, std::span(read.bytes).subspan(done), read.error);
    read.bytes.resize(done + got);
    if (read.error) return givenUp(read, ReadStatus::CannotRead);
    return true;
}

// Why nothing is read of the file: it could not be opened, it is no regular file, or it holds
// 2 GiB or more.
std::optional<ReadAnswer> refusal(const os::OpenedFile& opened) {
    if (opened.error) return failed(ReadStatus::CannotOpen, 0, opened.error);
    if (opened.kind == os::FileKind::Folder)
        return failed(ReadStatus::CannotOpen, 0, std::make_error_code(std::errc::is_a_directory));
    if (opened.kind != os::FileKind::Regular) return failed(ReadStatus::NotAFile);
    if (opened.length > answer::kMaxAnswerFileLength)
        return failed(ReadStatus::TooLarge, opened.length);
    return std::nullopt;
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

namespace {

// How much of a file of `length` bytes whose first bytes are `head` a render or a diagnosis
// needs; checked before the rest is read, so a long file that gives no picture costs its head.
std::int64_t neededOf(response::Bytes head, std::int64_t length) {
    const answer::AnswerLayout layout = answer::answerLayout(head, length);
    if (answer::layoutStatus(layout) == answer::AnswerStatus::Sound) return layout.neededLength;
    return length <= kMaxHeadlessRead ? length : answer::kHeadLength;
}

enum class Extent {
    Render,     // what neededOf asks for
    Whole,      // every byte
    Diagnosis,  // every byte when a restoration could explain the file, else as for a render
};

// The first bytes that decide how much of the file to read.
std::int64_t headOf(Extent extent, std::int64_t length) {
    switch (extent) {
        case Extent::Render:
            return std::min(length, answer::kHeadLength);
        case Extent::Whole:
            return length;
        case Extent::Diagnosis:
            return std::min(length, answer::kRestorationHeadLength);
    }
    return length;
}

std::int64_t wantedOf(Extent extent, response::Bytes head, std::int64_t length) {
    if (extent == Extent::Whole) return length;
    if (extent == Extent::Diagnosis && length <= answer::longestRestorable(head)) return length;
    return neededOf(head, length);
}

// The file's first bytes, as many as `extent` asks for.
ReadAnswer readFile(const std::filesystem::path& path, Extent extent) {
    const os::OpenedFile opened = os::openForReading(path);
    const OpenFile file(opened.handle);
    if (std::optional<ReadAnswer> refused = refusal(opened)) return *refused;
    ReadAnswer read;
    read.length = opened.length;
    if (!readUpTo(file.handle, read, headOf(extent, read.length))) return read;
    const std::int64_t wanted = wantedOf(extent, read.bytes, read.length);
    // The head may hold more than a render reads; it is handed over as a render's read is.
    if (wanted < static_cast<std::int64_t>(read.bytes.size()))
        read.bytes.resize(static_cast<std::size_t>(wanted));
    if (!readUpTo(file.handle, read, wanted)) return read;
    read.status = ReadStatus::Read;
    return read;
}

}  // namespace

ReadAnswer readWholeFile(const std::filesystem::path& path) {
    return readFile(path, Extent::Whole);
}

ReadAnswer readAnswerFile(const std::filesystem::path& path) {
    return readFile(path, Extent::Render);
}

ReadAnswer readForDiagnosis(const std::filesystem::path& path) {
    return readFile(path, Extent::Diagnosis);
}

}  // namespace files
