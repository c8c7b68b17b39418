#include "answer/diagnosis.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "response/block_header.h"

namespace answer {
namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kHeaderHash = 0x23;  // "#"

struct Signature {
    FileKind kind;
    std::string_view bytes;
};

// The first bytes each kind of file is written with.
constexpr std::array<Signature, 10> kSignatures{{
    {FileKind::Png, "\x89PNG\r\n\x1a\n"},
    {FileKind::Jpeg, "\xFF\xD8\xFF"},
    {FileKind::Gif, "GIF87a"},
    {FileKind::Gif, "GIF89a"},
    {FileKind::Zip, "PK\x03\x04"},
    {FileKind::Zip, "PK\x05\x06"},  // an empty archive
    {FileKind::Zip, "PK\x07\x08"},  // a spanned one
    {FileKind::Gzip, "\x1F\x8B"},
    {FileKind::Pdf, "%PDF-"},
    {FileKind::Bmp, "BM"},
}};
// A BMP file's header: "BM", its size, four reserved zero bytes, the offset of the pixels.
constexpr std::size_t kBmpHeaderLength = 14;
constexpr std::size_t kBmpReservedAt = 6;

std::string bytesText(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

bool startsWith(response::Bytes file, std::string_view prefix) {
    if (file.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), file.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool looksLikeBmp(response::Bytes file) {
    if (file.size() < kBmpHeaderLength) return false;
    const response::Bytes reserved = file.subspan(kBmpReservedAt, 4);
    return std::all_of(reserved.begin(), reserved.end(), [](std::uint8_t b) { return b == 0; });
}

// Text in any 8-bit code page or UTF-8: no control bytes but tab, line ends and form feed.
bool isText(response::Bytes file) {
    return std::all_of(file.begin(), file.end(), [](std::uint8_t b) {
        return b >= 0x20 ? b != 0x7F : b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D;
    });
}

bool contains(response::Bytes bytes, std::uint8_t value) {
    return std::find(bytes.begin(), bytes.end(), value) != bytes.end();
}

bool holdsLineEnd(response::Bytes file) {
    for (std::size_t i = 1; i < file.size(); ++i)
        if (file[i - 1] == kCarriageReturn && file[i] == kLineFeed) return true;
    return false;
}

bool hasFlaw(const AnswerReading& reading, Flaw flaw) {
    return std::find(reading.flaws.begin(), reading.flaws.end(), flaw) != reading.flaws.end();
}

// The first "#" within the window that begins a complete header, wherever it stands.
std::optional<std::int64_t> firstHeader(response::Bytes file) {
    const auto size = static_cast<std::int64_t>(file.size());
    if (size > 0x7FFFFFFF) return std::nullopt;
    if (response::readBlockHeader(file, static_cast<std::int32_t>(kStandardHeaderAt),
                                  static_cast<std::int32_t>(size)))
        return kStandardHeaderAt;
    const std::int64_t end = std::min(size, kTextAroundWindow);
    for (std::int64_t at = 0; at < end; ++at) {
        if (file[static_cast<std::size_t>(at)] != kHeaderHash) continue;
        if (response::readBlockHeader(file, static_cast<std::int32_t>(at),
                                      static_cast<std::int32_t>(size)))
            return at;
    }
    return std::nullopt;
}

// The changes that lose information, told by what they leave behind.
std::vector<Damage> lossyDamage(response::Bytes file, const AnswerReading& reading) {
    std::vector<Damage> damage;
    const response::Bytes answer = file.subspan(static_cast<std::size_t>(reading.headerAt));
    const bool endsWithLineFeed = !file.empty() && file.back() == kLineFeed;
    const bool lineFeedBeforeHeader =
        reading.headerAt > 0 && file[static_cast<std::size_t>(reading.headerAt - 1)] == kLineFeed;
    const bool stripped = !holdsLineEnd(file) && (endsWithLineFeed || lineFeedBeforeHeader);
    // Every list opens with 01 00 04 00, which comes out as 01 04 without its zeros.
    const response::Bytes block = file.subspan(static_cast<std::size_t>(
        std::min<std::int64_t>(reading.blockStart, static_cast<std::int64_t>(file.size()))));
    const bool zerosDropped = reading.digitCount > 0 && response::byteAt(block, 0) == 0x01 &&
                              response::byteAt(block, 1) == 0x04 && !contains(answer, 0x00);
    if (stripped) {
        damage.push_back(Damage::LineEndsStripped);
    } else if (reading.headerAt != kStandardHeaderAt) {
        damage.push_back(textBeforeKind(file, reading.headerAt));
    }
    if (zerosDropped) damage.push_back(Damage::ZeroBytesDropped);
    if (hasFlaw(reading, Flaw::SevenBitList)) damage.push_back(Damage::SevenBit);
    if (hasFlaw(reading, Flaw::BlockCutShort) && !stripped && !zerosDropped)
        damage.push_back(Damage::CutShort);
    if (hasFlaw(reading, Flaw::NoCatalog)) damage.push_back(Damage::CatalogMissing);
    return damage;
}

template <typename Item, typename Text>
std::string joined(const std::vector<Item>& items, Text text) {
    std::string out;
    for (const Item& item : items) {
        if (!out.empty()) out += "; ";
        out += text(item);
    }
    return out;
}

std::string germanKind(FileKind kind) {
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

std::string germanDamage(Damage damage) {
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
    }
    return "Datei beschädigt";
}

std::string germanFlaw(Flaw flaw) {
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
        case Flaw::SevenBitList:
        case Flaw::NoSeparator:
        case Flaw::NoCatalog:
        case Flaw::NoClosing:
            break;
    }
    return "Datei beschädigt";
}

}  // namespace

FileKind signatureKind(response::Bytes file) {
    if (file.empty()) return FileKind::Empty;
    for (const Signature& signature : kSignatures) {
        if (!startsWith(file, signature.bytes)) continue;
        if (signature.kind == FileKind::Bmp && !looksLikeBmp(file)) continue;
        return signature.kind;
    }
    return FileKind::AnswerFile;
}

Diagnosis diagnose(response::Bytes file) {
    Diagnosis diagnosis;
    diagnosis.reading = readAnswer(file);
    if (diagnosis.reading.sound()) return diagnosis;

    diagnosis.kind = signatureKind(file);
    if (diagnosis.kind != FileKind::AnswerFile) {
        diagnosis.verdict = Verdict::NotAnAnswer;
        return diagnosis;
    }
    Restoration restoration = restoreExactly(file);
    if (restoration) {
        diagnosis.verdict = Verdict::Restorable;
        diagnosis.damage = std::move(restoration.undone);
        diagnosis.restored = std::move(restoration.bytes);
        return diagnosis;
    }
    const std::optional<std::int64_t> header = firstHeader(file);
    if (!header) {
        diagnosis.kind = isText(file) ? FileKind::Text : FileKind::Unknown;
        diagnosis.verdict = Verdict::NotAnAnswer;
        return diagnosis;
    }
    diagnosis.verdict = Verdict::Damaged;
    diagnosis.ambiguous = restoration.outcome == RestoreOutcome::Ambiguous;
    if (*header != kStandardHeaderAt) diagnosis.reading = readAnswer(file, *header);
    diagnosis.damage = lossyDamage(file, diagnosis.reading);
    return diagnosis;
}

Diagnosis diagnose(response::Bytes firstBytes, std::int64_t fileLength) {
    if (fileLength <= static_cast<std::int64_t>(firstBytes.size())) return diagnose(firstBytes);
    Diagnosis diagnosis;
    diagnosis.reading = readAnswer(firstBytes, kStandardHeaderAt, fileLength);
    diagnosis.kind = signatureKind(firstBytes);
    if (diagnosis.kind == FileKind::AnswerFile && diagnosis.reading.digitCount < 0)
        diagnosis.kind = isText(firstBytes) ? FileKind::Text : FileKind::Unknown;
    // A whole sound file is never cut off by the reader, so a part is never sound.
    diagnosis.verdict =
        diagnosis.kind == FileKind::AnswerFile ? Verdict::Damaged : Verdict::NotAnAnswer;
    if (diagnosis.verdict == Verdict::Damaged && diagnosis.reading.sound())
        diagnosis.reading.flaws.push_back(Flaw::TooMuchAfterBlock);
    return diagnosis;
}

std::string kindText(FileKind kind) {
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

std::string damageText(Damage damage, const AnswerReading& reading) {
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
            return "cut short: " + std::to_string(std::max<std::int64_t>(reading.present, 0)) +
                   " of " + bytesText(reading.announced) + " of the display list present";
        case Damage::CatalogMissing:
            return "the trace-source catalog is missing (every trace would be red)";
    }
    return "damaged";
}

std::string flawText(Flaw flaw, const AnswerReading& reading) {
    switch (flaw) {
        case Flaw::NoHeader:
            return "no block header at offset " + std::to_string(reading.headerAt);
        case Flaw::MalformedHeader:
            return "a malformed block header";
        case Flaw::IndefiniteLength:
            return "a block of indefinite length (#0)";
        case Flaw::EmptyBlock:
            return "block length 0";
        case Flaw::BlockCutShort:
            return "the block is cut short: " + bytesText(reading.announced) + " announced, " +
                   std::to_string(reading.present) + " present";
        case Flaw::WrongOpening:
            return "the display list does not open with the instrument's opening commands";
        case Flaw::ListUnended:
            return "the display list does not read to its end record";
        case Flaw::SevenBitList:
            return "no byte of the display list has its top bit set";
        case Flaw::NoSeparator:
            return "no CR LF after the block";
        case Flaw::NoCatalog:
            return "no trace-source catalog after the block";
        case Flaw::CatalogNotNames:
            return "the catalog does not read as the instrument's source names";
        case Flaw::TooMuchAfterBlock:
            return bytesText(reading.present - reading.announced) +
                   " after the block, far more than a catalog";
        case Flaw::NoClosing:
            return "the file does not end with CR LF";
    }
    return "damaged";
}

std::string problemText(const Diagnosis& diagnosis) {
    const AnswerReading& reading = diagnosis.reading;
    if (!diagnosis.damage.empty())
        return joined(diagnosis.damage, [&](Damage d) { return damageText(d, reading); });
    return joined(reading.flaws, [&](Flaw f) { return flawText(f, reading); });
}

std::string verdictText(const Diagnosis& diagnosis) {
    switch (diagnosis.verdict) {
        case Verdict::Sound:
            return "sound";
        case Verdict::Restorable:
            return "damaged: " + problemText(diagnosis) + "; can be restored exactly";
        case Verdict::Damaged:
            return "damaged: " + problemText(diagnosis) +
                   (diagnosis.ambiguous
                        ? "; cannot be restored exactly: more than one original fits"
                        : "; cannot be restored exactly");
        case Verdict::NotAnAnswer:
            break;
    }
    return kindText(diagnosis.kind) + ", not an answer file";
}

std::string germanReason(const Diagnosis& diagnosis) {
    switch (diagnosis.verdict) {
        case Verdict::Sound:
            return "";
        case Verdict::Restorable:
            return germanDamage(diagnosis.damage.front()) + ", wiederhergestellt";
        case Verdict::Damaged:
            if (!diagnosis.damage.empty()) return germanDamage(diagnosis.damage.front());
            return germanFlaw(diagnosis.reading.flaws.front());
        case Verdict::NotAnAnswer:
            break;
    }
    if (diagnosis.kind == FileKind::Empty) return germanKind(diagnosis.kind);
    return germanKind(diagnosis.kind) + ", keine Antwortdatei";
}

}  // namespace answer
