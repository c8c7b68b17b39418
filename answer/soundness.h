// Whether an answer file is sound: every piece where the layout puts it and each reading as
// the instrument writes it.
//
//   lead | "#" n digits | display list | separator | catalog text | closing
//
// Lead, separator and closing are two bytes each that the format leaves free (a terminal
// leaves line ends there, velumar writes CR LF). Sound means all of these hold:
//   - the header "#", a digit count 1 to 9 and that many digits stands at the header's place
//     (offset 2 in the instrument's layout);
//   - the header announces at least one byte, and at least as many bytes follow it;
//   - the display list opens with 01 ?? 04 00 and reads, record by record, to a 03 01 or
//     03 03 inside the block; a list with records has bytes of 80 or above (its coordinates
//     do), so one without any went through a 7-bit channel;
//   - at least the four free bytes of separator and closing follow the block;
//   - the catalog text between them reads exactly as the instrument's source names: as the
//     catalog's reader takes it (blanks and line ends off its two ends, cut at commas) every
//     field is a source name, and it holds no line end and no 00 byte, at which the reader
//     would stop: a catalog line with more after it is not one line;
//   - the catalog is at most the catalog window of the answer module (64 KiB): a file with more
//     after its block is not what the instrument sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "answer/answer_file.h"
#include "response/byte_reader.h"
#include "screen/list_walk.h"

namespace answer {

inline constexpr std::int64_t kStandardHeaderAt = kLeadLength;

enum class Flaw {
    NoHeader,           // no "#" and digit at the header's place
    MalformedHeader,    // the length digits are cut off or not digits
    IndefiniteLength,   // "#0": no length announced
    EmptyBlock,         // a length of 0
    BlockCutShort,      // fewer bytes follow the header than it announces
    WrongOpening,       // the list does not open with 01 ?? 04 00
    ListUnended,        // the list runs out before its end record
    SevenBitList,       // a list with records and no byte of 80 or above
    NoCatalog,          // fewer bytes after the block than the separator and closing
    CatalogNotNames,    // the catalog text is not a line of source names
    TooMuchAfterBlock,  // more after the block than any catalog
};

// What the bytes of an answer file read as, with its header at layout.headerAt.
struct AnswerReading {
    AnswerLayout layout;
    std::vector<std::string> catalog;  // the catalog's fields as read (none when not read)
    screen::ListWalk list;             // of the bytes of the block that are present
    std::vector<Flaw> flaws;           // in the order of the file; none when sound
    bool sound() const { return flaws.empty(); }
    // n of "#n"; -1 when there is no header.
    std::int32_t digitCount() const {
        return layout.header ? layout.header.headerLength - 2 : -1;
    }
};

// fileLength, when larger than the bytes given, is the length of a file of which only these
// first bytes are at hand: the lengths are the file's, the pieces are read where present.
AnswerReading readAnswer(response::Bytes file, std::int64_t headerAt = kStandardHeaderAt,
                         std::int64_t fileLength = -1);

inline bool isSound(response::Bytes file) { return readAnswer(file).sound(); }

// "CH1", "ZCH2", "MA3", "POD1", ...: a name the instrument writes into its catalog.
bool isSourceName(std::string_view name);

// Whether catalog bytes read exactly as the instrument's source names (see above).
bool readsAsSourceNames(response::Bytes catalog);

// What readsAsSourceNames says of every catalog that ends where `text` ends: element p (0 to
// text's size) for the bytes from p on. One backward pass, for a search that judges many
// catalogs sharing their end.
std::vector<bool> endingsReadAsSourceNames(response::Bytes text);

}  // namespace answer
