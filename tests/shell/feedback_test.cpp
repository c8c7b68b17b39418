// The window's German words for what the capture library reports in English.
#include "shell/feedback.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using capture::CaptureFailure;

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
    std::set<std::string_view> seen;
    for (const auto& c : cases) {
        EXPECT_EQ(shell::captureFailureWords(c.failure), c.words);
        EXPECT_TRUE(seen.insert(c.words).second) << c.words << " says two kinds alike";
    }
    EXPECT_EQ(shell::captureFailureWords(CaptureFailure::None), "");
}

TEST(CaptureFailedText, NamesWhyAndTheAddressAfterThePrefix) {
    EXPECT_EQ(shell::captureFailedText(CaptureFailure::Silent, "192.168.1.50"),
              "Holen fehlgeschlagen: Gerät antwortet nicht (192.168.1.50)");
    EXPECT_EQ(shell::captureFailedText(CaptureFailure::PortUnavailable, "COM3"),
              "Holen fehlgeschlagen: Schnittstelle nicht verfügbar (COM3)");
}

}  // namespace
