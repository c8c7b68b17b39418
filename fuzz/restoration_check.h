// What a restoration promises, checked the other way round: the restored file, damaged again by
// the changes the diagnosis names, is the file the diagnosis was given; and a sound file,
// damaged, is restored exactly to itself or not at all.
#pragma once

#include "answer/diagnosis.h"
#include "response/byte_reader.h"

namespace velumarfuzz {

// The changes to every byte are done again to the whole file (a channel changes the text around
// the answer too); the text before the answer is whatever the file holds there, and there is
// some exactly when the diagnosis names it; a lost lead or closing is lost again. A file
// restored exactly has no bytes supplied, one whose picture was restored has some. A damage
// that loses information is never undone, so it never checks out.
bool damagedAgainGives(const answer::Diagnosis& diagnosis, response::Bytes file);

// The same promise from the other side: a sound file, damaged in one of the ways a restoration
// undoes, is restored exactly to nothing but itself (it is an original that yields the damaged
// bytes, so an exact restoration that finds another has missed it).
bool damagedCopiesRestoreToIt(response::Bytes soundFile);

}  // namespace velumarfuzz
