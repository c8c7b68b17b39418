/*
 * Takes a catalog from raw bytes to sorted names in two steps that can be chained: catalogText
 * copies the text out of the buffer, and splitCatalog parts its fields into trace names and a
 * logic-probe name. The cutting is done by catalogFields, which returns views, so the text handed
 * to it must outlive them; splitCatalog copies the names it keeps. Both trimChars and
 * catalogFields rest on the same trimming helper.
 */
#include "response/catalog.h"

#include "response/text_bytes.h"

namespace response {
namespace {

constexpr std::string_view kLogicProbe = "POD1";
constexpr std::string_view kZoomedLogicProbe = "ZPOD1";

std::string_view trimmed(std::string_view text, std::string_view set) {
    const std::size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(set);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string trimChars(std::string_view text, std::string_view set) {
    return std::string(trimmed(text, set));
}

std::vector<std::string_view> catalogFields(std::string_view text, std::size_t limit) {
    std::vector<std::string_view> fields;
    // Only the two ends of the whole text are trimmed; the fields keep their blanks.
    const std::string_view names = trimmed(text, kBlanksAndLineEnds);
    if (names.empty()) return fields;
    std::size_t start = 0;
    // A trailing comma adds an empty last field. At the limit the rest of the text is dropped, not
    // joined to the last field.
    while (fields.size() < limit) {
        const std::size_t comma = names.find(static_cast<char>(kComma), start);
        // With no comma left, npos as the count makes substr take the rest of the text.
        fields.push_back(
            names.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

TraceSourceCatalog splitCatalog(std::string_view text) {
    TraceSourceCatalog catalog;
    for (const std::string_view name : catalogFields(text, kMaxCatalogFields)) {
        // An empty field ends the list, so CH1,,CH2 keeps CH1 alone.
        if (name.empty()) break;
        if (name == kLogicProbe || name == kZoomedLogicProbe)
            catalog.podName = std::string(name);
        else
            catalog.entries.emplace_back(name);
    }
    return catalog;
}

std::string catalogText(Bytes bytes, std::int64_t start, std::int64_t length) {
    std::string text;
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
    // Past this check start lies inside the buffer, so size - start below is at least 1.
    if (length <= 0 || start < 0 || start >= size) return text;
    // Compared as a remainder so that no length, however large, overflows the sum.
    const std::int64_t end = length < size - start ? start + length : size;
    for (std::int64_t at = start; at < end; ++at) {
        const std::uint8_t byte = bytes[static_cast<std::size_t>(at)];
        if (byte == 0) break;
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

}  // namespace response
