// Putting files in place: complete under their final name or not there at all, and no
// temporary left behind either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/output_file.h"
#include "tests/support/scratch_folder.h"

namespace cli {
namespace {

// Runs writeFileAtomically in a scratch folder and checks the returned text, "" for success or
// "cannot write", the path and the reason. It then compares the folder's whole listing, where a
// leftover temporary would show up. The zero byte in kBytes would expose a writer that stops at
// the end of a C string.
const std::vector<std::uint8_t> kBytes = {'p', 'i', 'c', 0x00, 0xFF};

TEST(OutputFile, WritesTheBytesUnderTheName) {
    const testsupport::ScratchFolder folder;
    EXPECT_EQ(writeFileAtomically(kBytes, folder / "a.png"), "");
    EXPECT_EQ(testsupport::readBytes(folder / "a.png"), kBytes);
    EXPECT_EQ(testsupport::namesIn(folder.path), std::vector<std::string>{"a.png"});
}

TEST(OutputFile, ReplacesAnOlderFile) {
    const testsupport::ScratchFolder folder;
    // Longer than the 5 new bytes: writing over it without truncating would leave 95 old ones at
    // the end.
    folder.write("a.png", std::vector<std::uint8_t>(100, 7));
    EXPECT_EQ(writeFileAtomically(kBytes, folder / "a.png"), "");
    EXPECT_EQ(testsupport::readBytes(folder / "a.png"), kBytes);
    EXPECT_EQ(testsupport::namesIn(folder.path), std::vector<std::string>{"a.png"});
}

TEST(OutputFile, FailsWithoutLeavingAnythingBehind) {
    const testsupport::ScratchFolder folder;
    // A folder cannot be replaced by renaming a file onto it, so a writer that renames last fails
    // with its temporary already written.
    std::filesystem::create_directory(folder / "taken.png");
    struct Case {
        const char* name;
        std::filesystem::path path;
        std::string error;
    };
    // Both texts must name the path asked for, not that of a temporary.
    const Case cases[] = {
        {"missing folder", folder / "missing" / "a.png",
         "cannot write " + (folder / "missing" / "a.png").string() + ": No such file or directory"},
        {"name held by a folder", folder / "taken.png",
         "cannot write " + (folder / "taken.png").string() + ": Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeFileAtomically(kBytes, c.path), c.error);
        EXPECT_EQ(testsupport::namesIn(folder.path), std::vector<std::string>{"taken.png"});
        // Catches a file put inside the folder instead of over its name.
        EXPECT_TRUE(testsupport::namesIn(folder / "taken.png").empty());
    }
}

}  // namespace
}  // namespace cli
