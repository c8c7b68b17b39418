// Putting files in place: complete under their final name or not there at all, and no
// temporary left behind either way.
#include "files/atomic_file.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace files {
namespace {

namespace fs = std::filesystem;

// Runs the writing against a scratch folder and then lists that folder, so a leftover temporary
// shows up as an extra name. The plain path is one call to writeFileAtomically, which answers with
// an error text that is empty on success. The steps are also tested apart: stageFile puts the
// bytes into a temporary in the given folder, and then either placeIfFree moves it to a final name
// or discardStaged removes it. The sample bytes hold a zero and 0xFF, so handling them as a C
// string would be noticed.
const std::vector<std::uint8_t> kBytes = {'p', 'i', 'c', 0x00, 0xFF};

TEST(WriteFileAtomically, WritesTheBytesUnderTheName) {
    const testsupport::ScratchFolder folder;
    EXPECT_EQ(writeFileAtomically(kBytes, folder / "a.png"), "");
    EXPECT_EQ(testsupport::readBytes(folder / "a.png"), kBytes);
    EXPECT_EQ(testsupport::namesIn(folder.path), std::vector<std::string>{"a.png"});
}

TEST(WriteFileAtomically, ReplacesAnOlderFile) {
    const testsupport::ScratchFolder folder;
    // The older file is longer on purpose: 100 bytes against 5. Writing over it without cutting it
    // off would leave 95 old bytes at the end and fail the comparison.
    folder.write("a.png", std::vector<std::uint8_t>(100, 7));
    EXPECT_EQ(writeFileAtomically(kBytes, folder / "a.png"), "");
    EXPECT_EQ(testsupport::readBytes(folder / "a.png"), kBytes);
    EXPECT_EQ(testsupport::namesIn(folder.path), std::vector<std::string>{"a.png"});
}

// The temporary name must not be longer than the final one: a name at the file system's limit
// of 255 bytes is written like any other.
TEST(WriteFileAtomically, TakesANameAtTheLengthLimit) {
    const testsupport::ScratchFolder folder;
    // 251 letters and the four characters of ".png" make exactly 255 bytes.
    const std::string name = std::string(251, 'n') + ".png";
    EXPECT_EQ(writeFileAtomically(kBytes, folder / name), "");
    EXPECT_EQ(testsupport::namesIn(folder.path), std::vector<std::string>{name});
}

TEST(WriteFileAtomically, FailsWithoutLeavingAnythingBehind) {
    const testsupport::ScratchFolder folder;
    // Serves as the target of the second case, and is the one name the folder may hold after each
    // case.
    fs::create_directory(folder / "taken.png");
    const std::string tooLong(256, 'n');
    struct Case {
        const char* name;
        fs::path path;
        std::string reason;  // "" where the system's words differ between systems
    };
    const Case cases[] = {
        {"missing folder", folder / "missing" / "a.png", ""},
        {"name held by a folder", folder / "taken.png", "Is a directory"},
        {"name too long", folder / tooLong, "File name too long"},
        {"folder's name too long", folder / tooLong / "a.png", "File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = writeFileAtomically(kBytes, c.path);
        // The message has to begin with the full path that was asked for, so a failure can be
        // traced to its target.
        const std::string start = "cannot write " + c.path.string() + ": ";
        EXPECT_EQ(error.substr(0, start.size()), start);
        // Some reason must follow the prefix even in the case whose wording is not compared.
        EXPECT_GT(error.size(), start.size());
        if (!c.reason.empty()) {
            EXPECT_EQ(error.substr(start.size()), c.reason);
        }
        EXPECT_EQ(testsupport::namesIn(folder.path), std::vector<std::string>{"taken.png"});
        // Looks inside the folder as well, since a file put there would not show in the outer
        // listing.
        EXPECT_TRUE(testsupport::namesIn(folder / "taken.png").empty());
    }
}

TEST(PlaceIfFree, NeverReplacesAFile) {
    const testsupport::ScratchFolder folder;
    folder.write("a.dump", {'o', 'l', 'd'});
    StagedFile staged = stageFile(kBytes, folder.path);
    ASSERT_TRUE(staged) << staged.error;
    std::string error;
    EXPECT_EQ(placeIfFree(staged, folder / "a.dump", error), Placement::NameInUse);
    // A refused name leaves the temporary staged, so the same one can be tried under the next
    // name; only the successful placing below empties it.
    EXPECT_TRUE(staged);
    EXPECT_EQ(placeIfFree(staged, folder / "b.dump", error), Placement::Placed) << error;
    EXPECT_FALSE(staged);
    EXPECT_EQ(testsupport::readAll(folder / "a.dump"), "old");
    EXPECT_EQ(testsupport::readBytes(folder / "b.dump"), kBytes);
    EXPECT_EQ(testsupport::namesIn(folder.path), (std::vector<std::string>{"a.dump", "b.dump"}));
}

// Many writers at once, each with its own temporary: every file complete, none left over.
TEST(StageFile, GivesEachWriterItsOwnTemporary) {
    const testsupport::ScratchFolder folder;
    constexpr int kWriters = 16;
    std::vector<std::thread> writers;
    // Sized before the threads start: each writes only its own element, so nothing reallocates and
    // no lock is needed.
    std::vector<std::string> errors(kWriters);
    for (int i = 0; i < kWriters; ++i) {
        // The number is captured by value because the loop goes on changing its own while the
        // threads run.
        writers.emplace_back([&, i] {
            const std::vector<std::uint8_t> bytes(1000, static_cast<std::uint8_t>(i));
            errors[static_cast<std::size_t>(i)] =
                writeFileAtomically(bytes, folder / (std::to_string(i) + ".png"));
        });
    }
    // The errors may be read only after every join, and destroying a thread that is still joinable
    // would end the program.
    for (auto& writer : writers) writer.join();
    for (int i = 0; i < kWriters; ++i) {
        EXPECT_EQ(errors[static_cast<std::size_t>(i)], "");
        EXPECT_EQ(testsupport::readBytes(folder / (std::to_string(i) + ".png")),
                  std::vector<std::uint8_t>(1000, static_cast<std::uint8_t>(i)));
    }
    EXPECT_EQ(testsupport::namesIn(folder.path).size(), static_cast<std::size_t>(kWriters));
}

TEST(DiscardStaged, LeavesNothing) {
    const testsupport::ScratchFolder folder;
    StagedFile staged = stageFile(kBytes, folder.path);
    ASSERT_TRUE(staged);
    // Shows that the temporary does appear in the listing; without this, the empty listing after
    // the discard would prove nothing.
    EXPECT_EQ(testsupport::namesIn(folder.path).size(), 1u);
    discardStaged(staged);
    EXPECT_TRUE(testsupport::namesIn(folder.path).empty());
}

}  // namespace
}  // namespace files
