/*
 * Asks an instrument what it is and, if wanted, takes a display dump as well. Received bytes go
 * through readIdentity, which looks for the line end under one deadline, to parseIdentity, which
 * splits the line into fields. captureIdentified picks its way on from the kind of failure: a new
 * connection when the link broke, the open link otherwise. After a silence, a LateIdentityLine
 * sits between the link and receiveCapture, so an identification that arrives late is taken out
 * and kept, and the dump's own bytes pass on unchanged.
 */
#include "capture/identity.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "answer/answer_file.h"

namespace capture {

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kFieldSeparator = ',';
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr std::size_t kFieldCount = 4;
constexpr std::size_t kReadChunk = 256;
constexpr std::string_view kHameg = "hameg";
// The first byte of a dump's block; decide tells a dump from a late identification by it.
constexpr char kHeaderMark = '#';
// What an instrument sends in a field it keeps to itself.
constexpr std::string_view kWithheld = "0";
// Where the reading stood, in the words the display dump's reader uses for the same places.
constexpr std::string_view kBeforeAnswer = "before the answer began";
constexpr std::string_view kInsideAnswer = "inside the identification, before its line end";

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Accepts printable ASCII and tabs. DEL, bytes from 0x80 up and a carriage return inside the line
// fail, so a line that passed can be quoted in parseIdentity's error message.
bool isText(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte < 0x7F) || c == '\t';
    });
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Line ends before the answer are a prompt's or an earlier exchange's, not the answer.
std::string_view withoutLeadingLineEnds(std::string_view text) {
    while (!text.empty() && (text.front() == kLineFeed || text.front() == kCarriageReturn))
        text.remove_prefix(1);
    return text;
}

IdentityQuery failedQuery(const Address& address, const std::string& reason,
                          CaptureFailure failure) {
    return IdentityQuery{std::nullopt, failureAt(address, reason), failure};
}

// Clamped to zero because the deadline may pass between two reads, which would otherwise give a
// negative wait.
std::chrono::milliseconds remaining(Clock::time_point deadline) {
    return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                    std::chrono::milliseconds{0});
}

}  // namespace

IdentityParse parseIdentity(std::string_view line) {
    // The caller cuts at the line feed, so a CR LF ending leaves one carriage return here, which
    // isText would refuse.
    if (!line.empty() && line.back() == kCarriageReturn) line.remove_suffix(1);
    if (!isText(line)) return {std::nullopt, "the answer to *IDN? holds bytes that are no text"};
    std::vector<std::string_view> fields;
    // At the last field find gives npos, and substr then takes all that remains. An empty line
    // thus yields one empty field and fails the count below, while "A,,0,1" yields four and is
    // accepted with an empty model.
    for (std::string_view rest = line;;) {
        const auto comma = rest.find(kFieldSeparator);
        fields.push_back(trimmed(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (fields.size() != kFieldCount) {
        return {std::nullopt,
                "the answer to *IDN? is no identification (maker, model, serial "
                "number and firmware, separated by commas): " +
                    quoted(line)};
    }
    return {Identity{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                     std::string(fields[3])},
            {}};
}

// Finds the name anywhere in the field, so "Hameg Instruments" matches too. The lambda takes
// unsigned char because tolower is undefined for negative values.
bool isHamegMaker(std::string_view maker) {
    std::string lower(maker);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(kHameg) != std::string::npos;
}

std::string instrumentName(const Identity& identity) {
    std::string name = identity.maker;
    if (!identity.model.empty()) name += (name.empty() ? "" : " ") + identity.model;
    if (!identity.serialNumber.empty() && identity.serialNumber != kWithheld)
        name += ", serial number " + identity.serialNumber;
    return name;
}

IdentityQuery identifyOnce(const Address& address, const CaptureSettings& settings) {
    CommandSent sent = sendCommandLine(address, settings, kIdentifyCommand);
    // This error already names the address, so it goes on without failureAt.
    if (!sent.link) return IdentityQuery{std::nullopt, sent.error, sent.failure};
    return readIdentity(*sent.link, address, settings.timeout);
}

namespace {

// The bytes of the link with a line that answers *IDN? late taken off their front: a line
// that comes before the dump's block begins is no part of the dump. Once the first byte
// that is no blank or line end shows which it is, every byte goes on as it came.
struct LateIdentityLine {
    // Grows while the decision is open, then drains into the reader's buffers.
    std::string held;  // bytes read, not yet handed on
    bool decided = false;
    std::optional<Identity> identity;  // the late line, when it was an identification
};

bool isBlankOrLineEnd(char c) {
    return c == ' ' || c == '\t' || c == kLineFeed || c == kCarriageReturn;
}

// Decides once the held bytes show a block's start or a whole line (or too much for one).
void decide(LateIdentityLine& late) {
    const auto first = std::find_if_not(late.held.begin(), late.held.end(), isBlankOrLineEnd);
    // Blanks and line ends alone tell nothing; they stay held until another byte comes.
    if (first == late.held.end()) return;
    // What came before the mark stays in held too, so the dump's reader gets it as it came.
    if (*first == kHeaderMark) {
        late.decided = true;
        return;
    }
    const auto start = static_cast<std::size_t>(first - late.held.begin());
    const auto lineEnd = late.held.find(kLineFeed, start);
    // The line may still be on its way. Past kMaxIdentityLength held bytes the wait ends, and they
    // are handed on as they are.
    if (lineEnd == std::string::npos) {
        if (late.held.size() > kMaxIdentityLength) late.decided = true;
        return;
    }
    const IdentityParse parsed =
        parseIdentity(std::string_view(late.held).substr(start, lineEnd - start));
    late.decided = true;
    // Some other line: it stays in held and is left to the dump's reader.
    if (!parsed.identity) return;
    late.identity = parsed.identity;
    // Removes what stood before the line as well. With "\r\nHAMEG,HMO1024,0,1\r\n#" held, start is
    // 2 and lineEnd 20, so 21 bytes go and "#" remains.
    late.held.erase(0, lineEnd + 1);
}

// Serves receiveCapture in place of a plain link read: it collects bytes until decide has settled
// the matter, then hands out what is held, and reads the link directly once that is used up.
ChunkRead readPastLateIdentity(LateIdentityLine& late, Link& link, std::span<std::uint8_t> buffer,
                               std::chrono::microseconds wait, const CaptureSettings& settings) {
    while (!late.decided) {
        const ChunkRead chunk = readUnlessStopped(link, buffer, wait, settings);
        if (chunk.outcome != ChunkOutcome::Data) {
            // A time-out, a close or a stop must not swallow bytes already read. They are
            // delivered now as data, and the next call asks the link again.
            if (!late.held.empty()) break;  // what came so far goes on first
            return chunk;
        }
        late.held.append(buffer.begin(), buffer.begin() + std::min(chunk.count, buffer.size()));
        decide(late);
    }
    if (late.held.empty()) return readUnlessStopped(link, buffer, wait, settings);
    // Held bytes may exceed the caller's buffer: 600 of them go into a 256-byte buffer as 256, 256
    // and 88 over three calls.
    const std::size_t count = std::min(late.held.size(), buffer.size());
    std::copy_n(late.held.begin(), count, buffer.begin());
    late.held.erase(0, count);
    // Needed when the loop was left by break: later calls must not collect again.
    late.decided = true;
    return ChunkRead{ChunkOutcome::Data, count, {}};
}

// The dump asked for on a link whose *IDN? went unanswered so far.
Capture captureAfterSilence(Link& link, const Address& address, const CaptureSettings& settings,
                            const CaptureProgress& progress, std::optional<Identity>& identity) {
    const SendResult sent = sendLine(link, answer::kDumpCommand, settings.timeout);
    // sendLine's reason comes without the address, so it is added here.
    if (!sent.error.empty()) return Capture{{}, failureAt(address, sent.error), sent.failure};
    // Lives outside the lambda because its state must last across all the reads of one dump.
    LateIdentityLine late;
    Capture captured = receiveCapture(
        [&](std::span<std::uint8_t> buffer, std::chrono::microseconds wait) {
            return readPastLateIdentity(late, link, buffer, wait, settings);
        },
        address, settings, progress);
    // Set even when the dump failed, as the line may have come before the failure.
    identity = late.identity;
    return captured;
}

}  // namespace

IdentifiedCapture captureIdentified(const Address& address, const CaptureSettings& settings,
                                    const CaptureProgress& progress) {
    CommandSent sent = sendCommandLine(address, settings, kIdentifyCommand);
    if (!sent.link) return IdentifiedCapture{Capture{{}, sent.error, sent.failure}, {}, {}};
    // With the default timeout of 15000 ms this waits 500 ms; a timeout of 200 ms would be used as
    // it is.
    const IdentityQuery asked =
        readIdentity(*sent.link, address, std::min(settings.timeout, kIdentityWaitBeforeCapture));
    // An unanswered question does not fail the capture; its reason is kept beside the result.
    IdentifiedCapture result{{}, asked.identity, asked.error};
    switch (asked.failure) {
        // The link is of no more use after these two, so captureOnce makes its own.
        case CaptureFailure::ClosedEarly:
        case CaptureFailure::LinkFailed:
            result.capture = captureOnce(address, settings, progress);
            break;
        case CaptureFailure::Silent:
            // A slow instrument's answer may still come, ahead of the dump.
            result.capture =
                captureAfterSilence(*sent.link, address, settings, progress, result.identity);
            if (result.identity) result.identityError.clear();
            break;
        default:
            // The line was read, or was refused as Malformed or TooLarge. Neither ends the link,
            // so the dump is asked for on it.
            result.capture = captureOn(*sent.link, address, settings, progress);
            break;
    }
    return result;
}

IdentityQuery readIdentity(Link& link, const Address& address, std::chrono::milliseconds wait) {
    // One bound for the whole line, not only for each silence: a peer that trickles bytes
    // must not hold the question open.
    const auto deadline = Clock::now() + wait;
    std::string received;
    std::array<std::uint8_t, kReadChunk> buffer{};
    while (true) {
        // Taken anew on each pass, because the append below can move the string's storage and
        // leave an older view dangling.
        const std::string_view answer = withoutLeadingLineEnds(received);
        const auto lineEnd = answer.find(kLineFeed);
        // npos exceeds every size, so the minimum is the line's length once it has ended and the
        // bytes so far until then. 1024 bytes pass, 1025 fail.
        if (std::min(lineEnd, answer.size()) > kMaxIdentityLength) {
            return failedQuery(address,
                               "the answer to *IDN? ran past " +
                                   std::to_string(kMaxIdentityLength) + " bytes without a line end",
                               CaptureFailure::TooLarge);
        }
        // Looked at before the next read, so a complete line counts even if the deadline passed
        // meanwhile. Bytes after its line feed are dropped.
        if (lineEnd != std::string_view::npos) {
            const IdentityParse parsed = parseIdentity(answer.substr(0, lineEnd));
            if (!parsed.identity)
                return failedQuery(address, parsed.error, CaptureFailure::Malformed);
            return IdentityQuery{parsed.identity, {}, CaptureFailure::None};
        }
        const std::string_view where = answer.empty() ? kBeforeAnswer : kInsideAnswer;
        // Waits only for what is left: if 300 of 500 ms are gone, about 200 remain.
        const ChunkRead chunk = readSome(link, buffer, remaining(deadline));
        if (chunk.outcome == ChunkOutcome::Closed) {
            return failedQuery(address,
                               "the instrument closed the connection " + std::string(where),
                               CaptureFailure::ClosedEarly);
        }
        if (chunk.outcome == ChunkOutcome::TimedOut) {
            const std::string within = durationText(wait);
            return failedQuery(address,
                               answer.empty() ? "the instrument sent nothing for " + within + " " +
                                                    std::string(kBeforeAnswer)
                                              : "the instrument began its identification but did "
                                                "not end the line within " +
                                                    within,
                               CaptureFailure::Silent);
        }
        if (chunk.outcome != ChunkOutcome::Data) {
            return failedQuery(address, chunk.error + " " + std::string(where),
                               CaptureFailure::LinkFailed);
        }
        received.append(buffer.begin(), buffer.begin() + std::min(chunk.count, buffer.size()));
    }
}

}  // namespace capture
