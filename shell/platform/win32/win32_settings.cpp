// What the program keeps between runs, under HKEY_CURRENT_USER\Software\Velumar, and the
// user's documents folder, where the first save dialog opens.
#include "shell/platform/platform.h"

#include <windows.h>

#include <shlobj.h>

#include <cwchar>
#include <string>

#include "win32_utf16.h"

namespace platform {
namespace {

using win32::narrow;
using win32::widen;

constexpr wchar_t kSettingsKey[] = L"Software\\Velumar";

}  // namespace

// An empty path means that the folder could not be found.
std::filesystem::path documentsFolder() {
    PWSTR path = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path)) && path != nullptr)
        folder = path;
    // The caller has to free the string, also when the call failed; CoTaskMemFree accepts null.
    CoTaskMemFree(path);
    return folder;
}

// Asks for the size first and for the text second. A missing value, one that is not a REG_SZ and a
// failed read give the same empty string as a stored empty one.
std::string readSetting(std::string_view key) {
    const std::wstring name = widen(key);
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS ||
        bytes < sizeof(wchar_t))
        return {};
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name.c_str(), RRF_RT_REG_SZ, nullptr,
                     value.data(), &bytes) != ERROR_SUCCESS)
        return {};
    // The byte count includes the terminator: "abc" takes 8 bytes, so value has 4 characters until
    // it is cut to 3 here.
    value.resize(wcsnlen(value.c_str(), value.size()));
    return narrow(value);
}

void writeSetting(std::string_view key, std::string_view value) {
    HKEY settings = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &settings, nullptr) != ERROR_SUCCESS)
        return;
    const std::wstring name = widen(key);
    const std::wstring text = widen(value);
    // A REG_SZ is sized in bytes with its terminator, so 3 characters are stored as 8 bytes.
    RegSetValueExW(settings, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(settings);
}

}  // namespace platform
