// An answer file read from a stream that has no length: every byte a render needs as it came,
// the rest only counted.
#include "files/read_answer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "answer/answer_file.h"
#include "tests/support/dump_writer.h"

namespace files {
namespace {

// A list holding bytes a text-mode stream would change or stop at (CR LF, 1A), long enough
// for more than one read.
std::vector<std::uint8_t> awkwardAnswer(std::size_t listBytes) {
    testsupport::DumpWriter list;
    list.opening();
    while (list.bytes.size() < listBytes) list.raw({'\r', '\n', 0x1A, 0x00});
    return testsupport::answerFile(list.bytes, "CH1,CH2");
}

std::FILE* streamOf(const std::vector<std::uint8_t>& bytes) {
    std::FILE* stream = std::tmpfile();
    if (stream == nullptr) return nullptr;
    // An empty vector's data() may be null, which fwrite must not be given.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::rewind(stream);
    return stream;
}

TEST(ReadAnswerStream, KeepsWhatARenderNeedsAndCountsTheRest) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t kept;
    };
    std::vector<std::uint8_t> trailing = awkwardAnswer(300000);
    // The catalog's seven bytes and the closing pair give way to the window and its pair.
    const std::size_t needed = trailing.size() - 7 - 2 + answer::kMaxCatalogLength + 2;
    trailing.resize(trailing.size() + (1 << 20), ' ');
    const Case cases[] = {
        {"nothing", {}, 0},
        {"a few bytes", {'\r', '\n', '#'}, 3},
        {"a short answer", awkwardAnswer(8), awkwardAnswer(8).size()},
        {"an answer over several reads", awkwardAnswer(300000), awkwardAnswer(300000).size()},
        {"a megabyte after the catalog", trailing, needed},
        {"a megabyte with no header", std::vector<std::uint8_t>(1 << 20, 'x'), 1 << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* stream = streamOf(c.bytes);
        ASSERT_NE(stream, nullptr);
        const ReadAnswer read = readAnswerStream(stream);
        std::fclose(stream);
        EXPECT_EQ(read.status, ReadStatus::Read);
        EXPECT_EQ(read.length, static_cast<std::int64_t>(c.bytes.size()));
        ASSERT_EQ(read.bytes.size(), c.kept);
        EXPECT_TRUE(std::equal(read.bytes.begin(), read.bytes.end(), c.bytes.begin()));
    }
}

TEST(ReadAnswerStream, TellsAStreamThatCannotBeRead) {
    // A stream opened for writing only fails the first read.
    std::FILE* writeOnly = std::fopen("/dev/null", "w");
    ASSERT_NE(writeOnly, nullptr);
    const ReadAnswer read = readAnswerStream(writeOnly);
    std::fclose(writeOnly);
    EXPECT_EQ(read.status, ReadStatus::CannotRead);
    EXPECT_EQ(read.error, std::error_code(EBADF, std::generic_category()));
    EXPECT_TRUE(read.bytes.empty());
}

}  // namespace
}  // namespace files
