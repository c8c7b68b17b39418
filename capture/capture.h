// Capturing the instrument's screen: send the dump command to an address, read the answer,
// hand back the answer file's bytes. What the command line and the desktop programs call.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/address.h"
#include "capture/failure.h"
#include "capture/transport.h"

namespace capture {

// A display list over 115200 baud takes some seconds; the instrument pauses before it starts.
inline constexpr std::chrono::milliseconds kDefaultTimeout{15000};

struct CaptureSettings {
    unsigned baud = kDefaultBaud;  // serial ports only
    // Bounds each step: the name lookup and connection together, sending, the wait for the
    // answer to begin, and every silence within it.
    std::chrono::milliseconds timeout = kDefaultTimeout;
    LookUpName lookUp = lookUpNameWithSystem;
};

// Display-list bytes received so far and the number the block header announced; called as
// bytes arrive, from the capturing thread.
using CaptureProgress = std::function<void(std::uint64_t received, std::uint64_t announced)>;

struct Capture {
    std::vector<std::uint8_t> answerFile;  // the answer file's bytes, when it worked
    std::string error;                     // otherwise why, in one sentence that names the address
    CaptureFailure failure = CaptureFailure::None;  // and the kind of it
    explicit operator bool() const { return error.empty(); }
};

Capture captureOnce(const Address& address, const CaptureSettings& settings,
                    const CaptureProgress& progress = {});

// A link on which one command line went out, or why not, in one sentence that names the
// address: what every exchange with the instrument starts with.
struct CommandSent {
    LinkHandle link;
    std::string error;
    CaptureFailure failure = CaptureFailure::None;
};
CommandSent sendCommandLine(const Address& address, const CaptureSettings& settings,
                            std::string_view command);

// "ADDRESS: reason", as every failed exchange tells it.
std::string failureAt(const Address& address, const std::string& reason);

// The same from an address as the user wrote it; a text that is no address gives its reason.
Capture captureOnce(std::string_view address, const CaptureSettings& settings,
                    const CaptureProgress& progress = {});

}  // namespace capture
