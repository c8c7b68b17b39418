#include "response/catalog.h"

namespace response {
namespace {

// Only the two ends of the whole text are trimmed of these.
constexpr std::string_view kBlanks = " \t\r\n";
constexpr std::string_view kLogicProbe = "POD1";
constexpr std::string_view kZoomedLogicProbe = "ZPOD1";

// The index-th comma-separated field (from 0); empty beyond the last one.
std::string_view field(std::string_view text, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) return {};
        start = comma + 1;
    }
    const std::size_t end = text.find(',', start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace

std::string trimChars(std::string_view text, std::string_view set) {
    const std::size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(set);
    return std::string(text.substr(first, last - first + 1));
}

TraceSourceCatalog splitCatalog(std::string_view text) {
    TraceSourceCatalog catalog;
    const std::string trimmed = trimChars(text, kBlanks);
    for (std::size_t i = 0; i < kMaxCatalogFields && !trimmed.empty(); ++i) {
        const std::string_view name = field(trimmed, i);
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
