// The trace-source catalog: the instrument's comma-separated list of the sources switched on.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "response/byte_reader.h"

namespace response {

inline constexpr std::size_t kMaxCatalogFields = 10;

struct TraceSourceCatalog {
    std::vector<std::string> entries;  // in the order of the text, without the logic-probe names
    std::string podName;               // the last field that is exactly "POD1" or "ZPOD1"
};

// text without the characters of set at its two ends.
std::string trimChars(std::string_view text, std::string_view set);

// The comma-separated fields of a catalog text as its reader takes them: the text without
// blanks and line ends at its two ends, cut at every comma, empty fields kept; none for a text
// that is empty then. At most `limit` fields, each a view into `text`.
std::vector<std::string_view> catalogFields(
    std::string_view text, std::size_t limit = std::numeric_limits<std::size_t>::max());

TraceSourceCatalog splitCatalog(std::string_view text);

// The catalog text: at most length bytes from start, ending early at a zero byte; empty when
// length is 0 or less. Bytes past the end of the buffer are not read.
std::string catalogText(Bytes bytes, std::int64_t start, std::int64_t length);

}  // namespace response
