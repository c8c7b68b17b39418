// Where the instrument is found: a raw SCPI socket on the network or the instrument's USB
// virtual serial port, written the ways instrument users already know.
//
//   HOST, HOST:PORT, [IPv6], [IPv6]:PORT     raw socket, port 5025 unless given
//   TCPIP::HOST::PORT::SOCKET (TCPIP0:: ...) the same in resource-string form
//   /dev/ttyACM0, /dev/ttyUSB0, ...          a serial device path (Linux)
//   ASRL/dev/ttyACM0::INSTR                  the same in resource-string form
//   COM3, ASRL3::INSTR                       a serial port (Windows)
//
// Serial port names are the one thing that differs between systems; the platform file the
// library is linked with decides what a device path and a COM name mean.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace capture {

// The port instruments serve raw SCPI on.
inline constexpr std::uint16_t kDefaultScpiPort = 5025;

enum class AddressKind { Tcp, Serial };

struct Address {
    AddressKind kind = AddressKind::Tcp;
    std::string host;                       // Tcp: a name or an IPv4/IPv6 literal, no brackets
    std::uint16_t port = kDefaultScpiPort;  // Tcp
    std::string device;  // Serial: what the system opens ("/dev/ttyACM0", "COM3")
};

struct AddressParse {
    std::optional<Address> address;
    std::string error;  // why the text is no usable address, when address is empty
};

// A pure function of the text: it looks nothing up and opens nothing.
AddressParse parseAddress(std::string_view text);

// "127.0.0.1:5025", "[::1]:5025", "/dev/ttyACM0" or "COM3", for messages.
std::string describeAddress(const Address& address);

// What this system makes of a serial port named in Windows' way: "COM3" (and "ASRL3::INSTR",
// given as `original`) is port 3. Provided by the platform file.
AddressParse windowsPortAddress(std::string_view original, std::string_view portNumber);

// What this system makes of a device path such as /dev/ttyACM0. Provided by the platform file.
AddressParse devicePathAddress(std::string_view original, std::string_view path);

// For the platform files.
AddressParse addressFailure(std::string message);
AddressParse serialAddress(std::string device);

}  // namespace capture
