// Windows's rules for the names of files, checked before the system is asked: its own calls
// refuse such names with words that do not say what is wrong ("File not found" for a name too
// long, "Access denied" or "Bad device type" for a device's name). Checked here, they give the
// error kinds a POSIX system gives for the same mistake, or one of files/name_errors.h where
// POSIX has none. Plain rules on the name's letters, so that every system can test them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace files {

// In UTF-16 code units, as NTFS and FAT count the letters of one component of a path.
inline constexpr std::size_t kWindowsLongestName = 255;

// CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 (also with ¹, ² or ³), CONIN$ and CONOUT$,
// in any case, also before an extension ("nul.txt", "COM1.png") or trailing spaces: Windows
// takes such a name in any folder for the device.
bool isReservedDeviceName(std::u16string_view name);

// Why Windows refuses the path by its letters alone: a component longer than it allows
// (std::errc::filename_too_long, as POSIX says) or a last component that names a device
// (NameError::ReservedDevice). Nothing when the system may be asked.
std::error_code windowsNameProblem(const std::filesystem::path& path);

// The same for a file to read, where a wildcard in the last component also means a pattern
// that matched no file (NameError::UnmatchedPattern): the program expands patterns itself, and
// Windows allows no wildcard in a name.
std::error_code windowsInputNameProblem(const std::filesystem::path& path);

}  // namespace files
