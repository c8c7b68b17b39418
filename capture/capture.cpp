/*
 * Runs a capture from an address to the bytes of an answer file: parse, open a link, send the dump
 * command, receive the answer, build the file. The work can be entered at the address text, at a
 * parsed address, at an open link or, in receiveCapture, at any source of chunks, and each of
 * these hands on to the next. Failures come back as values, and their text begins with the address
 * once there is a parsed one to name.
 */
#include "capture/capture.h"

#include <algorithm>

#include "answer/answer_file.h"
#include "capture/answer.h"

namespace capture {

namespace {

constexpr std::uint8_t kLineFeed = '\n';

Capture failed(const Address& address, const std::string& reason, CaptureFailure failure) {
    return Capture{{}, failureAt(address, reason), failure};
}

}  // namespace

std::string failureAt(const Address& address, const std::string& reason) {
    return describeAddress(address) + ": " + reason;
}

SendResult sendLine(Link& link, std::string_view command, std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> line(command.begin(), command.end());
    line.push_back(kLineFeed);
    return sendAll(link, line, timeout);
}

// Hands back the link with the command sent and nothing read, so the reply is left for the caller.
// After a failed send the caller gets no link, only the error.
CommandSent sendCommandLine(const Address& address, const CaptureSettings& settings,
                            std::string_view command) {
    LinkOpen opened = openLink(address, settings.baud, settings.timeout, settings.lookUp);
    if (!opened.link) return {nullptr, failureAt(address, opened.error), opened.failure};
    const SendResult sent = sendLine(*opened.link, command, settings.timeout);
    if (!sent.error.empty()) return {nullptr, failureAt(address, sent.error), sent.failure};
    return {std::move(opened.link), {}, CaptureFailure::None};
}

ChunkRead readUnlessStopped(Link& link, std::span<std::uint8_t> buffer,
                            std::chrono::microseconds wait, const CaptureSettings& settings) {
    if (!settings.stopRequested) return readSome(link, buffer, wait);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + wait;
    while (true) {
        if (settings.stopRequested()) return ChunkRead{ChunkOutcome::Stopped, 0, {}};
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        // Waiting in slices of at most kStopGlance lets a stop request be noticed between them. A
        // wait of zero still makes one read, because the deadline is checked only afterwards.
        const ChunkRead chunk =
            readSome(link, buffer, std::clamp<std::chrono::microseconds>(left, {}, kStopGlance));
        // A slice that ran out before the deadline must not be returned, since receiveAnswer would
        // take it for silence of the full length.
        if (chunk.outcome != ChunkOutcome::TimedOut || Clock::now() >= deadline) return chunk;
    }
}

Capture captureOn(Link& link, const Address& address, const CaptureSettings& settings,
                  const CaptureProgress& progress) {
    const SendResult sent = sendLine(link, answer::kDumpCommand, settings.timeout);
    if (!sent.error.empty()) return failed(address, sent.error, sent.failure);
    return receiveCapture(
        [&link, &settings](std::span<std::uint8_t> buffer, std::chrono::microseconds wait) {
            // The link stays the caller's; the references held here are used only until
            // receiveCapture returns.
            return readUnlessStopped(link, buffer, wait, settings);
        },
        address, settings, progress);
}

Capture receiveCapture(const ReadChunk& read, const Address& address,
                       const CaptureSettings& settings, const CaptureProgress& progress) {
    // Over the network the answer is bounded as if it came at the slowest rate of a port.
    const unsigned baud = address.kind == AddressKind::Serial ? settings.baud : kSlowestBaud;
    const ReceivedAnswer answer = receiveAnswer(read, settings.timeout, progress, baud);
    if (!answer.complete) {
        Capture failure = failed(address, answer.error, answer.failure);
        // Carried over separately because the failure kind alone does not distinguish a requested
        // stop from a closed connection.
        failure.stopped = answer.stopped;
        return failure;
    }
    return Capture{answer::answerFileBytes(answer.block, answer.catalog), {}, CaptureFailure::None};
}

Capture captureOnce(const Address& address, const CaptureSettings& settings,
                    const CaptureProgress& progress) {
    LinkOpen opened = openLink(address, settings.baud, settings.timeout, settings.lookUp);
    if (!opened.link) return failed(address, opened.error, opened.failure);
    return captureOn(*opened.link, address, settings, progress);
}

Capture captureOnce(std::string_view address, const CaptureSettings& settings,
                    const CaptureProgress& progress) {
    const AddressParse parsed = parseAddress(address);
    // There is no Address to describe yet, so the parser's message stands without the usual
    // prefix.
    if (!parsed.address) return Capture{{}, parsed.error, CaptureFailure::AddressInvalid};
    return captureOnce(*parsed.address, settings, progress);
}

}  // namespace capture
