#include "answer/answer_file.h"

#include <algorithm>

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
