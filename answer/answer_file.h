// The answer file: what the instrument sends for the command text, as one module. It owns
// where each piece lies, how much of the file a render may look at, the verdict on a file
// (decided once, before anything is drawn), and the layout a saved grab is written in.
//
//   offset 0      2     3    4          4+n                 4+n+L    6+n+L          size-2
//          | lead | # | n | n digits | display list (L bytes) | sep | catalog text | closing |
//
// Lead, separator and closing are two bytes each that nobody looks at; n is one digit 0 to 9
// and L the n-digit block length. Only the first kMaxCatalogLength bytes of the catalog are
// read, and a render walks no byte after the window's closing pair, whatever the file holds
// after it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "response/block_header.h"
#include "response/byte_reader.h"
#include "response/catalog.h"

namespace answer {

// What makes the instrument send its display dump and then its trace-source catalog.
inline constexpr std::string_view kDumpCommand = ":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?";

inline constexpr std::int64_t kLeadLength = response::kLeadSkip;
inline constexpr std::int64_t kSeparatorLength = 2;
inline constexpr std::int64_t kClosingLength = 2;
// The longest header: "#", the digit count and nine digits.
inline constexpr std::int64_t kMaxHeaderLength = 11;
// The bytes that decide whether a file has a usable header: a reader needs no more to say so.
inline constexpr std::int64_t kHeadLength = kLeadLength + kMaxHeaderLength;
// The instrument's catalog is a line of at most ten short names; far more than that is not a
// catalog, and is never read.
inline constexpr std::int64_t kMaxCatalogLength = 64 * 1024;
// Lengths are signed 32-bit counts throughout the format, so a file must stay below 2 GiB.
inline constexpr std::int64_t kMaxAnswerFileLength = 0x7FFFFFFF;

// The bytes a terminal program leaves around the two answers; what velumar writes there.
inline constexpr std::string_view kSavedLead = "\r\n";
inline constexpr std::string_view kSavedSeparator = "\r\n";
inline constexpr std::string_view kSavedClosing = "\r\n";

// Where the pieces of an answer file lie, all counted from the file's start.
struct AnswerLayout {
    std::int64_t fileLength = 0;
    std::int64_t headerAt = kLeadLength;  // the "#"
    response::BlockHeader header;
    std::int64_t blockStart = kLeadLength;  // the display list's first byte
    std::int64_t blockLength = 0;           // as announced; 0 without a header
    std::int64_t available = 0;             // bytes from blockStart to the end of the file
    std::int64_t blockEnd = 0;              // one past the block's last byte: the separator
    std::int64_t catalogStart = 0;
    std::int64_t catalogLength = 0;  // the catalog's bytes in the file; 0 or less: no catalog
    std::int64_t catalogRead = 0;    // of those, the ones that are read: at most the window
    // The bytes from the file's start that a render needs: the block, the separator, the
    // catalog window and the closing pair after it (or the whole file, when shorter).
    std::int64_t neededLength = 0;
};

// The layout of a file of fileLength bytes whose first bytes are `head` (at least kHeadLength
// of them, or the whole file), with the header's "#" at headerAt: the instrument's layout puts
// it at kLeadLength; the diagnosis reads a file with text before its answer at the "#" found.
// Bytes past the end of head read as 0.
AnswerLayout answerLayout(response::Bytes head, std::int64_t fileLength,
                          std::int64_t headerAt = kLeadLength);

enum class AnswerStatus {
    Sound,            // a picture of the screen results
    WrongOpening,     // a picture with the graticule only: the list opens with other commands
    Empty,            // the file holds no bytes
    TooLarge,         // 2 GiB or more
    NoHeader,         // no "#" and digit count at offset 2, or a broken length
    BlockLengthZero,  // the header announces no bytes ("#0" among them)
    BlockTooLong,     // the header announces more bytes than follow it
};

// True for the two verdicts that give a picture.
constexpr bool givesPicture(AnswerStatus status) {
    return status == AnswerStatus::Sound || status == AnswerStatus::WrongOpening;
}

// The verdict from the layout alone: every one but Sound and WrongOpening, for which the
// block has to be read (Sound then stands for "so far").
AnswerStatus layoutStatus(const AnswerLayout& layout);

// The verdict on the file; `file` holds at least the layout's neededLength bytes, or the
// whole file when shorter (fewer only when the verdict needs none of the block: then its
// bytes read as 0).
AnswerStatus answerStatus(const AnswerLayout& layout, response::Bytes file);

// The bytes a render walks: the block and what follows it up to neededLength. Empty unless
// the file holds the whole block.
response::Bytes walkedBytes(const AnswerLayout& layout, response::Bytes file);

// The part of `bytes` from start on, at most length of them; empty when start lies outside.
response::Bytes bytesWithin(response::Bytes bytes, std::int64_t start, std::int64_t length);

// The catalog from its bounded window.
response::TraceSourceCatalog readCatalog(const AnswerLayout& layout, response::Bytes file);

// The answer of a file cut inside its block, made into one for a partial picture: the whole
// records that arrived (a stream's whole pairs among them), the end record after them, and an
// empty catalog, since the catalog came after the cut; in the layout velumar saves. No bytes
// when not even the list's opening arrived whole.
struct PartialAnswer {
    std::vector<std::uint8_t> bytes;
    std::int64_t recordBytes = 0;  // the list's bytes kept, of layout.available that arrived
};
PartialAnswer partialAnswer(const AnswerLayout& layout, response::Bytes file);

// The layout velumar saves a grab in: lead, the block with its header as received,
// separator, the catalog text, closing.
std::vector<std::uint8_t> answerFileBytes(std::span<const std::uint8_t> block,
                                          std::string_view catalog);

}  // namespace answer
