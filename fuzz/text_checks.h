// What the render target and its regression tests ask of a document's text as a reader meets
// it: UTF-8 throughout, and no control characters.
#pragma once

#include <cstddef>
#include <string_view>

namespace velumarfuzz {

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none: a
// continuation byte, an overlong C0 or C1, or one above F4.
inline std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return lead < 0xF5 ? 4 : 0;
}

inline bool isUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(static_cast<unsigned char>(text[i]));
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// A C0 control other than tab, line feed and carriage return, DEL, or a C1 control in UTF-8.
inline bool hasControlCharacter(std::string_view text) {
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kDelete = 0x7F;
    constexpr unsigned char kC1Lead = 0xC2;  // U+0080 to U+009F are C2 80 to C2 9F
    constexpr unsigned char kC1Last = 0x9F;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < kFirstPrintable && byte != '\t' && byte != '\n' && byte != '\r') return true;
        if (byte == kDelete) return true;
        if (byte == kC1Lead && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) <= kC1Last)
            return true;
    }
    return false;
}

}  // namespace velumarfuzz
