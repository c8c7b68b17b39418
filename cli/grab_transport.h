// The two links to the instrument, a TCP socket and a serial port, as one file descriptor
// each, driven with poll() so that every wait is bounded by the caller's timeout.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "cli/grab_address.h"
#include "cli/grab_answer.h"

namespace cli {

// The instrument's USB virtual COM port runs at this rate unless its menu says otherwise.
inline constexpr unsigned kDefaultBaud = 115200;

// An open link; closes its descriptor when it goes away.
struct Link {
    int fd = -1;

    Link() = default;
    explicit Link(int descriptor) : fd(descriptor) {}
    Link(Link&& other) noexcept : fd(other.fd) { other.fd = -1; }
    Link& operator=(Link&& other) noexcept;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link();
};

struct LinkOpen {
    Link link;
    std::string error;  // when link.fd is -1; the caller names the address
};

bool isSupportedBaud(unsigned baud);

// Connects the socket or opens and configures the serial port (raw, 8N1, no flow control).
LinkOpen openLink(const GrabAddress& address, unsigned baud, std::chrono::milliseconds timeout);

// Writes all bytes, waiting at most `timeout` for the link to take each part; "" on success.
std::string sendAll(const Link& link, std::span<const std::uint8_t> bytes,
                    std::chrono::milliseconds timeout);

// Waits at most `timeout` for bytes and reads what is there.
ChunkRead readSome(const Link& link, std::span<std::uint8_t> buffer,
                   std::chrono::milliseconds timeout);

// "15 s", "300 ms", "1.5 s".
std::string durationText(std::chrono::milliseconds duration);

}  // namespace cli
