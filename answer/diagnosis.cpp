/*
 * Classifies a file's bytes and stops at the first answer that holds: a sound reading, another
 * format's signature, a restoration, no header found, and last a damaged answer with its causes
 * named. Each stage relies on the earlier ones having failed, so their order matters. Causes are
 * inferred from the flaws of one AnswerReading together with traces in the raw bytes, which is why
 * that reading must belong to the header that was found. When only a prefix is at hand,
 * restoration and the naming of causes are skipped.
 */
#include "answer/diagnosis.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "response/block_header.h"
#include "response/text_bytes.h"

namespace answer {
namespace {

using response::kCarriageReturn;
using response::kLineFeed;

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

bool startsWith(response::Bytes file, std::string_view prefix) {
    if (file.size() < prefix.size()) return false;
    // Both sides are compared as unsigned: where char is signed, a signature byte such as 89 would
    // otherwise be -119 and never equal the file's 137.
    return std::equal(prefix.begin(), prefix.end(), file.begin(),
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// "BM" alone could open ordinary text, hence the further demand for a full header and zeros in the
// reserved field.
bool looksLikeBmp(response::Bytes file) {
    if (file.size() < kBmpHeaderLength) return false;
    const response::Bytes reserved = file.subspan(kBmpReservedAt, 4);
    return std::all_of(reserved.begin(), reserved.end(), [](std::uint8_t b) { return b == 0; });
}

bool isText(response::Bytes file) {
    return std::all_of(file.begin(), file.end(), response::isTextByte);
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
    // The standard place wins even when an earlier "#" would also read as a header.
    if (response::readBlockHeader(file, static_cast<std::int32_t>(kStandardHeaderAt),
                                  static_cast<std::int32_t>(size)))
        return kStandardHeaderAt;
    // The window bounds where the "#" may stand; its digits may run past it, since the reader is
    // given the whole size.
    const std::int64_t end = std::min(size, kTextAroundWindow);
    for (std::int64_t at = 0; at < end; ++at) {
        if (file[static_cast<std::size_t>(at)] != response::kHeaderMark) continue;
        if (response::readBlockHeader(file, static_cast<std::int32_t>(at),
                                      static_cast<std::int32_t>(size)))
            return at;
    }
    return std::nullopt;
}

// A line end inside the catalog after a line of source names: a prompt or an empty line after
// the answer, or the rest of a catalog cut short before them; either reads the same.
bool textAfterCatalog(response::Bytes file, const AnswerReading& reading) {
    const AnswerLayout& layout = reading.layout;
    if (!hasFlaw(reading, Flaw::CatalogNotNames)) return false;
    const response::Bytes catalog =
        bytesWithin(file, layout.catalogStart, layout.catalogLength);
    const auto lineEnd = std::find_if(catalog.begin(), catalog.end(), response::isLineEnd);
    if (lineEnd == catalog.end()) return false;
    return readsAsSourceNames(catalog.first(static_cast<std::size_t>(lineEnd - catalog.begin())));
}

// The changes that lose information, told by what they leave behind.
std::vector<Damage> lossyDamage(response::Bytes file, const AnswerReading& reading) {
    std::vector<Damage> damage;
    const AnswerLayout& layout = reading.layout;
    // headerAt must lie within the file, or subspan is undefined; diagnose calls this only after
    // firstHeader has succeeded.
    const response::Bytes answer = file.subspan(static_cast<std::size_t>(layout.headerAt));
    const bool endsWithLineFeed = !file.empty() && file.back() == kLineFeed;
    const bool lineFeedBeforeHeader =
        layout.headerAt > 0 && file[static_cast<std::size_t>(layout.headerAt - 1)] == kLineFeed;
    // A lead of CR LF that lost its CR leaves an LF right before a "#" now at offset 1. One
    // surviving CR LF anywhere rules this cause out.
    const bool stripped = !holdsLineEnd(file) && (endsWithLineFeed || lineFeedBeforeHeader);
    // Every list opens with 01 00 04 00, which comes out as 01 04 without its zeros.
    const response::Bytes block = bytesWithin(file, layout.blockStart, layout.available);
    const bool zerosDropped = reading.digitCount() > 0 && response::byteAt(block, 0) == 0x01 &&
                              response::byteAt(block, 1) == 0x04 && !contains(answer, 0x00);
    // Stripping already explains a header that moved, so the shift is not also reported as a
    // missing lead or as text before the answer.
    if (stripped) {
        damage.push_back(Damage::LineEndsStripped);
    } else if (layout.headerAt != kStandardHeaderAt) {
        damage.push_back(textBeforeKind(file, layout.headerAt));
    }
    if (zerosDropped) damage.push_back(Damage::ZeroBytesDropped);
    if (hasFlaw(reading, Flaw::SevenBitList)) damage.push_back(Damage::SevenBit);
    // Dropped bytes by themselves make the block fall short of its announced length: 100 announced
    // and 3 zeros lost leaves 97. A cut is named only when neither of those causes was found.
    if (hasFlaw(reading, Flaw::BlockCutShort) && !stripped && !zerosDropped)
        damage.push_back(Damage::CutShort);
    if (hasFlaw(reading, Flaw::NoCatalog)) damage.push_back(Damage::CatalogMissing);
    if (textAfterCatalog(file, reading)) damage.push_back(Damage::TextAfterAnswer);
    return damage;
}

}  // namespace

FileKind signatureKind(response::Bytes file) {
    if (file.empty()) return FileKind::Empty;
    for (const Signature& signature : kSignatures) {
        if (!startsWith(file, signature.bytes)) continue;
        if (signature.kind == FileKind::Bmp && !looksLikeBmp(file)) continue;
        return signature.kind;
    }
    // No match means only that no signature fits; callers must still look for a header.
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
        diagnosis.verdict = restoration.outcome == RestoreOutcome::PictureRestored
                                ? Verdict::PictureRestored
                                : Verdict::Restorable;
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
    // Also set when the search gave up after too many lists, not just when several originals were
    // found.
    diagnosis.ambiguous = restoration.outcome == RestoreOutcome::Ambiguous;
    // The first reading looked at the standard place; flaws and layout have to be taken again at
    // the header found, or lossyDamage would judge the wrong block.
    if (*header != kStandardHeaderAt) diagnosis.reading = readAnswer(file, *header);
    diagnosis.damage = lossyDamage(file, diagnosis.reading);
    return diagnosis;
}

Diagnosis diagnose(response::Bytes firstBytes, std::int64_t fileLength) {
    if (fileLength <= static_cast<std::int64_t>(firstBytes.size())) return diagnose(firstBytes);
    Diagnosis diagnosis;
    diagnosis.reading = readAnswer(firstBytes, kStandardHeaderAt, fileLength);
    diagnosis.kind = signatureKind(firstBytes);
    // Only the standard place is consulted for a prefix, so a negative digit count leaves text or
    // unknown as the kind.
    if (diagnosis.kind == FileKind::AnswerFile && diagnosis.reading.digitCount() < 0)
        diagnosis.kind = isText(firstBytes) ? FileKind::Text : FileKind::Unknown;
    // A whole sound file is never cut off by the reader, so a part is never sound.
    diagnosis.verdict =
        diagnosis.kind == FileKind::AnswerFile ? Verdict::Damaged : Verdict::NotAnAnswer;
    // The prefix can read as sound while the file goes on, so the surplus is recorded as the flaw
    // behind the Damaged verdict.
    if (diagnosis.verdict == Verdict::Damaged && diagnosis.reading.sound())
        diagnosis.reading.flaws.push_back(Flaw::TooMuchAfterBlock);
    return diagnosis;
}

}  // namespace answer
