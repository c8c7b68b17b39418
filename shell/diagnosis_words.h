// The diagnosis of a dropped file in the few German words the window title has room for.
#pragma once

#include <string>

#include "answer/diagnosis.h"

namespace shell {

// "Zeilenenden als CR LF gespeichert, wiederhergestellt", "PNG-Bild, keine Antwortdatei", ...;
// empty for a sound file.
std::string germanReason(const answer::Diagnosis& diagnosis);

}  // namespace shell
