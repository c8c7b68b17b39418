// The text bytes of an answer file and of the instrument's answers: the line ends and blanks
// around the two answers, the catalog's separators, and what counts as text at all. The
// answer-file module, its diagnosis and the reader of the instrument's stream all use these.
#pragma once

#include <cstdint>
#include <string_view>

namespace response {

inline constexpr std::uint8_t kTab = 0x09;
inline constexpr std::uint8_t kLineFeed = 0x0A;
inline constexpr std::uint8_t kFormFeed = 0x0C;
inline constexpr std::uint8_t kCarriageReturn = 0x0D;
inline constexpr std::uint8_t kBlank = 0x20;
inline constexpr std::uint8_t kDelete = 0x7F;
inline constexpr std::uint8_t kComma = 0x2C;  // ","  between the catalog's names

// What the catalog's reader trims from the two ends of the catalog text, in this order.
inline constexpr std::string_view kBlanksAndLineEnds = " \t\r\n";

constexpr bool isLineEnd(std::uint8_t byte) {
    return byte == kCarriageReturn || byte == kLineFeed;
}

constexpr bool isBlank(std::uint8_t byte) { return byte == kBlank || byte == kTab; }

constexpr bool isBlankOrLineEnd(std::uint8_t byte) { return isBlank(byte) || isLineEnd(byte); }

// A byte of text in any 8-bit code page or in UTF-8: every byte but the control codes, of
// which the format effectors that plain text is written with stay: tab, line feed, form feed
// and carriage return. FF (0C) is one of them: the page break of a text file and the clear
// screen a terminal sends before its prompt, so both a file of text and the echo or prompt a
// terminal leaves around the answer may hold it. The display list is what is not text: its
// coordinates and command bytes are full of 00 to 08 and 0E to 1F.
constexpr bool isTextByte(std::uint8_t byte) {
    if (byte >= kBlank) return byte != kDelete;
    return byte == kTab || byte == kLineFeed || byte == kFormFeed || byte == kCarriageReturn;
}

}  // namespace response
