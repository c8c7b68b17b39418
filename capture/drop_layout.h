// A captured answer laid out as an answer file, in the very layout the renderer reads:
//
//   CR LF, the block with its header as received, CR LF, the catalog text, CR LF
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace capture {

// The bytes of the answer file for a block (header included) and its catalog text.
std::vector<std::uint8_t> answerFileBytes(std::span<const std::uint8_t> block,
                                          std::string_view catalog);

}  // namespace capture
