// What the window title says: the program, the file shown, and after an action that failed or
// needed a warning, why, in a few German words like the rest of the window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "answer/render_answer.h"
#include "capture/failure.h"
#include "capture/identity.h"
#include "files/read_answer.h"

namespace shell {

inline constexpr std::string_view kProgramTitle = "Velumar";

// "Velumar", "Velumar – scope.dump", "Velumar – scope.dump – Bild kopiert",
// "Velumar – leer.dump: eine leere Datei"; the parts left out when empty.
std::string windowTitle(std::string_view shown, std::string_view note);

// Appends the part after the title's dash, with no dash before the first part; an empty part
// adds nothing.
void appendPart(std::string& text, std::string_view part);

// The name a file is shown by: its last component, as UTF-8.
std::string shownName(const std::filesystem::path& path);

// Why a file named in a drop could not be read, as the reader found: "weg.dump: nicht
// gefunden", a folder, no regular file, too large, unreadable.
std::string unreadableText(const std::filesystem::path& path, const files::ReadAnswer& read);

// Why an answer file gave no picture, or (WrongOpening) what its picture lacks; empty for a
// picture as the instrument showed it.
std::string answerText(const answer::AnswerResult& result);

// The notes of the window's own actions.
inline constexpr std::string_view kSeveralFiles = "mehrere Dateien – nur eine auf einmal";
inline constexpr std::string_view kCopied = "Bild kopiert";
inline constexpr std::string_view kClipboardBusy = "Zwischenablage belegt, nicht kopiert";
inline constexpr std::string_view kNothingToCopy = "kein Bild zum Kopieren";
inline constexpr std::string_view kNothingToSave = "kein Bild zum Speichern";
inline constexpr std::string_view kNoInstrument = "kein Gerät gewählt";
inline constexpr std::string_view kCaptureFailed = "Holen fehlgeschlagen: ";
inline constexpr std::string_view kCaptureNotKept = "Antwortdatei nicht gespeichert: ";
inline constexpr std::string_view kUnsavedCapture = "Aufnahme";
inline constexpr std::string_view kLiveStopped = "Live aus";
inline constexpr std::string_view kCaptureCancelled = "Holen abgebrochen";
inline constexpr std::string_view kInstrumentDialogTitle = "Gerät";
inline constexpr std::string_view kInstrumentPrompt =
    "Adresse des Oszilloskops: Host[:Port], TCPIP0::Host::Port::SOCKET, COM3 oder /dev/ttyACM0";

inline constexpr std::string_view kCheckInstrument = "Prüfen";
inline constexpr std::string_view kChoosePort = "Schnittstelle wählen";
inline constexpr std::string_view kNoPortFound = "keine serielle Schnittstelle gefunden";

// "zeichne scope.dump …", while the file's picture is drawn.
std::string drawingText(std::string_view name);

// What the instrument dialog's check found: "HAMEG HMO1024, Seriennummer 012345678, Firmware
// 04.530", a warning beside another maker's name, or why nothing answered.
std::string identityText(const capture::IdentityQuery& query);

// A few German words for why a capture failed: "keine Verbindung", "Gerät antwortet nicht", ...;
// the capture library's English sentence stays with the command line.
std::string_view captureFailureWords(capture::CaptureFailure failure);

// "Holen fehlgeschlagen: Verbindung abgelehnt (192.168.1.50)".
std::string captureFailedText(capture::CaptureFailure failure, std::string_view address);

// "hole Bild von 192.168.1.50 …", then "… 40 %" while the list comes in.
std::string captureProgressText(std::string_view address, std::uint64_t received,
                                std::uint64_t announced);

}  // namespace shell
