// The standard streams on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "cli/console.h"

namespace cli {

namespace {

// A console, not merely a character device: _isatty() also says yes for NUL.
bool isConsole(DWORD stream) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(stream), &mode) != 0;
}

}  // namespace

bool standardOutputIsTerminal() { return isConsole(STD_OUTPUT_HANDLE); }

bool standardInputIsTerminal() { return isConsole(STD_INPUT_HANDLE); }

bool standardErrorIsTerminal() { return isConsole(STD_ERROR_HANDLE); }

// The C runtime opens standard input in text mode, which would turn CR LF into LF and stop
// at the first 1A byte of a display list.
void readStandardInputAsBytes() { _setmode(_fileno(stdin), _O_BINARY); }

void writeStandardOutputAsBytes() { _setmode(_fileno(stdout), _O_BINARY); }

}  // namespace cli
