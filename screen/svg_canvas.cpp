// The SVG canvas's path data: only an element's first point is absolute, every step after it
// relative, so that a trace's points are a few digits each.
#include "screen/svg_canvas.h"

#include <cstdint>

#include "screen/unicode_text.h"

namespace screen {
namespace {

// Two numbers: a minus sign separates them as well as a space does.
void appendPair(std::string& out, std::int64_t a, std::int64_t b) {
    appendNumber(out, a);
    // A negative b brings its own separator: 3 and -4 become "3-4", while 3 and 4 need the space
    // of "3 4".
    if (b >= 0) out += ' ';
    appendNumber(out, b);
}

std::string hexColour(Colour colour) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const std::uint8_t channel : {colour.r, colour.g, colour.b}) {
        // High nibble first, so a channel of 10 gives "0A" and every colour has exactly six
        // digits.
        text.push_back(kDigits[channel >> 4]);
        text.push_back(kDigits[channel & 0x0F]);
    }
    return text;
}

}  // namespace

// The element's attributes wait for its path data: both go out when it closes.
void openPath(SvgPaths&, PathKind, Colour) {}

// Path data reaches body only here, so elements stand in the order they are closed. Clearing path
// afterwards keeps this element's data out of the next one.
void closePath(SvgPaths& svg, PathKind kind, Colour colour) {
    if (kind == PathKind::Rectangles) {
        svg.body += "<path fill=\"" + hexColour(colour) + "\" d=\"";
    } else {
        // SVG fills a path black unless told otherwise, so without fill="none" the area a bent
        // trace encloses would be painted.
        svg.body += "<path fill=\"none\" stroke=\"" + hexColour(colour) + "\" d=\"";
    }
    svg.body += svg.path;
    svg.body += "\"/>\n";
    svg.path.clear();
}

// Both corners are inclusive, hence the + 1 in width and height: x 2 to 4 and y 3 to 3 on a fresh
// path gives "M2 3h3v1h-3z". The z draws the left side and returns to (x0, y0), from which the
// next relative move counts.
void appendRectangle(SvgPaths& svg, PathPoint pen, std::int64_t x0, std::int64_t y0,
                     std::int64_t x1, std::int64_t y1) {
    std::string& d = svg.path;
    // After a closed rectangle the current point is its corner: the next one moves from there.
    if (pen == kNoPoint) {
        d += 'M';
        appendPair(d, x0, y0);
    } else {
        d += 'm';
        appendPair(d, x0 - pen.x, y0 - pen.y);
    }
    d += 'h';
    appendNumber(d, x1 - x0 + 1);
    d += 'v';
    appendNumber(d, y1 - y0 + 1);
    d += 'h';
    appendNumber(d, -(x1 - x0 + 1));
    d += 'z';
}

// When the pen already stands at from, no move is written and the line continues the polyline:
// from (10, 20) to (11, 18) adds just "l1-2".
void appendLine(SvgPaths& svg, PathPoint pen, PathPoint from, PathPoint to) {
    std::string& d = svg.path;
    if (pen == kNoPoint) {
        d += 'M';
        // Only the absolute start needs the pixel centre. Both ends of a later step are centres,
        // so their difference is a whole number.
        appendCentre(d, from.x);
        d += ' ';
        appendCentre(d, from.y);
    } else if (pen != from) {
        d += 'm';
        // Widened before subtracting, so the difference is computed in 64 bits.
        appendPair(d, static_cast<std::int64_t>(from.x) - pen.x,
                   static_cast<std::int64_t>(from.y) - pen.y);
    }
    d += 'l';
    appendPair(d, static_cast<std::int64_t>(to.x) - from.x,
               static_cast<std::int64_t>(to.y) - from.y);
}

SvgCanvas beginSvg(std::int32_t width, std::int32_t height) {
    return beginPaths<SvgPaths>(width, height);
}

std::string xmlEscaped(std::string_view text) {
    std::string out;
    // Escaping works on code points, so a Latin-1 byte E9 goes out as C3 A9, in keeping with the
    // UTF-8 the document declares.
    for (const char32_t point : codePointsOf(text)) {
        switch (point) {
            case U'&':
                out += "&amp;";
                break;
            case U'<':
                out += "&lt;";
                break;
            case U'>':
                out += "&gt;";
                break;
            case U'"':
                out += "&quot;";
                break;
            case U'\'':
                out += "&apos;";
                break;
            default:
                // This break leaves only the switch: the character is dropped and the loop goes
                // on.
                if (isControlCharacter(point) && point != U'\t' && point != U'\n' &&
                    point != U'\r')
                    break;
                appendUtf8(out, point);
                break;
        }
    }
    return out;
}

std::string finishSvg(SvgCanvas& canvas, Colour background, const SvgDescription& description) {
    // Has to precede the reading of body below, which holds closed elements only.
    finishPaths(canvas);
    const std::string w = std::to_string(canvas.width);
    const std::string h = std::to_string(canvas.height);
    const std::string title = xmlEscaped(description.title);
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox equals the size, so one unit is one pixel. Square caps add half the default
    // stroke width of 1 at each end: a line from 2.5 to 4.5 covers 2 to 5.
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
    if (!description.source.empty())
        out += "<dc:source>" + xmlEscaped(description.source) + "</dc:source>";
    if (!description.annotation.empty())
        out += "<dc:description>" + xmlEscaped(description.annotation) + "</dc:description>";
    out += "</rdf:Description></rdf:RDF></metadata>\n";
    // SVG paints in document order, so the background must come before the drawings.
    out +=
        "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + hexColour(background) + "\"/>\n";
    // Already markup, so it is not escaped as the description's texts are.
    out += canvas.format.body;
    out += "</svg>\n";
    return out;
}

}  // namespace screen
