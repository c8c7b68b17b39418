// Restoration of an answer file that a terminal program or a channel changed in a way that
// can be undone. Each undo is the inverse of one known change: it gives the bytes before the
// change, or nothing when the bytes could not have come from that change (or it would change
// nothing). Three outcomes are told apart: the file restored exactly, when exactly one sound
// original yields these bytes under the known changes; the picture restored, when the screen
// is certain but free bytes the file lost had to be supplied (velumar supplies CR LF, as a grab
// writes them); and no restoration, when no original or more than one fits.
//
// Every candidate original is judged on the bytes after its undos without a copy of the file
// of its own: the undos of one set run in place on one working copy, a candidate's catalog is
// checked before its display list is walked, and only a handful of lists are ever walked. An
// answer that ends before a line end and text (a prompt) is a candidate too: never restored,
// since a catalog cut short before the same text reads the same, but it makes another one
// ambiguous.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "answer/answer_file.h"
#include "response/byte_reader.h"

namespace answer {

// What was done to an answer file on its way to the disk.
enum class Damage {
    // Undone exactly when the result is sound and the only one:
    CarriageReturnsAdded,  // a text-mode write put CR before every LF
    DoubledFF,             // a telnet client sent each FF as FF FF
    Utf8Encoded,           // the bytes 80 to FF were taken as Latin-1 and written as UTF-8
    LeadMissing,           // the answer starts before offset 2: its lead is supplied
    ExtraLead,             // more line ends or blanks than the two lead bytes
    TextBeforeAnswer,      // an echoed command or a prompt before the answer
    TextAfterAnswer,       // a line end and text after the catalog: only named, since a
                           // catalog cut short before the same text reads the same
    // Lose information, so are only named:
    LineEndsStripped,  // CR LF turned into LF
    ZeroBytesDropped,  // the 00 bytes left out
    SevenBit,          // the top bit of every byte cleared
    CutShort,          // the file ends inside the block
    CatalogMissing,    // nothing after the block where the catalog belongs
    // Undone with the bytes supplied, so the picture is restored but not the file:
    ClosingMissing,  // the file ends with its catalog (or one closing byte): the rest supplied
};

// Whether restoring from this damage supplies free bytes that the file lost.
constexpr bool suppliesBytes(Damage damage) {
    return damage == Damage::LeadMissing || damage == Damage::ClosingMissing;
}

// How much text a terminal echo or prompt can plausibly put before the answer.
inline constexpr std::int64_t kTextAroundWindow = 4096;
// Each undo leaves at least half the bytes (CR LF to LF, two UTF-8 bytes to one, FF FF to FF),
// and all three may apply.
inline constexpr std::int64_t kMaxUndoGrowth = 8;
// The first bytes of a damaged file that hold every header a restoration can start from.
inline constexpr std::int64_t kRestorationHeadLength =
    kMaxUndoGrowth * kTextAroundWindow + kMaxHeaderLength;

// The longest file a restoration can explain, by the headers among its first bytes (the first
// kRestorationHeadLength, or the whole file when shorter): the longest block announced there
// with the most text before it and the longest catalog after it, grown by every undo. 0 when
// no header stands there. A longer file is damaged beyond restoring, whatever its other bytes.
std::int64_t longestRestorable(response::Bytes head);

std::optional<std::vector<std::uint8_t>> withoutAddedCarriageReturns(response::Bytes file);
std::optional<std::vector<std::uint8_t>> withFFUndoubled(response::Bytes file);
std::optional<std::vector<std::uint8_t>> fromUtf8ToLatin1(response::Bytes file);

enum class RestoreOutcome {
    AlreadySound,     // nothing to restore
    Restored,         // bytes holds the one sound file the damage can have come from
    PictureRestored,  // bytes holds a sound file with the same screen, some free bytes supplied
    NotRestorable,    // no undo gives a sound file
    Ambiguous,        // several different sound files could be the original
};

struct Restoration {
    RestoreOutcome outcome = RestoreOutcome::NotRestorable;
    std::vector<Damage> undone;       // for a restoration, in the order the file is read
    std::vector<std::uint8_t> bytes;  // for a restoration
    explicit operator bool() const {
        return outcome == RestoreOutcome::Restored || outcome == RestoreOutcome::PictureRestored;
    }
};

Restoration restoreExactly(response::Bytes file);

// The kind of text before the answer, for a "#" at `at`.
Damage textBeforeKind(response::Bytes file, std::int64_t at);

}  // namespace answer
