/*
 * Checks the menu's logic as plain input and output: view options and an item number go in,
 * changed options and a flag come out, with no window involved. The tables share one numbering of
 * the items: 0 to 2 choose large, medium and small, 3 toggles the title, 4 black and white, 5 the
 * copy to the clipboard. The check marks are compared in that same order, and the last test pins
 * the side in pixels that belongs to each size.
 */
#include "shell/context_menu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using screen::ScreenSize;
using shell::ViewOptions;

// The first three arguments fill the nested render options, the last the flag beside them: (kM,
// true, false, true) is medium, with title, in colour, copied to the clipboard.
constexpr ViewOptions viewOptions(ScreenSize size, bool title, bool blackWhite, bool clipboard) {
    return {{size, title, blackWhite}, clipboard};
}

constexpr ScreenSize kL = ScreenSize::Large;
constexpr ScreenSize kM = ScreenSize::Medium;
constexpr ScreenSize kS = ScreenSize::Small;

struct OutcomeCase {
    const char* name;
    ViewOptions before;
    std::int32_t item;
    ViewOptions after;
    // Not the same as "something changed": choosing large when already large expects true with
    // equal options, while switching the title expects false with different ones.
    bool applySize;
};

// Compares field by field so that a failure names the option that differs. An option added to
// ViewOptions goes unchecked until it gets a line here.
void expectOptions(const ViewOptions& got, const ViewOptions& want) {
    EXPECT_EQ(got.render.size, want.render.size);
    EXPECT_EQ(got.render.title, want.render.title);
    EXPECT_EQ(got.render.blackWhite, want.render.blackWhite);
    EXPECT_EQ(got.copyToClipboard, want.copyToClipboard);
}

TEST(MenuOutcome, EachItemSetsItsSizeOrTogglesItsFlag) {
    const ViewOptions start = viewOptions(kL, true, false, true);
    const ViewOptions small = viewOptions(kS, true, false, true);
    const OutcomeCase cases[] = {
        {"large from small", small, 0, start, true},
        {"large when already large", start, 0, start, true},
        {"medium", start, 1, viewOptions(kM, true, false, true), true},
        {"small", start, 2, small, true},
        {"small when already small", small, 2, small, true},
        {"title off", start, 3, viewOptions(kL, false, false, true), false},
        {"title on", viewOptions(kL, false, false, true), 3, start, false},
        {"black and white on", start, 4, viewOptions(kL, true, true, true), true},
        {"black and white off", viewOptions(kM, true, true, true), 4,
         viewOptions(kM, true, false, true), true},
        {"clipboard off", start, 5, viewOptions(kL, true, false, false), false},
        {"clipboard on", viewOptions(kL, true, false, false), 5, start, false},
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
    // The first row also pins the defaults: large, title and clipboard on, black and white off.
    // Each row marks exactly one of items 0 to 2, since one size excludes the others.
    const MarksCase cases[] = {
        {"at start", ViewOptions{}, {true, false, false, true, false, true}},
        {"medium", viewOptions(kM, true, false, true), {false, true, false, true, false, true}},
        {"small, flags flipped",
         viewOptions(kS, false, true, false),
         {false, false, true, false, true, false}},
        {"large, every flag set",
         viewOptions(kL, true, true, true),
         {true, false, false, true, true, true}},
    };
    for (const MarksCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shell::checkMarks(c.options), c.marks);
    }
}

TEST(ScreenSide, SidePerSize) {
    const std::pair<ScreenSize, std::int32_t> cases[] = {{kL, 1024}, {kM, 768}, {kS, 512}};
    for (const auto& [size, side] : cases) {
        SCOPED_TRACE(side);
        EXPECT_EQ(shell::screenSide(size), side);
    }
}

}  // namespace
