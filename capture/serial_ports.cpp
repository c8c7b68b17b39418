/*
 * Helpers for listing serial ports: an order for port names that compares digit runs by value, a
 * filter that makes text from the system fit to print on one line, and the choice of the folder to
 * read in place of /. The filter works through the text one UTF-8 character at a time and replaces
 * what it cannot accept.
 */
#include "capture/serial_ports.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace capture {

namespace {

// Longer text from the system is no name a person gave the device.
constexpr std::size_t kMaxTextLength = 200;
constexpr char kUnprintable = '?';

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view digitRun(std::string_view text) {
    const auto end = std::find_if(text.begin(), text.end(), [](char c) { return !isDigit(c); });
    return text.substr(0, static_cast<std::size_t>(end - text.begin()));
}

// Keeps the last digit, so "000" becomes "0" and not an empty run.
std::string_view withoutLeadingZeros(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

// The bytes of one printable character at the start of the text, or 0. Control characters,
// C1 ones included, would steer the terminal; broken UTF-8 could swallow what follows.
std::size_t printableCharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    // 0x80 to 0xC1 cannot start a character: they are continuation bytes or leads of overlong
    // forms.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
    // Keeps the lead byte's payload bits: for C3 A9 the length is 2, the mask 0x1F and the start
    // 3, and the loop makes it 0xE9.
    unsigned codePoint = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length. C2 85 decodes to 0x85, below 0xA0, and is refused as a C1 control.
    constexpr unsigned kSmallestOf[] = {0, 0, 0xA0, 0x800, 0x10000};  // below: C1 or overlong
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint >= kSmallestOf[length] && codePoint <= 0x10FFFF && !surrogate ? length : 0;
}

}  // namespace

bool portNameBefore(std::string_view left, std::string_view right) {
    while (!left.empty() && !right.empty()) {
        if (isDigit(left.front()) && isDigit(right.front())) {
            const std::string_view leftRun = digitRun(left);
            const std::string_view rightRun = digitRun(right);
            const std::string_view leftValue = withoutLeadingZeros(leftRun);
            const std::string_view rightValue = withoutLeadingZeros(rightRun);
            // Without leading zeros the longer run is the larger number, so ttyUSB2 comes before
            // ttyUSB10 with no conversion that could overflow.
            if (leftValue.size() != rightValue.size()) return leftValue.size() < rightValue.size();
            // Runs of equal length compare as text just as they do by value.
            if (leftValue != rightValue) return leftValue < rightValue;
            left.remove_prefix(leftRun.size());
            right.remove_prefix(rightRun.size());
            continue;
        }
        if (left.front() != right.front()) return left.front() < right.front();
        left.remove_prefix(1);
        right.remove_prefix(1);
    }
    return left.size() < right.size();
}

std::string printableText(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // Cuts by bytes and may split a character; the bytes left of it then become '?'.
    text = text.substr(0, kMaxTextLength);
    std::string printable;
    while (!text.empty()) {
        const std::size_t length = printableCharacterLength(text);
        printable.append(length == 0 ? std::string_view(&kUnprintable, 1) : text.substr(0, length));
        // A refused byte is skipped singly, so the loop always advances and the next byte gets its
        // own chance.
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return printable;
}

PortSources portSourcesFromEnvironment() {
    PortSources sources;
    // A variable that is set but empty counts as unset and leaves the default root.
    if (const char* root = std::getenv(kPortsRootVariable); root != nullptr && *root != 0)
        sources.root = root;
    return sources;
}

}  // namespace capture
