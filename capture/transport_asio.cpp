// The links over standalone Asio: one implementation of TCP and serial ports for every system.
// Each operation runs the link's own io_context for at most its time and is cancelled after.
#include <asio.hpp>

#include <algorithm>
#include <cerrno>
#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "capture/platform.h"
#include "capture/transport.h"

namespace capture {

struct Link {
    asio::io_context io;
    std::optional<asio::ip::tcp::socket> socket;
    std::optional<asio::serial_port> serial;
};

void LinkCloser::operator()(Link* link) const noexcept { delete link; }

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// The rates the instrument's menu offers, and the common ones around them: every system can
// set these.
constexpr std::array<unsigned, 11> kBaudRates{1200,  2400,   4800,   9600,   19200, 38400,
                                              57600, 115200, 230400, 460800, 921600};
constexpr unsigned kDataBits = 8;

struct Outcome {
    bool called = false;
    asio::error_code error;
    std::size_t count = 0;
};

milliseconds remaining(Clock::time_point deadline) {
    return std::max(std::chrono::duration_cast<milliseconds>(deadline - Clock::now()),
                    milliseconds{0});
}

// Runs the started operation for at most `timeout`; an operation still waiting then is
// cancelled and its handler run, so nothing of it outlives the call. False on time-out. A
// timer ends the wait rather than run_for, whose wait the reactor rounds up to milliseconds.
template <typename Cancel>
bool finishWithin(asio::io_context& io, microseconds timeout, const Outcome& outcome,
                  Cancel cancel) {
    asio::steady_timer timer(io, timeout);
    timer.async_wait([&outcome, &cancel](const asio::error_code& error) {
        if (!error && !outcome.called) cancel();
    });
    io.restart();
    while (!outcome.called && io.run_one() > 0) {
    }
    timer.cancel();
    io.run();
    return outcome.called && outcome.error != asio::error::operation_aborted;
}

// A link that went away: the instrument closed the socket or reset it, or the serial port's
// other end vanished. A closed pseudo-terminal reads as the end of the stream, or, when the
// close overtakes a read already waiting, as EIO, which Linux also gives for a USB adapter
// pulled out.
bool isHangUp(const asio::error_code& error) {
#ifndef _WIN32
    if (error == asio::error_code(EIO, asio::error::get_system_category())) return true;
#endif
    return error == asio::error::eof || error == asio::error::connection_reset ||
           error == asio::error::broken_pipe;
}

std::string lookupError(const asio::error_code& error) {
    if (error == asio::error::host_not_found || error == asio::error::no_data) {
        return "cannot find a host of that name";
    }
    if (error == asio::error::host_not_found_try_again) {
        return "the name service did not know the host yet; try again";
    }
    return "cannot find the host: " + error.message();
}

std::vector<asio::ip::tcp::endpoint> endpointsOf(const NameLookup& found, std::uint16_t port) {
    std::vector<asio::ip::tcp::endpoint> endpoints;
    for (const std::string& text : found.addresses) {
        asio::error_code error;
        const auto address = asio::ip::make_address(text, error);
        if (!error) endpoints.emplace_back(address, port);
    }
    return endpoints;
}

LinkOpen openTcp(const Address& address, milliseconds timeout, const LookUpName& lookUp) {
    const auto deadline = Clock::now() + timeout;
    NameLookup found;
    asio::error_code literal;
    asio::ip::make_address(address.host, literal);
    if (!literal) {
        found.addresses.push_back(address.host);
    } else {
        found = lookUpNameWithin(lookUp, address.host, timeout);
    }
    const auto endpoints = endpointsOf(found, address.port);
    if (endpoints.empty()) {
        return {nullptr, found.error.empty() ? "cannot find the host" : found.error,
                CaptureFailure::NameNotFound};
    }

    LinkHandle link(new Link);
    link->socket.emplace(link->io);
    Outcome outcome;
    asio::async_connect(*link->socket, endpoints,
                        [&outcome](const asio::error_code& error, const asio::ip::tcp::endpoint&) {
                            outcome.called = true;
                            outcome.error = error;
                        });
    // Closing the socket ends the attempt at the address it is trying and stops the others.
    const bool finished = finishWithin(link->io, remaining(deadline), outcome, [&link] {
        asio::error_code ignored;
        link->socket->close(ignored);
    });
    if (!finished) {
        return {nullptr, "cannot connect: no answer within " + durationText(timeout),
                CaptureFailure::NoConnection};
    }
    if (outcome.error) {
        return {nullptr, "cannot connect: " + outcome.error.message(),
                outcome.error == asio::error::connection_refused ? CaptureFailure::Refused
                                                                 : CaptureFailure::NoConnection};
    }
    link->socket->set_option(asio::ip::tcp::no_delay(true), literal);
    return {std::move(link), {}};
}

// Raw bytes both ways: the display list is binary and must not be translated in any way.
std::string configureSerial(asio::serial_port& port, unsigned baud) {
    using Base = asio::serial_port_base;
    asio::error_code error;
    port.set_option(Base::baud_rate(baud), error);
    if (!error) port.set_option(Base::character_size(kDataBits), error);
    if (!error) port.set_option(Base::parity(Base::parity::none), error);
    if (!error) port.set_option(Base::stop_bits(Base::stop_bits::one), error);
    if (!error) port.set_option(Base::flow_control(Base::flow_control::none), error);
    if (error) return "cannot set up the port: " + error.message();
    discardStaleBytes(handleBits(port.native_handle()));
    return {};
}

LinkOpen openSerial(const Address& address, unsigned baud) {
    LinkHandle link(new Link);
    link->serial.emplace(link->io);
    asio::error_code error;
    link->serial->open(address.device, error);
    if (error) {
        return {nullptr, serialOpenError(address.device, error), CaptureFailure::PortUnavailable};
    }
    const std::string problem = configureSerial(*link->serial, baud);
    if (!problem.empty()) return {nullptr, problem, CaptureFailure::PortUnavailable};
    return {std::move(link), {}};
}

template <typename Stream>
SendResult sendOn(Stream& stream, asio::io_context& io, std::span<const std::uint8_t> bytes,
                  milliseconds timeout) {
    Outcome outcome;
    asio::async_write(stream, asio::buffer(bytes.data(), bytes.size()),
                      [&outcome](const asio::error_code& error, std::size_t count) {
                          outcome.called = true;
                          outcome.error = error;
                          outcome.count = count;
                      });
    if (!finishWithin(io, timeout, outcome, [&stream] {
            asio::error_code ignored;
            stream.cancel(ignored);
        })) {
        return {"the instrument took no command for " + durationText(timeout),
                CaptureFailure::Silent};
    }
    if (outcome.error) {
        return {"cannot send the command: " + outcome.error.message(),
                isHangUp(outcome.error) ? CaptureFailure::ClosedEarly : CaptureFailure::LinkFailed};
    }
    return {};
}

template <typename Stream>
ChunkRead readOn(Stream& stream, asio::io_context& io, std::span<std::uint8_t> buffer,
                 microseconds timeout) {
    Outcome outcome;
    stream.async_read_some(asio::buffer(buffer.data(), buffer.size()),
                           [&outcome](const asio::error_code& error, std::size_t count) {
                               outcome.called = true;
                               outcome.error = error;
                               outcome.count = count;
                           });
    const bool finished = finishWithin(io, timeout, outcome, [&stream] {
        asio::error_code ignored;
        stream.cancel(ignored);
    });
    // Bytes that came with the cancellation are bytes all the same.
    if (outcome.count > 0) return {ChunkOutcome::Data, outcome.count, {}};
    if (!finished) {
        return {ChunkOutcome::TimedOut, 0,
                "the instrument sent nothing for " +
                    durationText(std::chrono::ceil<milliseconds>(timeout))};
    }
    if (!outcome.error) return {ChunkOutcome::Data, outcome.count, {}};
    if (isHangUp(outcome.error)) return {ChunkOutcome::Closed, 0, {}};
    return {ChunkOutcome::Failed, 0, "cannot read: " + outcome.error.message()};
}

struct PendingLookup {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<NameLookup> result;
};

}  // namespace

NameLookup lookUpNameWithSystem(const std::string& host) {
    asio::io_context io;
    asio::ip::tcp::resolver resolver(io);
    asio::error_code error;
    const auto results = resolver.resolve(host, "", error);
    NameLookup found;
    if (error) {
        found.error = lookupError(error);
        return found;
    }
    for (const auto& entry : results)
        found.addresses.push_back(entry.endpoint().address().to_string());
    if (found.addresses.empty()) found.error = "cannot find a host of that name";
    return found;
}

NameLookup lookUpNameWithin(const LookUpName& lookUp, const std::string& host,
                            milliseconds timeout) {
    // The system's resolver cannot be cancelled: a lookup that takes too long keeps running
    // on its thread and its answer goes nowhere.
    auto pending = std::make_shared<PendingLookup>();
    std::thread([pending, lookUp, host] {
        NameLookup found = lookUp(host);
        const std::lock_guard lock(pending->mutex);
        pending->result = std::move(found);
        pending->done.notify_all();
    }).detach();
    std::unique_lock lock(pending->mutex);
    if (!pending->done.wait_for(lock, timeout,
                                [&pending] { return pending->result.has_value(); })) {
        return {{},
                "cannot find the host: the name service gave no answer within " +
                    durationText(timeout)};
    }
    return *pending->result;
}

bool isSupportedBaud(unsigned baud) {
    return std::find(kBaudRates.begin(), kBaudRates.end(), baud) != kBaudRates.end();
}

LinkOpen openLink(const Address& address, unsigned baud, milliseconds timeout,
                  const LookUpName& lookUp) {
    if (address.kind == AddressKind::Serial) {
        if (!isSupportedBaud(baud))
            return {nullptr, "unsupported baud rate " + std::to_string(baud),
                    CaptureFailure::PortUnavailable};
        return openSerial(address, baud);
    }
    return openTcp(address, timeout, lookUp);
}

SendResult sendAll(Link& link, std::span<const std::uint8_t> bytes, milliseconds timeout) {
    if (link.socket) return sendOn(*link.socket, link.io, bytes, timeout);
    return sendOn(*link.serial, link.io, bytes, timeout);
}

ChunkRead readSome(Link& link, std::span<std::uint8_t> buffer, microseconds timeout) {
    if (link.socket) return readOn(*link.socket, link.io, buffer, timeout);
    return readOn(*link.serial, link.io, buffer, timeout);
}

}  // namespace capture
