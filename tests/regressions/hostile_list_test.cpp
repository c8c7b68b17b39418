// Hostile display lists of a few megabytes render, and render what they should: streams that
// never end run each pass to the end of the bytes without reading past them. How the time
// grows with the length is shown by the benchmarks, not here.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "answer/render_answer.h"
#include "screen/image.h"
#include "tests/support/dump_writer.h"
#include "tests/support/hostile_lists.h"

namespace {

using testsupport::HostileKind;

constexpr std::size_t kFewMegabytes = 4u << 20;
// Every sample of this kind draws a line across the plot; under the sanitizers a smaller
// list keeps the test quick while still running its stream to the end of the bytes.
constexpr std::size_t kLongLineBytes = 256u << 10;

answer::AnswerResult render(const std::vector<std::uint8_t>& file) {
    return answer::renderAnswerFile(file, screen::RenderOptions{});
}

answer::AnswerResult renderHostile(HostileKind kind, std::size_t listBytes) {
    const std::vector<std::uint8_t> file = testsupport::hostileAnswerFile(kind, listBytes);
    EXPECT_GE(file.size(), listBytes);
    return render(file);
}

TEST(HostileList, OffCanvasDotsLeaveTheScreenAsAnEmptyListDoes) {
    const answer::AnswerResult hostile = renderHostile(HostileKind::OffCanvasDots, kFewMegabytes);
    testsupport::DumpWriter empty;
    empty.opening().origin(0x8800, 0x0800).endOfPass();
    const answer::AnswerResult plain = render(testsupport::answerFile(empty.bytes, "CH1,CH2\r\n"));
    ASSERT_EQ(hostile.status, answer::AnswerStatus::Sound);
    ASSERT_TRUE(hostile && plain);
    EXPECT_EQ(hostile.image->rgb, plain.image->rgb);
}

TEST(HostileList, OnCanvasDotsDrawTheirWhiteMarks) {
    const answer::AnswerResult result = renderHostile(HostileKind::OnCanvasDots, kFewMegabytes);
    ASSERT_EQ(result.status, answer::AnswerStatus::Sound);
    // The first dot: anchor 400 units right of the origin, one column on, shifted by 6.
    EXPECT_EQ(result.image->pixel(210, 496), screen::kWhite);
    EXPECT_EQ(result.image->pixel(212, 498), screen::kWhite);
}

TEST(HostileList, LongLinesCrossThePlotInTheFirstChannelsYellow) {
    const answer::AnswerResult result = renderHostile(HostileKind::LongLines, kLongLineBytes);
    ASSERT_EQ(result.status, answer::AnswerStatus::Sound);
    for (std::int32_t y : {4, 300, 700, 1020})
        EXPECT_EQ(result.image->pixel(12, y), screen::kYellow) << y;
    EXPECT_NE(result.image->pixel(12, 1021), screen::kYellow);
}

TEST(HostileList, XYMarksDrawTheirTwoSamples) {
    const answer::AnswerResult result = renderHostile(HostileKind::XYMarks, kFewMegabytes);
    ASSERT_EQ(result.status, answer::AnswerStatus::Sound);
    EXPECT_EQ(result.image->pixel(263, 758), screen::kYellow);
}

TEST(HostileList, AlternatingRecordsRender) {
    const answer::AnswerResult result =
        renderHostile(HostileKind::AlternatingRecords, kFewMegabytes);
    EXPECT_EQ(result.status, answer::AnswerStatus::Sound);
}

}  // namespace
