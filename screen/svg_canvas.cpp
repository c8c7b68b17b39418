// The SVG canvas. Rectangles are filled paths on whole pixels; lines run between pixel centres
// with square caps one pixel wide, so that a line covers both its end pixels as the pixel
// canvas's does. Rectangles are clipped to the picture like the pixel canvas's runs; lines
// only ever join points on the picture.
#include "screen/svg_canvas.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

namespace screen {
namespace {

// The element has no current point yet.
constexpr SvgPoint kNoPoint{INT32_MIN, INT32_MIN};

void appendNumber(std::string& out, std::int64_t value) {
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), end);
}

// Two numbers: a minus sign separates them as well as a space does.
void appendPair(std::string& out, std::int64_t a, std::int64_t b) {
    appendNumber(out, a);
    if (b >= 0) out += ' ';
    appendNumber(out, b);
}

// A pixel centre: the coordinate and a half.
void appendCentre(std::string& out, std::int32_t value) {
    if (value < 0) {
        out += '-';
        appendNumber(out, -(static_cast<std::int64_t>(value) + 1));
    } else {
        appendNumber(out, value);
    }
    out += ".5";
}

std::string hexColour(Colour colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const std::uint8_t channel : {colour.r, colour.g, colour.b}) {
        text.push_back(kDigits[channel >> 4]);
        text.push_back(kDigits[channel & 0x0F]);
    }
    return text;
}

void closeElement(SvgCanvas& canvas) {
    if (canvas.kind == SvgElementKind::None) return;
    if (canvas.kind == SvgElementKind::Rectangles) {
        canvas.body += "<path fill=\"" + hexColour(canvas.elementColour) + "\" d=\"";
    } else {
        canvas.body +=
            "<path fill=\"none\" stroke=\"" + hexColour(canvas.elementColour) + "\" d=\"";
    }
    canvas.body += canvas.path;
    canvas.body += "\"/>\n";
    canvas.path.clear();
    canvas.kind = SvgElementKind::None;
}

// The open element when it has this kind and colour, else a new one.
void useElement(SvgCanvas& canvas, SvgElementKind kind, Colour colour) {
    if (canvas.kind == kind && canvas.elementColour == colour) return;
    closeElement(canvas);
    canvas.kind = kind;
    canvas.elementColour = colour;
    canvas.pen = kNoPoint;
}

// Columns x0 to x1 of rows y0 to y1, all inclusive, clipped to the picture.
void appendRectangle(SvgCanvas& canvas, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                     std::int64_t y1, Colour colour) {
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, canvas.width - 1);
    y1 = std::min<std::int64_t>(y1, canvas.height - 1);
    if (x0 > x1 || y0 > y1) return;
    useElement(canvas, SvgElementKind::Rectangles, colour);
    std::string& d = canvas.path;
    // After a closed rectangle the current point is its corner: the next one moves from there.
    if (canvas.pen == kNoPoint) {
        d += 'M';
        appendPair(d, x0, y0);
    } else {
        d += 'm';
        appendPair(d, x0 - canvas.pen.x, y0 - canvas.pen.y);
    }
    canvas.pen = {static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0)};
    d += 'h';
    appendNumber(d, x1 - x0 + 1);
    d += 'v';
    appendNumber(d, y1 - y0 + 1);
    d += 'h';
    appendNumber(d, -(x1 - x0 + 1));
    d += 'z';
}

void flushPendingPixel(SvgCanvas& canvas) {
    if (!canvas.pixelPending) return;
    canvas.pixelPending = false;
    const SvgPoint p = canvas.pendingPixel;
    appendRectangle(canvas, p.x, p.y, p.x, p.y, canvas.pendingColour);
}

bool onPicture(const SvgCanvas& canvas, std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
}

void appendLine(SvgCanvas& canvas, SvgPoint from, SvgPoint to) {
    useElement(canvas, SvgElementKind::Lines, canvas.colour);
    // Both ends are drawn either way round: continue the polyline from whichever end it
    // stopped at.
    if (canvas.pen == to) std::swap(from, to);
    // Only the element's first point is absolute; every step after it is a whole number.
    std::string& d = canvas.path;
    if (canvas.pen == kNoPoint) {
        d += 'M';
        appendCentre(d, from.x);
        d += ' ';
        appendCentre(d, from.y);
    } else if (canvas.pen != from) {
        d += 'm';
        appendPair(d, static_cast<std::int64_t>(from.x) - canvas.pen.x,
                   static_cast<std::int64_t>(from.y) - canvas.pen.y);
    }
    d += 'l';
    appendPair(d, static_cast<std::int64_t>(to.x) - from.x,
               static_cast<std::int64_t>(to.y) - from.y);
    canvas.pen = to;
}

}  // namespace

SvgCanvas beginSvg(std::int32_t width, std::int32_t height) {
    SvgCanvas canvas;
    canvas.width = std::max(width, 0);
    canvas.height = std::max(height, 0);
    return canvas;
}

void setDrawColour(SvgCanvas& canvas, Colour colour) { canvas.colour = colour; }

void setBoxMode(SvgCanvas& canvas, BoxMode mode) { canvas.boxMode = mode; }

void drawBox(SvgCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    flushPendingPixel(canvas);
    const std::optional<BoxEdges> box = boxEdges(x, y, w, h);
    if (!box) return;
    if (canvas.boxMode == BoxMode::Filled) {
        appendRectangle(canvas, box->left, box->top, box->right, box->bottom, canvas.colour);
        return;
    }
    forEachOutlineRun(
        *box,
        [&canvas](std::int64_t left, std::int64_t right, std::int64_t y) {
            appendRectangle(canvas, left, y, right, y, canvas.colour);
        },
        [&canvas](std::int64_t x, std::int64_t top, std::int64_t bottom) {
            appendRectangle(canvas, x, top, x, bottom, canvas.colour);
        });
}

void drawSpan(SvgCanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (w == 0 || h == 0) return;
    const std::int64_t x2 = spanEnd(x, w);
    const std::int64_t y2 = spanEnd(y, h);
    if (y2 == y || x2 == x) {
        flushPendingPixel(canvas);
        appendRectangle(canvas, std::min<std::int64_t>(x, x2), std::min<std::int64_t>(y, y2),
                        std::max<std::int64_t>(x, x2), std::max<std::int64_t>(y, y2),
                        canvas.colour);
        return;
    }
    // A slanted span reaches at most one past the 32-bit range; the picture ends far before.
    drawLine(canvas, x, y,
             static_cast<std::int32_t>(std::clamp<std::int64_t>(x2, INT32_MIN, INT32_MAX)),
             static_cast<std::int32_t>(std::clamp<std::int64_t>(y2, INT32_MIN, INT32_MAX)));
}

void drawLine(SvgCanvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2,
              std::int32_t y2) {
    const SvgPoint from{x1, y1};
    const SvgPoint to{x2, y2};
    const bool coversPending = canvas.pixelPending && canvas.pendingColour == canvas.colour &&
                               (canvas.pendingPixel == from || canvas.pendingPixel == to);
    if (from == to) {
        // One pixel: already drawn when a polyline of this colour ends there.
        if (coversPending) return;
        if (canvas.kind == SvgElementKind::Lines && canvas.elementColour == canvas.colour &&
            canvas.pen == from)
            return;
        drawPixel(canvas, x1, y1);
        return;
    }
    if (coversPending)
        canvas.pixelPending = false;
    else
        flushPendingPixel(canvas);
    appendLine(canvas, from, to);
}

void drawPixel(SvgCanvas& canvas, std::int32_t x, std::int32_t y) {
    flushPendingPixel(canvas);
    if (!onPicture(canvas, x, y)) return;
    canvas.pixelPending = true;
    canvas.pendingPixel = {x, y};
    canvas.pendingColour = canvas.colour;
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Control characters other than tab, line feed and carriage return are not XML.
                if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
                out.push_back(c);
                break;
        }
    }
    return out;
}

std::string finishSvg(SvgCanvas& canvas, Colour background, const SvgDescription& description) {
    flushPendingPixel(canvas);
    closeElement(canvas);
    const std::string w = std::to_string(canvas.width);
    const std::string h = std::to_string(canvas.height);
    const std::string title = xmlEscaped(description.title);
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w +
           "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
           "\" shape-rendering=\"crispEdges\" stroke-linecap=\"square\">\n";
    out += "<title>" + title + "</title>\n";
    out +=
        "<metadata><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><rdf:Description><dc:title>" +
        title + "</dc:title>";
    if (!description.captureTime.empty())
        out += "<dc:date>" + xmlEscaped(description.captureTime) + "</dc:date>";
    out += "</rdf:Description></rdf:RDF></metadata>\n";
    out +=
        "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + hexColour(background) + "\"/>\n";
    out += canvas.body;
    out += "</svg>\n";
    return out;
}

}  // namespace screen
