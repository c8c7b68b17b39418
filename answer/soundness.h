// Whether an answer file is sound: every piece where the layout puts it and each reading as
// the instrument writes it.
//
//   CR LF | "#" n digits | display list | CR LF | catalog text | CR LF
//
// Sound means all of these hold:
//   - the header "#", a digit count 1 to 9 and that many digits stands at offset 2 (the two
//     bytes before it are any lead a terminal program leaves);
//   - the header announces at least one byte, and at least as many bytes follow it;
//   - the display list opens with 01 ?? 04 00 and reads, record by record, to a 03 01 or
//     03 03 inside the block; a list with records has bytes of 80 or above (its coordinates
//     do), so one without any went through a 7-bit channel;
//   - the two bytes after the block are CR LF;
//   - the catalog text (between them and the last two bytes) is, without blanks and line ends
//     at its ends, empty or comma-separated names of the instrument's sources;
//   - the catalog is at most the catalog window of the answer module (64 KiB): a file with more
//     after its block is not what the instrument sent;
//   - the file ends with CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "response/block_header.h"
#include "response/byte_reader.h"
#include "screen/list_walk.h"

namespace answer {

// The separator, the catalog window and the closing bytes are the answer file's
// (answer_file.h); the header's place is the block header's.
inline constexpr std::int64_t kStandardHeaderAt = response::kLeadSkip;

enum class Flaw {
    NoHeader,           // no "#" and digit at the header's place
    MalformedHeader,    // the length digits are cut off or not digits
    IndefiniteLength,   // "#0": no length announced
    EmptyBlock,         // a length of 0
    BlockCutShort,      // fewer bytes follow the header than it announces
    WrongOpening,       // the list does not open with 01 ?? 04 00
    ListUnended,        // the list runs out before its end record
    SevenBitList,       // a list with records and no byte of 80 or above
    NoSeparator,        // the two bytes after the block are not CR LF
    NoCatalog,          // the file ends before the catalog line
    CatalogNotNames,    // the catalog text is not a list of source names
    TooMuchAfterBlock,  // more after the block than any catalog
    NoClosing,          // the file does not end with CR LF
};

// What the bytes of an answer file read as, with its header at headerAt.
struct AnswerReading {
    std::int64_t headerAt = kStandardHeaderAt;
    std::int32_t digitCount = -1;  // n of "#n"; -1 when there is no header
    std::int64_t announced = 0;    // the block length the header gives
    std::int64_t present = 0;      // bytes from the block's first byte to the end of the file
    std::int64_t blockStart = 0;
    std::vector<std::string> catalog;  // the catalog's fields as read (none when not read)
    screen::ListWalk list;             // of the bytes of the block that are present
    std::vector<Flaw> flaws;           // in the order of the file; none when sound
    bool sound() const { return flaws.empty(); }
};

// fileLength, when larger than the bytes given, is the length of a file of which only these
// first bytes are at hand: the lengths are the file's, the pieces are read where present.
AnswerReading readAnswer(response::Bytes file, std::int64_t headerAt = kStandardHeaderAt,
                         std::int64_t fileLength = -1);

inline bool isSound(response::Bytes file) { return readAnswer(file).sound(); }

// "CH1", "ZCH2", "MA3", "POD1", ...: a name the instrument writes into its catalog.
bool isSourceName(std::string_view name);

}  // namespace answer
