/*
 * Turns the results of reading, capturing, identifying and decoding into short German phrases,
 * keeping no state between calls. The phrase functions return views of string literals, and the
 * functions that build longer texts copy these into strings of their own. An empty phrase means
 * there is nothing to report; appendPart drops such a part, so windowTitle takes a result's text
 * without a check first. The switches have no default label: a value without a case reaches the
 * general phrase after the switch.
 */
#include "shell/feedback.h"

#include <system_error>

#include "files/path_text.h"

namespace shell {

namespace {

constexpr std::string_view kSeparator = " – ";
constexpr std::string_view kTooLarge = "zu groß für eine Antwortdatei";

// not_a_directory arises when a component before the last is a plain file, as in a.dump/b.dump, so
// for the user that file is missing too. Comparing with std::errc matches the portable meaning, so
// a system's own error numbers are covered as well.
bool isMissing(const std::error_code& error) {
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

std::string_view unreadableWords(const files::ReadAnswer& read) {
    using files::ReadStatus;
    switch (read.status) {
        case ReadStatus::Read:
            return "";
        // Only here does the error code refine the words; other errors, such as a denied
        // permission, leave the switch for the general phrase.
        case ReadStatus::CannotOpen:
            if (isMissing(read.error)) return "nicht gefunden";
            if (read.error == std::errc::is_a_directory) return "ein Ordner, keine Datei";
            break;
        case ReadStatus::NotAFile:
            return "keine gewöhnliche Datei";
        case ReadStatus::TooLarge:
            return kTooLarge;
        case ReadStatus::NoMemory:
        case ReadStatus::CannotRead:
        case ReadStatus::ShortRead:
            break;
    }
    return "nicht lesbar";
}

}  // namespace

void appendPart(std::string& text, std::string_view part) {
    if (part.empty()) return;
    if (!text.empty()) text += kSeparator;
    text += part;
}

// The title starts with the program's name, so every part that is not empty gets a dash: no file
// and the note "Bild kopiert" give "Velumar – Bild kopiert".
std::string windowTitle(std::string_view shown, std::string_view note) {
    std::string title(kProgramTitle);
    appendPart(title, shown);
    appendPart(title, note);
    return title;
}

// A path that ends in a separator has an empty last component, and so no name to show.
std::string shownName(const std::filesystem::path& path) {
    return files::utf8Of(path.filename());
}

// Meant for a read that failed: with ReadStatus::Read the words are empty and the text ends after
// the colon.
std::string unreadableText(const std::filesystem::path& path, const files::ReadAnswer& read) {
    return shownName(path) + ": " + std::string(unreadableWords(read));
}

std::string captureProgressText(std::string_view address, std::uint64_t received,
                                std::uint64_t announced) {
    std::string text = "hole Bild von " + std::string(address) + " …";
    // An announced length of 0 shows no percentage, which also keeps the division from a zero
    // divisor. The division rounds down: 1000 of 2500 bytes give 40, and 2499 give 99, so 100
    // appears only once everything announced is in.
    if (announced > 0) text += " " + std::to_string(received * 100 / announced) + " %";
    return text;
}

std::string_view captureFailureWords(capture::CaptureFailure failure) {
    using capture::CaptureFailure;
    switch (failure) {
        case CaptureFailure::None:
            return "";
        case CaptureFailure::AddressInvalid:
            return "Adresse ungültig";
        case CaptureFailure::NameNotFound:
            return "Hostname unbekannt";
        case CaptureFailure::Refused:
            return "Verbindung abgelehnt";
        case CaptureFailure::NoConnection:
            return "keine Verbindung";
        case CaptureFailure::PortUnavailable:
            return "Schnittstelle nicht verfügbar";
        case CaptureFailure::Silent:
            return "Gerät antwortet nicht";
        case CaptureFailure::ClosedEarly:
            return "Verbindung vorzeitig getrennt";
        case CaptureFailure::Malformed:
            return "Antwort fehlerhaft";
        case CaptureFailure::TooLarge:
            return "Antwort zu groß";
        case CaptureFailure::LinkFailed:
            return "Übertragungsfehler";
    }
    return "Übertragungsfehler";
}

std::string captureFailedText(capture::CaptureFailure failure, std::string_view address) {
    return std::string(kCaptureFailed) + std::string(captureFailureWords(failure)) + " (" +
           std::string(address) + ")";
}

std::string drawingText(std::string_view name) { return "zeichne " + std::string(name) + " …"; }

std::string identityText(const capture::IdentityQuery& query) {
    // A failure of None has no words, so the phrase for a malformed answer stands in and the
    // dialog does not stay blank. The identity is dereferenced only past this branch.
    if (!query) {
        const std::string_view words = captureFailureWords(query.failure);
        return std::string(words.empty() ? captureFailureWords(capture::CaptureFailure::Malformed)
                                         : words);
    }
    const capture::Identity& identity = *query.identity;
    std::string text = identity.maker + " " + identity.model;
    // An instrument that keeps a field to itself sends 0 there.
    if (!identity.serialNumber.empty() && identity.serialNumber != "0")
        text += ", Seriennummer " + identity.serialNumber;
    if (!identity.firmware.empty() && identity.firmware != "0")
        text += ", Firmware " + identity.firmware;
    if (!capture::isHamegMaker(identity.maker))
        text += " – kein Hameg-Gerät, das Holen geht vielleicht trotzdem";
    return text;
}

std::string answerText(const answer::AnswerResult& result) {
    // Asked before the status: with Sound the switch would return an empty text, and the absent
    // picture would go unexplained.
    if (result.noCanvas()) return "zu wenig Speicher für das Bild";
    using answer::AnswerStatus;
    switch (result.status) {
        case AnswerStatus::Sound:
            return "";
        case AnswerStatus::WrongOpening:
            return "nur das Raster: die Liste beginnt nicht wie erwartet";
        case AnswerStatus::Empty:
            return "eine leere Datei";
        case AnswerStatus::TooLarge:
            return std::string(kTooLarge);
        case AnswerStatus::NoHeader:
            return "keine Antwortdatei";
        case AnswerStatus::BlockLengthZero:
            return "leere Bildliste";
        case AnswerStatus::BlockTooLong:
            return "abgeschnitten";
    }
    return "keine Antwortdatei";
}

}  // namespace shell
