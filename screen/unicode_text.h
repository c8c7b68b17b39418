// The characters of a text that comes from outside (a file name, a note): UTF-8 when its bytes
// are well-formed UTF-8, else Latin-1, which every byte is. A file name on Linux may be any
// bytes, and one saved by an older system is Latin-1; each picture writer that says which
// characters it holds (the PNG's text chunks, the SVG's title, the PDF's information) reads
// the text by this one rule, so all of them name a file alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace screen {

// The code points of well-formed UTF-8; nothing for bytes that are not (overlong forms,
// surrogates and code points beyond U+10FFFF are not).
inline std::optional<std::u32string> decodeUtf8(std::string_view text) {
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    constexpr char32_t kLast = 0x10FFFF;
    constexpr char32_t kSurrogateFirst = 0xD800;
    constexpr char32_t kSurrogateLast = 0xDFFF;
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t more = 0;
        char32_t point = lead;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                more = 1;
                point = lead & 0x1Fu;
            } else if ((lead & 0xF0) == 0xE0) {
                more = 2;
                point = lead & 0x0Fu;
            } else if ((lead & 0xF8) == 0xF0) {
                more = 3;
                point = lead & 0x07u;
            } else {
                return std::nullopt;
            }
        }
        if (more >= text.size() - i) return std::nullopt;
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            point = (point << 6) | (next & 0x3Fu);
        }
        if (point < kLeast[more] || point > kLast ||
            (point >= kSurrogateFirst && point <= kSurrogateLast))
            return std::nullopt;
        out.push_back(point);
        i += more + 1;
    }
    return out;
}

inline bool isUtf8(std::string_view text) { return decodeUtf8(text).has_value(); }

// UTF-8 when the bytes are UTF-8, else each byte the Latin-1 character of its value.
inline std::u32string codePointsOf(std::string_view text) {
    if (std::optional<std::u32string> decoded = decodeUtf8(text)) return std::move(*decoded);
    std::u32string out;
    out.reserve(text.size());
    for (const char c : text) out.push_back(static_cast<std::uint8_t>(c));
    return out;
}

// C0 controls, DEL and the C1 controls: no title or note means one, and XML and the
// document readers take them badly or not at all. Tab and the line ends are left to the
// writer that knows whether its text may hold them.
inline bool isControlCharacter(char32_t point) {
    constexpr char32_t kFirstPrintable = 0x20;
    constexpr char32_t kDelete = 0x7F;
    constexpr char32_t kC1Last = 0x9F;
    return point < kFirstPrintable || (point >= kDelete && point <= kC1Last);
}

inline void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

}  // namespace screen
