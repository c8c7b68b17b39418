#include "answer/answer_file.h"

#include <algorithm>
#include <array>
#include <string>

#include "screen/list_walk.h"
#include "screen/render_dump.h"

namespace answer {
response::Bytes bytesWithin(response::Bytes bytes, std::int64_t start, std::int64_t length) {
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (start < 0 || start >= size || length <= 0) return {};
    return bytes.subspan(static_cast<std::size_t>(start),
                         static_cast<std::size_t>(std::min(length, size - start)));
}

AnswerLayout answerLayout(response::Bytes head, std::int64_t fileLength, std::int64_t headerAt) {
    AnswerLayout layout;
    layout.fileLength = std::max<std::int64_t>(fileLength, 0);
    layout.headerAt = headerAt;
    // The format counts in signed 32 bits; a larger file or offset has no header to read.
    const std::int64_t headerBytes = std::min(
        {static_cast<std::int64_t>(head.size()), layout.fileLength, headerAt + kMaxHeaderLength});
    if (headerAt >= 0 && headerBytes <= kMaxAnswerFileLength)
        layout.header = response::readBlockHeader(head, static_cast<std::int32_t>(headerAt),
                                                  static_cast<std::int32_t>(headerBytes));
    layout.blockStart = headerAt + layout.header.headerLength;
    layout.blockLength = layout.header.blockLength;
    layout.available = layout.fileLength - layout.blockStart;
    layout.blockEnd = layout.blockStart + layout.blockLength;
    layout.catalogStart = layout.blockEnd + kSeparatorLength;
    layout.catalogLength =
        layout.available - layout.blockLength - kSeparatorLength - kClosingLength;
    layout.catalogRead = std::clamp<std::int64_t>(layout.catalogLength, 0, kMaxCatalogLength);
    layout.neededLength =
        std::min(layout.fileLength, layout.catalogStart + kMaxCatalogLength + kClosingLength);
    return layout;
}

AnswerStatus layoutStatus(const AnswerLayout& layout) {
    if (layout.fileLength == 0) return AnswerStatus::Empty;
    if (layout.fileLength > kMaxAnswerFileLength) return AnswerStatus::TooLarge;
    if (!layout.header) return AnswerStatus::NoHeader;
    if (layout.blockLength == 0) return AnswerStatus::BlockLengthZero;
    if (layout.available < layout.blockLength) return AnswerStatus::BlockTooLong;
    return AnswerStatus::Sound;
}

AnswerStatus answerStatus(const AnswerLayout& layout, response::Bytes file) {
    if (const AnswerStatus status = layoutStatus(layout); status != AnswerStatus::Sound)
        return status;
    // Like the passes, the check may look past a block shorter than the two commands.
    if (!screen::opensCorrectly(walkedBytes(layout, file))) return AnswerStatus::WrongOpening;
    return AnswerStatus::Sound;
}

response::Bytes walkedBytes(const AnswerLayout& layout, response::Bytes file) {
    const response::Bytes walked =
        bytesWithin(file, layout.blockStart, layout.neededLength - layout.blockStart);
    if (static_cast<std::int64_t>(walked.size()) < layout.blockLength) return {};
    return walked;
}

response::TraceSourceCatalog readCatalog(const AnswerLayout& layout, response::Bytes file) {
    if (layout.catalogRead <= 0) return {};
    return response::splitCatalog(
        response::catalogText(file, layout.catalogStart, layout.catalogRead));
}

namespace {

// "#", the digit count and the length, with the fewest digits, before the list itself.
std::vector<std::uint8_t> blockWithHeader(response::Bytes list) {
    const std::string digits = std::to_string(list.size());
    std::vector<std::uint8_t> block{response::kHeaderMark,
                                    static_cast<std::uint8_t>('0' + digits.size())};
    block.insert(block.end(), digits.begin(), digits.end());
    block.insert(block.end(), list.begin(), list.end());
    return block;
}

}  // namespace

PartialAnswer partialAnswer(const AnswerLayout& layout, response::Bytes file) {
    // A record's own bytes before its stream are at most twelve (a trace's header); a cut
    // inside a stream's pair leaves one byte of it.
    constexpr std::int64_t kLongestCutRecord = 12;
    // What ends the list after the whole records: the end record, after the end pair of the
    // stream the cut fell in, if it fell in one.
    static constexpr std::array<std::uint8_t, 2> kEndRecord{0x03, 0x01};
    static constexpr std::array<std::uint8_t, 4> kEndStreamAndRecord{0xC0, 0x00, 0x03, 0x01};
    static constexpr std::array<response::Bytes, 2> kEnds{kEndRecord, kEndStreamAndRecord};
    const response::Bytes arrived = bytesWithin(file, layout.blockStart, layout.available);
    const auto size = static_cast<std::int64_t>(arrived.size());
    std::vector<std::uint8_t> list;
    // The records before `kept` are whole when the end record placed after them ends the walk.
    for (std::int64_t kept = size; kept >= std::max<std::int64_t>(size - kLongestCutRecord, 1);
         --kept) {
        for (const response::Bytes end : kEnds) {
            list.assign(arrived.begin(), arrived.begin() + kept);
            list.insert(list.end(), end.begin(), end.end());
            const screen::ListWalk walk = screen::walkList(list);
            if (!walk.opensCorrectly) return {};
            const auto endAt = static_cast<std::int64_t>(list.size()) - 2;
            if (walk.reachesEnd && walk.endAt == endAt)
                return {answerFileBytes(blockWithHeader(list), ""), kept};
        }
    }
    return {};
}

std::vector<std::uint8_t> answerFileBytes(std::span<const std::uint8_t> block,
                                          std::string_view catalog) {
    // Sized once and copied into: GCC 12 misjudges range inserts into a reserved vector.
    std::vector<std::uint8_t> file(kSavedLead.size() + block.size() + kSavedSeparator.size() +
                                   catalog.size() + kSavedClosing.size());
    auto out = std::copy(kSavedLead.begin(), kSavedLead.end(), file.begin());
    out = std::copy(block.begin(), block.end(), out);
    out = std::copy(kSavedSeparator.begin(), kSavedSeparator.end(), out);
    out = std::copy(catalog.begin(), catalog.end(), out);
    std::copy(kSavedClosing.begin(), kSavedClosing.end(), out);
    return file;
}

}  // namespace answer
