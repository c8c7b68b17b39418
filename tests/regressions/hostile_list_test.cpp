// Hostile display lists of a few megabytes render, and render what they should: streams that
// never end run each pass to the end of the bytes without reading past them. How the time
// grows with the length is shown by the benchmarks, not here.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "screen/image.h"
#include "shell/answer_file.h"
#include "tests/support/hostile_lists.h"
#include "tests/support/dump_writer.h"

namespace {

using testsupport::HostileKind;

constexpr std::size_t kFewMegabytes = 4u << 20;
// Every sample of this kind draws a line across the plot; under the sanitizers a smaller
// list keeps the test quick while still running its stream to the end of the bytes.
constexpr std::size_t kLongLineBytes = 256u << 10;

shell::AnswerResult render(const std::vector<std::uint8_t>& file) {
    return shell::renderAnswerFile(file.data(), static_cast<std::int64_t>(file.size()),
                                   screen::RenderOptions{});
}

shell::AnswerResult renderHostile(HostileKind kind, std::size_t listBytes) {
    const std::vector<std::uint8_t> file = testsupport::hostileAnswerFile(kind, listBytes);
    EXPECT_GE(file.size(), listBytes);
    return render(file);
}

TEST(HostileList, OffCanvasDotsLeaveTheScreenAsAnEmptyListDoes) {
    const shell::AnswerResult hostile = renderHostile(HostileKind::OffCanvasDots, kFewMegabytes);
    testsupport::DumpWriter empty;
    empty.opening().origin(0x8800, 0x0800).endOfPass();
    const shell::AnswerResult plain = render(testsupport::answerFile(empty.bytes, "CH1,CH2\r\n"));
    ASSERT_EQ(hostile.status, shell::AnswerStatus::Rendered);
    ASSERT_TRUE(hostile && plain);
    EXPECT_EQ(hostile.image->rgb, plain.image->rgb);
}

TEST(HostileList, OnCanvasDotsDrawTheirWhiteMarks) {
    const shell::AnswerResult result = renderHostile(HostileKind::OnCanvasDots, kFewMegabytes);
    ASSERT_EQ(result.status, shell::AnswerStatus::Rendered);
    // The first dot: anchor 400 units right of the origin, one column on, shifted by 6.
    EXPECT_EQ(result.image->pixel(210, 496), screen::kWhite);
    EXPECT_EQ(result.image->pixel(212, 498), screen::kWhite);
}

TEST(HostileList, LongLinesCrossThePlotInTheFirstChannelsYellow) {
    const shell::AnswerResult result = renderHostile(HostileKind::LongLines, kLongLineBytes);
    ASSERT_EQ(result.status, shell::AnswerStatus::Rendered);
    for (std::int32_t y : {4, 300, 700, 1020})
        EXPECT_EQ(result.image->pixel(12, y), screen::kYellow) << y;
    EXPECT_NE(result.image->pixel(12, 1021), screen::kYellow);
}

TEST(HostileList, XYMarksDrawTheirTwoSamples) {
    const shell::AnswerResult result = renderHostile(HostileKind::XYMarks, kFewMegabytes);
    ASSERT_EQ(result.status, shell::AnswerStatus::Rendered);
    EXPECT_EQ(result.image->pixel(263, 758), screen::kYellow);
}

TEST(HostileList, AlternatingRecordsRender) {
    const shell::AnswerResult result =
        renderHostile(HostileKind::AlternatingRecords, kFewMegabytes);
    EXPECT_EQ(result.status, shell::AnswerStatus::Rendered);
}

}  // namespace
