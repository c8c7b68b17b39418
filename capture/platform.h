// What the transport needs from the system it runs on beyond what Asio gives it. One
// implementation per system; the build links the one for its target.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace capture {

// The native handle of an open serial port, as an integer: a file descriptor on POSIX
// systems, a HANDLE on Windows.
using NativeHandleBits = std::uintptr_t;

inline NativeHandleBits handleBits(int descriptor) {
    return static_cast<NativeHandleBits>(descriptor);
}
inline NativeHandleBits handleBits(void* handle) {
    return reinterpret_cast<NativeHandleBits>(handle);
}

// Throws away bytes an earlier, interrupted exchange left in the port's buffers: they would
// precede the answer.
void discardStaleBytes(NativeHandleBits port);

// Why the serial port could not be opened, with what the user can do about it.
std::string serialOpenError(const std::string& device, const std::error_code& error);

}  // namespace capture
