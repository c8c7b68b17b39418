// UTF-8 inside the program, UTF-16 at the Win32 calls: the two conversions.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(const std::wstring& wide);

}  // namespace platform::win32
