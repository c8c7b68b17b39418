/*
 * Judges a path by its letters alone, without touching the file system. The check for input files
 * runs the general one first, so an overlong or device name is reported ahead of a wildcard.
 * Device names are compared after the last component is cut down to its bare stem.
 */
#include "files/windows_names.h"

#include <algorithm>
#include <array>
#include <string>

#include "files/name_errors.h"

namespace files {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::u16string_view, 6> kDeviceNames = {u"CON", u"PRN",    u"AUX",
                                                             u"NUL", u"CONIN$", u"CONOUT$"};
// Followed by one digit 1 to 9 or a superscript one, two or three.
constexpr std::array<std::u16string_view, 2> kNumberedDevices = {u"COM", u"LPT"};
constexpr std::u16string_view kDeviceNumbers = u"123456789\u00b9\u00b2\u00b3";
// The device's name ends where an extension or a stream's name begins.
constexpr std::u16string_view kNameEnds = u".:";
constexpr std::u16string_view kWildcards = u"*?";

// Folds ASCII letters only, whatever the locale; superscript digits pass through unchanged.
char16_t upper(char16_t letter) {
    return letter >= u'a' && letter <= u'z' ? static_cast<char16_t>(letter - u'a' + u'A') : letter;
}

bool sameLetters(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return upper(x) == upper(y); });
}

}  // namespace

bool isReservedDeviceName(std::u16string_view name) {
    // Without a dot or colon find_first_of gives npos and substr keeps the whole name. "nul .txt"
    // becomes "nul " here and loses its space below.
    name = name.substr(0, name.find_first_of(kNameEnds));
    const std::size_t last = name.find_last_not_of(u' ');
    name = last == std::u16string_view::npos ? std::u16string_view{} : name.substr(0, last + 1);
    const auto matches = [&name](std::u16string_view device) { return sameLetters(name, device); };
    if (std::any_of(kDeviceNames.begin(), kDeviceNames.end(), matches)) return true;
    // Comparing the size first also keeps back() off an empty name, which ".txt" leaves.
    if (name.size() != kNumberedDevices.front().size() + 1 ||
        kDeviceNumbers.find(name.back()) == std::u16string_view::npos)
        return false;
    // The lambda holds name by reference, so for "COM1" it now compares "COM".
    name.remove_suffix(1);
    return std::any_of(kNumberedDevices.begin(), kNumberedDevices.end(), matches);
}

std::error_code windowsNameProblem(const fs::path& path) {
    for (const fs::path& component : path) {
        if (component.u16string().size() > kWindowsLongestName)
            return std::make_error_code(std::errc::filename_too_long);
    }
    // Only the last component is tested for a device, so nul/a.txt passes.
    if (isReservedDeviceName(path.filename().u16string())) return NameError::ReservedDevice;
    return {};
}

std::error_code windowsInputNameProblem(const fs::path& path) {
    if (const std::error_code problem = windowsNameProblem(path)) return problem;
    if (path.filename().u16string().find_first_of(kWildcards) != std::u16string::npos)
        return NameError::UnmatchedPattern;
    return {};
}

}  // namespace files
