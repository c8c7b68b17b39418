// Serial ports on Windows: COM names, the communications API.
#include <windows.h>

#include <algorithm>

#include "capture/address.h"
#include "capture/platform.h"

namespace capture {

namespace {

constexpr std::size_t kMaxPortDigits = 3;  // Windows numbers ports up to COM255

}  // namespace

// Expects digits only in portNumber, since each character is turned into a number by subtracting
// '0'.
AddressParse windowsPortAddress(std::string_view original, std::string_view portNumber) {
    unsigned number = 0;
    // Reads four digits at most, so a long run cannot overflow number; the size check below
    // refuses such a run anyway.
    for (char c : portNumber.substr(0, std::min(portNumber.size(), kMaxPortDigits + 1))) {
        number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (number == 0 || portNumber.size() > kMaxPortDigits) {
        return addressFailure("'" + std::string(original) +
                              "' names no serial port; Windows numbers them from COM1");
    }
    // Built from the number, so leading zeros vanish: "007" gives COM7.
    return serialAddress("COM" + std::to_string(number));
}

AddressParse devicePathAddress(std::string_view original, std::string_view) {
    return addressFailure("'" + std::string(original) +
                          "' is a Linux device path; on Windows give the COM port, such as COM3");
}

// Empties the receive and transmit buffers. No abort flag is passed, so reads and writes already
// under way are not cancelled.
void discardStaleBytes(NativeHandleBits port) {
    ::PurgeComm(reinterpret_cast<HANDLE>(port), PURGE_RXCLEAR | PURGE_TXCLEAR);
}

std::string serialOpenError(const std::string& device, const std::error_code& error) {
    // The cases are Windows error codes, so the error must carry the system's own value.
    switch (error.value()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return "cannot open the port: there is no " + device +
                   " (is the instrument connected by USB and switched on? Device Manager lists "
                   "its port under Ports)";
        // Windows opens a serial port for one holder at a time, and a second open is denied
        // access.
        case ERROR_ACCESS_DENIED:
            return "cannot open the port: " + device + " is in use by another program";
        default:
            return "cannot open the port: " + error.message();
    }
}

}  // namespace capture
