/*
 * Judges whether bytes read as a whole answer, collecting flaws together with the figures measured
 * on the way. The header comes first, since its digits give the block's bounds; then readList
 * judges the block and readAfterBlock what follows it, both adding to the one AnswerReading that
 * readAnswer returns. A missing or broken header, an indefinite length or an empty block ends the
 * reading at once, while later flaws can pile up. What follows the block is judged only when the
 * block is complete.
 */
#include "response/soundness.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "response/block_header.h"
#include "response/catalog.h"

namespace response {
namespace {

constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kTopBit = 0x80;
constexpr std::int64_t kLineEndBytes = 2;  // CR LF: the separator, and the closing bytes
constexpr std::string_view kCatalogBlanks = " \t\r\n";

bool isLineEndAt(Bytes file, std::int64_t at) {
    return at >= 0 && at + 1 < static_cast<std::int64_t>(file.size()) &&
           byteAt(file, at) == kCarriageReturn && byteAt(file, at + 1) == kLineFeed;
}

std::vector<std::string> catalogFields(std::string_view text) {
    std::vector<std::string> fields;
    if (text.empty()) return fields;
    std::size_t start = 0;
    // Empty fields are kept: CH1,,CH2 gives three, and the empty one is no source name.
    while (true) {
        const std::size_t comma = text.find(',', start);
        fields.emplace_back(
            text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

bool hasTopBitByte(Bytes bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b >= kTopBit; });
}

// Once "#" and a digit stand there, a fault in the length digits makes a malformed header: #31x0,
// or #3 with the file ending after one more digit. Anything less counts as no header at all.
Flaw headerFlaw(HeaderStatus status) {
    switch (status) {
        case HeaderStatus::TruncatedLength:
        case HeaderStatus::BadLengthDigit:
            return Flaw::MalformedHeader;
        case HeaderStatus::Found:
        case HeaderStatus::NoBytes:
        case HeaderStatus::NoHeaderMark:
        case HeaderStatus::NoDigitCount:
            break;
    }
    return Flaw::NoHeader;
}

// Of a block cut short only the opening is judged: its end is missing anyway.
void readList(Bytes block, bool complete, AnswerReading& reading) {
    reading.list = screen::walkList(block);
    // After a wrong opening the remaining list checks are skipped, so this is the only flaw the
    // function adds.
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
void readAfterBlock(Bytes file, AnswerReading& reading) {
    const std::int64_t blockEnd = reading.blockStart + reading.announced;
    const std::int64_t after = reading.present - reading.announced;
    // Separator and closing bytes need four bytes together. With 2 or 3 bytes that do not start
    // with CR LF, the separator is what is missing; with 0 or 1, or with CR LF and at most one
    // byte more, it is the catalog.
    if (after < 2 * kLineEndBytes) {
        reading.flaws.push_back(after >= kLineEndBytes && !isLineEndAt(file, blockEnd)
                                    ? Flaw::NoSeparator
                                    : Flaw::NoCatalog);
        return;
    }
    // A wrong separator does not stop the reading: its two bytes are passed over and the catalog
    // is still looked for behind them.
    if (!isLineEndAt(file, blockEnd)) reading.flaws.push_back(Flaw::NoSeparator);
    const std::int64_t catalogLength = after - 2 * kLineEndBytes;
    // What follows is not the instrument's, and need not even be at hand.
    if (catalogLength > kMaxCatalogWindow) {
        reading.flaws.push_back(Flaw::TooMuchAfterBlock);
        return;
    }
    const auto* start = file.data() + blockEnd + kLineEndBytes;
    const std::string_view text(reinterpret_cast<const char*>(start),
                                static_cast<std::size_t>(catalogLength));
    reading.catalog = catalogFields(trimChars(text, kCatalogBlanks));
    // With no names at all all_of is true, so an empty catalog adds no flaw here.
    if (!std::all_of(reading.catalog.begin(), reading.catalog.end(), isSourceName))
        reading.flaws.push_back(Flaw::CatalogNotNames);
    if (!isLineEndAt(file, static_cast<std::int64_t>(file.size()) - kLineEndBytes))
        reading.flaws.push_back(Flaw::NoClosing);
}

// The prefix and exactly one digit from 1 to last: with prefix CH and last 4, CH4 passes, while
// CH0, CH5 and CH12 fail. The size test comes first, so back() never meets an empty name.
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

AnswerReading readAnswer(Bytes file, std::int64_t headerAt, std::int64_t fileLength) {
    AnswerReading reading;
    reading.headerAt = headerAt;
    const auto size = static_cast<std::int64_t>(file.size());
    // A fileLength above the number of bytes given makes present describe the longer file; a
    // smaller one, such as 0, has no effect.
    const std::int64_t length = std::max(size, fileLength);
    // The format counts in signed 32 bits; the caller refuses larger files before this.
    const BlockHeader header = size <= 0x7FFFFFFF && headerAt >= 0 && headerAt < size
                                   ? readBlockHeader(file, static_cast<std::int32_t>(headerAt),
                                                     static_cast<std::int32_t>(size))
                                   : BlockHeader{};
    if (!header) {
        reading.flaws.push_back(headerFlaw(header.status));
        return reading;
    }
    // The header length also counts "#" and the count digit: 6 for #41024, which leaves 4.
    reading.digitCount = header.headerLength - 2;
    reading.announced = header.blockLength;
    reading.blockStart = headerAt + header.headerLength;
    reading.present = length - reading.blockStart;
    // This test must come before the one for an empty block, since #0 announces 0 as well; #10,
    // with one digit that is 0, passes here and is reported as empty.
    if (reading.digitCount == 0) {
        reading.flaws.push_back(Flaw::IndefiniteLength);
        return reading;
    }
    if (reading.announced == 0) {
        reading.flaws.push_back(Flaw::EmptyBlock);
        return reading;
    }
    const bool complete = reading.present >= reading.announced;
    // The header was read inside the bytes, so blockStart is at most size and the subspan is
    // valid. For #3100 at offset 2 in a file of 57 bytes, blockStart is 7 and present 50: the
    // block is cut short, and its 50 bytes are handed on instead of 100.
    const Bytes block = file.subspan(
        static_cast<std::size_t>(reading.blockStart),
        static_cast<std::size_t>(std::min(size - reading.blockStart, reading.announced)));
    if (!complete) reading.flaws.push_back(Flaw::BlockCutShort);
    readList(block, complete, reading);
    if (complete) readAfterBlock(file, reading);
    return reading;
}

}  // namespace response
