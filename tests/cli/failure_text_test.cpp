// The words velumar prints after an input's name when it gives no picture, or only the
// graticule.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "cli/failure_text.h"

namespace cli {
namespace {

shell::AnswerResult answer(shell::AnswerStatus status, std::int64_t announced = 0,
                           std::int64_t present = 0) {
    shell::AnswerResult result;
    result.status = status;
    result.announced = announced;
    result.present = present;
    return result;
}

TEST(FailureText, NamesEveryAnswerStatus) {
    struct Case {
        const char* name;
        shell::AnswerResult result;
        std::string want;
    };
    const Case cases[] = {
        {"rendered", answer(shell::AnswerStatus::Rendered), ""},
        {"empty", answer(shell::AnswerStatus::Empty), "empty file"},
        {"too large", answer(shell::AnswerStatus::TooLarge), "longer than 2 GiB"},
        {"no header", answer(shell::AnswerStatus::NoHeader), "no block header at offset 2"},
        {"length zero", answer(shell::AnswerStatus::BlockLengthZero), "block length 0"},
        {"too long", answer(shell::AnswerStatus::BlockTooLong, 5000, 4100),
         "block longer than the file: 5000 bytes announced, 4100 present"},
        {"one byte announced, none there", answer(shell::AnswerStatus::BlockTooLong, 1, 0),
         "block longer than the file: 1 byte announced, 0 present"},
        {"no canvas", answer(shell::AnswerStatus::NoCanvas), "not enough memory for the picture"},
        {"wrong opening", answer(shell::AnswerStatus::WrongOpening),
         "the display list does not open with the instrument's opening commands; the picture "
         "shows the graticule only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureText(c.result), c.want);
    }
}

InputFile input(ReadStatus status, std::int64_t length = 0, int error = 0,
                std::size_t bytesRead = 0) {
    InputFile file;
    file.status = status;
    file.length = length;
    if (error != 0) file.error = std::error_code(error, std::generic_category());
    file.bytes.resize(bytesRead);
    return file;
}

TEST(FailureText, NamesEveryReadProblem) {
    struct Case {
        const char* name;
        InputFile file;
        std::string want;
    };
    const Case cases[] = {
        {"read", input(ReadStatus::Read, 3, 0, 3), ""},
        {"missing", input(ReadStatus::CannotOpen, 0, ENOENT),
         "cannot be opened: No such file or directory"},
        {"no access", input(ReadStatus::CannotOpen, 0, EACCES),
         "cannot be opened: Permission denied"},
        {"folder", input(ReadStatus::CannotOpen, 0, EISDIR), "cannot be opened: Is a directory"},
        {"device", input(ReadStatus::NotAFile), "not a regular file"},
        {"too large", input(ReadStatus::TooLarge, 2147483648), "longer than 2 GiB"},
        {"no memory", input(ReadStatus::NoMemory, 2000000000),
         "not enough memory to read its 2000000000 bytes"},
        {"read error", input(ReadStatus::CannotRead, 100, EIO),
         "cannot be read: Input/output error"},
        {"shrank", input(ReadStatus::ShortRead, 4096, 0, 7),
         "shorter than its length: 7 of 4096 bytes read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureText(c.file), c.want);
    }
}

}  // namespace
}  // namespace cli
