// The window's German words for what the reader and the capture library report.
#include "shell/feedback.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using capture::CaptureFailure;

// Pins the wording of each kind listed and that no two share it. The table is kept by hand, so a
// new kind is not covered until it gets a row.
TEST(CaptureFailureWords, EveryKindHasItsOwnFewGermanWords) {
    const struct {
        CaptureFailure failure;
        std::string_view words;
    } cases[] = {
        {CaptureFailure::AddressInvalid, "Adresse ungültig"},
        {CaptureFailure::NameNotFound, "Hostname unbekannt"},
        {CaptureFailure::Refused, "Verbindung abgelehnt"},
        {CaptureFailure::NoConnection, "keine Verbindung"},
        {CaptureFailure::PortUnavailable, "Schnittstelle nicht verfügbar"},
        {CaptureFailure::Silent, "Gerät antwortet nicht"},
        {CaptureFailure::ClosedEarly, "Verbindung vorzeitig getrennt"},
        {CaptureFailure::Malformed, "Antwort fehlerhaft"},
        {CaptureFailure::TooLarge, "Antwort zu groß"},
        {CaptureFailure::LinkFailed, "Übertragungsfehler"},
    };
    // Holds views and no copies, which is fine because the words are literals that live as long as
    // the program.
    std::set<std::string_view> seen;
    for (const auto& c : cases) {
        EXPECT_EQ(shell::captureFailureWords(c.failure), c.words);
        // The second part of insert's result is false when the words are already in the set, so a
        // text used twice fails even if both rows expect it.
        EXPECT_TRUE(seen.insert(c.words).second) << c.words << " says two kinds alike";
    }
    // Kept out of the table because it is no failure: it has no words at all.
    EXPECT_EQ(shell::captureFailureWords(CaptureFailure::None), "");
}

// The reader's own status says why, not a second look at the file system afterwards.
TEST(UnreadableText, SaysInGermanWhyTheReaderReadNothing) {
    using files::ReadStatus;
    // Makes a code of the generic category, so the table needs no native error numbers of one
    // system.
    const auto errorOf = [](std::errc error) { return std::make_error_code(error); };
    // A failed open is the status whose words depend on the error: a missing file and a path that
    // leads through something other than a folder read alike, while a folder is named as such.
    const struct {
        ReadStatus status;
        std::error_code error;
        std::string_view words;
    } cases[] = {
        {ReadStatus::CannotOpen, errorOf(std::errc::no_such_file_or_directory), "nicht gefunden"},
        {ReadStatus::CannotOpen, errorOf(std::errc::not_a_directory), "nicht gefunden"},
        {ReadStatus::CannotOpen, errorOf(std::errc::is_a_directory), "ein Ordner, keine Datei"},
        {ReadStatus::CannotOpen, errorOf(std::errc::permission_denied), "nicht lesbar"},
        {ReadStatus::NotAFile, {}, "keine gewöhnliche Datei"},
        {ReadStatus::TooLarge, {}, "zu groß für eine Antwortdatei"},
        {ReadStatus::NoMemory, {}, "nicht lesbar"},
        {ReadStatus::CannotRead, errorOf(std::errc::io_error), "nicht lesbar"},
        {ReadStatus::ShortRead, {}, "nicht lesbar"},
    };
    // Folder and file name both carry an umlaut, but the message may hold the file name alone:
    // "Messung ä" must not appear in it.
    const std::filesystem::path path = std::filesystem::path(u8"Messung ä") / u8"Kanal ö.dump";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // Filled in by hand, so the path need not exist on disk; the members not set here keep
        // their defaults.
        files::ReadAnswer read;
        read.status = c.status;
        read.error = c.error;
        EXPECT_EQ(shell::unreadableText(path, read), "Kanal ö.dump: " + std::string(c.words));
    }
}

// The address is repeated in brackets as it was given, be it a network address or the name of a
// serial port.
TEST(CaptureFailedText, NamesWhyAndTheAddressAfterThePrefix) {
    EXPECT_EQ(shell::captureFailedText(CaptureFailure::Silent, "192.168.1.50"),
              "Holen fehlgeschlagen: Gerät antwortet nicht (192.168.1.50)");
    EXPECT_EQ(shell::captureFailedText(CaptureFailure::PortUnavailable, "COM3"),
              "Holen fehlgeschlagen: Schnittstelle nicht verfügbar (COM3)");
}

}  // namespace
