// Inputs the fuzz targets found that crashed or tripped a sanitizer, each kept as the bytes
// that were found (after minimising) and replayed through the same split of the input the
// fuzz target makes, with a note on what it caught. They must stay harmless.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "answer/render_answer.h"
#include "fuzz/catalog_input.h"
#include "fuzz/render_input.h"
#include "response/catalog.h"

namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

response::Bytes bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none: a
// continuation byte, an overlong C0 or C1, or one above F4.
std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return lead < 0xF5 ? 4 : 0;
}

bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(static_cast<unsigned char>(text[i]));
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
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

// Caught an SVG document that no XML reader takes: the picture's title is the input's file name,
// which on Linux may be any bytes, and the bytes that are not UTF-8 (here the FF of the block)
// went into the document's title as they were, although the document says it is UTF-8. The
// input is an option byte and a file whose whole text is also the title.
TEST(FuzzFinding, SvgOfATitleThatIsNotUtf8IsUtf8) {
    const std::vector<std::uint8_t> found{0x09, 0x0d, 0x0a, 0x23, 0x31, 0x32, 0xff, 0x48};
    const velumarfuzz::AnswerInput input =
        velumarfuzz::splitAnswerInput(found.data(), found.size());
    const std::string title = velumarfuzz::pictureTitle(input);
    ASSERT_EQ(title, "\r\n#12\xffH");
    const answer::AnswerResult result =
        answer::renderAnswerFileSvg(response::Bytes(input.file, input.length),
                                    static_cast<std::int64_t>(input.length), input.options,
                                    {title, ""});
    ASSERT_FALSE(result.svg.empty());
    EXPECT_TRUE(isUtf8(result.svg));

    // A Latin-1 file name as a Linux system gives it.
    const std::string latin1Name = "caf\xe9.dump";
    EXPECT_TRUE(isUtf8(answer::renderAnswerFileSvg(response::Bytes(input.file, input.length),
                                                   static_cast<std::int64_t>(input.length),
                                                   input.options, {latin1Name, ""})
                           .svg));
}

}  // namespace
