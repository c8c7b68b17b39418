// The pipeline from an answer file's bytes to the picture: what it hands the interpreter, and
// that nothing after the catalog window can change the picture or add to the work.
#include "answer/render_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/dump_writer.h"

namespace answer {
namespace {

using testsupport::DumpWriter;

// A list that opens a line trace with multiplier 255 and never ends it: every pass walks on
// into whatever follows the block.
std::vector<std::uint8_t> unendedTrace() {
    return DumpWriter{}.opening().origin(0x8800, 0x0800).lineTrace(0x8800, 0x0800, 0xFF).bytes;
}

// Sample pairs that each draw a line across the whole plot.
std::vector<std::uint8_t> longLinePairs(std::size_t bytes) {
    std::vector<std::uint8_t> pairs;
    while (pairs.size() < bytes) pairs.insert(pairs.end(), {0x18, 0x01, 0xA0, 0xFF});
    return pairs;
}

TEST(RenderAnswerFile, DrawsNothingOfTheBytesPastTheCatalogWindow) {
    const std::vector<std::uint8_t> list = unendedTrace();
    std::vector<std::uint8_t> file = testsupport::answerFile(list, "CH1");
    const std::size_t afterCatalog = file.size() - 2;
    const std::vector<std::uint8_t> pairs = longLinePairs(4 * kMaxCatalogLength);
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(afterCatalog), pairs.begin(),
                pairs.end());
    const AnswerLayout layout = answerLayout(file, static_cast<std::int64_t>(file.size()));
    ASSERT_LT(layout.neededLength, static_cast<std::int64_t>(file.size()));

    // The same file with every byte past the window made 0: the same picture.
    std::vector<std::uint8_t> quiet = file;
    std::fill(quiet.begin() + layout.neededLength, quiet.end(), 0);
    const AnswerResult loud = renderAnswerFile(file, {});
    const AnswerResult calm = renderAnswerFile(quiet, {});
    ASSERT_EQ(loud.status, AnswerStatus::Sound);
    ASSERT_TRUE(loud && calm);
    EXPECT_TRUE(loud.image->rgb == calm.image->rgb);

    // Inside the window the pairs do draw: the bound is not the end of the block.
    std::vector<std::uint8_t> blank = file;
    std::fill(blank.begin() + layout.catalogStart, blank.end(), 0);
    const AnswerResult none = renderAnswerFile(blank, {});
    ASSERT_TRUE(none);
    EXPECT_FALSE(loud.image->rgb == none.image->rgb);
}

// What the reader hands over, the first neededLength bytes and the file's length, gives the
// picture of the whole file.
TEST(RenderAnswerFile, DrawsTheWholeFileFromTheBytesItNeeds) {
    std::vector<std::uint8_t> file =
        testsupport::answerFile(DumpWriter{}
                                    .opening()
                                    .origin(0x8800, 0x0800)
                                    .curve(0x8800, 0x0800, 2, {0x40, 0x80, 0xC0})
                                    .endOfPass()
                                    .bytes,
                                "CH1,CH2");
    file.resize(file.size() + (1 << 20), ' ');
    const auto length = static_cast<std::int64_t>(file.size());
    const AnswerLayout layout = answerLayout(file, length);
    const response::Bytes head =
        response::Bytes(file).first(static_cast<std::size_t>(layout.neededLength));
    const AnswerResult whole = renderAnswerFile(file, {});
    const AnswerResult fromHead = renderAnswerFile(head, length, {});
    ASSERT_TRUE(whole && fromHead);
    EXPECT_EQ(fromHead.status, AnswerStatus::Sound);
    EXPECT_EQ(fromHead.layout.fileLength, length);
    EXPECT_TRUE(whole.image->rgb == fromHead.image->rgb);
}

// The picture, and what a sink of its own draws it from: the block's bytes from its first on
// and the catalog.
TEST(RenderAnswerFile, GivesAPictureForTheTwoVerdictsThatHaveOne) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        AnswerStatus status;
    };
    const Case cases[] = {
        {"sound", testsupport::answerFile(DumpWriter{}.opening().endOfPass().bytes, "CH1,POD1"),
         AnswerStatus::Sound},
        {"wrong opening", testsupport::answerFile(DumpWriter{}.pair(0x02, 0x00).bytes, "CH1,POD1"),
         AnswerStatus::WrongOpening},
        {"no header", {'\r', '\n', 'C', 'H', '1'}, AnswerStatus::NoHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnswerResult result = renderAnswerFile(c.file, {});
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.image.has_value(), givesPicture(c.status));
        EXPECT_FALSE(result.noCanvas());

        const AnswerScreen screen = answerScreen(c.file, static_cast<std::int64_t>(c.file.size()));
        EXPECT_EQ(screen.status, c.status);
        if (!givesPicture(c.status)) {
            EXPECT_TRUE(screen.list.empty());
            EXPECT_TRUE(screen.catalog.entries.empty());
            continue;
        }
        // The lead, "#1" and one length digit before the block.
        EXPECT_EQ(screen.list.data(), c.file.data() + 5);
        EXPECT_EQ(screen.catalog.entries, std::vector<std::string>{"CH1"});
        EXPECT_EQ(screen.catalog.podName, "POD1");
    }
}

}  // namespace
}  // namespace answer
