// What only Windows can show the reader and the writer: names its calls refuse, told in the
// words a POSIX system uses for the same mistake, and a device's name never opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "files/name_errors.h"
#include "files/path_text.h"
#include "files/read_answer.h"
#include "tests/support/scratch_folder.h"

namespace files {
namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kBytes = {'p', 'i', 'c'};

// Reading CON would wait for the console and COM1 would open a serial port: neither is opened.
TEST(ReadAnswerFileWindows, RefusesNamesBeforeOpeningThem) {
    const testsupport::ScratchFolder folder;
    struct Case {
        fs::path path;
        std::error_code error;
    };
    const Case cases[] = {
        {"CON", NameError::ReservedDevice},
        {"nul", NameError::ReservedDevice},
        {folder / "COM1.dump", NameError::ReservedDevice},
        {folder / "lpt2.dump", NameError::ReservedDevice},
        {folder / "none*.dump", NameError::UnmatchedPattern},
        {folder / "?.dump", NameError::UnmatchedPattern},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8Of(c.path));
        const ReadAnswer read = readAnswerFile(c.path);
        EXPECT_EQ(read.status, ReadStatus::CannotOpen);
        EXPECT_EQ(read.error, c.error);
    }
}

TEST(WriteFileAtomicallyWindows, RefusesADevicesNameLeavingNothing) {
    const testsupport::ScratchFolder folder;
    for (const fs::path& name : {fs::path("NUL"), folder / "COM1.png", folder / "con.svg"}) {
        SCOPED_TRACE(utf8Of(name));
        EXPECT_EQ(writeFileAtomically(kBytes, name),
                  "cannot write " + utf8Of(name) + ": Is a reserved device name");
        EXPECT_TRUE(testsupport::namesIn(folder.path).empty());
    }
    StagedFile staged = stageFile(kBytes, folder.path);
    ASSERT_TRUE(staged) << staged.error;
    std::string error;
    EXPECT_EQ(placeIfFree(staged, folder / "aux.dump", error), Placement::Failed);
    EXPECT_EQ(error, "cannot write " + utf8Of(folder / "aux.dump") + ": Is a reserved device name");
    EXPECT_TRUE(testsupport::namesIn(folder.path).empty());
}

}  // namespace
}  // namespace files
