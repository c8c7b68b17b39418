// The two links to the instrument, a TCP socket and a serial port, behind one interface. Every
// call waits at most the time it is given, the name lookup included.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "capture/address.h"
#include "capture/answer.h"
#include "capture/failure.h"

namespace capture {

// The instrument's USB virtual COM port runs at this rate unless its menu says otherwise.
inline constexpr unsigned kDefaultBaud = 115200;

// An open link; what it holds is the transport's own.
struct Link;
struct LinkCloser {
    void operator()(Link* link) const noexcept;
};
using LinkHandle = std::unique_ptr<Link, LinkCloser>;

struct LinkOpen {
    LinkHandle link;
    std::string error;  // when link is empty; the caller names the address
    CaptureFailure failure = CaptureFailure::None;
};

struct SendResult {
    std::string error;  // empty when every byte went
    CaptureFailure failure = CaptureFailure::None;
};

// The numeric addresses a host name stands for, in the order to try them; empty when the name
// is unknown, with the reason in `error`.
struct NameLookup {
    std::vector<std::string> addresses;
    std::string error;
};
using LookUpName = std::function<NameLookup(const std::string& host)>;

// The system's resolver.
NameLookup lookUpNameWithSystem(const std::string& host);

// Runs `lookUp` and waits at most `timeout` for it. A lookup still running then is left to
// finish on its own thread; its answer is dropped.
NameLookup lookUpNameWithin(const LookUpName& lookUp, const std::string& host,
                            std::chrono::milliseconds timeout);

bool isSupportedBaud(unsigned baud);

// Looks the host up and connects (together within `timeout`), or opens the serial port and
// sets it up (raw bytes, 8N1, no flow control). `lookUp` replaces the system's resolver.
LinkOpen openLink(const Address& address, unsigned baud, std::chrono::milliseconds timeout,
                  const LookUpName& lookUp = lookUpNameWithSystem);

// Writes all bytes, waiting at most `timeout` for the link to take them.
SendResult sendAll(Link& link, std::span<const std::uint8_t> bytes,
                   std::chrono::milliseconds timeout);

// Waits at most `timeout` for bytes and reads what is there. Finer than a millisecond: the
// wait for stray bytes after an answer is often shorter.
ChunkRead readSome(Link& link, std::span<std::uint8_t> buffer, std::chrono::microseconds timeout);

}  // namespace capture
