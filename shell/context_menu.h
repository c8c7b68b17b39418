// The context menu of the picture: its six items, the check marks the options give them, what a
// choice does to the options, and the side of the picture each size means.
#pragma once

#include <array>
#include <cstdint>

#include "screen/screen_size.h"
#include "shell/platform/platform.h"
#include "shell/view_options.h"

namespace shell {

// Item numbers as the menu carries them; a separator line sits between ItemSmall and ItemTitle.
enum ContextMenuItem : std::int32_t {
    ItemLarge = 0,
    ItemMedium = 1,
    ItemSmall = 2,
    ItemTitle = 3,
    ItemBlackWhite = 4,
    ItemClipboard = 5,
};

inline constexpr std::int32_t kMenuItemCount = 6;

struct MenuItemText {
    ContextMenuItem number;
    const char* text;  // UTF-8
};

// In menu order.
inline constexpr std::array<MenuItemText, kMenuItemCount> kMenuItems{{
    {ItemLarge, "1024 x 1024 Pixel"},
    {ItemMedium, "768 x 768 Pixel"},
    {ItemSmall, "512 x 512 Pixel"},
    {ItemTitle, "Hameg-Titel"},
    {ItemBlackWhite, "Schwarz/Weiß"},
    {ItemClipboard, "in Zwischenablage kopieren"},
}};

inline constexpr ContextMenuItem kLastItemBeforeSeparator = ItemSmall;

// The window's actions, after a second separator line below the six options; each has a key
// that works without the menu too.
enum ActionItem : std::int32_t {
    ItemSave = 6,
    ItemCopy = 7,
    ItemCapture = 8,
    ItemLive = 9,  // checked while on
    ItemInstrument = 10,
    ItemNote = 11,
    ItemCompare = 12,
};

struct ActionItemText {
    ActionItem number;
    const char* text;  // UTF-8
    bool checkable;
    platform::Shortcut shortcut;
};

inline constexpr std::array<ActionItemText, 7> kActionItems{{
    {ItemCapture, "Vom Gerät holen", false, platform::Shortcut::F5},
    {ItemLive, "Live", true, platform::Shortcut::F6},
    {ItemInstrument, "Gerät…", false, platform::Shortcut::None},
    {ItemSave, "Bild speichern unter…", false, platform::Shortcut::CtrlS},
    {ItemCopy, "Bild kopieren", false, platform::Shortcut::CtrlC},
    {ItemNote, "Notiz…", false, platform::Shortcut::None},
    {ItemCompare, "Vergleichen mit…", false, platform::Shortcut::None},
}};

using CheckMarks = std::array<bool, kMenuItemCount>;

// Indexed by item number: the item of the size and the items of the flags that are set.
CheckMarks checkMarks(const ViewOptions& options);

struct MenuOutcome {
    ViewOptions options;
    bool applySize = false;  // resize the window and show the empty graticule
};

// A size item applies its size even when it is already the current one; an unknown number
// changes nothing.
MenuOutcome menuOutcome(const ViewOptions& options, std::int32_t item);

// The side of the window's inner area, the image area and the empty graticule: 1024, 768 or 512.
std::int32_t screenSide(screen::ScreenSize size);

// Builds the menu on the platform, all items unchecked.
void buildContextMenu();

}  // namespace shell
