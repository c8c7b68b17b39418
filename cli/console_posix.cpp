// The standard streams on POSIX systems.
#include <unistd.h>

#include "cli/console.h"

namespace cli {

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool standardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// POSIX streams never translate line ends.
void readStandardInputAsBytes() {}
void writeStandardOutputAsBytes() {}

}  // namespace cli
