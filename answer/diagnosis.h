// What a file is and what became of it: a sound answer file, one that can be restored to
// exactly what the instrument sent, one whose damage is named, or another kind of file
// altogether. The words for it, in English for the command line and in German for the
// desktop program's window title.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "answer/repair.h"
#include "answer/soundness.h"
#include "response/byte_reader.h"

namespace answer {

enum class FileKind { AnswerFile, Empty, Png, Bmp, Jpeg, Gif, Zip, Gzip, Pdf, Text, Unknown };

enum class Verdict {
    Sound,
    Restorable,   // `restored` holds the file as the instrument sent it
    Damaged,      // an answer file that cannot be restored exactly
    NotAnAnswer,  // another kind of file, or one without any block header
};

struct Diagnosis {
    FileKind kind = FileKind::AnswerFile;
    Verdict verdict = Verdict::Sound;
    // Restorable: what the restoration undid; Damaged: the causes recognised (may be none).
    std::vector<Damage> damage;
    AnswerReading reading;   // of the bytes as they are, at the header found
    bool ambiguous = false;  // Damaged: more than one original would fit
    std::vector<std::uint8_t> restored;
};

Diagnosis diagnose(response::Bytes file);

// The same for a file of fileLength bytes of which only the first are at hand, as a reader
// that stops after the catalog window gives them: a file longer than its block, separator,
// catalog window and closing pair is named as damaged whatever the rest holds. Nothing is
// restored from a part of a file: restoring needs every byte.
Diagnosis diagnose(response::Bytes firstBytes, std::int64_t fileLength);

// The kind of file its first bytes announce; AnswerFile when they announce none of the others.
FileKind signatureKind(response::Bytes file);

// "a PNG picture", "plain text", "an empty file", ...
std::string kindText(FileKind kind);
// "a CR added before every line feed (saved in text mode)", "cut short: ...", ...
std::string damageText(Damage damage, const AnswerReading& reading);
// "no line end after the block", "the block is cut short: 5000 bytes announced, 4100 present"
std::string flawText(Flaw flaw, const AnswerReading& reading);

// One line's words: "sound", "damaged: ...; can be restored exactly",
// "a PNG picture, not an answer file", ...
std::string verdictText(const Diagnosis& diagnosis);
// What is wrong, without the verdict: the damage when it was recognised, else the flaws.
std::string problemText(const Diagnosis& diagnosis);
// A few German words for a window title; empty for a sound file.
std::string germanReason(const Diagnosis& diagnosis);

}  // namespace answer
