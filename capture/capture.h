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
    // Asked at least every kStopGlance while the answer is awaited; true ends the capture, which
    // then fails with `stopped` set. Empty: nothing stops it but the link.
    std::function<bool()> stopRequested;
};

inline constexpr std::chrono::milliseconds kStopGlance{50};

// Display-list bytes received so far and the number the block header announced; called as
// bytes arrive, from the capturing thread.
using CaptureProgress = std::function<void(std::uint64_t received, std::uint64_t announced)>;

struct Capture {
    std::vector<std::uint8_t> answerFile;  // the answer file's bytes, when it worked
    std::string error;                     // otherwise why, in one sentence that names the address
    CaptureFailure failure = CaptureFailure::None;  // and the kind of it
    bool stopped = false;                           // settings.stopRequested ended it
    explicit operator bool() const { return error.empty(); }
};

Capture captureOnce(const Address& address, const CaptureSettings& settings,
                    const CaptureProgress& progress = {});

// The same on a link that is already open: sends the dump command and reads the answer.
Capture captureOn(Link& link, const Address& address, const CaptureSettings& settings,
                  const CaptureProgress& progress = {});

// The reading half of it, from `read`, after the dump command went out on `address`.
Capture receiveCapture(const ReadChunk& read, const Address& address,
                       const CaptureSettings& settings, const CaptureProgress& progress = {});

// Sends one command line on an open link; "" or why not, without the address.
SendResult sendLine(Link& link, std::string_view command, std::chrono::milliseconds timeout);

// readSome, asking settings.stopRequested every kStopGlance of the wait.
ChunkRead readUnlessStopped(Link& link, std::span<std::uint8_t> buffer,
                            std::chrono::microseconds wait, const CaptureSettings& settings);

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
