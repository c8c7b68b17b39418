// The words velumar prints after an input's name when it gives no picture, or only the
// graticule.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "cli/failure_text.h"
#include "files/name_errors.h"

namespace cli {
namespace {

// Checks both overloads of failureText, the one for a rendered answer and the one for a file that
// was read, against tables of whole strings. The results are built by hand, so nothing is rendered
// and no file is opened. answer() and input() set the status and the numbers a message may quote;
// withoutCanvas() and unopened() start from them and change one field. An empty text means there
// is nothing to report: it is expected for Sound with an image and for Read.
answer::AnswerResult answer(answer::AnswerStatus status, std::int64_t announced = 0,
                            std::int64_t present = 0) {
    answer::AnswerResult result;
    result.status = status;
    // The two counts that the cut-short text quotes: 5000 and 4100 give "announces 5000 bytes" and
    // "only 4100 follow", while 1 and 0 call for the singular "1 byte".
    result.layout.blockLength = announced;
    result.layout.available = present;
    // An empty ScreenImage is enough here, because the text for Sound turns on whether an image is
    // there: with one it is "", without one it is the memory message.
    if (answer::givesPicture(status)) result.image = screen::ScreenImage{};
    return result;
}

// Keeps the status but takes the image away, as when the picture's memory could not be had. The
// missing image must win over the status: WrongOpening gives the memory message here, not the one
// about the opening commands.
answer::AnswerResult withoutCanvas(answer::AnswerStatus status) {
    answer::AnswerResult result = answer(status);
    result.image.reset();
    return result;
}

TEST(FailureText, NamesEveryAnswerStatus) {
    struct Case {
        const char* name;
        answer::AnswerResult result;
        std::string want;
    };
    const Case cases[] = {
        {"rendered", answer(answer::AnswerStatus::Sound), ""},
        {"empty", answer(answer::AnswerStatus::Empty), "the file is empty"},
        {"2 GiB or more", answer(answer::AnswerStatus::TooLarge),
         "the file is 2 GiB or larger, which no display dump is"},
        {"no header", answer(answer::AnswerStatus::NoHeader),
         "not a display dump: byte 2 is not the '#' that opens the display list's block"},
        {"length zero", answer(answer::AnswerStatus::BlockLengthZero),
         "the display list is empty: its block header gives the length 0"},
        {"too long", answer(answer::AnswerStatus::BlockTooLong, 5000, 4100),
         "the file is cut short: the block header announces 5000 bytes of display list, and only "
         "4100 follow"},
        {"one byte announced, none there", answer(answer::AnswerStatus::BlockTooLong, 1, 0),
         "the file is cut short: the block header announces 1 byte of display list, and only 0 "
         "follow"},
        {"no canvas", withoutCanvas(answer::AnswerStatus::Sound),
         "not enough memory for the picture"},
        {"no canvas for the graticule", withoutCanvas(answer::AnswerStatus::WrongOpening),
         "not enough memory for the picture"},
        {"wrong opening", answer(answer::AnswerStatus::WrongOpening),
         "the display list does not open with the instrument's opening commands; the picture "
         "shows the graticule only"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure's output; EXPECT_EQ then lets the remaining rows run.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureText(c.result), c.want);
    }
}

files::ReadAnswer input(files::ReadStatus status, std::int64_t length = 0, int error = 0,
                        std::size_t bytesRead = 0) {
    files::ReadAnswer file;
    file.status = status;
    file.length = length;
    // The generic category reads the number as an errno value, so ENOENT equals
    // std::errc::no_such_file_or_directory. With 0 the error stays unset.
    if (error != 0) file.error = std::error_code(error, std::generic_category());
    // Kept apart from length because ShortRead quotes both, as in "7 of 4096 bytes".
    file.bytes.resize(bytesRead);
    return file;
}

// Takes a whole error_code because a NameError is not an errno number and could not go through
// input()'s int.
files::ReadAnswer unopened(std::error_code error) {
    files::ReadAnswer file = input(files::ReadStatus::CannotOpen);
    file.error = error;
    return file;
}

TEST(FailureText, NamesEveryReadProblem) {
    struct Case {
        const char* name;
        files::ReadAnswer file;
        std::string want;
    };
    // The status alone does not settle the text: UnmatchedPattern comes with CannotOpen like the
    // rows above it, yet its text has no "cannot open it:" in front. The NoMemory row sets only
    // the length, so the test itself never allocates those 2000000000 bytes.
    const Case cases[] = {
        {"read", input(files::ReadStatus::Read, 3, 0, 3), ""},
        {"missing", input(files::ReadStatus::CannotOpen, 0, ENOENT),
         "cannot open it: No such file or directory"},
        {"no access", input(files::ReadStatus::CannotOpen, 0, EACCES),
         "cannot open it: Permission denied"},
        {"folder", input(files::ReadStatus::CannotOpen, 0, EISDIR),
         "cannot open it: Is a directory"},
        {"name too long", unopened(std::make_error_code(std::errc::filename_too_long)),
         "cannot open it: File name too long"},
        {"a device's name", unopened(files::NameError::ReservedDevice),
         "cannot open it: Is a reserved device name"},
        {"a pattern without a match", unopened(files::NameError::UnmatchedPattern),
         "no file matches this pattern"},
        {"device", input(files::ReadStatus::NotAFile),
         "not a regular file; to read from a pipe or a device, give - and send it to standard "
         "input"},
        {"no memory", input(files::ReadStatus::NoMemory, 2000000000),
         "not enough memory to read its 2000000000 bytes"},
        {"read error", input(files::ReadStatus::CannotRead, 100, EIO),
         "cannot read it: Input/output error"},
        {"shrank", input(files::ReadStatus::ShortRead, 4096, 0, 7),
         "the file shrank while it was read, 7 of 4096 bytes; is it still being written?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureText(c.file), c.want);
    }
}

}  // namespace
}  // namespace cli
