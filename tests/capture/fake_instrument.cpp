#include "tests/capture/fake_instrument.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>

#include "tests/support/dump_writer.h"

namespace grabtest {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// No test needs the fake longer than this; past it the fake gives up on its client.
constexpr milliseconds kFakeLimit{10000};
constexpr std::size_t kMaxCommandLength = 1024;
constexpr std::size_t kPathLength = 256;

// Rounded up: a pause of a millisecond that poll took as 0 would pace nothing.
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

// The revents of one descriptor, 0 when the deadline passed first.
short waitFor(int fd, short events, Clock::time_point deadline) {
    while (true) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        if (ready > 0) return entry.revents;
        if (ready == 0 || errno != EINTR) return 0;
    }
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

ssize_t writeSome(int fd, const std::uint8_t* data, std::size_t count) {
    const ssize_t sent = ::send(fd, data, count, MSG_NOSIGNAL);
    if (sent >= 0 || errno != ENOTSOCK) return sent;
    return ::write(fd, data, count);
}

// Reads up to and including the first line feed, as the instrument's parser does.
std::string readCommand(int fd, Clock::time_point deadline, Report& report) {
    std::string line;
    while (line.size() < kMaxCommandLength && (line.empty() || line.back() != '\n')) {
        if (waitFor(fd, POLLIN, deadline) == 0) {
            report.error = "no command line within the fake's limit";
            break;
        }
        char byte = 0;
        const ssize_t count = ::read(fd, &byte, 1);
        if (count == 1) {
            line.push_back(byte);
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            report.error = "the client went away before its command ended";
            break;
        }
    }
    return line;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t count, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t sent = writeSome(fd, data + done, count - done);
        if (sent > 0) {
            done += static_cast<std::size_t>(sent);
        } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (waitFor(fd, POLLOUT, deadline) == 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

// True when the client has hung up (end of file, or EIO on a pseudo-terminal master).
bool clientHungUp(int fd, Clock::time_point deadline) {
    while (true) {
        const short events = waitFor(fd, POLLIN, deadline);
        if (events == 0) return false;
        std::uint8_t scratch[256];
        const ssize_t count = ::read(fd, scratch, sizeof scratch);
        if (count == 0) return true;
        if (count < 0 && errno != EINTR && errno != EAGAIN) return true;
    }
}

void sendAnswer(int fd, const Behaviour& behaviour, Report& report, Clock::time_point deadline) {
    const std::size_t total = std::min(behaviour.sendOnly, behaviour.answer.size());
    const std::size_t chunk =
        behaviour.chunkSize == 0 ? std::max<std::size_t>(total, 1) : behaviour.chunkSize;
    for (std::size_t done = 0; done < total; done += chunk) {
        // The pause paces a slow instrument; waiting on the connection rather than sleeping
        // also lets the fake stop as soon as the client has given up.
        if (done > 0 && behaviour.pause.count() > 0 &&
            clientHungUp(fd, std::min(deadline, Clock::now() + behaviour.pause))) {
            report.error = "the client hung up while the answer was still going out";
            return;
        }
        const std::size_t count = std::min(chunk, total - done);
        if (!writeAll(fd, behaviour.answer.data() + done, count, deadline)) {
            report.error = "the answer could not be written";
            return;
        }
    }
    if (behaviour.trailer.empty()) return;
    if (clientHungUp(fd, std::min(deadline, Clock::now() + behaviour.pause))) {
        report.error = "the client hung up before the trailer went out";
        return;
    }
    if (!writeAll(fd, behaviour.trailer.data(), behaviour.trailer.size(), deadline))
        report.error = "the trailer could not be written";
}

// Reads lines until the command comes, answering *IDN? on the way when told to; the command
// line (or whatever came in its place) ends up in the report.
void awaitCommand(FakeInstrument& fake, int fd, Clock::time_point deadline) {
    const Behaviour& behaviour = fake.behaviour;
    while (true) {
        fake.report.received = readCommand(fd, deadline, fake.report);
        if (behaviour.command != kDumpCommandLine || fake.report.received != kIdentifyLine ||
            !fake.report.error.empty()) {
            return;
        }
        ++fake.report.identityQuestions;
        // Asleep, not reading: the command that follows must stay for the next line.
        std::this_thread::sleep_for(behaviour.identityDelay);
        const auto* identity = reinterpret_cast<const std::uint8_t*>(behaviour.identity.data());
        if (!writeAll(fd, identity, behaviour.identity.size(), deadline)) {
            fake.report.error = "the identity could not be written";
            return;
        }
    }
}

void serveConnection(FakeInstrument& fake, int& fd, Clock::time_point deadline) {
    awaitCommand(fake, fd, deadline);
    // The client has the pair open now; without the fake's own slave end, the client's
    // closing it shows on the master as a hang-up.
    closeFd(fake.ownSlaveFd);
    if (fake.report.received != fake.behaviour.command) return;
    fake.report.answered = true;
    if (fake.behaviour.onAnswer) fake.behaviour.onAnswer(fake.report.served);
    ++fake.report.served;
    sendAnswer(fd, fake.behaviour, fake.report, deadline);
    if (fake.behaviour.ending == Ending::AwaitHangUp && fake.report.error.empty() &&
        !clientHungUp(fd, deadline)) {
        fake.report.error = "the client never hung up";
    }
    closeFd(fd);
}

void serveTcp(FakeInstrument& fake) {
    const auto deadline = Clock::now() + kFakeLimit;
    for (std::size_t served = 0; served < fake.behaviour.connections; ++served) {
        if (waitFor(fake.listenFd, POLLIN, deadline) == 0) {
            if (served == 0) fake.report.error = "no client connected";
            return;
        }
        int connection = ::accept4(fake.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) {
            fake.report.error = std::string("accept: ") + std::strerror(errno);
            return;
        }
        serveConnection(fake, connection, deadline);
        if (!fake.report.error.empty()) return;
    }
}

void servePseudoTerminal(FakeInstrument& fake) {
    serveConnection(fake, fake.masterFd, Clock::now() + kFakeLimit);
}

bool listenOnLoopback(FakeInstrument& fake) {
    fake.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fake.listenFd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;  // the system picks a free port
    socklen_t length = sizeof address;
    if (::bind(fake.listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fake.listenFd, 1) != 0 ||
        ::getsockname(fake.listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return false;
    }
    fake.port = ntohs(address.sin_port);
    return true;
}

bool openPseudoTerminal(FakeInstrument& fake) {
    fake.masterFd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fake.masterFd < 0 || ::grantpt(fake.masterFd) != 0 || ::unlockpt(fake.masterFd) != 0) {
        return false;
    }
    char path[kPathLength] = {};
    if (::ptsname_r(fake.masterFd, path, sizeof path) != 0) return false;
    fake.slavePath = path;
    // Raw from the start: the line discipline must pass every byte of the binary answer.
    fake.ownSlaveFd = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fake.ownSlaveFd < 0) return false;
    termios settings{};
    if (::tcgetattr(fake.ownSlaveFd, &settings) != 0) return false;
    ::cfmakeraw(&settings);
    if (::tcsetattr(fake.ownSlaveFd, TCSANOW, &settings) != 0) return false;
    return ::fcntl(fake.masterFd, F_SETFL, O_NONBLOCK) == 0;
}

}  // namespace

FakeInstrument::~FakeInstrument() {
    if (thread.joinable()) thread.join();
    closeFd(listenFd);
    closeFd(masterFd);
    closeFd(ownSlaveFd);
}

std::unique_ptr<FakeInstrument> startFake(Transport transport, Behaviour behaviour) {
    auto fake = std::make_unique<FakeInstrument>();
    fake->transport = transport;
    fake->behaviour = std::move(behaviour);
    if (transport == Transport::Tcp) {
        if (!listenOnLoopback(*fake)) return nullptr;
        fake->thread = std::thread(serveTcp, std::ref(*fake));
    } else {
        if (!openPseudoTerminal(*fake)) return nullptr;
        fake->thread = std::thread(servePseudoTerminal, std::ref(*fake));
    }
    return fake;
}

Behaviour identifyingFake(std::string_view answer) {
    Behaviour behaviour;
    behaviour.command = kIdentifyLine;
    behaviour.answer.assign(answer.begin(), answer.end());
    return behaviour;
}

ClosedPort::ClosedPort() : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
}

ClosedPort::~ClosedPort() { ::close(fd); }

std::string addressOf(const FakeInstrument& fake) {
    if (fake.transport == Transport::PseudoTerminal) return fake.slavePath;
    return "127.0.0.1:" + std::to_string(fake.port);
}

Report finishFake(FakeInstrument& fake) {
    if (fake.thread.joinable()) fake.thread.join();
    return fake.report;
}

}  // namespace grabtest
