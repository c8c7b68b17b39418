/*
 * Puts a finished diagnosis into English phrases, working only from the values passed in and never
 * from the file's bytes. verdictText builds the whole line: it sets "damaged: " before
 * problemText, which joins the phrases of damageText or, failing those, flawText, and it turns to
 * kindText for what is no answer file. The phrases carry no final full stop, because callers
 * splice them into longer lines.
 */
#include "cli/diagnosis_text.h"

#include <algorithm>
#include <vector>

namespace cli {

namespace {

// The separator goes in front of an item once some text is there, so two items give "a; b", one
// gives "a" and an empty list gives an empty string.
template <typename Item, typename Text>
std::string joined(const std::vector<Item>& items, Text text) {
    std::string out;
    for (const Item& item : items) {
        if (!out.empty()) out += "; ";
        out += text(item);
    }
    return out;
}

}  // namespace

// Only the count 1 takes the singular; 0 reads "0 bytes".
std::string bytesText(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// Each result is a noun phrase with its article, since verdictText continues it with ", not an
// answer file". The switch has no default: Unknown leaves it by break and shares the last return
// with a value that has no case.
std::string kindText(answer::FileKind kind) {
    using answer::FileKind;
    switch (kind) {
        case FileKind::AnswerFile:
            return "an answer file";
        case FileKind::Empty:
            return "an empty file";
        case FileKind::Png:
            return "a PNG picture";
        case FileKind::Bmp:
            return "a BMP picture";
        case FileKind::Jpeg:
            return "a JPEG picture";
        case FileKind::Gif:
            return "a GIF picture";
        case FileKind::Zip:
            return "a ZIP archive";
        case FileKind::Gzip:
            return "a gzip-compressed file";
        case FileKind::Pdf:
            return "a PDF document";
        case FileKind::Text:
            return "plain text";
        case FileKind::Unknown:
            break;
    }
    return "a file without a block header";
}

// The reading is used for the figures of CutShort alone; the other phrases are fixed.
std::string damageText(answer::Damage damage, const answer::AnswerReading& reading) {
    using answer::Damage;
    switch (damage) {
        case Damage::CarriageReturnsAdded:
            return "a CR added before every line feed (saved in text mode)";
        case Damage::DoubledFF:
            return "every FF byte doubled (a telnet client)";
        case Damage::Utf8Encoded:
            return "the bytes 80 to FF re-encoded as UTF-8 text";
        case Damage::LeadMissing:
            return "the line end before the answer is missing";
        case Damage::ExtraLead:
            return "extra line ends before the answer";
        case Damage::TextBeforeAnswer:
            return "text before the answer (an echoed command or a prompt)";
        case Damage::TextAfterAnswer:
            return "text after the answer (a prompt)";
        case Damage::LineEndsStripped:
            return "CR LF line ends turned into LF (bytes of the display list lost)";
        case Damage::ZeroBytesDropped:
            return "the 00 bytes dropped";
        case Damage::SevenBit:
            return "the top bit of every byte cleared (a 7-bit connection)";
        case Damage::CutShort:
            // A negative available is shown as 0, so -1 against a block of 5000 reads "0 of 5000
            // bytes". The type of std::max is spelled out because the literal 0 is an int and
            // mixed argument types would not deduce.
            return "cut short: " +
                   std::to_string(std::max<std::int64_t>(reading.layout.available, 0)) + " of " +
                   bytesText(reading.layout.blockLength) + " of the display list present";
        case Damage::CatalogMissing:
            return "the trace-source catalog is missing (every trace would be red)";
        case Damage::ClosingMissing:
            return "the line end after the trace-source catalog is missing";
    }
    return "damaged";
}

// The layout's figures go into the text as they are, so the reading must be the one the flaw was
// found in.
std::string flawText(answer::Flaw flaw, const answer::AnswerReading& reading) {
    using answer::Flaw;
    const answer::AnswerLayout& layout = reading.layout;
    switch (flaw) {
        case Flaw::NoHeader:
            return "no block header at offset " + std::to_string(layout.headerAt);
        case Flaw::MalformedHeader:
            return "a malformed block header";
        case Flaw::IndefiniteLength:
            return "a block of indefinite length (#0)";
        case Flaw::EmptyBlock:
            return "block length 0";
        case Flaw::BlockCutShort:
            return "the block is cut short: " + bytesText(layout.blockLength) + " announced, " +
                   std::to_string(layout.available) + " present";
        case Flaw::WrongOpening:
            return "the display list does not open with the instrument's opening commands";
        case Flaw::ListUnended:
            return "the display list does not read to its end record";
        case Flaw::SevenBitList:
            return "no byte of the display list has its top bit set";
        case Flaw::NoCatalog:
            return "no trace-source catalog after the block";
        case Flaw::CatalogNotNames:
            return "the catalog does not read as the instrument's source names";
        case Flaw::TooMuchAfterBlock:
            // Here available runs past the block to whatever follows it, so the difference is the
            // surplus: 9000 available with a block of 5000 reads "4000 bytes after the block".
            return bytesText(layout.available - layout.blockLength) +
                   " after the block, far more than a catalog";
    }
    return "damaged";
}

std::string problemText(const answer::Diagnosis& diagnosis) {
    const answer::AnswerReading& reading = diagnosis.reading;
    // The two lists are never mixed: one recognised damage is enough to leave out all flaws. With
    // both empty the result is an empty string, so callers that write "damaged: " before it count
    // on at least one entry.
    if (!diagnosis.damage.empty())
        return joined(diagnosis.damage,
                      [&](answer::Damage d) { return damageText(d, reading); });
    return joined(reading.flaws, [&](answer::Flaw f) { return flawText(f, reading); });
}

// A Restorable file with doubled FF bytes reads "damaged: every FF byte doubled (a telnet client);
// can be restored exactly".
std::string verdictText(const answer::Diagnosis& diagnosis) {
    using answer::Verdict;
    switch (diagnosis.verdict) {
        case Verdict::Sound:
            return "sound";
        case Verdict::Restorable:
            return "damaged: " + problemText(diagnosis) + "; can be restored exactly";
        case Verdict::PictureRestored:
            return "damaged: " + problemText(diagnosis) +
                   "; its picture can be restored, with CR LF supplied for the missing bytes";
        case Verdict::Damaged:
            // The ambiguous flag matters for this verdict only; it adds the reason why no exact
            // restoration is possible.
            return "damaged: " + problemText(diagnosis) +
                   (diagnosis.ambiguous
                        ? "; cannot be restored exactly: more than one original fits"
                        : "; cannot be restored exactly");
        case Verdict::NotAnAnswer:
            break;
    }
    return kindText(diagnosis.kind) + ", not an answer file";
}

// An empty file gives false even with the verdict NotAnAnswer, so a caller can go on to the
// renderer's own "the file is empty".
bool isOtherKind(const answer::Diagnosis& diagnosis) {
    return diagnosis.verdict == answer::Verdict::NotAnAnswer &&
           diagnosis.kind != answer::FileKind::Empty;
}

// recordBytes is the caller's count and is not checked against the layout. With 4100 bytes present
// and 4096 in whole records, the 4 left over belong to a record the cut split and are not
// mentioned.
std::string partialText(const answer::Diagnosis& diagnosis, std::int64_t recordBytes) {
    const answer::AnswerLayout& layout = diagnosis.reading.layout;
    return "damaged: cut short: " + std::to_string(layout.available) + " of the " +
           bytesText(layout.blockLength) + " of display list arrived; drawn from the " +
           bytesText(recordBytes) +
           " of whole records among them, every curve red: the catalog came after the cut";
}

}  // namespace cli
