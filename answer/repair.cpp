#include "answer/repair.h"

#include <algorithm>
#include <array>

#include "answer/answer_file.h"
#include "answer/soundness.h"
#include "response/block_header.h"

namespace answer {
namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kFF = 0xFF;
constexpr std::uint8_t kHeaderHash = 0x23;  // "#"
constexpr std::uint8_t kTopBit = 0x80;
// UTF-8 writes 80 to BF as C2 80..BF and C0 to FF as C3 80..BF.
constexpr std::uint8_t kUtf8LeadLow = 0xC2;
constexpr std::uint8_t kUtf8LeadHigh = 0xC3;
constexpr std::uint8_t kUtf8ContinuationLast = 0xBF;
constexpr std::uint8_t kUtf8HighOffset = 0x40;

using ByteVector = std::vector<std::uint8_t>;

bool isBlankOrLineEnd(std::uint8_t byte) {
    return byte == kCarriageReturn || byte == kLineFeed || byte == 0x20 || byte == 0x09;
}

bool isTextByte(std::uint8_t byte) {
    return byte >= 0x20 ? byte != 0x7F
                        : byte == 0x09 || byte == kLineFeed || byte == kCarriageReturn;
}

// The cheap part of soundness, for scanning candidate bounds: a header at start whose block
// is followed by CR LF, and CR LF just before end.
bool layoutFits(response::Bytes file, std::int64_t start, std::int64_t end) {
    if (end > 0x7FFFFFFF) return false;
    const response::BlockHeader header = response::readBlockHeader(
        file, static_cast<std::int32_t>(start), static_cast<std::int32_t>(end));
    if (!header || header.blockLength == 0) return false;
    const std::int64_t blockEnd = start + header.headerLength + header.blockLength;
    return blockEnd + 4 <= end && response::byteAt(file, blockEnd) == kCarriageReturn &&
           response::byteAt(file, blockEnd + 1) == kLineFeed &&
           response::byteAt(file, end - 2) == kCarriageReturn &&
           response::byteAt(file, end - 1) == kLineFeed;
}

// The candidate starts: "#" at any offset but 2 with nothing but text before it.
std::vector<std::int64_t> candidateStarts(response::Bytes file) {
    std::vector<std::int64_t> starts;
    const auto end =
        std::min<std::int64_t>(static_cast<std::int64_t>(file.size()), kTextAroundWindow);
    for (std::int64_t at = 0; at < end; ++at) {
        const std::uint8_t byte = file[static_cast<std::size_t>(at)];
        if (byte == kHeaderHash && at != kStandardHeaderAt) starts.push_back(at);
        if (byte != kHeaderHash && !isTextByte(byte)) break;
    }
    return starts;
}

// The candidate ends: the end of the file, and, when it does not end with CR LF as an answer
// does, each CR LF with nothing but text after it (a prompt waiting for the next command).
std::vector<std::int64_t> candidateEnds(response::Bytes file) {
    const auto size = static_cast<std::int64_t>(file.size());
    std::vector<std::int64_t> ends{size};
    if (response::byteAt(file, size - 2) == kCarriageReturn &&
        response::byteAt(file, size - 1) == kLineFeed)
        return ends;
    const std::int64_t first = std::max<std::int64_t>(2, size - kTextAroundWindow);
    for (std::int64_t end = size - 1; end >= first; --end) {
        if (!isTextByte(file[static_cast<std::size_t>(end)])) break;
        if (response::byteAt(file, end - 2) == kCarriageReturn &&
            response::byteAt(file, end - 1) == kLineFeed)
            ends.push_back(end);
    }
    return ends;
}

// The answer between start and end: after its own lead when it stands at offset 2, after
// the lead velumar saves otherwise.
ByteVector withinBounds(response::Bytes file, std::int64_t start, std::int64_t end) {
    const response::Bytes saved(reinterpret_cast<const std::uint8_t*>(kSavedLead.data()),
                                kSavedLead.size());
    const response::Bytes lead = start == kStandardHeaderAt ? file.first(saved.size()) : saved;
    ByteVector restored(lead.size() + static_cast<std::size_t>(end - start));
    const auto out = std::copy(lead.begin(), lead.end(), restored.begin());
    std::copy(file.begin() + start, file.begin() + end, out);
    return restored;
}

struct Candidate {
    std::vector<Damage> undone;
    ByteVector bytes;
};

struct Search {
    std::vector<Candidate> found;
    bool ambiguous = false;
};

void addCandidate(Search& search, Candidate candidate) {
    for (const Candidate& earlier : search.found)
        if (earlier.bytes == candidate.bytes) return;  // the same file by another road
    search.found.push_back(std::move(candidate));
}

// The sound file these bytes are, as they are or within the text around their answer.
void tryAsAnswer(Search& search, response::Bytes bytes, std::vector<Damage> undone) {
    if (isSound(bytes)) {
        addCandidate(search, {std::move(undone), ByteVector(bytes.begin(), bytes.end())});
        return;
    }
    const AnswerBounds bounds = answerWithinText(bytes);
    if (bounds.ambiguous) search.ambiguous = true;
    if (!bounds.found) return;
    if (bounds.start != kStandardHeaderAt) undone.push_back(textBeforeKind(bytes, bounds.start));
    if (bounds.end != static_cast<std::int64_t>(bytes.size()))
        undone.push_back(Damage::TextAfterAnswer);
    addCandidate(search, {std::move(undone), withinBounds(bytes, bounds.start, bounds.end)});
}

using Undo = std::optional<ByteVector> (*)(response::Bytes);

struct UndoStep {
    Damage damage;
    Undo undo;
};

// In the order the undos apply: the line ends and the UTF-8 text are undone before FF pairs,
// since UTF-8 writes FF as C3 BF.
constexpr std::array<UndoStep, 3> kUndos{{
    {Damage::CarriageReturnsAdded, withoutAddedCarriageReturns},
    {Damage::Utf8Encoded, fromUtf8ToLatin1},
    {Damage::DoubledFF, withFFUndoubled},
}};

}  // namespace

// Each undo first checks, without a copy, that the damage can have written these bytes and
// changed something, so that a large file that is not damaged that way costs no memory.

std::optional<ByteVector> withoutAddedCarriageReturns(response::Bytes file) {
    std::size_t lineFeeds = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] != kLineFeed) continue;
        if (i == 0 || file[i - 1] != kCarriageReturn) return std::nullopt;
        ++lineFeeds;
    }
    if (lineFeeds == 0) return std::nullopt;
    ByteVector restored;
    restored.reserve(file.size() - lineFeeds);
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == kCarriageReturn && i + 1 < file.size() && file[i + 1] == kLineFeed) continue;
        restored.push_back(file[i]);
    }
    return restored;
}

std::optional<ByteVector> withFFUndoubled(response::Bytes file) {
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] != kFF) continue;
        if (i + 1 >= file.size() || file[i + 1] != kFF) return std::nullopt;
        ++i;
        ++pairs;
    }
    if (pairs == 0) return std::nullopt;
    ByteVector restored;
    restored.reserve(file.size() - pairs);
    for (std::size_t i = 0; i < file.size(); ++i) {
        restored.push_back(file[i]);
        if (file[i] == kFF) ++i;
    }
    return restored;
}

namespace {

// The byte a Latin-1 character written as UTF-8 at i stood for, or nothing.
std::optional<std::uint8_t> latin1At(response::Bytes file, std::size_t i) {
    const std::uint8_t lead = file[i];
    if (lead != kUtf8LeadLow && lead != kUtf8LeadHigh) return std::nullopt;
    if (i + 1 >= file.size()) return std::nullopt;
    const std::uint8_t next = file[i + 1];
    if (next < kTopBit || next > kUtf8ContinuationLast) return std::nullopt;
    return lead == kUtf8LeadLow ? next : static_cast<std::uint8_t>(next + kUtf8HighOffset);
}

}  // namespace

std::optional<ByteVector> fromUtf8ToLatin1(response::Bytes file) {
    std::size_t encoded = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] < kTopBit) continue;
        if (!latin1At(file, i)) return std::nullopt;
        ++i;
        ++encoded;
    }
    if (encoded == 0) return std::nullopt;
    ByteVector restored;
    restored.reserve(file.size() - encoded);
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] < kTopBit) {
            restored.push_back(file[i]);
        } else {
            restored.push_back(*latin1At(file, i));
            ++i;
        }
    }
    return restored;
}

AnswerBounds answerWithinText(response::Bytes file) {
    AnswerBounds bounds;
    std::vector<std::int64_t> starts = candidateStarts(file);
    if (response::readBlockHeader(
            file, static_cast<std::int32_t>(kStandardHeaderAt),
            static_cast<std::int32_t>(std::min<std::size_t>(file.size(), 0x7FFFFFFF))))
        starts.push_back(kStandardHeaderAt);
    const std::vector<std::int64_t> ends = candidateEnds(file);
    for (const std::int64_t start : starts) {
        for (const std::int64_t end : ends) {
            const bool untouched =
                start == kStandardHeaderAt && end == static_cast<std::int64_t>(file.size());
            if (untouched || !layoutFits(file, start, end)) continue;
            if (!readAnswer(file.first(static_cast<std::size_t>(end)), start).sound()) continue;
            if (bounds.found) {
                bounds = AnswerBounds{};
                bounds.ambiguous = true;
                return bounds;
            }
            bounds.found = true;
            bounds.start = start;
            bounds.end = end;
        }
    }
    return bounds;
}

Damage textBeforeKind(response::Bytes file, std::int64_t at) {
    if (at < kStandardHeaderAt) return Damage::LeadMissing;
    const response::Bytes before = file.first(static_cast<std::size_t>(at));
    return std::all_of(before.begin(), before.end(), isBlankOrLineEnd) ? Damage::ExtraLead
                                                                       : Damage::TextBeforeAnswer;
}

Restoration restoreExactly(response::Bytes file) {
    Restoration restoration;
    if (isSound(file)) {
        restoration.outcome = RestoreOutcome::AlreadySound;
        return restoration;
    }
    Search search;
    for (unsigned subset = 0; subset < (1u << kUndos.size()); ++subset) {
        std::optional<ByteVector> current;
        std::vector<Damage> undone;
        bool applies = true;
        for (std::size_t i = 0; i < kUndos.size() && applies; ++i) {
            if ((subset & (1u << i)) == 0) continue;
            current = kUndos[i].undo(current ? response::Bytes(*current) : file);
            applies = current.has_value();
            undone.push_back(kUndos[i].damage);
        }
        if (applies)
            tryAsAnswer(search, current ? response::Bytes(*current) : file, std::move(undone));
    }
    if (search.found.size() == 1 && !search.ambiguous) {
        restoration.outcome = RestoreOutcome::Restored;
        restoration.undone = std::move(search.found.front().undone);
        restoration.bytes = std::move(search.found.front().bytes);
    } else if (!search.found.empty() || search.ambiguous) {
        restoration.outcome = RestoreOutcome::Ambiguous;
    }
    return restoration;
}

}  // namespace answer
