#include "capture/drop_layout.h"

#include <algorithm>

namespace capture {

namespace {

// The bytes a terminal program leaves around the two answers; the renderer skips them unread.
constexpr std::string_view kLead = "\r\n";
constexpr std::string_view kSeparator = "\r\n";
constexpr std::string_view kClosing = "\r\n";

}  // namespace

std::vector<std::uint8_t> answerFileBytes(std::span<const std::uint8_t> block,
                                          std::string_view catalog) {
    // Sized once and copied into: GCC 12 misjudges range inserts into a reserved vector.
    std::vector<std::uint8_t> file(kLead.size() + block.size() + kSeparator.size() +
                                   catalog.size() + kClosing.size());
    auto out = std::copy(kLead.begin(), kLead.end(), file.begin());
    out = std::copy(block.begin(), block.end(), out);
    out = std::copy(kSeparator.begin(), kSeparator.end(), out);
    out = std::copy(catalog.begin(), catalog.end(), out);
    std::copy(kClosing.begin(), kClosing.end(), out);
    return file;
}

}  // namespace capture
