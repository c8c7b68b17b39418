#include "capture/capture.h"

#include "answer/answer_file.h"
#include "capture/answer.h"

namespace capture {

namespace {

constexpr std::uint8_t kLineFeed = '\n';

Capture failed(const Address& address, const std::string& reason, CaptureFailure failure) {
    return Capture{{}, describeAddress(address) + ": " + reason, failure};
}

}  // namespace

Capture captureOnce(const Address& address, const CaptureSettings& settings,
                    const CaptureProgress& progress) {
    LinkOpen opened = openLink(address, settings.baud, settings.timeout, settings.lookUp);
    if (!opened.link) return failed(address, opened.error, opened.failure);

    std::vector<std::uint8_t> command(answer::kDumpCommand.begin(), answer::kDumpCommand.end());
    command.push_back(kLineFeed);
    const SendResult sent = sendAll(*opened.link, command, settings.timeout);
    if (!sent.error.empty()) return failed(address, sent.error, sent.failure);

    Link& link = *opened.link;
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
