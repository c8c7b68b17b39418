// Exact restoration of an answer file that a terminal program or a channel changed in a way
// that can be undone. Each undo is the inverse of one known change: it gives the bytes before
// the change, or nothing when the bytes could not have come from that change (or it would
// change nothing). A restoration counts only when exactly one set of undos gives a sound file.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "response/byte_reader.h"

namespace response {

// What was done to an answer file on its way to the disk.
enum class Damage {
    // Undone exactly when the result is sound and the only one:
    CarriageReturnsAdded,  // a text-mode write put CR before every LF
    DoubledFF,             // a telnet client sent each FF as FF FF
    Utf8Encoded,           // the bytes 80 to FF were taken as Latin-1 and written as UTF-8
    LeadMissing,           // the answer starts before offset 2
    ExtraLead,             // more line ends or blanks than the two lead bytes
    TextBeforeAnswer,      // an echoed command or a prompt before the answer
    // Lose information, so are only named:
    LineEndsStripped,  // CR LF turned into LF
    ZeroBytesDropped,  // the 00 bytes left out
    SevenBit,          // the top bit of every byte cleared
    CutShort,          // the file ends inside the block
    CatalogMissing,    // nothing after the block where the catalog belongs
};

// Where the answer begins in a file with text in front: how much a terminal echo or prompt
// can plausibly take.
inline constexpr std::int64_t kTextBeforeWindow = 4096;

std::optional<std::vector<std::uint8_t>> withoutAddedCarriageReturns(Bytes file);
std::optional<std::vector<std::uint8_t>> withFFUndoubled(Bytes file);
std::optional<std::vector<std::uint8_t>> fromUtf8ToLatin1(Bytes file);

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

Restoration restoreExactly(Bytes file);

// The answer's "#" when text stands before it: the one offset other than 2 within
// kTextBeforeWindow from which the file reads as a sound answer.
struct AnswerStart {
    std::optional<std::int64_t> at;
    bool ambiguous = false;  // more than one offset would do
};
AnswerStart answerStartAfterText(Bytes file);

// The kind of text before the answer, for a "#" at `at`.
Damage textBeforeKind(Bytes file, std::int64_t at);

}  // namespace response
