// A display list with its separator and catalog text, as the passes may walk it, and the
// catalog it names, for the tests that draw a list on their own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "response/catalog.h"
#include "tests/support/dump_writer.h"

namespace screentest {

struct ListToDraw {
    std::vector<std::uint8_t> bytes;
    response::TraceSourceCatalog catalog;
};

inline ListToDraw listOf(const testsupport::DumpWriter& list, std::string_view catalog) {
    return {testsupport::listWithCatalog(list.bytes, catalog),
            response::splitCatalog(std::string(catalog))};
}

}  // namespace screentest
