// Writing a finished picture to standard output; files go through files/atomic_file.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace cli {

// "" on success, otherwise why.
std::string writeStandardOutput(std::span<const std::uint8_t> bytes);

}  // namespace cli
