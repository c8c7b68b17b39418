#include "shell/feedback.h"

#include <system_error>

namespace shell {

namespace {

constexpr std::string_view kSeparator = " – ";

}  // namespace

std::string windowTitle(std::string_view shown, std::string_view note) {
    std::string title(kProgramTitle);
    if (!shown.empty()) (title += kSeparator) += shown;
    if (!note.empty()) (title += kSeparator) += note;
    return title;
}

std::string shownName(const std::filesystem::path& path) {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
}

std::string unreadableText(const std::filesystem::path& path) {
    std::error_code error;
    const std::string name = shownName(path) + ": ";
    if (!std::filesystem::exists(path, error)) return name + "nicht gefunden";
    if (std::filesystem::is_directory(path, error)) return name + "ein Ordner, keine Datei";
    if (!std::filesystem::is_regular_file(path, error)) return name + "keine gewöhnliche Datei";
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    if (!error && length > static_cast<std::uintmax_t>(answer::kMaxAnswerFileLength))
        return name + "zu groß für eine Antwortdatei";
    return name + "nicht lesbar";
}

std::string captureProgressText(std::string_view address, std::uint64_t received,
                                std::uint64_t announced) {
    std::string text = "hole Bild von " + std::string(address) + " …";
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

std::string answerText(const answer::AnswerResult& result) {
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
            return "zu groß für eine Antwortdatei";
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
