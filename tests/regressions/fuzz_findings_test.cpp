// Inputs the fuzz targets found that crashed or tripped a sanitizer, each kept as the bytes
// that were found (after minimising) and replayed through the same split of the input the
// fuzz target makes, with a note on what it caught. They must stay harmless.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "answer/diagnosis.h"
#include "answer/render_answer.h"
#include "fuzz/catalog_input.h"
#include "fuzz/render_input.h"
#include "fuzz/restoration_check.h"
#include "fuzz/text_checks.h"
#include "response/catalog.h"

namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

response::Bytes bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}


// Caught a signed overflow in catalogText: the window's end, start + length, was computed
// before the loop compared with it, and overflowed for a length near the largest int64.
// The input is window mode 1 with start 13 and the largest length, over no bytes at all.
TEST(FuzzFinding, CatalogWindowReachingTheLargestLengthDoesNotOverflow) {
    const std::vector<std::uint8_t> found{0x09, 0x0d, 0x0a, 0x00, 0x00, 0x20, 0x09, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0d, 0x0a};
    velumarfuzz::CatalogInput input;
    ASSERT_TRUE(velumarfuzz::splitCatalogInput(found.data(), found.size(), input));
    ASSERT_EQ(input.start, 13);
    ASSERT_EQ(input.length, kLargest);
    EXPECT_EQ(response::catalogText(input.bytes, input.start, input.length), "");

    // The same window over real bytes reads them to their end.
    const std::string catalog = "CH1,CH2";
    EXPECT_EQ(response::catalogText(bytesOf(catalog), 4, kLargest), "CH2");
    EXPECT_EQ(response::catalogText(bytesOf(catalog), 1, kLargest - 1), "H1,CH2");
}

// The SVG document of a saved input to the render target, with the given title.
std::string svgOf(const std::vector<std::uint8_t>& found, const std::string& title) {
    const velumarfuzz::AnswerInput input =
        velumarfuzz::splitAnswerInput(found.data(), found.size());
    return answer::renderAnswerFileSvg(response::Bytes(input.file, input.length),
                                       static_cast<std::int64_t>(input.length), input.options,
                                       {title, ""})
        .svg;
}

std::string titleOf(const std::vector<std::uint8_t>& found) {
    return velumarfuzz::pictureTitle(velumarfuzz::splitAnswerInput(found.data(), found.size()));
}

// Caught an SVG document that no XML reader takes: the picture's title is the input's file name,
// which on Linux may be any bytes, and the bytes that are not UTF-8 (here the FF of the block)
// went into the document's title as they were, although the document says it is UTF-8. The
// input is an option byte and a file whose whole text is also the title.
TEST(FuzzFinding, SvgOfATitleThatIsNotUtf8IsUtf8) {
    const std::vector<std::uint8_t> found{0x09, 0x0d, 0x0a, 0x23, 0x31, 0x32, 0xff, 0x48};
    ASSERT_EQ(titleOf(found), "\r\n#12\xffH");
    const std::string svg = svgOf(found, titleOf(found));
    ASSERT_FALSE(svg.empty());
    EXPECT_TRUE(velumarfuzz::isUtf8(svg));

    // A Latin-1 file name as a Linux system gives it.
    EXPECT_TRUE(velumarfuzz::isUtf8(svgOf(found, "caf\xe9.dump")));
}

// Caught a control character in an SVG document: the title's escaping leaves out C0 controls
// but kept DEL (7F, here the block's one byte), which XML allows and no title means.
TEST(FuzzFinding, SvgTitleKeepsNoControlCharacter) {
    const std::vector<std::uint8_t> found{0x12, 0x0d, 0x0a, 0x23, 0x31, 0x31, 0x7f};
    ASSERT_EQ(titleOf(found), "\r\n#11\x7f");
    const std::string svg = svgOf(found, titleOf(found));
    ASSERT_FALSE(svg.empty());
    EXPECT_FALSE(velumarfuzz::hasControlCharacter(svg));

    // U+0085, the C1 control NEXT LINE, in a UTF-8 file name.
    EXPECT_FALSE(velumarfuzz::hasControlCharacter(svgOf(found, "a\xc2\x85" "b.dump")));
}

// Caught an exact restoration that was not the file the instrument sent: text before the answer
// (here FF FF FF, which reads as Latin-1 text) was taken to have replaced the answer's lead, and
// the restoration wrote the lead velumar saves, CR LF, where the file holds FF FF before its "#".
// Damaged again as the diagnosis said, the restored file was not this file. Found on a larger
// list and cut down to the logic-trace fixture with the three bytes in place of its lead.
TEST(FuzzFinding, RestorationFromTextBeforeTheAnswerKeepsTheLeadBeforeTheHeader) {
    const std::vector<std::uint8_t> found{
        0xff, 0xff, 0xff, 0x23, 0x32, 0x34, 0x34, 0x01, 0x00, 0x04, 0x00, 0x05, 0x20, 0x88, 0x00,
        0x08, 0x00, 0x00, 0x00, 0x05, 0xa7, 0x88, 0x00, 0x08, 0x00, 0x00, 0x04, 0x00, 0x00, 0x04,
        0x46, 0xa0, 0x00, 0xa0, 0x00, 0xa0, 0x01, 0xa0, 0x01, 0xa0, 0x00, 0xa0, 0x01, 0xa0, 0x00,
        0xa0, 0x00, 0xc0, 0x00, 0x03, 0x01, 0x0d, 0x0a, 0x43, 0x48, 0x31, 0x2c, 0x50, 0x4f, 0x44,
        0x31, 0x0d, 0x0a};
    const response::Bytes file(found.data(), found.size());
    const answer::Diagnosis diagnosis = answer::diagnose(file);
    ASSERT_TRUE(answer::restores(diagnosis.verdict));
    EXPECT_TRUE(velumarfuzz::damagedAgainGives(diagnosis, file));
}

}  // namespace
