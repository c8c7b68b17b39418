// The diagnosis of an answer file in the command line's English words: what a file is, what
// damage it shows, how each flaw of its layout reads, and the one-line verdict.
#pragma once

#include <cstdint>
#include <string>

#include "answer/diagnosis.h"

namespace cli {

// "1 byte", "5000 bytes".
std::string bytesText(std::int64_t count);

// "a PNG picture", "plain text", "an empty file", ...
std::string kindText(answer::FileKind kind);
// "a CR added before every line feed (saved in text mode)", "cut short: ...", ...
std::string damageText(answer::Damage damage, const answer::AnswerReading& reading);
// "the display list does not read to its end record", "the block is cut short: 5000 bytes
// announced, 4100 present", ...
std::string flawText(answer::Flaw flaw, const answer::AnswerReading& reading);

// One line's words: "sound", "damaged: ...; can be restored exactly",
// "a PNG picture, not an answer file", ...
std::string verdictText(const answer::Diagnosis& diagnosis);
// What is wrong, without the verdict: the damage when it was recognised, else the flaws.
std::string problemText(const answer::Diagnosis& diagnosis);

// A file of another kind than an answer file, told by its verdict alone and drawn by no
// command; an empty file is told as the renderer tells it.
bool isOtherKind(const answer::Diagnosis& diagnosis);

// The warning of a picture drawn from the whole records of a file cut inside its block:
// "cut short: 4100 of the 5000 bytes of display list arrived; drawn from the 4096 bytes of
// whole records among them, every curve red: the catalog came after the cut".
std::string partialText(const answer::Diagnosis& diagnosis, std::int64_t recordBytes);

}  // namespace cli
