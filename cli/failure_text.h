// Why an input gave no picture (or only the graticule), in the plain words `velumar` prints
// after the input's name.
#pragma once

#include <string>

#include "cli/input_file.h"
#include "shell/answer_file.h"

namespace cli {

// "" for a rendered picture; a warning's words for the graticule-only picture of a list that
// opens with other commands; otherwise why there is no picture.
std::string failureText(const shell::AnswerResult& result);

// Why the file could not be read; "" when it was.
std::string failureText(const InputFile& file);

}  // namespace cli
