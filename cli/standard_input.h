// Reading an answer file from a stream with no length to size a buffer from: standard input,
// piped from another program or redirected from a file.
#pragma once

#include <cstdio>

#include "cli/input_file.h"

namespace cli {

// Reads `stream` to its end, in the same terms as readInputFile: TooLarge once more than an
// answer file can hold has come (the rest is not read), CannotRead with the stream's error.
InputFile readStream(std::FILE* stream);

}  // namespace cli
