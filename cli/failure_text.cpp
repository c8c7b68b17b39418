/*
 * Chooses the words for an input that could not be read, gave no picture, or gave one that needs a
 * warning. The failureText overloads follow the stages of the work: one explains a failed read,
 * one a render result, and one adds the diagnosis to the render result's reason. warningText
 * covers pictures that were drawn in spite of damage. An empty string means there is nothing to
 * tell.
 */
#include "cli/failure_text.h"

#include "cli/diagnosis_text.h"
#include "files/name_errors.h"

namespace cli {

namespace {

// The format counts lengths in signed 32 bits, so an answer file stays below 2 GiB.
constexpr const char* kTooLargeText = "the file is 2 GiB or larger, which no display dump is";

}  // namespace

std::string failureText(const answer::AnswerResult& result) {
    // Tested before the status, so that a lack of memory is told whatever the status says; a Sound
    // status would otherwise give an empty string.
    if (result.noCanvas()) return "not enough memory for the picture";
    switch (result.status) {
        case answer::AnswerStatus::Sound:
            return "";
        case answer::AnswerStatus::WrongOpening:
            return "the display list does not open with the instrument's opening commands; "
                   "the picture shows the graticule only";
        case answer::AnswerStatus::Empty:
            return "the file is empty";
        case answer::AnswerStatus::TooLarge:
            return kTooLargeText;
        case answer::AnswerStatus::NoHeader:
            return "not a display dump: byte 2 is not the '#' that opens the display list's "
                   "block";
        case answer::AnswerStatus::BlockLengthZero:
            return "the display list is empty: its block header gives the length 0";
        case answer::AnswerStatus::BlockTooLong:
            // The unit is written once: 5000 announced and 4100 present read "announces 5000 bytes
            // of display list, and only 4100 follow".
            return "the file is cut short: the block header announces " +
                   bytesText(result.layout.blockLength) + " of display list, and only " +
                   std::to_string(result.layout.available) + " follow";
    }
    return "no picture";
}

std::string failureText(const answer::AnswerResult& result, const answer::Diagnosis& diagnosis) {
    const std::string reason = failureText(result);
    // This case returns early because problemText already lists all the damage; going on to the
    // loop would tell it twice.
    if (diagnosis.verdict == answer::Verdict::Restorable) {
        return reason + "; damaged: " + problemText(diagnosis) +
               "; can be restored exactly (without --no-repair, or by velumar repair)";
    }
    // Every phrase brings its own "; " because it follows the reason. Flaws are not added: with no
    // recognised damage the reason stands alone.
    std::string damage;
    for (const answer::Damage kind : diagnosis.damage) {
        // The renderer's reason already gives the lengths of a file cut short.
        if (kind == answer::Damage::CutShort) continue;
        damage += "; " + damageText(kind, diagnosis.reading);
    }
    return reason + damage;
}

std::string warningText(const answer::Diagnosis& diagnosis, const answer::AnswerResult& result,
                        bool drawnRestored) {
    // The text starts with its own "; ", so it can be appended to a warning or take the place of
    // its ending. It is empty unless the list has the wrong opening.
    const std::string graticuleOnly = result.status == answer::AnswerStatus::WrongOpening
                                          ? "; the picture shows the graticule only"
                                          : "";
    // Sound, Restorable and PictureRestored return from inside the switch. Damaged and NotAnAnswer
    // share the ending below it, where drawnRestored plays no part.
    switch (diagnosis.verdict) {
        case answer::Verdict::Sound:
            return "";
        case answer::Verdict::Restorable:
            return "damaged: " + problemText(diagnosis) +
                   (drawnRestored ? "; drawn from the restored bytes (velumar repair writes them)"
                                  : "; drawn as it is, though it can be restored exactly") +
                   graticuleOnly;
        case answer::Verdict::PictureRestored:
            return "damaged: " + problemText(diagnosis) +
                   (drawnRestored ? "; the picture drawn from the restored bytes, with CR LF "
                                    "supplied for the missing bytes (velumar repair writes them)"
                                  : "; drawn as it is, though its picture can be restored") +
                   graticuleOnly;
        case answer::Verdict::Damaged:
        case answer::Verdict::NotAnAnswer:
            break;
    }
    // A list that opens with other commands says so itself when nothing else explains it.
    if (diagnosis.damage.empty() && result.status == answer::AnswerStatus::WrongOpening)
        return failureText(result);
    // The graticule notice replaces "drawn as its bytes say" here, whereas the restorable cases
    // append it after how the picture was drawn. Without recognised damage, problemText supplies
    // the flaws.
    return "damaged: " + problemText(diagnosis) +
           (graticuleOnly.empty() ? "; drawn as its bytes say" : graticuleOnly);
}

// The system's own message is added only for a failed open or read; the other states are explained
// from the status and the lengths.
std::string failureText(const files::ReadAnswer& file) {
    switch (file.status) {
        case files::ReadStatus::Read:
            return "";
        case files::ReadStatus::CannotOpen:
            // Where the shell expands no patterns, one the program found no file for.
            if (file.error == files::NameError::UnmatchedPattern)
                return "no file matches this pattern";
            return "cannot open it: " + file.error.message();
        case files::ReadStatus::NotAFile:
            return "not a regular file; to read from a pipe or a device, give - and send it to "
                   "standard input";
        case files::ReadStatus::TooLarge:
            // The same words as for the renderer's TooLarge, so the user reads one message
            // whichever stage refuses the file.
            return kTooLargeText;
        case files::ReadStatus::NoMemory:
            return "not enough memory to read its " + bytesText(file.length);
        case files::ReadStatus::CannotRead:
            return "cannot read it: " + file.error.message();
        case files::ReadStatus::ShortRead:
            // bytes holds what arrived and length what was expected, giving for example "3000 of
            // 5000 bytes".
            return "the file shrank while it was read, " + std::to_string(file.bytes.size()) +
                   " of " + bytesText(file.length) + "; is it still being written?";
    }
    return "cannot read it";
}

}  // namespace cli
