#include "shell/context_menu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using shell::ViewOptions;

struct OutcomeCase {
    const char* name;
    ViewOptions before;
    std::int32_t item;
    ViewOptions after;
    bool applySize;
};

void expectOptions(const ViewOptions& got, const ViewOptions& want) {
    EXPECT_EQ(got.screenSize, want.screenSize);
    EXPECT_EQ(got.titleOverlay, want.titleOverlay);
    EXPECT_EQ(got.blackWhite, want.blackWhite);
    EXPECT_EQ(got.copyToClipboard, want.copyToClipboard);
}

TEST(MenuOutcome, EachItemSetsItsSizeOrTogglesItsFlag) {
    const ViewOptions start{1, 1, 0, 1};
    const ViewOptions small{3, 1, 0, 1};
    const OutcomeCase cases[] = {
        {"large from small", small, 0, {1, 1, 0, 1}, true},
        {"large when already large", start, 0, {1, 1, 0, 1}, true},
        {"medium", start, 1, {2, 1, 0, 1}, true},
        {"small", start, 2, {3, 1, 0, 1}, true},
        {"small when already small", small, 2, {3, 1, 0, 1}, true},
        {"title off", start, 3, {1, 0, 0, 1}, false},
        {"title on", {1, 0, 0, 1}, 3, {1, 1, 0, 1}, false},
        {"black and white on", start, 4, {1, 1, 1, 1}, true},
        {"black and white off", {2, 1, 1, 1}, 4, {2, 1, 0, 1}, true},
        {"clipboard off", start, 5, {1, 1, 0, 0}, false},
        {"clipboard on", {1, 1, 0, 0}, 5, {1, 1, 0, 1}, false},
        // A toggle stores 1 only when the flag was 0.
        {"title from an odd value", {1, 7, 0, 1}, 3, {1, 0, 0, 1}, false},
        {"unknown 6", start, 6, start, false},
        {"unknown -1", start, -1, start, false},
        {"unknown large number", small, 1000, small, false},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const shell::MenuOutcome outcome = shell::menuOutcome(c.before, c.item);
        expectOptions(outcome.options, c.after);
        EXPECT_EQ(outcome.applySize, c.applySize);
    }
}

struct MarksCase {
    const char* name;
    ViewOptions options;
    shell::CheckMarks marks;  // items 0 to 5
};

TEST(CheckMarks, FollowTheOptions) {
    const MarksCase cases[] = {
        {"at start", {1, 1, 0, 1}, {true, false, false, true, false, true}},
        {"medium", {2, 1, 0, 1}, {false, true, false, true, false, true}},
        {"small, flags flipped", {3, 0, 1, 0}, {false, false, true, false, true, false}},
        {"flags other than 1", {1, 2, -1, 5}, {true, false, false, true, true, true}},
        // No size item claims a value the menu can never set.
        {"size 0", {0, 0, 0, 0}, {false, false, false, false, false, false}},
        {"size 4", {4, 0, 0, 0}, {false, false, false, false, false, false}},
    };
    for (const MarksCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::checkMarks(c.options), c.marks);
    }
}

TEST(ScreenSide, SidePerStoredSizeOtherValuesLarge) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {1, 1024}, {2, 768}, {3, 512}, {0, 1024}, {4, 1024}, {-1, 1024}, {-2147483647 - 1, 1024},
    };
    for (const auto& [size, side] : cases) {
        SCOPED_TRACE(size);
        EXPECT_EQ(shell::screenSide(size), side);
    }
}

}  // namespace
