#include "picture/html_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "screen/svg_canvas.h"

namespace picture {

namespace {

// The full-size view: a click on a thumbnail shows its picture at its own size over the page,
// a click or Escape closes it. The browser draws the picture only while it is shown, so a page
// of a thousand cards holds no full-size picture until one is asked for.
constexpr std::string_view kViewerScript =
    "const viewer=document.getElementById(\"viewer\");"
    "const full=viewer.querySelector(\"img\");"
    "function closeViewer(){viewer.hidden=true;full.removeAttribute(\"src\");}"
    "document.querySelector(\"main\").addEventListener(\"click\",e=>{"
    "const thumb=e.target.closest(\"button.thumb\");if(!thumb)return;"
    "const img=thumb.querySelector(\"img\");full.alt=img.alt;full.src=img.src;"
    "viewer.hidden=false;viewer.focus();});"
    "viewer.addEventListener(\"click\",closeViewer);"
    "document.addEventListener(\"keydown\",e=>{if(e.key===\"Escape\"&&!viewer.hidden)"
    "closeViewer();});";
// base64 of the SHA-256 of kViewerScript, as the policy names the one script it allows; the
// browser tests check that it still matches.
constexpr std::string_view kViewerScriptHash =
    "sha256-WARCP19IWgwci2RwspTDsERVu/ZYQVTeK1Bk//bqSVY=";

// Nothing may be fetched; the pictures are data: URLs, the style and the script are inline.
constexpr std::string_view kPolicyStart =
    "default-src 'none'; img-src data:; style-src 'unsafe-inline'; script-src '";

constexpr std::string_view kScreenStyle =
    ":root{font:14px/1.35 system-ui,sans-serif;color:#111}"
    "body{margin:1rem;background:#f2f2f2}"
    "h1{font-size:1.15rem;margin:0 0 1rem}"
    "main{display:grid;grid-template-columns:repeat(auto-fill,minmax(16rem,1fr));gap:1rem}"
    ".page{display:contents}"
    ".card{margin:0;padding:.5rem;background:#fff;border:1px solid #ccc;border-radius:4px;"
    "display:flex;flex-direction:column;gap:.4rem;break-inside:avoid}"
    ".thumb{display:block;width:100%;aspect-ratio:1;padding:0;border:0;background:#000;"
    "cursor:zoom-in}"
    ".thumb img{display:block;width:100%;height:100%;object-fit:contain}"
    ".none{display:flex;align-items:center;justify-content:center;aspect-ratio:1;padding:1rem;"
    "background:#e6e6e6;color:#444;text-align:center;overflow-wrap:anywhere}"
    "figcaption{display:flex;flex-wrap:wrap;gap:.2rem .6rem;align-items:baseline}"
    ".name{flex-basis:100%;font-weight:600;overflow-wrap:anywhere}"
    "time,.sources{color:#444}"
    ".note{flex-basis:100%;margin:0}"
    ".badge{margin-left:auto;padding:0 .5rem;border-radius:.6rem;font-size:.85em;color:#fff;"
    "print-color-adjust:exact;-webkit-print-color-adjust:exact}"
    ".badge[title]{cursor:help}"
    ".sound{background:#2e7d32}.restored{background:#1565c0}.damaged{background:#c62828}"
    ".no-picture{background:#616161}"
    "#viewer{position:fixed;inset:0;overflow:auto;display:grid;place-items:center;"
    "background:rgba(0,0,0,.85);cursor:zoom-out}"
    "#viewer[hidden]{display:none}"
    "#viewer img{max-width:none}"
    "@page{size:A4;margin:10mm}";

// A4 less the margins of @page, in millimetres, less a little so that rounding never pushes a
// page's last row onto a page of its own.
constexpr int kPrintedHeight = 297 - 2 * 10 - 2;
constexpr int kPrintedGap = 4;

// Columns of a printed page: square pictures with their captions share A4's tall page best
// with about √2 as many rows as columns (six cards: two columns of three).
int printedColumns(int cardsPerPage) {
    const double columns = std::round(std::sqrt(cardsPerPage / std::sqrt(2.0)));
    return std::clamp(static_cast<int>(columns), 1, cardsPerPage);
}

std::string printStyle(int cardsPerPage) {
    const int columns = printedColumns(cardsPerPage);
    const int rows = (cardsPerPage + columns - 1) / columns;
    return "@media print{"
           "body{margin:0;background:#fff}"
           "header,#viewer{display:none}"
           "main{display:block}"
           ".page{display:grid;grid-template-columns:repeat(" +
           std::to_string(columns) + ",minmax(0,1fr));grid-template-rows:repeat(" +
           std::to_string(rows) + ",minmax(0,1fr));gap:" + std::to_string(kPrintedGap) +
           "mm;height:" + std::to_string(kPrintedHeight) + "mm;break-after:page}"
           ".page:last-child{break-after:auto}"
           ".card{min-height:0;overflow:hidden;border-color:#999}"
           ".thumb,.none{flex:1 1 0;min-height:0;aspect-ratio:auto}"
           "}";
}

std::string_view badgeClass(Badge badge) {
    switch (badge) {
        case Badge::Sound:
            return "sound";
        case Badge::Restored:
            return "restored";
        case Badge::Damaged:
            return "damaged";
        case Badge::NoPicture:
            break;
    }
    return "no-picture";
}

std::string element(std::string_view tag, std::string_view attributes, std::string_view escaped) {
    std::string out = "<" + std::string(tag);
    if (!attributes.empty()) out += " " + std::string(attributes);
    return out + ">" + std::string(escaped) + "</" + std::string(tag) + ">";
}

std::string attribute(std::string_view name, std::string_view text) {
    return std::string(name) + "=\"" + htmlEscaped(text) + "\"";
}

std::string thumbnail(const SheetCard& card) {
    if (card.svg.empty()) return element("div", "class=\"none\"", htmlEscaped(card.reason));
    return "<button class=\"thumb\" type=\"button\" title=\"full size\"><img src=\"" +
           svgDataUrl(card.svg) + "\" " + attribute("alt", card.name) +
           " loading=\"lazy\" decoding=\"async\"></button>";
}

std::string caption(const SheetCard& card) {
    std::string out = element("span", "class=\"name\"", htmlEscaped(card.name));
    if (!card.captureTime.empty())
        out += element("time", attribute("datetime", card.captureTime),
                       htmlEscaped(card.captureTime));
    if (!card.sources.empty())
        out += element("span", "class=\"sources\"", htmlEscaped(card.sources));
    if (!card.note.empty()) out += element("p", "class=\"note\"", htmlEscaped(card.note));
    std::string badge = "class=\"badge " + std::string(badgeClass(card.badge)) + "\"";
    if (card.badge != Badge::Sound && !card.reason.empty())
        badge += " " + attribute("title", card.reason);
    out += element("span", badge, badgeLabel(card.badge));
    return element("figcaption", "", out);
}

bool keptInDataUrl(unsigned char c) {
    // Letters, digits, space and the URL punctuation that HTML gives no meaning in a quoted
    // attribute; '#' would end the URL at the first colour, '%' start an escape.
    constexpr std::string_view kPunctuation = " -._~!$()*+,;=:@/?";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kPunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string_view badgeLabel(Badge badge) {
    switch (badge) {
        case Badge::Sound:
            return "sound";
        case Badge::Restored:
            return "restored";
        case Badge::Damaged:
            return "damaged";
        case Badge::NoPicture:
            break;
    }
    return "no picture";
}

std::string htmlEscaped(std::string_view text) {
    // XML's five entities are HTML's too, and what XML leaves out HTML does not want either.
    return screen::xmlEscaped(text);
}

std::string svgDataUrl(std::string_view svg) {
    constexpr std::string_view kStart = "data:image/svg+xml,";
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string url(kStart);
    url.reserve(kStart.size() + svg.size() + svg.size() / 8);
    for (const char c : svg) {
        const auto byte = static_cast<unsigned char>(c);
        if (keptInDataUrl(byte)) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0xF];
        }
    }
    return url;
}

std::string sheetCardHtml(const SheetCard& card, std::size_t number) {
    return element("figure", "class=\"card\" id=\"card-" + std::to_string(number) + "\"",
                   thumbnail(card) + caption(card)) +
           "\n";
}

std::string sheetHtml(const SheetPage& page, std::span<const std::string> cards) {
    // Room for the head, the style and the script around the cards.
    constexpr std::size_t kFrameRoom = 8192;
    const auto perPage = static_cast<std::size_t>(std::max(page.cardsPerPage, 1));
    std::size_t length = kFrameRoom;
    for (const std::string& card : cards) length += card.size();
    std::string out;
    out.reserve(length);
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    out += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + std::string(kPolicyStart) +
           std::string(kViewerScriptHash) + "'\">\n";
    out += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    out += "<meta name=\"generator\" " + attribute("content", page.generator) + ">\n";
    out += element("title", "", htmlEscaped(page.title)) + "\n";
    out += element("style", "", std::string(kScreenStyle) + printStyle(static_cast<int>(perPage))) +
           "\n";
    out += "</head>\n<body>\n<header>" + element("h1", "", htmlEscaped(page.title)) +
           "</header>\n<main>\n";
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (i % perPage == 0) {
            if (i > 0) out += "</section>\n";
            out += "<section class=\"page\">\n";
        }
        out += cards[i];
    }
    if (!cards.empty()) out += "</section>\n";
    out += "</main>\n<div id=\"viewer\" hidden tabindex=\"-1\"><img alt=\"\"></div>\n";
    out += element("script", "", kViewerScript) + "\n</body>\n</html>\n";
    return out;
}

}  // namespace picture
