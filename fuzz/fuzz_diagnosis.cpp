// Fuzzes the diagnosis of any file: what it is, whether it is sound, and the exact
// restoration. Besides the sanitizers it checks that a restored file is sound, that a sound
// file is never restored or warned about, and that every verdict has its words.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "response/diagnosis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const response::Bytes file(data, size);
    const response::Diagnosis diagnosis = response::diagnose(file);
    const bool sound = diagnosis.verdict == response::Verdict::Sound;
    VELUMAR_FUZZ_REQUIRE(sound == response::isSound(file));
    VELUMAR_FUZZ_REQUIRE(sound == response::germanReason(diagnosis).empty());
    VELUMAR_FUZZ_REQUIRE(!response::verdictText(diagnosis).empty());
    if (diagnosis.verdict == response::Verdict::Restorable) {
        VELUMAR_FUZZ_REQUIRE(response::isSound(diagnosis.restored));
        VELUMAR_FUZZ_REQUIRE(!diagnosis.damage.empty());
    } else {
        VELUMAR_FUZZ_REQUIRE(diagnosis.restored.empty());
    }
    if (diagnosis.verdict == response::Verdict::Damaged)
        VELUMAR_FUZZ_REQUIRE(!response::problemText(diagnosis).empty());
    return 0;
}
