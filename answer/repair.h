// Exact restoration of an answer file that a terminal program or a channel changed in a way
// that can be undone. Each undo is the inverse of one known change: it gives the bytes before
// the change, or nothing when the bytes could not have come from that change (or it would
// change nothing). A restoration counts only when exactly one set of undos gives a sound file.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "response/byte_reader.h"

namespace answer {

// What was done to an answer file on its way to the disk.
enum class Damage {
    // Undone exactly when the result is sound and the only one:
    CarriageReturnsAdded,  // a text-mode write put CR before every LF
    DoubledFF,             // a telnet client sent each FF as FF FF
    Utf8Encoded,           // the bytes 80 to FF were taken as Latin-1 and written as UTF-8
    LeadMissing,           // the answer starts before offset 2
    ExtraLead,             // more line ends or blanks than the two lead bytes
    TextBeforeAnswer,      // an echoed command or a prompt before the answer
    TextAfterAnswer,       // a prompt after the catalog's line end
    // Lose information, so are only named:
    LineEndsStripped,  // CR LF turned into LF
    ZeroBytesDropped,  // the 00 bytes left out
    SevenBit,          // the top bit of every byte cleared
    CutShort,          // the file ends inside the block
    CatalogMissing,    // nothing after the block where the catalog belongs
};

// How much text a terminal echo or prompt can plausibly put before or after the answer.
inline constexpr std::int64_t kTextAroundWindow = 4096;

std::optional<std::vector<std::uint8_t>> withoutAddedCarriageReturns(response::Bytes file);
std::optional<std::vector<std::uint8_t>> withFFUndoubled(response::Bytes file);
std::optional<std::vector<std::uint8_t>> fromUtf8ToLatin1(response::Bytes file);

enum class RestoreOutcome {
    AlreadySound,   // nothing to restore
    Restored,       // bytes holds the one sound file the damage can have come from
    NotRestorable,  // no undo gives a sound file
    Ambiguous,      // several different sound files could be the original
};

struct Restoration {
    RestoreOutcome outcome = RestoreOutcome::NotRestorable;
    std::vector<Damage> undone;       // for Restored, in the order the changes were undone
    std::vector<std::uint8_t> bytes;  // for Restored
    explicit operator bool() const { return outcome == RestoreOutcome::Restored; }
};

Restoration restoreExactly(response::Bytes file);

// Where the answer lies in a file with text around it: the one "#" after nothing but text at
// the start, and the one end after the catalog's line end with nothing but text after it,
// from which the file reads as a sound answer. Nothing when there is no such pair, or more
// than one (ambiguous).
struct AnswerBounds {
    std::int64_t start = 0;  // the "#"
    std::int64_t end = 0;    // one past the closing CR LF
    bool ambiguous = false;
    bool found = false;
};
AnswerBounds answerWithinText(response::Bytes file);

// The kind of text before the answer, for a "#" at `at`.
Damage textBeforeKind(response::Bytes file, std::int64_t at);

}  // namespace answer
