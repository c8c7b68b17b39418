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
// A document of several sheets gives each its page and content stream in turn (3 and 4, 5 and
// 6, ...), then the font when a sheet writes text, then the information: one sheet without
// text is laid out as above.
//
// The content stream's paths give absolute coordinates: PDF has no relative path steps.
#include "screen/pdf_canvas.h"

#include <algorithm>
#include <array>
#include <charconv>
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
constexpr int kFirstPage = 3;
constexpr int kObjectsPerSheet = 2;

constexpr std::string_view kFont =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

// The caption: Helvetica of this size in points, a line this far below the one above it,
// the first line's baseline this far below the picture.
constexpr double kCaptionSize = 10;
constexpr double kCaptionLeading = 14;
constexpr double kCaptionGap = 20;
// An inch of paper left blank at every edge.
constexpr double kPaperMargin = 72;
// Decimals of a point in placed coordinates: far below a printer's dot.
constexpr int kPlacedDecimals = 4;
constexpr double kPointsPerPixel = 0.75;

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

std::string reference(int object) { return std::to_string(object) + " 0 R"; }

// A number of points as few digits as say it, without an exponent.
void appendDecimal(std::string& out, double value) {
    std::array<char, 32> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed, kPlacedDecimals);
    std::string_view text(digits.data(), error == std::errc{} ? end - digits.data() : 0);
    while (text.find('.') != std::string_view::npos && (text.back() == '0' || text.back() == '.'))
        text.remove_suffix(1);
    if (text == "-0" || text.empty()) text = "0";
    out += text;
}

std::int64_t quartersOf(std::int32_t points) {
    return static_cast<std::int64_t>(points) * kQuartersPerPoint;
}

double captionHeight(std::size_t lines) {
    return lines == 0 ? 0 : kCaptionGap + kCaptionLeading * static_cast<double>(lines - 1);
}

// The lines in Helvetica, the first one's baseline at (left, baseline) in PDF's points, y
// upward.
std::string captionText(std::span<const std::string> caption, double left, double baseline) {
    if (caption.empty()) return "";
    std::string out = "BT\n/F1 ";
    appendDecimal(out, kCaptionSize);
    out += " Tf\n0 g\n";
    for (std::size_t i = 0; i < caption.size(); ++i) {
        out += "1 0 0 1 ";
        appendDecimal(out, left);
        out += ' ';
        appendDecimal(out, baseline - kCaptionLeading * static_cast<double>(i));
        out += " Tm " + winAnsiString(caption[i]) + " Tj\n";
    }
    out += "ET\n";
    return out;
}

// WinAnsiEncoding's bytes 80 to 9F, each the character it stands for; 0 where none.
constexpr std::array<char32_t, 32> kWinAnsiHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
constexpr char32_t kWinAnsiHighFirst = 0x80;
constexpr char32_t kLatin1First = 0xA0;
constexpr char32_t kLatin1Last = 0xFF;

// The character's byte in WinAnsiEncoding; "?" for one it lacks.
char winAnsiByte(char32_t point) {
    if (point < kWinAnsiHighFirst || (point >= kLatin1First && point <= kLatin1Last))
        return static_cast<char>(point);
    for (std::size_t i = 0; i < kWinAnsiHigh.size(); ++i)
        if (kWinAnsiHigh[i] == point) return static_cast<char>(kWinAnsiHighFirst + i);
    return '?';
}

void appendEscapedByte(std::string& out, char byte) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0x20 && value <= 0x7E) {
        if (byte == '(' || byte == ')' || byte == '\\') out += '\\';
        out += byte;
        return;
    }
    out += '\\';
    for (int shift = 6; shift >= 0; shift -= 3)
        out += static_cast<char>('0' + ((value >> shift) & 7));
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
    const PdfSheet sheet = pictureSheet({width, height, std::string(content)});
    return pdfDocument(std::span(&sheet, 1), encoding, description);
}

std::string pdfDocument(std::span<const PdfSheet> sheets, PdfContent encoding,
                        const PdfDescription& description) {
    const int afterSheets = kFirstPage + kObjectsPerSheet * static_cast<int>(sheets.size());
    const bool text =
        std::any_of(sheets.begin(), sheets.end(), [](const PdfSheet& sheet) { return sheet.text; });
    const int font = afterSheets;
    const int informationObject = text ? afterSheets + 1 : afterSheets;

    PdfFile file;
    file.bytes = kHeader;
    addObject(file, kCatalog, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (std::size_t i = 0; i < sheets.size(); ++i)
        kids +=
            (i == 0 ? "" : " ") + reference(kFirstPage + kObjectsPerSheet * static_cast<int>(i));
    addObject(
        file, kPageTree,
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(sheets.size()) + " >>");
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const PdfSheet& sheet = sheets[i];
        const int page = kFirstPage + kObjectsPerSheet * static_cast<int>(i);
        std::string dictionary = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        appendQuarters(dictionary, std::max<std::int64_t>(sheet.widthQuarters, 0));
        dictionary += ' ';
        appendQuarters(dictionary, std::max<std::int64_t>(sheet.heightQuarters, 0));
        dictionary += "] /Resources << ";
        if (sheet.text) dictionary += "/Font << /F1 " + reference(font) + " >> ";
        dictionary += ">> /Contents " + reference(page + 1) + " >>";
        addObject(file, page, dictionary);

        beginObject(file, page + 1);
        file.bytes += "<< /Length " + std::to_string(sheet.content.size());
        if (encoding == PdfContent::Deflated) file.bytes += " /Filter /FlateDecode";
        file.bytes += " >>\nstream\n";
        file.bytes += sheet.content;
        file.bytes += "\nendstream";
        endObject(file);
    }
    if (text) addObject(file, font, kFont);

    const std::string information = informationDictionary(description);
    if (!information.empty()) addObject(file, informationObject, information);

    const std::size_t crossReference = file.bytes.size();
    const std::size_t objects = file.offsets.size() + 1;
    file.bytes += "xref\n0 " + std::to_string(objects) + "\n";
    file.bytes += kFreeEntry;
    for (const std::size_t offset : file.offsets) {
        appendOffset(file.bytes, offset);
        file.bytes += " 00000 n \n";
    }
    file.bytes += "trailer\n<< /Size " + std::to_string(objects) + " /Root 1 0 R";
    if (!information.empty()) file.bytes += " /Info " + reference(informationObject);
    file.bytes += " >>\nstartxref\n" + std::to_string(crossReference) + "\n%%EOF\n";
    return file.bytes;
}

PdfPlacement placementOn(PdfPaper paper, std::int32_t width, std::int32_t height,
                         std::size_t captionLines) {
    const double caption = captionHeight(captionLines);
    const double roomWide = paper.width - 2 * kPaperMargin;
    const double roomHigh = paper.height - 2 * kPaperMargin - caption;
    double pixel = kPointsPerPixel;
    if (width > 0) pixel = std::min(pixel, roomWide / width);
    if (height > 0) pixel = std::min(pixel, roomHigh / height);
    pixel = std::max(pixel, 0.0);
    const double wide = pixel * width;
    const double high = pixel * height + caption;
    return {(paper.width - wide) / 2, (paper.height - high) / 2, pixel};
}

PdfSheet pictureSheet(const PdfPage& page) {
    return {std::max(page.width, 0) * kQuartersPerPixel,
            std::max(page.height, 0) * kQuartersPerPixel, page.content, false};
}

PdfSheet paperSheet(const PdfPage& picture, PdfPaper paper, std::span<const std::string> caption) {
    const PdfPlacement place = placementOn(paper, picture.width, picture.height, caption.size());
    const double scale = place.pixel / kPointsPerPixel;
    const double bottom = paper.height - place.top - place.pixel * picture.height;
    // The picture's stream sets its own pixel grid and clip; q and Q keep them to it.
    std::string out = "q\n";
    appendDecimal(out, scale);
    out += " 0 0 ";
    appendDecimal(out, scale);
    out += ' ';
    appendDecimal(out, place.left);
    out += ' ';
    appendDecimal(out, bottom);
    out += " cm\n";
    out += picture.content;
    out += "Q\n";
    out += captionText(caption, place.left, bottom - kCaptionGap);
    return {quartersOf(paper.width), quartersOf(paper.height), std::move(out), !caption.empty()};
}

PdfSheet paperSheet(PdfPaper paper, std::span<const std::string> caption) {
    return {quartersOf(paper.width), quartersOf(paper.height),
            captionText(caption, kPaperMargin, paper.height - kPaperMargin - kCaptionSize),
            !caption.empty()};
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
            const bool ok = want == 'd'   ? isDigit(c)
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
    for (const char c : text) appendEscapedByte(out, c);
    out += ')';
    return out;
}

std::string winAnsiString(std::string_view text) {
    std::string out = "(";
    for (const char32_t point : codePointsOf(text)) {
        if (isControlCharacter(point)) continue;
        appendEscapedByte(out, winAnsiByte(point));
    }
    out += ')';
    return out;
}

}  // namespace screen
