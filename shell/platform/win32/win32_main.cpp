// Velumar.exe: the desktop program on Win32. The work is in the shell and in
// win32_platform.cpp; there are no arguments to read and the exit code is always 0.
#include <windows.h>

#include "shell/app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return shell::runApplication(); }
