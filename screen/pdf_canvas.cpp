// The PDF canvas and the file around its page:
//
//   %PDF-1.4, then a comment of four bytes above 7F: the file may hold binary data
//   1 0 obj  the catalog          /Pages 2 0 R
//   2 0 obj  the page tree        /Kids [3 0 R]
//   3 0 obj  the page             /MediaBox in points (a pixel is 72/96 of one), /Contents 4 0 R
//   4 0 obj  the content stream   /Length, /Filter /FlateDecode when deflated
//   5 0 obj  the information      only when the description says anything
//   xref     an entry of 20 bytes for object 0 and for each object: its byte offset
//   trailer  /Size, /Root 1 0 R, /Info 5 0 R; startxref: the xref's byte offset; %%EOF
//
// The content stream's paths give absolute coordinates: PDF has no relative path steps.
#include "screen/pdf_canvas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/unicode_text.h"

namespace screen {
namespace {

constexpr std::string_view kHeader = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kPage = 3;
constexpr int kContent = 4;
constexpr int kInformation = 5;

// Points are 1/72 inch, pixels 1/96: a pixel is three quarters of a point.
constexpr std::int64_t kQuartersPerPixel = 3;
constexpr std::int64_t kQuartersPerPoint = 4;

// A colour channel as a fraction of 255 in thousandths: near enough that every reader takes
// it back to the same byte (0.0005 * 255 is far below half a step).
constexpr std::int64_t kChannelSteps = 1000;
constexpr std::int64_t kChannelMaximum = 255;

// Rectangles end, and lines are wide, a hundredth of a pixel short of the pixels' edges: a
// renderer without smoothing that sets every pixel a shape touches, even at its edge (poppler
// does where it does not snap a shape to the pixels), then sets only the pixels inside, and one
// that sets the pixels whose centres a shape covers sets the same.
constexpr std::int64_t kHundredths = 100;
constexpr std::int64_t kEdgeInset = 1;

// One cross-reference entry: ten digits of offset, five of generation, its kind, and a
// two-byte line end.
constexpr std::string_view kFreeEntry = "0000000000 65535 f \n";
constexpr std::size_t kOffsetDigits = 10;

void appendQuarters(std::string& out, std::int64_t quarters) {
    static constexpr std::array<std::string_view, 4> kFractions = {"", ".25", ".5", ".75"};
    appendNumber(out, quarters / kQuartersPerPoint);
    out += kFractions[static_cast<std::size_t>(quarters % kQuartersPerPoint)];
}

void appendHundredths(std::string& out, std::int64_t hundredths) {
    appendNumber(out, hundredths / kHundredths);
    const std::int64_t fraction = hundredths % kHundredths;
    if (fraction == 0) return;
    out += '.';
    out += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) out += static_cast<char>('0' + fraction % 10);
}

void appendPoints(std::string& out, std::int32_t pixels) {
    appendQuarters(out, static_cast<std::int64_t>(pixels) * kQuartersPerPixel);
}

void appendChannel(std::string& out, std::uint8_t channel) {
    const std::int64_t steps = (channel * kChannelSteps + kChannelMaximum / 2) / kChannelMaximum;
    if (steps == 0 || steps == kChannelSteps) {
        appendNumber(out, steps / kChannelSteps);
        return;
    }
    std::string digits = std::to_string(steps + kChannelSteps).substr(1);
    while (digits.back() == '0') digits.pop_back();
    out += '.';
    out += digits;
}

// An operator after its operands, one a line.
void appendOperator(std::string& out, std::string_view op) {
    out += ' ';
    out += op;
    out += '\n';
}

void appendColour(std::string& out, Colour colour, std::string_view op) {
    appendChannel(out, colour.r);
    out += ' ';
    appendChannel(out, colour.g);
    out += ' ';
    appendChannel(out, colour.b);
    appendOperator(out, op);
}

void setColour(std::string& out, std::optional<Colour>& current, Colour colour,
               std::string_view op) {
    if (current == colour) return;
    appendColour(out, colour, op);
    current = colour;
}

void appendCentrePoint(std::string& out, PathPoint point, std::string_view op) {
    appendCentre(out, point.x);
    out += ' ';
    appendCentre(out, point.y);
    appendOperator(out, op);
}

void appendUtf16Unit(std::string& out, std::uint32_t unit) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0x0F];
}

constexpr std::uint32_t kByteOrderMark = 0xFEFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr std::uint32_t kHighSurrogate = 0xD800;
constexpr std::uint32_t kLowSurrogate = 0xDC00;

std::string utf16String(std::string_view text) {
    std::string out = "<";
    appendUtf16Unit(out, kByteOrderMark);
    for (const char32_t point : codePointsOf(text)) {
        if (isControlCharacter(point)) continue;
        if (point < kFirstSupplementary) {
            appendUtf16Unit(out, point);
            continue;
        }
        const std::uint32_t above = point - kFirstSupplementary;
        appendUtf16Unit(out, kHighSurrogate + (above >> 10));
        appendUtf16Unit(out, kLowSurrogate + (above & 0x3FF));
    }
    out += '>';
    return out;
}

bool isPrintableAscii(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// The objects as they are laid out, each one's byte offset noted.
struct PdfFile {
    std::string bytes;
    std::vector<std::size_t> offsets;
};

void beginObject(PdfFile& file, int number) {
    file.offsets.push_back(file.bytes.size());
    file.bytes += std::to_string(number) + " 0 obj\n";
}

void endObject(PdfFile& file) { file.bytes += "\nendobj\n"; }

void addObject(PdfFile& file, int number, std::string_view body) {
    beginObject(file, number);
    file.bytes += body;
    endObject(file);
}

void appendOffset(std::string& out, std::size_t offset) {
    const std::string digits = std::to_string(offset);
    out.append(kOffsetDigits - std::min(kOffsetDigits, digits.size()), '0');
    out += digits;
}

std::string informationDictionary(const PdfDescription& description) {
    const std::optional<std::string> date = pdfDate(description.creationTime);
    const std::pair<std::string_view, std::string_view> entries[] = {
        {"/Title ", description.title},
        {"/Subject ", description.subject},
        {"/Producer ", description.producer},
        {"/CreationDate ", date ? std::string_view(*date) : std::string_view()},
    };
    std::string dictionary;
    for (const auto& [key, text] : entries) {
        if (text.empty()) continue;
        dictionary += dictionary.empty() ? "<< " : " ";
        dictionary += key;
        dictionary += pdfTextString(text);
    }
    if (!dictionary.empty()) dictionary += " >>";
    return dictionary;
}

}  // namespace

void openPath(PdfPaths& pdf, PathKind kind, Colour colour) {
    if (kind == PathKind::Rectangles)
        setColour(pdf.content, pdf.fill, colour, "rg");
    else
        setColour(pdf.content, pdf.stroke, colour, "RG");
}

void appendRectangle(PdfPaths& pdf, PathPoint, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                     std::int64_t y1) {
    std::string& out = pdf.content;
    appendNumber(out, x0);
    out += ' ';
    appendNumber(out, y0);
    out += ' ';
    appendHundredths(out, (x1 - x0 + 1) * kHundredths - kEdgeInset);
    out += ' ';
    appendHundredths(out, (y1 - y0 + 1) * kHundredths - kEdgeInset);
    appendOperator(out, "re");
}

void appendLine(PdfPaths& pdf, PathPoint pen, PathPoint from, PathPoint to) {
    if (pen != from) appendCentrePoint(pdf.content, from, "m");
    appendCentrePoint(pdf.content, to, "l");
}

void closePath(PdfPaths& pdf, PathKind kind, Colour) {
    pdf.content += kind == PathKind::Rectangles ? "f\n" : "S\n";
}

PdfCanvas beginPdf(std::int32_t width, std::int32_t height) {
    return beginPaths<PdfPaths>(width, height);
}

PdfPage finishPdfPage(PdfCanvas& canvas, Colour background) {
    finishPaths(canvas);
    std::string out;
    // Pixels from the top-left corner, y downward.
    appendQuarters(out, kQuartersPerPixel);
    out += " 0 0 -";
    appendQuarters(out, kQuartersPerPixel);
    out += " 0 ";
    appendPoints(out, canvas.height);
    out += " cm\n";
    std::string picture = "0 0 ";
    appendNumber(picture, canvas.width);
    picture += ' ';
    appendNumber(picture, canvas.height);
    picture += " re ";
    out += picture + "W n\n";
    appendColour(out, background, "rg");
    out += picture + "f\n";
    // Lines a pixel wide with square caps, and miters cut where an SVG renderer cuts them.
    appendHundredths(out, kHundredths - kEdgeInset);
    out += " w 2 J 4 M\n";
    out += canvas.format.content;
    return {canvas.width, canvas.height, std::move(out)};
}

std::string pdfDocument(std::int32_t width, std::int32_t height, std::string_view content,
                        PdfContent encoding, const PdfDescription& description) {
    PdfFile file;
    file.bytes = kHeader;
    addObject(file, kCatalog, "<< /Type /Catalog /Pages 2 0 R >>");
    addObject(file, kPageTree, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    appendPoints(page, std::max(width, 0));
    page += ' ';
    appendPoints(page, std::max(height, 0));
    page += "] /Resources << >> /Contents 4 0 R >>";
    addObject(file, kPage, page);

    beginObject(file, kContent);
    file.bytes += "<< /Length " + std::to_string(content.size());
    if (encoding == PdfContent::Deflated) file.bytes += " /Filter /FlateDecode";
    file.bytes += " >>\nstream\n";
    file.bytes += content;
    file.bytes += "\nendstream";
    endObject(file);

    const std::string information = informationDictionary(description);
    if (!information.empty()) addObject(file, kInformation, information);

    const std::size_t crossReference = file.bytes.size();
    const std::size_t objects = file.offsets.size() + 1;
    file.bytes += "xref\n0 " + std::to_string(objects) + "\n";
    file.bytes += kFreeEntry;
    for (const std::size_t offset : file.offsets) {
        appendOffset(file.bytes, offset);
        file.bytes += " 00000 n \n";
    }
    file.bytes += "trailer\n<< /Size " + std::to_string(objects) + " /Root 1 0 R";
    if (!information.empty()) file.bytes += " /Info 5 0 R";
    file.bytes += " >>\nstartxref\n" + std::to_string(crossReference) + "\n%%EOF\n";
    return file.bytes;
}

std::string finishPdf(PdfCanvas& canvas, Colour background, const PdfDescription& description) {
    const PdfPage page = finishPdfPage(canvas, background);
    return pdfDocument(page.width, page.height, page.content, PdfContent::Plain, description);
}

std::optional<std::string> pdfDate(std::string_view rfc3339) {
    // d a digit, anything else itself; T may also be t or a blank.
    constexpr std::string_view kDateTime = "dddd-dd-ddTdd:dd:dd";
    constexpr std::string_view kOffset = "dd:dd";
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto matches = [&](std::string_view text, std::string_view pattern) {
        if (text.size() < pattern.size()) return false;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const char want = pattern[i];
            const char c = text[i];
            const bool ok = want == 'd' ? isDigit(c)
                            : want == 'T' ? (c == 'T' || c == 't' || c == ' ')
                                          : c == want;
            if (!ok) return false;
        }
        return true;
    };
    if (!matches(rfc3339, kDateTime)) return std::nullopt;
    std::string date = "D:";
    for (const char c : rfc3339.substr(0, kDateTime.size()))
        if (isDigit(c)) date += c;
    std::string_view zone = rfc3339.substr(kDateTime.size());
    if (!zone.empty() && zone.front() == '.') {
        zone.remove_prefix(1);
        if (zone.empty() || !isDigit(zone.front())) return std::nullopt;
        while (!zone.empty() && isDigit(zone.front())) zone.remove_prefix(1);
    }
    if (zone == "Z" || zone == "z") return date + "Z";
    if (zone.size() != 1 + kOffset.size() || (zone.front() != '+' && zone.front() != '-') ||
        !matches(zone.substr(1), kOffset))
        return std::nullopt;
    return date + zone.front() + std::string(zone.substr(1, 2)) + "'" +
           std::string(zone.substr(4, 2)) + "'";
}

std::string pdfTextString(std::string_view text) {
    if (!isPrintableAscii(text)) return utf16String(text);
    std::string out = "(";
    for (const char c : text) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    out += ')';
    return out;
}

}  // namespace screen
