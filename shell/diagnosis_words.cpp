/*
 * Puts a diagnosis into one short German phrase. The verdict decides which part of the diagnosis
 * is worded: the first damage, the first flaw, or the kind of file. Three helpers translate one
 * enum each, and germanReason picks among them and adds the ending. Only the first entry of a list
 * is worded, so the order in which damages and flaws are listed decides what the user reads.
 */
#include "shell/diagnosis_words.h"

namespace shell {

namespace {

// The switch has no default, so compilers that check enum switches can point out a newly added
// kind. AnswerFile and Unknown are listed for that reason and share the text after the switch.
std::string germanKind(answer::FileKind kind) {
    using answer::FileKind;
    switch (kind) {
        case FileKind::Png:
            return "PNG-Bild";
        case FileKind::Bmp:
            return "BMP-Bild";
        case FileKind::Jpeg:
            return "JPEG-Bild";
        case FileKind::Gif:
            return "GIF-Bild";
        case FileKind::Zip:
            return "ZIP-Archiv";
        case FileKind::Gzip:
            return "gzip-Datei";
        case FileKind::Pdf:
            return "PDF-Dokument";
        case FileKind::Text:
            return "Textdatei";
        case FileKind::Empty:
            return "leere Datei";
        case FileKind::AnswerFile:
        case FileKind::Unknown:
            break;
    }
    return "kein Blockkopf";
}

// The text after the switch is reached only by a value without a case of its own, so a damage
// added to the enum still yields a phrase, if a vague one.
std::string germanDamage(answer::Damage damage) {
    using answer::Damage;
    switch (damage) {
        case Damage::CarriageReturnsAdded:
            return "Zeilenenden als CR LF gespeichert";
        case Damage::DoubledFF:
            return "FF-Bytes verdoppelt";
        case Damage::Utf8Encoded:
            return "als UTF-8 umkodiert";
        case Damage::LeadMissing:
            return "Zeilenende vor der Antwort fehlt";
        case Damage::ExtraLead:
            return "zusätzliche Zeilenenden vor der Antwort";
        case Damage::TextBeforeAnswer:
            return "Text vor der Antwort";
        case Damage::TextAfterAnswer:
            return "Text nach der Antwort";
        case Damage::LineEndsStripped:
            return "CR LF zu LF umgewandelt";
        case Damage::ZeroBytesDropped:
            return "Nullbytes fehlen";
        case Damage::SevenBit:
            return "oberstes Bit gelöscht (7 Bit)";
        case Damage::CutShort:
            return "Datei abgeschnitten";
        case Damage::CatalogMissing:
            return "Quellenliste fehlt";
        case Damage::ClosingMissing:
            return "Zeilenende nach der Quellenliste fehlt";
    }
    return "Datei beschädigt";
}

// Several flaws share a phrase where the title needs no finer distinction: IndefiniteLength and
// EmptyBlock both read "Blocklänge 0".
std::string germanFlaw(answer::Flaw flaw) {
    using answer::Flaw;
    switch (flaw) {
        case Flaw::NoHeader:
        case Flaw::MalformedHeader:
            return "kein gültiger Blockkopf";
        case Flaw::IndefiniteLength:
        case Flaw::EmptyBlock:
            return "Blocklänge 0";
        case Flaw::BlockCutShort:
            return "Block unvollständig";
        case Flaw::WrongOpening:
            return "falscher Listenanfang";
        case Flaw::ListUnended:
            return "Liste ohne Ende";
        case Flaw::CatalogNotNames:
            return "Quellenliste unlesbar";
        case Flaw::TooMuchAfterBlock:
            return "zu viele Bytes nach dem Block";
        // These two get the general wording, the same as a value outside the list.
        case Flaw::SevenBitList:
        case Flaw::NoCatalog:
            break;
    }
    return "Datei beschädigt";
}

}  // namespace

std::string germanReason(const answer::Diagnosis& diagnosis) {
    using answer::FileKind;
    using answer::Verdict;
    switch (diagnosis.verdict) {
        case Verdict::Sound:
            // Callers test for this empty string to tell that there is nothing to report.
            return "";
        case Verdict::Restorable:
            // front() needs a non-empty list, so this verdict and the next must come with at least
            // one damage. DoubledFF gives "FF-Bytes verdoppelt, wiederhergestellt".
            return germanDamage(diagnosis.damage.front()) + ", wiederhergestellt";
        case Verdict::PictureRestored:
            return germanDamage(diagnosis.damage.front()) + ", Bild wiederhergestellt";
        case Verdict::Damaged:
            // A damage takes precedence over a flaw. Without one, the reading must hold at least
            // one flaw for the line below.
            if (!diagnosis.damage.empty()) return germanDamage(diagnosis.damage.front());
            return germanFlaw(diagnosis.reading.flaws.front());
        case Verdict::NotAnAnswer:
            break;
    }
    // An empty file is described by "leere Datei" alone; other kinds get the ending, as in
    // "PDF-Dokument, keine Antwortdatei".
    if (diagnosis.kind == FileKind::Empty) return germanKind(diagnosis.kind);
    return germanKind(diagnosis.kind) + ", keine Antwortdatei";
}

}  // namespace shell
