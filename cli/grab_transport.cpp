/*
 * Opens a TCP or serial link as a non-blocking descriptor, then writes and reads it with the same
 * two functions whichever kind it is. openLink hands back a Link that owns the descriptor, and the
 * caller passes it to sendAll and readSome. They and the connect step wait in waitFor, which
 * counts down to a steady-clock deadline, so a change of the system time does not matter. System
 * errors are turned into text next to the call that failed, before errno can change.
 */
#include "cli/grab_transport.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace cli {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// termios takes a speed_t code, which need not equal the rate: on Linux B9600 is not the number
// 9600.
struct BaudRate {
    unsigned rate;
    speed_t code;
};

// The rates the instrument's menu offers, and the common ones around them.
constexpr std::array kBaudRates{
    BaudRate{1200, B1200},     BaudRate{2400, B2400},     BaudRate{4800, B4800},
    BaudRate{9600, B9600},     BaudRate{19200, B19200},   BaudRate{38400, B38400},
    BaudRate{57600, B57600},   BaudRate{115200, B115200}, BaudRate{230400, B230400},
    BaudRate{460800, B460800}, BaudRate{921600, B921600},
};

std::string systemError(int code) { return std::strerror(code); }

// Cut off at 0 because poll() takes a negative timeout as "wait forever". The cast drops
// fractions, so with 0.4 ms left poll() only looks and does not wait.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

// poll() for one descriptor until the deadline, retrying after signals; the revents, 0 on
// timeout, -1 on error (errno set).
int waitFor(int fd, short events, Clock::time_point deadline) {
    while (true) {
        pollfd entry{fd, events, 0};
        // The time left is computed anew in each round: with 5 s allowed and a signal after 2 s,
        // the next wait is 3 s.
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        // revents can hold POLLERR or POLLHUP although nobody asked for them. The callers take any
        // non-zero value as ready and learn the error from their next system call.
        if (ready > 0) return entry.revents;
        if (ready == 0) return 0;
        if (errno != EINTR) return -1;
    }
}

// A non-blocking connect to one resolved address, finished within the deadline.
LinkOpen connectOne(const addrinfo& candidate, Clock::time_point deadline) {
    // The Link owns the socket from here on, so every failing return below closes it.
    Link link(::socket(candidate.ai_family, candidate.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                       candidate.ai_protocol));
    if (link.fd < 0) return {Link{}, systemError(errno)};
    if (::connect(link.fd, candidate.ai_addr, candidate.ai_addrlen) == 0)
        return {std::move(link), {}};
    // EINPROGRESS only means that the connection is still being made; any other code is final.
    if (errno != EINPROGRESS) return {Link{}, systemError(errno)};

    const int events = waitFor(link.fd, POLLOUT, deadline);
    if (events < 0) return {Link{}, systemError(errno)};
    // openTcp compares against this exact text to word its timeout message, so the two must change
    // together.
    if (events == 0) return {Link{}, "no answer"};
    // POLLOUT also comes when the connection was refused. SO_ERROR tells the outcome: 0 for
    // connected, otherwise a code such as ECONNREFUSED.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(link.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) return {Link{}, systemError(error)};
    return {std::move(link), {}};
}

LinkOpen openTcp(const GrabAddress& address, milliseconds timeout) {
    addrinfo hints{};
    // Both IPv4 and IPv6 addresses are wanted. AI_NUMERICSERV keeps the port from being looked up
    // as a service name.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    const int resolved = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
    if (resolved != 0) {
        return {Link{}, std::string("cannot find the host: ") + ::gai_strerror(resolved)};
    }

    // One deadline for all addresses a name resolves to, so --timeout bounds the whole step.
    const auto deadline = Clock::now() + timeout;
    // Each failed attempt overwrites this, so the message speaks of the last address tried. When a
    // silent first address uses up the deadline, the next one is still tried, but with a wait of 0
    // ms.
    std::string error = "no address";
    for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
        LinkOpen attempt = connectOne(*candidate, deadline);
        if (attempt.link.fd >= 0) {
            ::freeaddrinfo(found);
            return attempt;
        }
        error = attempt.error;
    }
    ::freeaddrinfo(found);
    if (error == "no answer") {
        return {Link{}, "cannot connect: no answer within " + durationText(timeout)};
    }
    return {Link{}, "cannot connect: " + error};
}

std::string serialOpenError(int code) {
    std::string message = "cannot open: " + systemError(code);
    if (code == ENOENT) {
        message += " (is the instrument connected by USB and switched on?)";
    } else if (code == EACCES) {
        message += " (the user needs access to serial ports, usually the 'dialout' group)";
    }
    return message;
}

// Raw bytes both ways: the display list is binary and must not be translated in any way.
std::string configureSerial(int fd, unsigned baud) {
    termios settings{};
    // The port's current settings are the starting point, so fields not changed below keep their
    // values.
    if (::tcgetattr(fd, &settings) != 0) return systemError(errno);
    ::cfmakeraw(&settings);
    // CLOCAL ignores the modem control lines and CREAD turns the receiver on. The next line gives
    // one stop bit, no hardware flow control and no parity.
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cflag &= ~(CSTOPB | CRTSCTS | PARENB);
    // With both at 0, a read returns at once with whatever has arrived, even nothing. The waiting
    // is left to poll(), which readSome calls before each read.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    // Looked up before tcsetattr, so an unsupported rate leaves the port as it was.
    const auto rate = std::find_if(kBaudRates.begin(), kBaudRates.end(),
                                   [baud](const BaudRate& entry) { return entry.rate == baud; });
    if (rate == kBaudRates.end()) return "unsupported baud rate " + std::to_string(baud);
    if (::cfsetispeed(&settings, rate->code) != 0 || ::cfsetospeed(&settings, rate->code) != 0) {
        return systemError(errno);
    }
    if (::tcsetattr(fd, TCSANOW, &settings) != 0) return systemError(errno);
    // Bytes left over from an earlier, interrupted exchange would precede the answer.
    ::tcflush(fd, TCIOFLUSH);
    return {};
}

LinkOpen openSerial(const GrabAddress& address, unsigned baud) {
    // O_NOCTTY keeps the port from becoming the program's controlling terminal. O_NONBLOCK keeps
    // open() from waiting for a carrier signal, since CLOCAL is not set yet.
    Link link(::open(address.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (link.fd < 0) return {Link{}, serialOpenError(errno)};
    if (!::isatty(link.fd)) return {Link{}, "not a serial device"};
    const std::string error = configureSerial(link.fd, baud);
    if (!error.empty()) return {Link{}, "cannot set up the port: " + error};
    return {std::move(link), {}};
}

// Sockets get MSG_NOSIGNAL so a peer that went away gives EPIPE rather than SIGPIPE.
ssize_t writeSome(int fd, const std::uint8_t* data, std::size_t count) {
    // A serial port fails here with ENOTSOCK and goes on to write(), so sendAll need not know
    // which kind of link it has.
    const ssize_t sent = ::send(fd, data, count, MSG_NOSIGNAL);
    if (sent >= 0 || errno != ENOTSOCK) return sent;
    return ::write(fd, data, count);
}

}  // namespace

// Closes the descriptor held so far and leaves the other Link at -1, so one descriptor never has
// two owners. Without the self-check, a self-move would keep a descriptor it had just closed.
Link& Link::operator=(Link&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) ::close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

Link::~Link() {
    if (fd >= 0) ::close(fd);
}

// Searches the same table as configureSerial, so a rate accepted here is also found there.
bool isSupportedBaud(unsigned baud) {
    return std::any_of(kBaudRates.begin(), kBaudRates.end(),
                       [baud](const BaudRate& entry) { return entry.rate == baud; });
}

// The rate plays no part for a TCP address, nor the timeout for a serial port.
LinkOpen openLink(const GrabAddress& address, unsigned baud, milliseconds timeout) {
    if (address.kind == AddressKind::Serial) return openSerial(address, baud);
    return openTcp(address, timeout);
}

std::string sendAll(const Link& link, std::span<const std::uint8_t> bytes, milliseconds timeout) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t sent = writeSome(link.fd, bytes.data() + done, bytes.size() - done);
        if (sent > 0) {
            done += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return "cannot send the command: " + systemError(errno);
        }
        // Reached when the link has no room or took 0 bytes. Each wait gets a fresh deadline, so
        // the timeout limits a single stall and not the whole send: with 5 s, two stalls of 4 s
        // each still pass.
        const int events = waitFor(link.fd, POLLOUT, Clock::now() + timeout);
        if (events < 0) return "cannot send the command: " + systemError(errno);
        if (events == 0) {
            return "the instrument took no command for " + durationText(timeout);
        }
    }
    return {};
}

ChunkRead readSome(const Link& link, std::span<std::uint8_t> buffer, milliseconds timeout) {
    // Set once, outside the loop, so a wake-up that brings no data does not start the wait over.
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const int events = waitFor(link.fd, POLLIN, deadline);
        if (events < 0) return {ChunkOutcome::Failed, 0, "cannot read: " + systemError(errno)};
        if (events == 0) {
            return {ChunkOutcome::TimedOut, 0,
                    "the instrument sent nothing for " + durationText(timeout)};
        }
        const ssize_t count = ::read(link.fd, buffer.data(), buffer.size());
        // Returns the first bytes that come without filling the buffer; an answer in several parts
        // takes several calls.
        if (count > 0) return {ChunkOutcome::Data, static_cast<std::size_t>(count), {}};
        if (count == 0) return {ChunkOutcome::Closed, 0, {}};
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        // A serial port whose other end went away (a USB unplug, a closed pseudo-terminal)
        // reports EIO; a socket reset by the instrument ECONNRESET. Both end the answer.
        if (errno == EIO || errno == ECONNRESET) return {ChunkOutcome::Closed, 0, {}};
        return {ChunkOutcome::Failed, 0, "cannot read: " + systemError(errno)};
    }
}

std::string durationText(milliseconds duration) {
    constexpr long long kMsPerSecond = 1000;
    const long long ms = duration.count();
    if (ms % kMsPerSecond == 0) return std::to_string(ms / kMsPerSecond) + " s";
    if (ms < kMsPerSecond) return std::to_string(ms) + " ms";
    // Adding 1000 and dropping the first digit keeps leading zeros: 1050 ms gives "1." and "050",
    // trimmed to "1.05 s". The remainder is not 0 here, so the trimming stops before the point.
    std::string text = std::to_string(ms / kMsPerSecond) + "." +
                       std::to_string(kMsPerSecond + ms % kMsPerSecond).substr(1);
    while (text.back() == '0') text.pop_back();
    return text + " s";
}

}  // namespace cli
