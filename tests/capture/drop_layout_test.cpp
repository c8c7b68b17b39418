/*
 * Builds answer files with capture::answerFileBytes and checks them two ways: against the bytes
 * that testsupport::answerFile gives, and by having response::answerLayout find the block and the
 * catalog in them again.
 */
#include "capture/drop_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "response/block_header.h"
#include "tests/support/dump_writer.h"

namespace {

TEST(AnswerFileBytes, IsTheLayoutTheRendererReads) {
    // Delimiters inside the list must not matter: the layout goes by the announced length.
    const std::vector<std::uint8_t> list{0x03, 0x01, '\n', ';', '\r', '#', 0x00, 0xFF};
    const std::string header = testsupport::blockHeader(list.size());
    std::vector<std::uint8_t> block(header.begin(), header.end());
    block.insert(block.end(), list.begin(), list.end());
    // The empty catalog must still be located, with a length of 0.
    for (const std::string catalog : {"CH1,CH2,POD1", ""}) {
        const auto file = capture::answerFileBytes(block, catalog);
        EXPECT_EQ(file, testsupport::answerFile(list, catalog));

        const auto layout = response::answerLayout(file, static_cast<std::int32_t>(file.size()));
        ASSERT_TRUE(layout.header);
        // The announced length covers the eight list bytes only, although the block handed in
        // carries its header too.
        EXPECT_EQ(layout.header.blockLength, static_cast<std::int32_t>(list.size()));
        EXPECT_EQ(layout.catalogLength, static_cast<std::int32_t>(catalog.size()));
        EXPECT_EQ(std::string(file.begin() + layout.catalogStart,
                              file.begin() + layout.catalogStart + layout.catalogLength),
                  catalog);
    }
}

}  // namespace
