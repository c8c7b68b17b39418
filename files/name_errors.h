// Refusals of a name that no errno tells: error codes of their own beside the system's, so
// that every message about them comes from one place.
#pragma once

#include <system_error>
#include <type_traits>

namespace files {

enum class NameError {
    // CON, NUL, COM1.png, ...: on Windows such a name opens a device, not a file.
    ReservedDevice = 1,
    // A name with a wildcard that the program's own expansion found no file for.
    UnmatchedPattern,
};

const std::error_category& nameErrorCategory();

inline std::error_code make_error_code(NameError error) {
    return {static_cast<int>(error), nameErrorCategory()};
}

}  // namespace files

template <>
struct std::is_error_code_enum<files::NameError> : std::true_type {};
