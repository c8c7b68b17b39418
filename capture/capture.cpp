#include "capture/capture.h"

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

CommandSent sendCommandLine(const Address& address, const CaptureSettings& settings,
                            std::string_view command) {
    LinkOpen opened = openLink(address, settings.baud, settings.timeout, settings.lookUp);
    if (!opened.link) return {nullptr, failureAt(address, opened.error), opened.failure};
    std::vector<std::uint8_t> line(command.begin(), command.end());
    line.push_back(kLineFeed);
    const SendResult sent = sendAll(*opened.link, line, settings.timeout);
    if (!sent.error.empty()) return {nullptr, failureAt(address, sent.error), sent.failure};
    return {std::move(opened.link), {}, CaptureFailure::None};
}

Capture captureOnce(const Address& address, const CaptureSettings& settings,
                    const CaptureProgress& progress) {
    CommandSent sent = sendCommandLine(address, settings, answer::kDumpCommand);
    if (!sent.link) return Capture{{}, sent.error, sent.failure};

    Link& link = *sent.link;
    const ReceivedAnswer answer = receiveAnswer(
        [&link](std::span<std::uint8_t> buffer, std::chrono::microseconds wait) {
            return readSome(link, buffer, wait);
        },
        settings.timeout, progress);
    if (!answer.complete) return failed(address, answer.error, answer.failure);
    return Capture{answer::answerFileBytes(answer.block, answer.catalog), {}, CaptureFailure::None};
}

Capture captureOnce(std::string_view address, const CaptureSettings& settings,
                    const CaptureProgress& progress) {
    const AddressParse parsed = parseAddress(address);
    if (!parsed.address) return Capture{{}, parsed.error, CaptureFailure::AddressInvalid};
    return captureOnce(*parsed.address, settings, progress);
}

}  // namespace capture
