// Velumar.exe: the desktop program on Win32. The work is in the shell and in
// win32_platform.cpp; the arguments come as UTF-16, as the system keeps file names.
#include <windows.h>

#include <shellapi.h>

#include <filesystem>
#include <vector>

#include "shell/app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::vector<std::filesystem::path> arguments;
    int count = 0;
    if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) arguments.emplace_back(argv[i]);
        LocalFree(argv);
    }
    return shell::runApplication("Velumar.exe", arguments);
}
