#include "answer/soundness.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "response/block_header.h"
#include "response/catalog.h"
#include "response/text_bytes.h"

namespace answer {
namespace {

constexpr std::uint8_t kTopBit = 0x80;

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

std::string_view asText(response::Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The catalog text between the separator and the closing bytes, after a block that is all
// present; the free bytes around it are not looked at.
void readAfterBlock(response::Bytes file, AnswerReading& reading) {
    const AnswerLayout& layout = reading.layout;
    if (layout.catalogLength < 0) {
        reading.flaws.push_back(Flaw::NoCatalog);
        return;
    }
    // What follows is not the instrument's, and need not even be at hand.
    if (layout.catalogLength > kMaxCatalogLength) {
        reading.flaws.push_back(Flaw::TooMuchAfterBlock);
        return;
    }
    const response::Bytes catalog =
        bytesWithin(file, layout.catalogStart, layout.catalogLength);
    for (const std::string_view field : response::catalogFields(asText(catalog)))
        reading.catalog.emplace_back(field);
    if (!readsAsSourceNames(catalog)) reading.flaws.push_back(Flaw::CatalogNotNames);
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

bool readsAsSourceNames(response::Bytes catalog) {
    const bool oneLine = std::none_of(catalog.begin(), catalog.end(), [](std::uint8_t b) {
        return b == 0 || response::isLineEnd(b);
    });
    if (!oneLine) return false;
    const std::vector<std::string_view> fields = response::catalogFields(asText(catalog));
    return std::all_of(fields.begin(), fields.end(), isSourceName);
}

std::vector<bool> endingsReadAsSourceNames(response::Bytes text) {
    const auto size = static_cast<std::int64_t>(text.size());
    std::vector<bool> reads(text.size() + 1, false);
    // Blanks at the end are trimmed off, so the fields end where they begin.
    std::int64_t fieldsEnd = size;
    while (fieldsEnd > 0 && response::isBlank(text[static_cast<std::size_t>(fieldsEnd - 1)]))
        --fieldsEnd;
    for (std::int64_t at = fieldsEnd; at <= size; ++at) reads[static_cast<std::size_t>(at)] = true;
    // Walking back: where the field that begins at `at` ends, and whether every field after
    // that comma is a source name. A field that begins at fieldsEnd is empty, so no name.
    std::int64_t fieldEnd = fieldsEnd;
    bool restNames = true;
    bool namesFromNext = false;
    for (std::int64_t at = fieldsEnd - 1; at >= 0; --at) {
        const std::uint8_t byte = text[static_cast<std::size_t>(at)];
        if (byte == 0 || response::isLineEnd(byte)) break;
        bool namesFromHere = false;
        if (byte == response::kComma) {
            restNames = namesFromNext;
            fieldEnd = at;
        } else {
            namesFromHere = restNames && isSourceName(asText(text.subspan(
                                             static_cast<std::size_t>(at),
                                             static_cast<std::size_t>(fieldEnd - at))));
        }
        // Blanks at the start are trimmed off as well.
        reads[static_cast<std::size_t>(at)] =
            response::isBlank(byte) ? reads[static_cast<std::size_t>(at + 1)] : namesFromHere;
        namesFromNext = namesFromHere;
    }
    return reads;
}

AnswerReading readAnswer(response::Bytes file, std::int64_t headerAt, std::int64_t fileLength) {
    AnswerReading reading;
    const auto size = static_cast<std::int64_t>(file.size());
    reading.layout = answerLayout(file, std::max(size, fileLength), headerAt);
    const AnswerLayout& layout = reading.layout;
    if (!layout.header) {
        reading.flaws.push_back(headerFlaw(layout.header.status));
        return reading;
    }
    if (reading.digitCount() == 0) {
        reading.flaws.push_back(Flaw::IndefiniteLength);
        return reading;
    }
    if (layout.blockLength == 0) {
        reading.flaws.push_back(Flaw::EmptyBlock);
        return reading;
    }
    const bool complete = layout.available >= layout.blockLength;
    if (!complete) reading.flaws.push_back(Flaw::BlockCutShort);
    readList(bytesWithin(file, layout.blockStart, layout.blockLength), complete, reading);
    if (complete) readAfterBlock(file, reading);
    return reading;
}

}  // namespace answer
