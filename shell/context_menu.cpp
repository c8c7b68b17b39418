/*
 * Ties the picture's context menu to the view options in both directions: options become check
 * marks, and a chosen item becomes a changed copy of the options. Neither function touches the
 * window; the caller acts on the returned values. The item numbers link the tables, the marks and
 * the switch.
 */
#include "shell/context_menu.h"

#include "screen/screen_size.h"
#include "shell/platform/platform.h"

namespace shell {

// The array ends at index 5, so action items, numbered from 6, have no place in it; the mark of
// ItemLive is not set here. At most one of the three size marks is true.
CheckMarks checkMarks(const ViewOptions& options) {
    CheckMarks marks{};
    marks[ItemLarge] = options.render.size == screen::ScreenSize::Large;
    marks[ItemMedium] = options.render.size == screen::ScreenSize::Medium;
    marks[ItemSmall] = options.render.size == screen::ScreenSize::Small;
    marks[ItemTitle] = options.render.title;
    marks[ItemBlackWhite] = options.render.blackWhite;
    marks[ItemClipboard] = options.copyToClipboard;
    return marks;
}

MenuOutcome menuOutcome(const ViewOptions& options, std::int32_t item) {
    MenuOutcome outcome{options, false};
    // Refers to the copy inside outcome, so edits reach the returned value and the caller's
    // options stay as they were.
    ViewOptions& o = outcome.options;
    switch (item) {
        case ItemLarge:
            o.render.size = screen::ScreenSize::Large;
            outcome.applySize = true;
            break;
        case ItemMedium:
            o.render.size = screen::ScreenSize::Medium;
            outcome.applySize = true;
            break;
        case ItemSmall:
            o.render.size = screen::ScreenSize::Small;
            outcome.applySize = true;
            break;
        case ItemTitle:
            o.render.title = !o.render.title;
            break;
        case ItemBlackWhite:
            // The picture shown was drawn in the other mode: show the empty graticule instead.
            o.render.blackWhite = !o.render.blackWhite;
            outcome.applySize = true;
            break;
        case ItemClipboard:
            o.copyToClipboard = !o.copyToClipboard;
            break;
        default:
            break;
    }
    return outcome;
}

std::int32_t screenSide(screen::ScreenSize size) { return screen::geometryOf(size).canvasExtent; }

void buildContextMenu() {
    for (const MenuItemText& item : kMenuItems) {
        platform::addMenuItem(item.number, item.text, true);
        // The line falls after item 2, parting the three sizes from the three switches 3 to 5.
        if (item.number == kLastItemBeforeSeparator) platform::addMenuSeparator();
    }
    platform::addMenuSeparator();
    // Entries appear in table order, 8, 9, 10, 6, 7, 11, 12, so an item's number does not give its
    // position in the menu.
    for (const ActionItemText& item : kActionItems)
        platform::addMenuItem(item.number, item.text, item.checkable, item.shortcut);
}

}  // namespace shell
