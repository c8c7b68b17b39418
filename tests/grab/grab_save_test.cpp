/*
 * Saves small byte strings into scratch folders and then looks at the returned path, the contents
 * and the list of names left behind. One way of saving looks for a name that is still free and
 * adds a number when needed; the other replaces the file it is given. Both report failure in their
 * result, so the tests check saved before they rely on the path.
 */
#include "cli/grab_save.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "tests/capture/fake_instrument.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/dump_writer.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveUnderFreeName, PassesOverANumberWhosePictureNameIsTaken) {
    // The picture goes under the answer file's stem: an unrelated picture of that name would
    // be replaced by it.
    const testsupport::ScratchFolder folder;
    // The plain name is taken by a dump and number 1 by a picture, so number 2 is the first that
    // is free. Its .bmp does not count, because only .png is passed as a picture ending.
    std::ofstream(folder.path / "velumar-x.dump") << "earlier";
    std::ofstream(folder.path / "velumar-x-1.png") << "unrelated";
    std::ofstream(folder.path / "velumar-x-2.bmp") << "another format: no matter";
    constexpr std::string_view kPicture = ".png";
    const std::vector<std::uint8_t> bytes{'n'};
    const auto result =
        cli::saveUnderFreeName(bytes, folder.path, "velumar-x", ".dump", std::span(&kPicture, 1));
    ASSERT_TRUE(result.saved) << result.error;
    EXPECT_EQ(result.path, folder.path / "velumar-x-2.dump");
    EXPECT_EQ(testsupport::readAll(folder.path / "velumar-x-1.png"), "unrelated");
    // Number 1 was passed over without leaving an answer file there.
    EXPECT_FALSE(fs::exists(folder.path / "velumar-x-1.dump"));
}

TEST(SaveUnderFreeName, NeverReplacesAnEarlierGrab) {
    const testsupport::ScratchFolder folder;
    std::vector<fs::path> saved;
    // The first file gets the name without a number; the next two get 1 and 2.
    for (char mark : {'a', 'b', 'c'}) {
        const std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(mark)};
        const auto result = cli::saveUnderFreeName(bytes, folder.path, "velumar-x", ".dump");
        ASSERT_TRUE(result.saved) << result.error;
        saved.push_back(result.path);
    }
    EXPECT_EQ(saved, (std::vector<fs::path>{folder.path / "velumar-x.dump",
                                            folder.path / "velumar-x-1.dump",
                                            folder.path / "velumar-x-2.dump"}));
    EXPECT_EQ(testsupport::readAll(saved[0]), "a");
    EXPECT_EQ(testsupport::readAll(saved[2]), "c");
    EXPECT_EQ(testsupport::namesIn(folder.path).size(), 3u) << "no temporary file stays behind";
}

TEST(SaveUnderFreeName, GivesEachOfManySimultaneousGrabsItsOwnName) {
    constexpr int kGrabs = 8;
    const testsupport::ScratchFolder folder;
    // Sized before the threads start, so each writes to its own element without a lock and nothing
    // is moved meanwhile.
    std::vector<cli::SaveResult> results(kGrabs);
    std::vector<std::thread> grabs;
    for (int i = 0; i < kGrabs; ++i) {
        grabs.emplace_back([&results, &folder, i] {
            // Each thread fills its 1000 bytes with its own letter, so a file mixed from two grabs
            // or overwritten by another would be seen.
            const std::vector<std::uint8_t> bytes(1000, static_cast<std::uint8_t>('A' + i));
            results[i] = cli::saveUnderFreeName(bytes, folder.path, "velumar-same", ".dump");
        });
    }
    for (auto& grab : grabs) grab.join();

    // Equal paths fall together in a set, so eight entries mean eight different names.
    std::set<fs::path> names;
    for (int i = 0; i < kGrabs; ++i) {
        ASSERT_TRUE(results[i].saved) << results[i].error;
        names.insert(results[i].path);
        EXPECT_EQ(testsupport::readAll(results[i].path),
                  std::string(1000, static_cast<char>('A' + i)));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kGrabs));
    EXPECT_EQ(testsupport::namesIn(folder.path).size(), static_cast<std::size_t>(kGrabs));
}

TEST(SaveReplacing, ReplacesTheNamedFileWhole) {
    const testsupport::ScratchFolder folder;
    const fs::path target = folder.path / "scope.dump";
    // Longer than the new contents, so any old bytes left after the first three would show.
    std::ofstream(target) << "an older and much longer file";
    const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
    const auto result = cli::saveReplacing(bytes, target);
    ASSERT_TRUE(result.saved) << result.error;
    EXPECT_EQ(testsupport::readAll(target), "new");
    // The target is the only name left, so saving leaves no temporary file beside it.
    EXPECT_EQ(testsupport::namesIn(folder.path), (std::vector<std::string>{"scope.dump"}));
}

TEST(Save, IntoAMissingFolderFailsAndLeavesNothing) {
    const testsupport::ScratchFolder folder;
    const fs::path missing = folder.path / "missing";
    const std::vector<std::uint8_t> bytes{'x'};

    const auto replacing = cli::saveReplacing(bytes, missing / "scope.dump");
    EXPECT_FALSE(replacing.saved);
    EXPECT_NE(replacing.error.find("missing"), std::string::npos) << replacing.error;

    const auto fresh = cli::saveUnderFreeName(bytes, missing, "velumar-x", ".dump");
    EXPECT_FALSE(fresh.saved);
    EXPECT_FALSE(fresh.error.empty());
    // Neither way of saving creates the missing folder.
    EXPECT_TRUE(testsupport::namesIn(folder.path).empty());
}

}  // namespace
