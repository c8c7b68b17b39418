// One pass over a display list with nothing drawn: how its records read and where it ends.
// A list the instrument wrote reads record by record to a 03 01 (or 03 03) inside the block.
#pragma once

#include <cstdint>

#include "response/byte_reader.h"

namespace screen {

struct ListWalk {
    bool opensCorrectly = false;  // 01 ?? 04 00
    bool reachesEnd = false;      // the pass ended at a 03 01 or 03 03 record
    std::int64_t endAt = -1;      // the offset of that record's command pair
    std::int64_t records = 0;     // record steps, the end record included
    std::int64_t traces = 0;      // records that opened a vector stream
    std::int64_t dotRecords = 0;  // records that opened a dot stream
};

// Walks the list as the drawing passes do, reading nothing past its end: a pass that runs
// out of bytes before its end record does not reach its end.
ListWalk walkList(response::Bytes list);

}  // namespace screen
