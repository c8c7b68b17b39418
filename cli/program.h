// velumar's whole command line, from its arguments as UTF-8 text to the exit status. Each
// system's entry point turns its own command line into these arguments.
#pragma once

#include <string_view>

namespace cli {

// `name` is the program's name as the user types it, which its messages, hints and help use:
// velumar, or velumar-cli on Windows.
int runVelumar(std::string_view name, int argc, const char* const* argv);

}  // namespace cli
