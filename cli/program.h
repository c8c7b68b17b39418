// velumar's whole command line, from its arguments as UTF-8 text to the exit status. Each
// system's entry point turns its own command line into these arguments.
#pragma once

namespace cli {

int runVelumar(int argc, const char* const* argv);

}  // namespace cli
