// Asking the instrument what it is: the IEEE 488.2 query *IDN? and its one-line answer,
//
//   maker "," model "," serial number "," firmware line end      HAMEG,HMO1024,012345678,04.530
//
// Each field is text without commas; an instrument that keeps one to itself sends 0 there.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "capture/address.h"
#include "capture/capture.h"
#include "capture/failure.h"

namespace capture {

inline constexpr std::string_view kIdentifyCommand = "*IDN?";
// The standard allows 72 characters; this only stops a line that never ends.
inline constexpr std::size_t kMaxIdentityLength = 1024;
// An instrument answers at once; an address with nothing behind it should not hold one long.
inline constexpr std::chrono::milliseconds kDefaultIdentifyTimeout{5000};

struct Identity {
    std::string maker;
    std::string model;
    std::string serialNumber;
    std::string firmware;
};

struct IdentityParse {
    std::optional<Identity> identity;
    std::string error;  // why the line is no identification, when identity is empty
};

// The four fields of one answer line (its line end taken off), blanks around each trimmed.
IdentityParse parseIdentity(std::string_view line);

// Whether the maker field names Hameg, in whatever case.
bool isHamegMaker(std::string_view maker);

// "HAMEG HMO1024, serial number 012345678": maker and model, and the serial number unless
// the instrument keeps it to itself.
std::string instrumentName(const Identity& identity);

struct IdentityQuery {
    std::optional<Identity> identity;
    std::string error;  // otherwise why, in one sentence that names the address
    CaptureFailure failure = CaptureFailure::None;
    explicit operator bool() const { return identity.has_value(); }
};

// Sends *IDN? and reads the line that answers it. The connection, the sending and the whole
// answer line each take at most the settings' timeout.
IdentityQuery identifyOnce(const Address& address, const CaptureSettings& settings);

// Reads the line that answers *IDN? on a link the question went out on, the whole line
// within `wait`.
IdentityQuery readIdentity(Link& link, const Address& address, std::chrono::milliseconds wait);

// Before a capture an instrument answers *IDN? at once; one that does not know the question
// (or keeps still) costs the grab no more than this.
inline constexpr std::chrono::milliseconds kIdentityWaitBeforeCapture{500};

struct IdentifiedCapture {
    Capture capture;
    std::optional<Identity> identity;  // none: identityError says why
    std::string identityError;
};

// Asks *IDN? and then, on the same connection, for the display dump. The identification is
// awaited at most kIdentityWaitBeforeCapture (or the timeout, when shorter); without one the
// capture goes on all the same, on a new connection when the instrument closed this one.
IdentifiedCapture captureIdentified(const Address& address, const CaptureSettings& settings,
                                    const CaptureProgress& progress = {});

}  // namespace capture
