// The batch runner: every item once, each message whole and in input order, whatever the
// number of threads.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch.h"

namespace cli {
namespace {

constexpr std::size_t kItems = 500;

// Item i fails when i is a multiple of 7; a third of the items have nothing to say.
ItemOutcome outcomeOf(std::size_t i) {
    const bool succeeded = i % 7 != 0;
    if (i % 3 == 0) return ItemOutcome{succeeded, ""};
    return ItemOutcome{succeeded, "item " + std::to_string(i) + " of " + std::to_string(kItems) +
                                      "\nsecond line " + std::to_string(i) + "\n"};
}

std::string expectedMessages(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += outcomeOf(i).message;
    return text;
}

std::size_t expectedFailures(std::size_t count) {
    std::size_t failures = 0;
    for (std::size_t i = 0; i < count; ++i) failures += outcomeOf(i).succeeded ? 0 : 1;
    return failures;
}

TEST(Batch, RunsEveryItemOnceAndKeepsMessagesInInputOrder) {
    for (const unsigned jobs : {1u, 2u, 8u, 64u}) {
        SCOPED_TRACE(testing::Message() << jobs << " jobs");
        std::vector<std::atomic<int>> runs(kItems);
        std::ostringstream messages;
        const std::size_t failures = runBatch(
            kItems, jobs,
            [&runs](std::size_t i) {
                ++runs[i];
                return outcomeOf(i);
            },
            messages);
        EXPECT_EQ(messages.str(), expectedMessages(kItems));
        EXPECT_EQ(failures, expectedFailures(kItems));
        for (std::size_t i = 0; i < kItems; ++i) ASSERT_EQ(runs[i], 1) << "item " << i;
    }
}

// What a terminal shows in the end: each carriage return starts the line again, and a blank
// written over a character leaves nothing of it.
std::string shownOnTerminal(const std::string& written) {
    std::vector<std::string> lines{""};
    std::size_t column = 0;
    for (const char c : written) {
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            lines.emplace_back();
            column = 0;
        } else {
            std::string& line = lines.back();
            if (column >= line.size()) line.resize(column + 1, ' ');
            line[column++] = c;
        }
    }
    std::string text;
    for (std::string line : lines) {
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    text.pop_back();
    return text;
}

TEST(Batch, ProgressLineCountsTheItemsAndLeavesOnlyTheMessages) {
    for (const unsigned jobs : {1u, 8u}) {
        SCOPED_TRACE(testing::Message() << jobs << " jobs");
        std::ostringstream messages;
        const std::size_t failures =
            runBatchShowingProgress(kItems, jobs, outcomeOf, messages, "velumar sheet");
        EXPECT_EQ(failures, expectedFailures(kItems));
        const std::string written = messages.str();
        EXPECT_EQ(shownOnTerminal(written), expectedMessages(kItems));
        // The last count was shown before it went; on one thread every count was, in order
        // (items that finish together are counted in one step).
        EXPECT_NE(written.find("\rvelumar sheet: 500 of 500"), std::string::npos);
        if (jobs == 1) {
            EXPECT_NE(written.find("\rvelumar sheet: 1 of 500"), std::string::npos);
            EXPECT_LT(written.find("velumar sheet: 2 of 500"),
                      written.find("velumar sheet: 3 of 500"));
        }
    }
}

TEST(Batch, HandlesFewerItemsThanJobsAndNone) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
        SCOPED_TRACE(testing::Message() << count << " items");
        std::ostringstream messages;
        EXPECT_EQ(runBatch(count, 16, outcomeOf, messages), expectedFailures(count));
        EXPECT_EQ(messages.str(), expectedMessages(count));
    }
}

TEST(Batch, CountsAnItemThatThrowsAsFailedAndGoesOn) {
    std::ostringstream messages;
    const std::size_t failures = runBatch(
        3, 2,
        [](std::size_t i) -> ItemOutcome {
            if (i == 1) throw std::bad_alloc();
            return ItemOutcome{true, "ok " + std::to_string(i) + "\n"};
        },
        messages);
    EXPECT_EQ(failures, 1u);
    EXPECT_EQ(messages.str(), "ok 0\ninternal error: std::bad_alloc\nok 2\n");
}

// A stop raised by one of the items: the items already taken finish and speak, in order, and
// no later one starts; what ran is the first items, however many threads took them.
TEST(Batch, StopLetsTheItemsTakenFinishAndStartsNoOther) {
    constexpr std::size_t kStopAt = 40;
    for (const unsigned jobs : {1u, 4u, 32u}) {
        SCOPED_TRACE(testing::Message() << jobs << " jobs");
        std::atomic<bool> stop{false};
        std::vector<std::atomic<int>> runs(kItems);
        std::ostringstream messages;
        const BatchTally tally = runBatchUntil(
            kItems, jobs,
            [&](std::size_t i) {
                ++runs[i];
                if (i == kStopAt) stop.store(true);
                return outcomeOf(i);
            },
            messages, stop);
        ASSERT_GT(tally.finished, kStopAt);
        // Other threads may take indices while the stopping item runs; one thread takes none.
        if (jobs == 1) {
            EXPECT_EQ(tally.finished, kStopAt + 1);
        }
        EXPECT_EQ(messages.str(), expectedMessages(tally.finished));
        EXPECT_EQ(tally.failures, expectedFailures(tally.finished));
        for (std::size_t i = 0; i < kItems; ++i)
            ASSERT_EQ(runs[i], i < tally.finished ? 1 : 0) << "item " << i;
    }
}

TEST(Batch, StopRaisedBeforehandRunsNothing) {
    const std::atomic<bool> stop{true};
    std::ostringstream messages;
    const BatchTally tally = runBatchUntil(kItems, 8, outcomeOf, messages, stop);
    EXPECT_EQ(tally.finished, 0u);
    EXPECT_EQ(messages.str(), "");
}

}  // namespace
}  // namespace cli
