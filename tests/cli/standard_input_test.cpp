// An answer file read from a stream that has no length: every byte as it came, however long.
#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "cli/standard_input.h"

namespace cli {
namespace {

// Bytes a text-mode stream would change or stop at (CR LF, 1A), over more than one chunk.
std::vector<std::uint8_t> awkwardBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    const std::uint8_t awkward[] = {'\r', '\n', 0x1A};
    std::copy_n(awkward, std::min(count, std::size(awkward)), bytes.begin());
    return bytes;
}

std::FILE* streamOf(const std::vector<std::uint8_t>& bytes) {
    std::FILE* stream = std::tmpfile();
    if (stream == nullptr) return nullptr;
    // An empty vector's data() may be null, which fwrite must not be given.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::rewind(stream);
    return stream;
}

TEST(StandardInput, ReadsEveryByteToTheEnd) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{65536},
                                    std::size_t{65537}, std::size_t{300000}}) {
        SCOPED_TRACE(count);
        const std::vector<std::uint8_t> bytes = awkwardBytes(count);
        std::FILE* stream = streamOf(bytes);
        ASSERT_NE(stream, nullptr);
        const InputFile file = readStream(stream);
        std::fclose(stream);
        EXPECT_EQ(file.status, ReadStatus::Read);
        EXPECT_EQ(file.length, static_cast<std::int64_t>(count));
        EXPECT_EQ(file.bytes, bytes);
    }
}

TEST(StandardInput, TellsAStreamThatCannotBeRead) {
    // A stream opened for writing only fails the first read.
    std::FILE* writeOnly = std::fopen("/dev/null", "w");
    ASSERT_NE(writeOnly, nullptr);
    const InputFile file = readStream(writeOnly);
    std::fclose(writeOnly);
    EXPECT_EQ(file.status, ReadStatus::CannotRead);
    EXPECT_EQ(file.error, std::error_code(EBADF, std::generic_category()));
    EXPECT_TRUE(file.bytes.empty());
}

}  // namespace
}  // namespace cli
