// The standard streams on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "cli/console.h"

namespace cli {

// A console, not merely a character device: _isatty() also says yes for NUL.
bool standardOutputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

// The C runtime opens standard input in text mode, which would turn CR LF into LF and stop
// at the first 1A byte of a display list.
void readStandardInputAsBytes() { _setmode(_fileno(stdin), _O_BINARY); }

}  // namespace cli
