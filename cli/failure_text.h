// Why an input gave no picture (or only the graticule), in the plain words `velumar` prints
// after the input's name.
#pragma once

#include <string>

#include "answer/diagnosis.h"
#include "answer/render_answer.h"
#include "files/read_answer.h"

namespace cli {

// "" for a rendered picture; a warning's words for the graticule-only picture of a list that
// opens with other commands; otherwise why there is no picture.
std::string failureText(const answer::AnswerResult& result);

// Why a damaged or restorable file gave no picture: the renderer's reason and the damage.
std::string failureText(const answer::AnswerResult& result, const answer::Diagnosis& diagnosis);

// The warning for a picture drawn from a file that is not sound, from its restored bytes
// (drawnRestored) or from its bytes as they are; "" for a sound file.
std::string warningText(const answer::Diagnosis& diagnosis, const answer::AnswerResult& result,
                        bool drawnRestored);

// Why the file could not be read; "" when it was.
std::string failureText(const files::ReadAnswer& file);

}  // namespace cli
