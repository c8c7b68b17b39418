#include "fuzz/restoration_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "answer/answer_file.h"
#include "answer/diagnosis.h"
#include "tests/support/damage.h"

namespace velumarfuzz {
namespace {

using answer::Damage;
using testsupport::ByteVector;

struct ByteChange {
    Damage damage;
    ByteVector (*change)(const ByteVector&);
};

// In the order a file meets them, whatever order the diagnosis names them in: FF is doubled
// before UTF-8 writes it as C3 BF (after it there is no FF left to double); a CR before each LF
// goes with either.
constexpr std::array<ByteChange, 3> kByteChanges{{
    {Damage::DoubledFF, testsupport::doubleFF},
    {Damage::Utf8Encoded, testsupport::latin1AsUtf8},
    {Damage::CarriageReturnsAdded, testsupport::addCarriageReturns},
}};

constexpr auto kLeadLength = static_cast<std::size_t>(answer::kLeadLength);
constexpr auto kClosingLength = static_cast<std::size_t>(answer::kClosingLength);

bool isByteChange(Damage damage) {
    return std::any_of(kByteChanges.begin(), kByteChanges.end(),
                       [&](const ByteChange& change) { return change.damage == damage; });
}

bool isTextBefore(Damage damage) {
    return damage == Damage::ExtraLead || damage == Damage::TextBeforeAnswer;
}

bool undoable(Damage damage) {
    return isByteChange(damage) || isTextBefore(damage) || answer::suppliesBytes(damage);
}

bool names(const answer::Diagnosis& diagnosis, Damage damage) {
    return std::find(diagnosis.damage.begin(), diagnosis.damage.end(), damage) !=
           diagnosis.damage.end();
}

// The restored bytes from `front` to `back` before their end, changed as the diagnosis says.
ByteVector changedAgain(const answer::Diagnosis& diagnosis, std::size_t front, std::size_t back) {
    ByteVector bytes(diagnosis.restored.begin() + static_cast<std::ptrdiff_t>(front),
                     diagnosis.restored.end() - static_cast<std::ptrdiff_t>(back));
    for (const ByteChange& change : kByteChanges)
        if (names(diagnosis, change.damage)) bytes = change.change(bytes);
    return bytes;
}

bool endsWith(response::Bytes file, const ByteVector& tail, bool withTextBefore) {
    const bool longer = file.size() > tail.size();
    return (withTextBefore ? longer : file.size() == tail.size()) &&
           std::equal(tail.rbegin(), tail.rend(), file.rbegin());
}

}  // namespace

bool damagedAgainGives(const answer::Diagnosis& diagnosis, response::Bytes file) {
    if (!std::all_of(diagnosis.damage.begin(), diagnosis.damage.end(), undoable)) return false;
    const bool supplied =
        std::any_of(diagnosis.damage.begin(), diagnosis.damage.end(), answer::suppliesBytes);
    if (supplied != (diagnosis.verdict == answer::Verdict::PictureRestored)) return false;
    const bool leadLost = names(diagnosis, Damage::LeadMissing);
    const bool closingLost = names(diagnosis, Damage::ClosingMissing);
    const bool textBefore = std::any_of(diagnosis.damage.begin(), diagnosis.damage.end(),
                                        isTextBefore);
    if ((leadLost && textBefore) || diagnosis.restored.size() < kLeadLength + kClosingLength)
        return false;
    // A lost lead or closing may be lost in part or whole: the file starts with what is left of
    // the one and ends with what is left of the other.
    const std::size_t fewestFront = leadLost ? 1 : 0;
    const std::size_t mostFront = leadLost ? kLeadLength : 0;
    const std::size_t fewestBack = closingLost ? 1 : 0;
    const std::size_t mostBack = closingLost ? kClosingLength : 0;
    for (std::size_t front = fewestFront; front <= mostFront; ++front)
        for (std::size_t back = fewestBack; back <= mostBack; ++back)
            if (endsWith(file, changedAgain(diagnosis, front, back), textBefore))
                return true;
    return false;
}

bool damagedCopiesRestoreToIt(response::Bytes soundFile) {
    const ByteVector original(soundFile.begin(), soundFile.end());
    const ByteVector copies[] = {
        testsupport::addCarriageReturns(original),
        testsupport::doubleFF(original),
        testsupport::latin1AsUtf8(original),
        testsupport::withPrefix("\r\n\r\n", original),
        testsupport::withPrefix(":DISP:DUMP? ALL\r\n", original),
        testsupport::addCarriageReturns(testsupport::withPrefix("> ", original)),
    };
    for (const ByteVector& copy : copies) {
        if (copy == original) continue;
        const answer::Diagnosis diagnosis = answer::diagnose(copy);
        if (diagnosis.verdict == answer::Verdict::Restorable && diagnosis.restored != original)
            return false;
    }
    return true;
}

}  // namespace velumarfuzz
