// The entry point on Windows: the arguments come as UTF-16 and go on as UTF-8, so that a file
// name in any script reaches the program whole, whatever the system's code page.
#include <windows.h>

#include <string>
#include <vector>

#include "cli/program.h"

namespace {

std::string utf8Of(const wchar_t* text) {
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string converted(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), length, nullptr, nullptr);
    converted.pop_back();  // the terminating zero
    return converted;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Names and messages are printed as UTF-8; the console shows them as such.
    ::SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(utf8Of(argv[i]));
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    pointers.push_back(nullptr);
    return cli::runVelumar(argc, pointers.data());
}
