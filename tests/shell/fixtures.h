// Answer files for the shell's tests.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace shelltest {

// 01 00 04 00, the origin, 03 01: the shortest list the instrument could send, with "CH1,CH2"
// as its catalog.
std::vector<std::uint8_t> minimalAnswer();

std::vector<std::uint8_t> bytesOf(std::string_view text);

}  // namespace shelltest
