// A contact sheet: one HTML page with a card for each capture of a series (its picture, file
// name, capture time, trace sources, note and verdict), that a browser opens and prints with
// nothing else beside it.
//
// The page names nothing outside itself: each picture is its SVG document in a data: URL, and a
// Content-Security-Policy forbids every fetch, so the page works from a mail attachment and
// tells nobody it was opened. The one script (the full-size view) is allowed by its hash. Every
// text of a card comes from outside (a file name, the catalog) and is escaped where it goes.
//
//   head   CSP | title | the style, with the printed page's grid for cards per page
//   body   header | main: section.page of cardsPerPage cards ... | the viewer | the script
//   card   figure.card: the thumbnail (button > img), or the reason there is none |
//          figcaption: name, time, sources, note, the badge
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace picture {

enum class Badge { Sound, Restored, Damaged, NoPicture };

struct SheetCard {
    std::string name;         // the file's name, UTF-8 (other bytes are read as Latin-1)
    std::string captureTime;  // RFC 3339; empty: not known
    std::string sources;      // "CH1, CH2"; empty: none
    std::string note;         // empty: the card has no note
    Badge badge = Badge::Sound;
    // Restored and Damaged: the badge's tooltip; NoPicture: why, shown where the picture goes.
    std::string reason;
    std::string svg;  // the picture's SVG document; empty for NoPicture
};

// What the badge says: "sound", "restored", "damaged", "no picture".
std::string_view badgeLabel(Badge badge);

// The card's element; numbered from 1 in the sheet's order. Cards are made apart from the page
// so that each can be made on its own thread.
std::string sheetCardHtml(const SheetCard& card, std::size_t number);

inline constexpr int kDefaultCardsPerPage = 6;

struct SheetPage {
    std::string title;      // the page's title
    std::string generator;  // "velumar 1.2.0"
    int cardsPerPage = kDefaultCardsPerPage;  // on a printed A4 page; at least 1
};

// The whole page around the cards made by sheetCardHtml, in their order.
std::string sheetHtml(const SheetPage& page, std::span<const std::string> cards);

// Text as it may stand in an element or a quoted attribute: &, <, >, " and ' as character
// references, control characters left out, bytes that are not UTF-8 read as Latin-1.
std::string htmlEscaped(std::string_view text);

// The SVG document as a data: URL in which nothing needs escaping in a quoted attribute.
std::string svgDataUrl(std::string_view svg);

}  // namespace picture
