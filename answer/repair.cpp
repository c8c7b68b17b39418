#include "answer/repair.h"

#include <algorithm>
#include <array>
#include <span>

#include "answer/answer_file.h"
#include "answer/soundness.h"
#include "response/block_header.h"
#include "response/text_bytes.h"

namespace answer {
namespace {

using response::kCarriageReturn;
using response::kLineFeed;
constexpr std::uint8_t kFF = 0xFF;
constexpr std::uint8_t kTopBit = 0x80;
// UTF-8 writes 80 to BF as C2 80..BF and C0 to FF as C3 80..BF.
constexpr std::uint8_t kUtf8LeadLow = 0xC2;
constexpr std::uint8_t kUtf8LeadHigh = 0xC3;
constexpr std::uint8_t kUtf8ContinuationLast = 0xBF;
constexpr std::uint8_t kUtf8HighOffset = 0x40;
// Candidates whose catalog fits are few: a file with more of them than this is no damaged
// answer that one original explains, and walking each of their lists could cost without end.
constexpr int kMaxListsWalked = 8;

using ByteVector = std::vector<std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

// --- The undos: a check that reads without copying, then the undo in place --------------------

// Every LF has a CR before it, and there is at least one.
bool carriageReturnsAdded(response::Bytes file) {
    std::size_t lineFeeds = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] != kLineFeed) continue;
        if (i == 0 || file[i - 1] != kCarriageReturn) return false;
        ++lineFeeds;
    }
    return lineFeeds > 0;
}

std::size_t removeAddedCarriageReturns(MutableBytes bytes) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == kCarriageReturn && i + 1 < bytes.size() && bytes[i + 1] == kLineFeed)
            continue;
        bytes[out++] = bytes[i];
    }
    return out;
}

// Every FF comes in a pair, and there is at least one pair.
bool ffDoubled(response::Bytes file) {
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] != kFF) continue;
        if (i + 1 >= file.size() || file[i + 1] != kFF) return false;
        ++i;
        ++pairs;
    }
    return pairs > 0;
}

std::size_t undoubleFF(MutableBytes bytes) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[out++] = bytes[i];
        if (bytes[i] == kFF) ++i;
    }
    return out;
}

// The byte a Latin-1 character written as UTF-8 at i stood for, or nothing.
std::optional<std::uint8_t> latin1At(response::Bytes file, std::size_t i) {
    const std::uint8_t lead = file[i];
    if (lead != kUtf8LeadLow && lead != kUtf8LeadHigh) return std::nullopt;
    if (i + 1 >= file.size()) return std::nullopt;
    const std::uint8_t next = file[i + 1];
    if (next < kTopBit || next > kUtf8ContinuationLast) return std::nullopt;
    return lead == kUtf8LeadLow ? next : static_cast<std::uint8_t>(next + kUtf8HighOffset);
}

// Every byte of 80 and above begins a Latin-1 character in UTF-8, and there is at least one.
bool utf8Encoded(response::Bytes file) {
    std::size_t encoded = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] < kTopBit) continue;
        if (!latin1At(file, i)) return false;
        ++i;
        ++encoded;
    }
    return encoded > 0;
}

std::size_t decodeUtf8(MutableBytes bytes) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] < kTopBit) {
            bytes[out++] = bytes[i];
        } else {
            bytes[out++] = *latin1At(bytes, i);
            ++i;
        }
    }
    return out;
}

struct UndoStep {
    Damage damage;
    bool (*applies)(response::Bytes);
    // Writes the undone bytes over the first ones and returns their count: no undo lengthens.
    std::size_t (*undoInPlace)(MutableBytes);
};

// In the order the undos apply: the line ends and the UTF-8 text are undone before FF pairs,
// since UTF-8 writes FF as C3 BF.
constexpr std::array<UndoStep, 3> kUndos{{
    {Damage::CarriageReturnsAdded, carriageReturnsAdded, removeAddedCarriageReturns},
    {Damage::Utf8Encoded, utf8Encoded, decodeUtf8},
    {Damage::DoubledFF, ffDoubled, undoubleFF},
}};
constexpr unsigned kUndoSets = 1u << kUndos.size();

std::optional<ByteVector> undone(response::Bytes file, const UndoStep& step) {
    if (!step.applies(file)) return std::nullopt;
    ByteVector bytes(file.begin(), file.end());
    bytes.resize(step.undoInPlace(bytes));
    return bytes;
}

// The bytes after the undos of one set, in `work` (the file itself for the empty set); nothing
// when one of them does not apply. `work` is the one copy of the file the search keeps.
std::optional<response::Bytes> afterUndos(response::Bytes file, unsigned set, ByteVector& work) {
    response::Bytes current = file;
    for (std::size_t i = 0; i < kUndos.size(); ++i) {
        if ((set & (1u << i)) == 0) continue;
        if (!kUndos[i].applies(current)) return std::nullopt;
        if (current.data() == file.data()) work.assign(file.begin(), file.end());
        work.resize(kUndos[i].undoInPlace(work));
        current = work;
    }
    return current;
}

// --- The candidates: where the answer starts, and whether its closing is there ---------------

// The "#"s that may start the answer: the one at the header's place, and any with nothing but
// text before it (an echoed command, a prompt, line ends).
std::vector<std::int64_t> candidateStarts(response::Bytes bytes) {
    std::vector<std::int64_t> starts;
    if (response::byteAt(bytes, kStandardHeaderAt) == response::kHeaderMark)
        starts.push_back(kStandardHeaderAt);
    const auto end =
        std::min<std::int64_t>(static_cast<std::int64_t>(bytes.size()), kTextAroundWindow);
    for (std::int64_t at = 0; at < end; ++at) {
        const std::uint8_t byte = bytes[static_cast<std::size_t>(at)];
        if (byte == response::kHeaderMark && at != kStandardHeaderAt) starts.push_back(at);
        if (byte != response::kHeaderMark && !response::isTextByte(byte)) break;
    }
    return starts;
}

struct Candidate {
    unsigned undoSet = 0;
    std::int64_t start = kStandardHeaderAt;  // the "#" in the bytes after the undos
    // Bytes of the closing supplied: two when the file ends with its catalog, one when a cut
    // of two bytes took an undone pair with it (a CR LF, an FF FF, a UTF-8 pair) and left one
    // closing byte.
    std::int64_t closingSupplied = 0;
    // Where the answer ends when a line end and text follow it (a prompt, an empty line); -1
    // when it ends with the bytes. Such an original is never restored, since a catalog cut
    // short before the same text reads the same; it only makes another one ambiguous.
    std::int64_t textAfterAt = -1;
};

// Whether each catalog that ends at `end` reads as source names. Every candidate's catalog ends
// where the bytes end or two bytes before, so each end is read once, not once per candidate.
struct CatalogEndings {
    std::int64_t from = 0;  // the first byte of the longest catalog judged
    std::vector<bool> readsAsNames;

    bool fromReadsAsNames(std::int64_t start) const {
        const std::int64_t at = start - from;
        return at >= 0 && at < static_cast<std::int64_t>(readsAsNames.size()) &&
               readsAsNames[static_cast<std::size_t>(at)];
    }
};

CatalogEndings catalogEndings(response::Bytes bytes, std::int64_t end) {
    CatalogEndings endings;
    // A catalog holds no line end and no 00: none reaches back past one.
    endings.from = std::clamp<std::int64_t>(end, 0, static_cast<std::int64_t>(bytes.size()));
    while (endings.from > std::max<std::int64_t>(end - kMaxCatalogLength, 0)) {
        const std::uint8_t before = bytes[static_cast<std::size_t>(endings.from - 1)];
        if (before == 0 || response::isLineEnd(before)) break;
        --endings.from;
    }
    endings.readsAsNames =
        endingsReadAsSourceNames(bytesWithin(bytes, endings.from, end - endings.from));
    return endings;
}

// The cheap part of soundness, judged before any list is walked: a header that announces a
// block the bytes hold, and a catalog that reads as source names.
bool catalogFits(const AnswerLayout& layout, const CatalogEndings& endings) {
    if (!layout.header || layout.blockLength == 0 || layout.available < layout.blockLength)
        return false;
    if (layout.catalogLength < 0 || layout.catalogLength > kMaxCatalogLength) return false;
    return endings.fromReadsAsNames(layout.catalogStart);
}

struct Search {
    std::vector<Candidate> found;
    int listsWalked = 0;
    bool gaveUp = false;
};

// The line ends that text alone follows to the end of the bytes, within the text window:
// where an answer may end with a prompt or an empty line after it.
std::vector<std::int64_t> lineEndsBeforeText(response::Bytes bytes) {
    std::vector<std::int64_t> ends;
    const auto size = static_cast<std::int64_t>(bytes.size());
    for (std::int64_t at = size - 1; at >= std::max<std::int64_t>(size - kTextAroundWindow, 0);
         --at) {
        const std::uint8_t byte = bytes[static_cast<std::size_t>(at)];
        if (!response::isTextByte(byte)) break;
        if (response::isLineEnd(byte)) ends.push_back(at);
    }
    std::reverse(ends.begin(), ends.end());
    return ends;
}

// The catalogs that end where a text after the answer may begin, judged once for each end.
struct TextAfterEndings {
    std::vector<std::int64_t> lineEnds;
    std::vector<std::pair<std::int64_t, CatalogEndings>> byEnd;

    const CatalogEndings& endingAt(response::Bytes bytes, std::int64_t end) {
        for (const auto& [at, endings] : byEnd)
            if (at == end) return endings;
        return byEnd.emplace_back(end, catalogEndings(bytes, end)).second;
    }
};

// Whether the answer of `candidate`, `length` bytes long, is sound; its list is walked only
// when its catalog fits.
void judgeCandidate(response::Bytes bytes, const Candidate& candidate, std::int64_t length,
                    const CatalogEndings& endings, Search& search) {
    const AnswerLayout layout = answerLayout(bytes, length, candidate.start);
    if (!catalogFits(layout, endings)) return;
    // Nothing after the separator is a missing catalog, not a missing closing.
    if (candidate.closingSupplied > 0 && layout.catalogLength == 0) return;
    if (++search.listsWalked > kMaxListsWalked) {
        search.gaveUp = true;
        return;
    }
    const response::Bytes answer = bytes.first(
        static_cast<std::size_t>(std::min(length, static_cast<std::int64_t>(bytes.size()))));
    if (readAnswer(answer, candidate.start, length).sound()) search.found.push_back(candidate);
}

// Every original the bytes after one set of undos can be: the answer at each candidate start,
// ending where the bytes end, with its closing supplied when that is missing, or before a line
// end that text follows.
void judgeCandidates(response::Bytes bytes, unsigned undoSet, Search& search) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    const std::vector<std::int64_t> starts = candidateStarts(bytes);
    if (starts.empty()) return;
    // By the closing bytes supplied: none, one, two.
    const std::array<CatalogEndings, 3> endings{catalogEndings(bytes, size - kClosingLength),
                                                catalogEndings(bytes, size - 1),
                                                catalogEndings(bytes, size)};
    TextAfterEndings textAfter{lineEndsBeforeText(bytes), {}};
    for (const std::int64_t start : starts) {
        for (std::int64_t supplied = 0; supplied <= kClosingLength; ++supplied) {
            // The bytes as they are were judged before the search began; a cut of the file
            // itself takes two bytes.
            if (undoSet == 0 && (supplied == 1 || (start == kStandardHeaderAt && supplied == 0)))
                continue;
            judgeCandidate(bytes, {undoSet, start, supplied}, size + supplied,
                           endings[static_cast<std::size_t>(supplied)], search);
            if (search.gaveUp) return;
        }
        // With its lead lost as well, any catalog of one name would read as an empty one with
        // the name split into separator and closing: no such reading is taken.
        if (start < kStandardHeaderAt) continue;
        // The catalog holds no line end, so it ends at most two bytes (the closing) before the
        // first line end after its start: three ends at most.
        const std::int64_t catalogStart = answerLayout(bytes, size, start).catalogStart;
        const auto first = std::lower_bound(textAfter.lineEnds.begin(), textAfter.lineEnds.end(),
                                            catalogStart);
        for (auto end = first; end != textAfter.lineEnds.end() && *end <= *first + 2; ++end) {
            judgeCandidate(bytes, {undoSet, start, 0, *end}, *end,
                           textAfter.endingAt(bytes, *end - kClosingLength), search);
            if (search.gaveUp) return;
        }
    }
}

// What the candidate undid and supplied, in the order of the file.
std::vector<Damage> damageOf(const Candidate& candidate, response::Bytes bytes) {
    std::vector<Damage> damage;
    for (std::size_t i = 0; i < kUndos.size(); ++i)
        if ((candidate.undoSet & (1u << i)) != 0) damage.push_back(kUndos[i].damage);
    if (candidate.start != kStandardHeaderAt)
        damage.push_back(textBeforeKind(bytes, candidate.start));
    if (candidate.closingSupplied > 0) damage.push_back(Damage::ClosingMissing);
    return damage;
}

response::Bytes bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The original the candidate stands for: its lead (the two bytes before the "#", or the lead
// velumar saves when the file has fewer), the answer to the end of the bytes, and the closing
// velumar saves when it is missing. Built in `work`, which the search no longer needs.
ByteVector originalOf(response::Bytes file, const Candidate& candidate, ByteVector& work) {
    const std::optional<response::Bytes> bytes = afterUndos(file, candidate.undoSet, work);
    const std::int64_t leadStart = candidate.start - kLeadLength;
    ByteVector original;
    if (bytes->data() == file.data()) {
        original.reserve(bytes->size() + kLeadLength + kClosingLength);
        original.assign(bytes->begin() + std::max<std::int64_t>(leadStart, 0), bytes->end());
    } else {
        original = std::move(work);
        original.erase(original.begin(),
                       original.begin() + std::max<std::int64_t>(leadStart, 0));
    }
    if (leadStart < 0) {
        const response::Bytes lead = bytesOf(kSavedLead);
        original.insert(original.begin(), lead.begin(), lead.begin() - leadStart);
    }
    if (candidate.closingSupplied > 0) {
        // What velumar saves there, or its last byte when one closing byte is left.
        const response::Bytes closing = bytesOf(kSavedClosing);
        original.insert(original.end(), closing.end() - candidate.closingSupplied, closing.end());
    }
    return original;
}

}  // namespace

std::optional<ByteVector> withoutAddedCarriageReturns(response::Bytes file) {
    return undone(file, kUndos[0]);
}

std::optional<ByteVector> fromUtf8ToLatin1(response::Bytes file) { return undone(file, kUndos[1]); }

std::optional<ByteVector> withFFUndoubled(response::Bytes file) { return undone(file, kUndos[2]); }

Damage textBeforeKind(response::Bytes file, std::int64_t at) {
    if (at < kStandardHeaderAt) return Damage::LeadMissing;
    // The two bytes before the "#" are the answer's own lead; the text is what comes before.
    const response::Bytes before = file.first(static_cast<std::size_t>(at - kLeadLength));
    return std::all_of(before.begin(), before.end(), response::isBlankOrLineEnd)
               ? Damage::ExtraLead
               : Damage::TextBeforeAnswer;
}

std::int64_t longestRestorable(response::Bytes head) {
    std::int64_t longestBlock = -1;
    const auto size = static_cast<std::int64_t>(head.size());
    // A "#" within the text window of the undone bytes stood within this many of the file's.
    const std::int64_t starts = std::min(size, kMaxUndoGrowth * kTextAroundWindow);
    const std::int64_t end = std::min(size, kRestorationHeadLength);
    for (std::int64_t at = 0; at < starts; ++at) {
        if (head[static_cast<std::size_t>(at)] != response::kHeaderMark) continue;
        const response::BlockHeader header = response::readBlockHeader(
            head, static_cast<std::int32_t>(at), static_cast<std::int32_t>(end));
        if (header) longestBlock = std::max<std::int64_t>(longestBlock, header.blockLength);
    }
    if (longestBlock < 0) return 0;
    return kMaxUndoGrowth * (kTextAroundWindow + kMaxHeaderLength + longestBlock +
                             kSeparatorLength + kMaxCatalogLength + kClosingLength);
}

Restoration restoreExactly(response::Bytes file) {
    Restoration restoration;
    if (isSound(file)) {
        restoration.outcome = RestoreOutcome::AlreadySound;
        return restoration;
    }
    if (static_cast<std::int64_t>(file.size()) > longestRestorable(file)) return restoration;
    Search search;
    ByteVector work;
    for (unsigned set = 0; set < kUndoSets && !search.gaveUp; ++set)
        if (const std::optional<response::Bytes> bytes = afterUndos(file, set, work))
            judgeCandidates(*bytes, set, search);
    if (search.gaveUp || search.found.size() > 1) {
        restoration.outcome = RestoreOutcome::Ambiguous;
        return restoration;
    }
    if (search.found.empty() || search.found.front().textAfterAt >= 0) return restoration;
    const Candidate& candidate = search.found.front();
    restoration.undone = damageOf(candidate, *afterUndos(file, candidate.undoSet, work));
    restoration.outcome = std::any_of(restoration.undone.begin(), restoration.undone.end(),
                                      suppliesBytes)
                              ? RestoreOutcome::PictureRestored
                              : RestoreOutcome::Restored;
    restoration.bytes = originalOf(file, candidate, work);
    return restoration;
}

}  // namespace answer
