// Serial ports on Linux and other POSIX systems: device paths, termios.
#include <termios.h>

#include <cerrno>

#include "capture/address.h"
#include "capture/platform.h"

namespace capture {

// Always a failure here, since COM names mean nothing on POSIX. Equal lengths mean the user wrote
// just the name, as with "com3"; a longer original gets the plain port name spelled out beside it.
AddressParse windowsPortAddress(std::string_view original, std::string_view portNumber) {
    const std::string port = "COM" + std::string(portNumber);
    const std::string named = original.size() == port.size()
                                  ? "'" + std::string(original) + "' is a Windows port name"
                                  : "'" + std::string(original) + "' is the Windows port " + port;
    return addressFailure(named + "; on Linux give the device path, such as /dev/ttyACM0");
}

AddressParse devicePathAddress(std::string_view, std::string_view path) {
    return serialAddress(std::string(path));
}

// TCIOFLUSH drops both input not yet read and output not yet sent. The handle bits are the file
// descriptor, cast back.
void discardStaleBytes(NativeHandleBits port) { ::tcflush(static_cast<int>(port), TCIOFLUSH); }

std::string serialOpenError(const std::string&, const std::error_code& error) {
    std::string message = "cannot open the port: " + error.message();
    // Asio reports the errno of the failing call.
    if (error.value() == ENOENT) {
        message += " (is the instrument connected by USB and switched on?)";
    } else if (error.value() == EACCES) {
        message += " (the user needs access to serial ports, usually the 'dialout' group)";
    } else if (error.value() == ENOTTY) {
        // Replaces the text instead of adding to it, because the system's wording for ENOTTY
        // speaks of an ioctl and would not help the user.
        message = "cannot open the port: it is not a serial port";
    }
    return message;
}

}  // namespace capture
