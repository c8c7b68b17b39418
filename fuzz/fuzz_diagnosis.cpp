// Fuzzes the diagnosis of any file: what it is, whether it is sound, and the exact
// restoration. Besides the sanitizers it checks that a restored file is sound and, damaged
// again as the diagnosis says, is the file it was given, that a sound file damaged in a way a
// restoration undoes is restored exactly to itself or not at all, that a sound file is never
// restored or warned about, and that every verdict has its words.
#include <cstddef>
#include <cstdint>

#include "answer/diagnosis.h"
#include "cli/diagnosis_text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/restoration_check.h"
#include "shell/diagnosis_words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const response::Bytes file(data, size);
    const answer::Diagnosis diagnosis = answer::diagnose(file);
    const bool sound = diagnosis.verdict == answer::Verdict::Sound;
    VELUMAR_FUZZ_REQUIRE(sound == answer::isSound(file));
    if (sound) VELUMAR_FUZZ_REQUIRE(velumarfuzz::damagedCopiesRestoreToIt(file));
    VELUMAR_FUZZ_REQUIRE(sound == shell::germanReason(diagnosis).empty());
    VELUMAR_FUZZ_REQUIRE(!cli::verdictText(diagnosis).empty());
    if (answer::restores(diagnosis.verdict)) {
        VELUMAR_FUZZ_REQUIRE(answer::isSound(diagnosis.restored));
        VELUMAR_FUZZ_REQUIRE(!diagnosis.damage.empty());
        VELUMAR_FUZZ_REQUIRE(velumarfuzz::damagedAgainGives(diagnosis, file));
    } else {
        VELUMAR_FUZZ_REQUIRE(diagnosis.restored.empty());
    }
    if (diagnosis.verdict == answer::Verdict::Damaged)
        VELUMAR_FUZZ_REQUIRE(!cli::problemText(diagnosis).empty());
    return 0;
}
