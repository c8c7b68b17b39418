// What a file is and what became of it: a sound answer file, one that can be restored to
// exactly what the instrument sent, one whose picture can be restored with free bytes
// supplied, one whose damage is named, or another kind of file altogether. Kinds and numbers
// only: the command line and the desktop program each put them in their own words.
#pragma once

#include <cstdint>
#include <vector>

#include "answer/repair.h"
#include "answer/soundness.h"
#include "response/byte_reader.h"

namespace answer {

enum class FileKind { AnswerFile, Empty, Png, Bmp, Jpeg, Gif, Zip, Gzip, Pdf, Text, Unknown };

enum class Verdict {
    Sound,
    Restorable,       // `restored` holds the file as the instrument sent it
    PictureRestored,  // `restored` gives the screen the instrument sent; free bytes supplied
    Damaged,          // an answer file whose screen cannot be restored
    NotAnAnswer,  // another kind of file, or one without any block header
};

struct Diagnosis {
    FileKind kind = FileKind::AnswerFile;
    Verdict verdict = Verdict::Sound;
    // Restorable and PictureRestored: what the restoration undid and supplied; Damaged: the
    // causes recognised (may be none).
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

// Whether the diagnosis restored the file or its picture, so that `restored` holds bytes.
constexpr bool restores(Verdict verdict) {
    return verdict == Verdict::Restorable || verdict == Verdict::PictureRestored;
}

}  // namespace answer
