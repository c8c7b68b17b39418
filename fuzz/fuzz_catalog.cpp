// Fuzzes the catalog reader on its own: catalogText over a window of the bytes chosen by the
// input, splitCatalog over that text and over the raw bytes, and trimChars. The invariants are
// those the trace colours rely on: at most ten fields, no empty entry, no logic-probe name
// among the entries, and a logic-probe name that is empty, "POD1" or "ZPOD1".
//
// The input's layout is in catalog_input.h.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/catalog_input.h"
#include "fuzz/fuzz_check.h"
#include "response/catalog.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

void checkText(const velumarfuzz::CatalogInput& window, const std::string& text) {
    VELUMAR_FUZZ_REQUIRE(text.find('\0') == std::string::npos);
    if (window.length <= 0 || window.start < 0) {
        VELUMAR_FUZZ_REQUIRE(text.empty());
        return;
    }
    VELUMAR_FUZZ_REQUIRE(static_cast<std::uint64_t>(text.size()) <=
                         static_cast<std::uint64_t>(window.length));
    if (text.empty()) return;
    // The text is the bytes from the start on, so the window's start lies inside the bytes.
    VELUMAR_FUZZ_REQUIRE(static_cast<std::uint64_t>(window.start) + text.size() <=
                         window.bytes.size());
    VELUMAR_FUZZ_REQUIRE(
        std::memcmp(text.data(), window.bytes.data() + window.start, text.size()) == 0);
}

void checkTrim(std::string_view text) {
    const std::string trimmed = response::trimChars(text, kBlanks);
    VELUMAR_FUZZ_REQUIRE(text.find(trimmed) != std::string_view::npos);
    if (trimmed.empty()) return;
    VELUMAR_FUZZ_REQUIRE(kBlanks.find(trimmed.front()) == std::string_view::npos);
    VELUMAR_FUZZ_REQUIRE(kBlanks.find(trimmed.back()) == std::string_view::npos);
}

void checkCatalog(std::string_view text) {
    const response::TraceSourceCatalog catalog = response::splitCatalog(text);
    const bool hasProbe = !catalog.podName.empty();
    VELUMAR_FUZZ_REQUIRE(catalog.entries.size() + (hasProbe ? 1 : 0) <=
                         response::kMaxCatalogFields);
    VELUMAR_FUZZ_REQUIRE(catalog.podName.empty() || catalog.podName == "POD1" ||
                         catalog.podName == "ZPOD1");
    for (const std::string& entry : catalog.entries) {
        VELUMAR_FUZZ_REQUIRE(!entry.empty());
        VELUMAR_FUZZ_REQUIRE(entry.find(',') == std::string::npos);
        VELUMAR_FUZZ_REQUIRE(entry != "POD1" && entry != "ZPOD1");
        VELUMAR_FUZZ_REQUIRE(text.find(entry) != std::string_view::npos);
    }
}

std::string_view asText(response::Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velumarfuzz::CatalogInput input;
    if (!velumarfuzz::splitCatalogInput(data, size, input)) {
        checkCatalog({reinterpret_cast<const char*>(data), size});
        return 0;
    }
    const std::string text = response::catalogText(input.bytes, input.start, input.length);
    checkText(input, text);
    checkTrim(text);
    checkCatalog(text);
    checkTrim(asText(input.bytes));
    checkCatalog(asText(input.bytes));
    return 0;
}
