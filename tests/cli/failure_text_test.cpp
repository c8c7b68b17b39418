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
        {"empty", answer(shell::AnswerStatus::Empty), "the file is empty"},
        {"too large", answer(shell::AnswerStatus::TooLarge),
         "the file is larger than 2 GiB, which no display dump is"},
        {"no header", answer(shell::AnswerStatus::NoHeader),
         "not a display dump: byte 2 is not the '#' that opens the display list's block"},
        {"length zero", answer(shell::AnswerStatus::BlockLengthZero),
         "the display list is empty: its block header gives the length 0"},
        {"too long", answer(shell::AnswerStatus::BlockTooLong, 5000, 4100),
         "the file is cut short: the block header announces 5000 bytes of display list, and only "
         "4100 follow"},
        {"one byte announced, none there", answer(shell::AnswerStatus::BlockTooLong, 1, 0),
         "the file is cut short: the block header announces 1 byte of display list, and only 0 "
         "follow"},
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
         "cannot open it: No such file or directory"},
        {"no access", input(ReadStatus::CannotOpen, 0, EACCES),
         "cannot open it: Permission denied"},
        {"folder", input(ReadStatus::CannotOpen, 0, EISDIR), "cannot open it: Is a directory"},
        {"device", input(ReadStatus::NotAFile),
         "not a regular file; to read from a pipe or a device, give - and send it to standard "
         "input"},
        {"too large", input(ReadStatus::TooLarge, 2147483648),
         "the file is larger than 2 GiB, which no display dump is"},
        {"no memory", input(ReadStatus::NoMemory, 2000000000),
         "not enough memory to read its 2000000000 bytes"},
        {"read error", input(ReadStatus::CannotRead, 100, EIO),
         "cannot read it: Input/output error"},
        {"shrank", input(ReadStatus::ShortRead, 4096, 0, 7),
         "the file shrank while it was read, 7 of 4096 bytes; is it still being written?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureText(c.file), c.want);
    }
}

}  // namespace
}  // namespace cli
