/*
 * Reads chunk by chunk into a buffer that is grown before each read and cut back to what came,
 * until a short read marks the end or an error. Failures give up the bytes and leave a status.
 */
#include "cli/standard_input.h"

#include <cerrno>
#include <new>

namespace cli {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
// The format counts lengths in signed 32 bits.
constexpr std::size_t kMaxAnswerBytes = 0x7FFFFFFF;

}  // namespace

InputFile readStream(std::FILE* stream) {
    InputFile file;
    try {
        while (true) {
            const std::size_t had = file.bytes.size();
            // Tested on the round after the read: 32768 full chunks make 2147483648 bytes, one too
            // many, while exactly 2147483647 bytes end in a short read and are accepted.
            if (had > kMaxAnswerBytes) {
                file = InputFile{};
                file.status = ReadStatus::TooLarge;
                return file;
            }
            file.bytes.resize(had + kChunk);
            const std::size_t got = std::fread(file.bytes.data() + had, 1, kChunk, stream);
            file.bytes.resize(had + got);
            if (got == kChunk) continue;
            if (std::ferror(stream) != 0) {
                file.status = ReadStatus::CannotRead;
                file.error = std::error_code(errno, std::generic_category());
                file.bytes = {};
                return file;
            }
            break;
        }
    } catch (const std::bad_alloc&) {
        file.length = static_cast<std::int64_t>(file.bytes.size());
        file.bytes = {};
        file.status = ReadStatus::NoMemory;
        return file;
    }
    file.status = ReadStatus::Read;
    file.length = static_cast<std::int64_t>(file.bytes.size());
    return file;
}

}  // namespace cli
