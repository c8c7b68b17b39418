// Where `velumar grab` finds the instrument: a raw SCPI socket on the network or the
// instrument's USB virtual serial port, written the ways instrument users already know.
//
//   HOST, HOST:PORT, [IPv6], [IPv6]:PORT     raw socket, port 5025 unless given
//   TCPIP::HOST::PORT::SOCKET (TCPIP0:: ...) the same in resource-string form
//   /dev/ttyACM0, /dev/ttyUSB0, ...          a serial device path
//   ASRL/dev/ttyACM0::INSTR                  the same in resource-string form
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// The port instruments serve raw SCPI on.
inline constexpr std::uint16_t kDefaultScpiPort = 5025;

enum class AddressKind { Tcp, Serial };

struct GrabAddress {
    AddressKind kind = AddressKind::Tcp;
    std::string host;                       // Tcp: a name or an IPv4/IPv6 literal, no brackets
    std::uint16_t port = kDefaultScpiPort;  // Tcp
    std::string device;                     // Serial: the device path
};

struct AddressParse {
    std::optional<GrabAddress> address;
    std::string error;  // why the text is no usable address, when address is empty
};

// A pure function of the text: it looks nothing up and opens nothing.
AddressParse parseGrabAddress(std::string_view text);

// "127.0.0.1:5025", "[::1]:5025" or "/dev/ttyACM0", for messages.
std::string describeAddress(const GrabAddress& address);

}  // namespace cli
