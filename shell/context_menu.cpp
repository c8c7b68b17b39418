#include "shell/context_menu.h"

#include "screen/screen_size.h"
#include "shell/platform/platform.h"

namespace shell {

CheckMarks checkMarks(const ViewOptions& options) {
    CheckMarks marks{};
    marks[ItemLarge] = options.screenSize == static_cast<std::int32_t>(screen::ScreenSize::Large);
    marks[ItemMedium] = options.screenSize == static_cast<std::int32_t>(screen::ScreenSize::Medium);
    marks[ItemSmall] = options.screenSize == static_cast<std::int32_t>(screen::ScreenSize::Small);
    marks[ItemTitle] = options.titleOverlay != 0;
    marks[ItemBlackWhite] = options.blackWhite != 0;
    marks[ItemClipboard] = options.copyToClipboard != 0;
    return marks;
}

MenuOutcome menuOutcome(const ViewOptions& options, std::int32_t item) {
    MenuOutcome outcome{options, false};
    ViewOptions& o = outcome.options;
    switch (item) {
        case ItemLarge:
            o.screenSize = static_cast<std::int32_t>(screen::ScreenSize::Large);
            outcome.applySize = true;
            break;
        case ItemMedium:
            o.screenSize = static_cast<std::int32_t>(screen::ScreenSize::Medium);
            outcome.applySize = true;
            break;
        case ItemSmall:
            o.screenSize = static_cast<std::int32_t>(screen::ScreenSize::Small);
            outcome.applySize = true;
            break;
        case ItemTitle:
            o.titleOverlay = toggled(o.titleOverlay);
            break;
        case ItemBlackWhite:
            // The picture shown was drawn in the other mode: show the empty graticule instead.
            o.blackWhite = toggled(o.blackWhite);
            outcome.applySize = true;
            break;
        case ItemClipboard:
            o.copyToClipboard = toggled(o.copyToClipboard);
            break;
        default:
            break;
    }
    return outcome;
}

std::int32_t screenSide(std::int32_t storedSize) {
    return screen::geometryFor(storedSize).canvasExtent;
}

void buildContextMenu() {
    for (const MenuItemText& item : kMenuItems) {
        platform::addMenuItem(item.number, item.text);
        if (item.number == kLastItemBeforeSeparator) platform::addMenuSeparator();
    }
}

}  // namespace shell
