// The words of an annotation outside its dots: a file's name made into a legend line the font
// can draw, and the note's and the labels' texts as a picture file's metadata carries them.
#pragma once

#include <string>
#include <string_view>

#include "screen/annotation.h"

namespace screen {

// A file's name (UTF-8, else Latin-1) as a line of the legend: a character the font lacks
// shows as '?', and a name longer than a line is cut to the line. A name is what the file
// system gave, not what the user typed for the picture, so nothing of it is refused.
std::u32string legendName(std::string_view name);

// The note's lines, then a line "CH1: Eingang" for each label, in UTF-8; empty when the
// annotation has neither.
std::string annotationText(const Annotation& annotation);

}  // namespace screen
