#include "answer/soundness.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "answer/answer_file.h"
#include "response/block_header.h"
#include "response/catalog.h"

namespace answer {
namespace {

constexpr std::uint8_t kTopBit = 0x80;
constexpr std::string_view kCatalogBlanks = " \t\r\n";

// Whether the saved piece (the separator or the closing bytes) stands at `at`.
bool holdsAt(response::Bytes file, std::int64_t at, std::string_view piece) {
    const auto size = static_cast<std::int64_t>(file.size());
    const auto length = static_cast<std::int64_t>(piece.size());
    if (at < 0 || at + length > size) return false;
    return std::equal(piece.begin(), piece.end(), file.begin() + at,
                      [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

std::vector<std::string> catalogFields(std::string_view text) {
    std::vector<std::string> fields;
    if (text.empty()) return fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        fields.emplace_back(
            text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

bool hasTopBitByte(response::Bytes bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b >= kTopBit; });
}

Flaw headerFlaw(response::HeaderStatus status) {
    switch (status) {
        case response::HeaderStatus::TruncatedLength:
        case response::HeaderStatus::BadLengthDigit:
            return Flaw::MalformedHeader;
        case response::HeaderStatus::Found:
        case response::HeaderStatus::NoBytes:
        case response::HeaderStatus::NoHeaderMark:
        case response::HeaderStatus::NoDigitCount:
            break;
    }
    return Flaw::NoHeader;
}

// Of a block cut short only the opening is judged: its end is missing anyway.
void readList(response::Bytes block, bool complete, AnswerReading& reading) {
    reading.list = screen::walkList(block);
    if (!reading.list.opensCorrectly) {
        reading.flaws.push_back(Flaw::WrongOpening);
        return;
    }
    if (!complete) return;
    if (!reading.list.reachesEnd) reading.flaws.push_back(Flaw::ListUnended);
    // The end record alone is a list with nothing on it; any record beyond it places
    // something at the instrument's coordinates, whose words reach 80 and above.
    if (reading.list.records > 1 && !hasTopBitByte(block))
        reading.flaws.push_back(Flaw::SevenBitList);
}

// The separator, the catalog text and the closing bytes after a block that is all present.
void readAfterBlock(response::Bytes file, AnswerReading& reading) {
    const std::int64_t blockEnd = reading.blockStart + reading.announced;
    const std::int64_t after = reading.present - reading.announced;
    const bool separated = holdsAt(file, blockEnd, kSavedSeparator);
    if (after < kSeparatorLength + kClosingLength) {
        reading.flaws.push_back(after >= kSeparatorLength && !separated ? Flaw::NoSeparator
                                                                        : Flaw::NoCatalog);
        return;
    }
    if (!separated) reading.flaws.push_back(Flaw::NoSeparator);
    const std::int64_t catalogLength = after - kSeparatorLength - kClosingLength;
    // What follows is not the instrument's, and need not even be at hand.
    if (catalogLength > kMaxCatalogLength) {
        reading.flaws.push_back(Flaw::TooMuchAfterBlock);
        return;
    }
    const auto* start = file.data() + blockEnd + kSeparatorLength;
    const std::string_view text(reinterpret_cast<const char*>(start),
                                static_cast<std::size_t>(catalogLength));
    reading.catalog = catalogFields(response::trimChars(text, kCatalogBlanks));
    if (!std::all_of(reading.catalog.begin(), reading.catalog.end(), isSourceName))
        reading.flaws.push_back(Flaw::CatalogNotNames);
    const auto size = static_cast<std::int64_t>(file.size());
    if (!holdsAt(file, size - kClosingLength, kSavedClosing))
        reading.flaws.push_back(Flaw::NoClosing);
}

bool isNumbered(std::string_view name, std::string_view prefix, char last) {
    return name.size() == prefix.size() + 1 && name.starts_with(prefix) && name.back() >= '1' &&
           name.back() <= last;
}

}  // namespace

bool isSourceName(std::string_view name) {
    static constexpr std::array<std::string_view, 4> kSingle{"ADD1", "ZADD1", "POD1", "ZPOD1"};
    if (std::find(kSingle.begin(), kSingle.end(), name) != kSingle.end()) return true;
    return isNumbered(name, "CH", '4') || isNumbered(name, "ZCH", '4') ||
           isNumbered(name, "MA", '5') || isNumbered(name, "RE", '5');
}

AnswerReading readAnswer(response::Bytes file, std::int64_t headerAt, std::int64_t fileLength) {
    AnswerReading reading;
    reading.headerAt = headerAt;
    const auto size = static_cast<std::int64_t>(file.size());
    const std::int64_t length = std::max(size, fileLength);
    // The format counts in signed 32 bits; the caller refuses larger files before this.
    const response::BlockHeader header =
        size <= 0x7FFFFFFF && headerAt >= 0 && headerAt < size
            ? response::readBlockHeader(file, static_cast<std::int32_t>(headerAt),
                                        static_cast<std::int32_t>(size))
            : response::BlockHeader{};
    if (!header) {
        reading.flaws.push_back(headerFlaw(header.status));
        return reading;
    }
    reading.digitCount = header.headerLength - 2;
    reading.announced = header.blockLength;
    reading.blockStart = headerAt + header.headerLength;
    reading.present = length - reading.blockStart;
    if (reading.digitCount == 0) {
        reading.flaws.push_back(Flaw::IndefiniteLength);
        return reading;
    }
    if (reading.announced == 0) {
        reading.flaws.push_back(Flaw::EmptyBlock);
        return reading;
    }
    const bool complete = reading.present >= reading.announced;
    const response::Bytes block = file.subspan(
        static_cast<std::size_t>(reading.blockStart),
        static_cast<std::size_t>(std::min(size - reading.blockStart, reading.announced)));
    if (!complete) reading.flaws.push_back(Flaw::BlockCutShort);
    readList(block, complete, reading);
    if (complete) readAfterBlock(file, reading);
    return reading;
}

}  // namespace answer
