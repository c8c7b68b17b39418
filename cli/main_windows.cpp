// The entry point on Windows: the arguments come as UTF-16 and go on as UTF-8, so that a file
// name in any script reaches the program whole, whatever the system's code page. Neither
// cmd.exe nor PowerShell expands "*.dump"; the program does, as Windows programs do.
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program.h"

namespace {

constexpr std::wstring_view kWildcards = L"*?";
constexpr std::wstring_view kSeparators = L"\\/:";

std::string utf8Of(const wchar_t* text) {
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string converted(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), length, nullptr, nullptr);
    converted.pop_back();  // the terminating zero
    return converted;
}

// The folder part of a path as typed, with its separator: "pictures\" of "pictures\*.dump".
std::wstring_view folderOf(std::wstring_view path) {
    const std::size_t separator = path.find_last_of(kSeparators);
    return separator == std::wstring_view::npos ? std::wstring_view{}
                                                : path.substr(0, separator + 1);
}

// A wildcard in the last component of an argument that is no option; a wildcard in a folder's
// name is left to the command, as Windows programs leave it.
bool isPattern(std::wstring_view argument) {
    if (argument.empty() || argument.front() == L'-') return false;
    return argument.substr(folderOf(argument).size()).find_first_of(kWildcards) !=
           std::wstring_view::npos;
}

// The names the pattern matches, with the pattern's folder, in the order of their names; none
// when nothing matches.
std::vector<std::wstring> matchesOf(std::wstring_view pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const std::wstring wanted(pattern);
    const HANDLE search = ::FindFirstFileExW(wanted.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(std::wstring(folderOf(pattern)) + found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// Each pattern replaced by what it matches; one that matches nothing stays, for the command to
// name as a pattern no file matches.
std::vector<std::string> expandedArguments(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        const std::vector<std::wstring> matches =
            i > 0 && isPattern(argv[i]) ? matchesOf(argv[i]) : std::vector<std::wstring>{};
        if (matches.empty()) {
            arguments.push_back(utf8Of(argv[i]));
            continue;
        }
        for (const std::wstring& match : matches) arguments.push_back(utf8Of(match.c_str()));
    }
    return arguments;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Names and messages are printed as UTF-8; the console shows them as such.
    ::SetConsoleOutputCP(CP_UTF8);
    const std::vector<std::string> arguments = expandedArguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    pointers.push_back(nullptr);
    // The name the user types on Windows, where velumar.exe would clash with Velumar.exe.
    return cli::runVelumar("velumar-cli", static_cast<int>(arguments.size()), pointers.data());
}
