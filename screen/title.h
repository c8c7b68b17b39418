// The built-in title lists: HAMEG and a model designation in the instrument's dot-matrix text.
#pragma once

#include <cstdint>

#include "response/byte_reader.h"

namespace screen {

// The list of a title variant; any variant but 0, 1 and 2 gives the empty list C0 00.
response::Bytes titleList(std::int32_t titleVariant);

}  // namespace screen
