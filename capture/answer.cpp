/*
 * Turns the byte stream of a dump answer into a block and a catalog, or into a sentence saying
 * what went wrong. receiveAnswer owns the loop and the clocks: it fetches a chunk through the
 * caller's function, hands it to feedAnswer and then looks at the reader's stage to decide whether
 * to go on. feedAnswer copies list bytes in bulk through takeBlock and passes other bytes singly
 * to stepByte. The progress made so far lives in one AnswerReader, so an answer may be split
 * between chunks at any byte. A reader serves a single answer, as nothing here resets it.
 */
#include "capture/answer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "response/block_header.h"
#include "response/text_bytes.h"

namespace capture {

namespace {

using response::kCarriageReturn;
using response::kHeaderMark;
using response::kLineFeed;
constexpr std::uint8_t kUnitSeparator = ';';
constexpr std::uint8_t kIndefiniteDigit = '0';
// Enough of a stray answer (an error text, an echo) to recognise it in the message.
constexpr std::size_t kUnexpectedShown = 32;
// One read's worth: large enough that a fast link needs few calls.
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::uint64_t kKiB = 1024;

bool isDigit(std::uint8_t byte) { return byte >= '0' && byte <= '9'; }

// Source names, commas and blanks; the line's carriage return is taken off at its end. A ';'
// would start another answer, which the command does not ask for.
bool isCatalogText(std::uint8_t byte) {
    // A carriage return is let through anywhere in the text, because it may be the first half of
    // the line end and that shows only with the next byte. stepByte removes it only when the line
    // feed follows directly.
    return (byte >= response::kBlank && byte < response::kDelete && byte != kUnitSeparator) ||
           byte == response::kTab || byte == kCarriageReturn;
}

// Capitals, digits, commas and blanks, at least one capital: how the instrument's source
// names begin a catalog. Bytes no catalog holds after them are the catalog's own fault;
// after anything else, they are more of the list than its header announced.
bool looksLikeSourceNames(std::string_view catalog) {
    const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto nameByte = [&capital](char c) {
        return capital(c) || (c >= '0' && c <= '9') || c == ',' || c == ' ' || c == '\t';
    };
    // An empty catalog fails any_of, so a bad byte right after the separator is reported as
    // CatalogNotText. "CH1,CH2" followed by 0x01 passes and gives CatalogBadByte; "ch1" followed
    // by the same byte does not, because lower case counts as no part of a name.
    return std::any_of(catalog.begin(), catalog.end(), capital) &&
           std::all_of(catalog.begin(), catalog.end(), nameByte);
}

// Printable ASCII as is, everything else as \xNN, so binary garbage stays readable.
std::string shown(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Nothing in the text marks that longer input was cut. The minimum is needed because
    // span::first with a count beyond the size is undefined behaviour.
    for (auto byte : bytes.first(std::min(bytes.size(), kUnexpectedShown))) {
        if (byte >= 0x20 && byte < 0x7F) {
            text.push_back(static_cast<char>(byte));
        } else {
            // Backslash, 'x', two hex digits and the terminating zero fill the five characters:
            // 0x0D is shown as \x0D.
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02X", byte);
            text += escaped.data();
        }
    }
    return text;
}

// `from` starts at the byte that broke the answer, so the message quotes it together with what
// followed in the same chunk. announced and catalog must stay untouched here, because
// describeFault still reads them.
void fail(AnswerReader& reader, AnswerFault fault, std::span<const std::uint8_t> from) {
    reader.stage = AnswerStage::Failed;
    reader.fault = fault;
    reader.unexpected = shown(from);
}

// The header's bytes end where the list begins: "#", the count digit, n length digits.
std::size_t headerLength(const AnswerReader& reader) { return 2 + reader.digitCount; }

void headerComplete(AnswerReader& reader, std::span<const std::uint8_t> rest) {
    if (reader.announced == 0) {
        fail(reader, AnswerFault::EmptyBlock, rest);
    } else if (reader.announced > kMaxGrabBlockLength) {
        fail(reader, AnswerFault::BlockTooLarge, rest);
    } else {
        // Reserving only after both checks keeps a corrupt header from asking for more memory than
        // kMaxGrabBlockLength plus the header. takeBlock can then append without moving the bytes
        // already received.
        reader.block.reserve(headerLength(reader) + reader.announced);
        reader.stage = AnswerStage::Block;
    }
}

// Steps one byte through every stage but Block; returns false when the byte is not consumed.
bool stepByte(AnswerReader& reader, std::span<const std::uint8_t> bytes) {
    // front() needs a non-empty span, which feedAnswer's loop condition provides. The whole rest
    // is passed instead of one byte so that fail can quote what follows.
    const std::uint8_t byte = bytes.front();
    switch (reader.stage) {
        case AnswerStage::BeforeHeader:
            if (byte == kHeaderMark) {
                // The blanks skipped before this byte are counted but not stored. block therefore
                // begins exactly at the header mark, which listBytesReceived depends on when it
                // subtracts headerLength from the size.
                reader.block.push_back(byte);
                reader.stage = AnswerStage::DigitCount;
            } else if (!response::isBlankOrLineEnd(byte)) {
                fail(reader, AnswerFault::NotABlock, bytes);
                return false;
            } else if (++reader.blanks > kMaxBlanksBeforeHeader) {
                fail(reader, AnswerFault::EndlessBlanks, bytes);
                return false;
            }
            return true;
        case AnswerStage::DigitCount:
            // Tested before the digit check, since '0' is a digit too. A count of zero would leave
            // LengthDigits without an end: the block size is already 3 after the next digit and
            // would not match a header length of 2.
            if (byte == kIndefiniteDigit) {
                fail(reader, AnswerFault::IndefiniteLength, bytes);
                return false;
            }
            if (!isDigit(byte)) {
                fail(reader, AnswerFault::MalformedHeader, bytes);
                return false;
            }
            reader.block.push_back(byte);
            reader.digitCount = byte - '0';
            reader.stage = AnswerStage::LengthDigits;
            return true;
        case AnswerStage::LengthDigits:
            if (!isDigit(byte)) {
                fail(reader, AnswerFault::MalformedHeader, bytes);
                return false;
            }
            reader.block.push_back(byte);
            // For "#3200" the value grows 2, 20, 200. The digit count lies between 1 and 9, so the
            // largest possible length is 999,999,999 and the sum cannot overflow.
            reader.announced = reader.announced * 10 + (byte - '0');
            // block holds nothing but header bytes at this point, so its size tells when the last
            // digit is in: for "#3200" that is 2 + 3 = 5. headerComplete may set Failed although
            // this digit counts as consumed; feedAnswer then stops at the next byte.
            if (reader.block.size() == headerLength(reader))
                headerComplete(reader, bytes.subspan(1));
            return true;
        case AnswerStage::Separator:
            // A carriage return needs a stage of its own. If it led straight to Catalog, its line
            // feed would be taken for the end of an empty catalog.
            if (byte == kUnitSeparator || byte == kLineFeed) {
                reader.stage = AnswerStage::Catalog;
            } else if (byte == kCarriageReturn) {
                reader.stage = AnswerStage::SeparatorLineFeed;
            } else {
                fail(reader, AnswerFault::NoSeparator, bytes);
                return false;
            }
            return true;
        case AnswerStage::SeparatorLineFeed:
            if (byte != kLineFeed) {
                fail(reader, AnswerFault::NoSeparator, bytes);
                return false;
            }
            reader.stage = AnswerStage::Catalog;
            return true;
        case AnswerStage::Catalog:
            // The line feed is tested before the length limit, so a catalog of exactly
            // kMaxCatalogLength characters still completes. A trailing carriage return counts
            // towards that limit. A line feed straight after the separator gives an empty but
            // complete catalog.
            if (byte == kLineFeed) {
                if (!reader.catalog.empty() && reader.catalog.back() == kCarriageReturn)
                    reader.catalog.pop_back();
                reader.stage = AnswerStage::Complete;
            } else if (reader.catalog.size() >= kMaxCatalogLength) {
                fail(reader, AnswerFault::CatalogTooLong, bytes);
                return false;
            } else if (!isCatalogText(byte)) {
                fail(reader,
                     looksLikeSourceNames(reader.catalog) ? AnswerFault::CatalogBadByte
                                                          : AnswerFault::CatalogNotText,
                     bytes);
                return false;
            } else {
                reader.catalog.push_back(static_cast<char>(byte));
            }
            return true;
        case AnswerStage::Complete:
            // receiveAnswer relies on this case twice: for bytes behind the line feed in the last
            // chunk, and for those its closing read brings in.
            fail(reader, AnswerFault::BytesAfterAnswer, bytes);
            return false;
        case AnswerStage::Block:
        case AnswerStage::Failed:
            // takeBlock handles Block, and a failed reader consumes nothing more, so the first
            // fault remains the one reported.
            return false;
    }
    return false;
}

// Copies as much of the display list as the bytes hold and the header announced.
std::size_t takeBlock(AnswerReader& reader, std::span<const std::uint8_t> bytes) {
    const std::uint64_t missing = reader.announced - listBytesReceived(reader);
    // With 200 bytes announced, 190 held and 64 at hand, 10 are copied and the other 54 are left
    // for stepByte. The minimum is taken in 64 bits and cannot exceed bytes.size(), so the cast
    // loses nothing.
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(missing, bytes.size()));
    reader.block.insert(reader.block.end(), bytes.begin(), bytes.begin() + count);
    if (listBytesReceived(reader) == reader.announced) reader.stage = AnswerStage::Separator;
    return count;
}

// The announced length is final once the header's last digit is in.
bool headerRead(const AnswerReader& reader) {
    // Failed gives false even if the header had been read, because the stage no longer tells how
    // far the answer got. listBytesReceived has to ask about Failed separately for that reason.
    switch (reader.stage) {
        case AnswerStage::BeforeHeader:
        case AnswerStage::DigitCount:
        case AnswerStage::LengthDigits:
        case AnswerStage::Failed:
            return false;
        default:
            return true;
    }
}

std::string byteCount(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

// From 1 MiB up the value is rounded down to whole MiB; below that, KiB is used for exact
// multiples only. 65536 gives "64 KiB", 1536 gives "1536 bytes".
std::string sizeText(std::uint64_t bytes) {
    if (bytes >= kKiB * kKiB) return std::to_string(bytes / (kKiB * kKiB)) + " MiB";
    if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
    return byteCount(bytes);
}

}  // namespace

std::size_t feedAnswer(AnswerReader& reader, std::span<const std::uint8_t> bytes) {
    std::size_t used = 0;
    while (used < bytes.size()) {
        const auto rest = bytes.subspan(used);
        if (reader.stage == AnswerStage::Block) {
            // This advances by at least one byte each time: rest is not empty, and the stage
            // leaves Block as soon as nothing is missing. Without that the loop would not end.
            used += takeBlock(reader, rest);
        } else if (stepByte(reader, rest)) {
            ++used;
        } else {
            break;
        }
    }
    return used;
}

std::uint64_t listBytesReceived(const AnswerReader& reader) {
    if (!headerRead(reader) && reader.stage != AnswerStage::Failed) return 0;
    const auto header = headerLength(reader);
    // A reader that failed inside the header holds fewer bytes than headerLength: "#32" followed
    // by a letter leaves 3 against 5. The comparison keeps the unsigned subtraction from wrapping
    // round.
    return reader.block.size() > header ? reader.block.size() - header : 0;
}

// The texts are clauses that callers append to an error after a space, as in "the instrument
// closed the connection inside the block header". A new stage needs wording that fits there.
std::string describeStage(const AnswerReader& reader) {
    switch (reader.stage) {
        case AnswerStage::BeforeHeader:
            return "before the answer began";
        case AnswerStage::DigitCount:
        case AnswerStage::LengthDigits:
            return "inside the block header";
        case AnswerStage::Block:
            return "after " + std::to_string(listBytesReceived(reader)) + " of " +
                   byteCount(reader.announced) + " of the display list";
        case AnswerStage::Separator:
        case AnswerStage::SeparatorLineFeed:
            return "after the display list, before the trace-source catalog";
        case AnswerStage::Catalog:
            return "inside the trace-source catalog, before its line end";
        case AnswerStage::Complete:
            return "after the complete answer";
        case AnswerStage::Failed:
            return "after a malformed answer";
    }
    return {};
}

std::string describeFault(const AnswerReader& reader) {
    const std::string got = "'" + reader.unexpected + "'";
    switch (reader.fault) {
        case AnswerFault::None:
            return "the answer is incomplete";
        case AnswerFault::NotABlock:
            return "the answer does not start with a block ('#'); it starts with " + got;
        case AnswerFault::IndefiniteLength:
            return "the answer is a block of indefinite length (#0), which does not say where "
                   "the display list ends";
        case AnswerFault::MalformedHeader:
            return "the block header is malformed: a digit was expected, got " + got;
        case AnswerFault::EmptyBlock:
            return "the block header announces an empty display list";
        case AnswerFault::BlockTooLarge:
            return "the block header announces " + byteCount(reader.announced) +
                   ", more than the " + sizeText(kMaxGrabBlockLength) +
                   " a display list can hold; the header is corrupt";
        case AnswerFault::NoSeparator:
            return "after the " + byteCount(reader.announced) + " of the display list came " + got +
                   " instead of ';' or a line end; the block length does not match the data";
        case AnswerFault::CatalogTooLong:
            return "the trace-source catalog ran past " + sizeText(kMaxCatalogLength) +
                   " without a line end";
        case AnswerFault::EndlessBlanks:
            return "the instrument sent " + sizeText(kMaxBlanksBeforeHeader) +
                   " of blanks and line ends and no answer";
        case AnswerFault::CatalogNotText:
            return "after the " + byteCount(reader.announced) +
                   " of the display list came bytes that are no trace-source catalog (" + got +
                   "); the instrument sent more than the block header announced";
        case AnswerFault::CatalogBadByte:
            return "the trace-source catalog '" + reader.catalog + "' goes on with " + got +
                   ", which names no trace source; the catalog is not as the instrument writes it";
        case AnswerFault::BytesAfterAnswer:
            return "the instrument sent more after the trace-source catalog (" + got +
                   "); the answer is not laid out as a display dump";
    }
    return {};
}

CaptureFailure faultKind(AnswerFault fault) {
    switch (fault) {
        case AnswerFault::None:
            return CaptureFailure::None;
        case AnswerFault::BlockTooLarge:
        case AnswerFault::CatalogTooLong:
            return CaptureFailure::TooLarge;
        // A newly added AnswerFault lands here and counts as Malformed unless it gets a case of
        // its own above.
        default:
            return CaptureFailure::Malformed;
    }
}

std::chrono::microseconds quietAfterAnswer(std::chrono::microseconds longestGap,
                                           std::chrono::milliseconds timeout) {
    const auto paced =
        std::chrono::duration_cast<std::chrono::microseconds>(longestGap * kQuietPerLongestGap);
    // A gap of 0 gives the floor of 50 microseconds, and one of 100 gives 150. The timeout is
    // applied last, so it wins even where it is shorter than the floor.
    return std::min<std::chrono::microseconds>(std::max(kQuietFloor, paced), timeout);
}

std::chrono::milliseconds answerTimeBound(std::uint64_t announced, unsigned baud,
                                          std::chrono::milliseconds timeout) {
    constexpr std::uint64_t kMsPerSecond = 1000;
    const std::uint64_t bits = announced * kBitsPerSerialByte * kAnswerTimeSlack;
    // The division rounds up, so a single byte at 115200 baud still adds 1 ms. 115200 bytes make
    // 2,304,000 bits with the slack, which is 20,000 ms on top of the timeout. Lengths accepted by
    // headerComplete stay far below the 64-bit limit.
    const std::uint64_t transfer = (bits * kMsPerSecond + baud - 1) / std::max(baud, 1u);
    return timeout + std::chrono::milliseconds(static_cast<std::int64_t>(transfer));
}

namespace {

ReceivedAnswer unfinished(const AnswerReader& reader, std::string error, CaptureFailure failure) {
    ReceivedAnswer answer;
    answer.error = std::move(error) + " " + describeStage(reader);
    answer.failure = failure;
    return answer;
}

ReceivedAnswer tooSlow(const AnswerReader& reader, std::chrono::milliseconds bound, unsigned baud) {
    return unfinished(reader,
                      "the instrument took longer than " + durationText(bound) + " for " +
                          byteCount(reader.announced) + " (the timeout and twice their time at " +
                          std::to_string(baud) + " baud)",
                      CaptureFailure::Silent);
}

}  // namespace

ReceivedAnswer receiveAnswer(const ReadChunk& readSome, std::chrono::milliseconds timeout,
                             const ChunkProgress& progress, unsigned baud) {
    using Clock = std::chrono::steady_clock;
    AnswerReader reader;
    std::vector<std::uint8_t> buffer(kReadChunk);
    ReceivedAnswer answer;
    // Gaps count from the first chunk of the answer itself: the instrument's pause before it
    // begins, blanks or not, is no measure of the burst.
    std::optional<Clock::time_point> lastArrival;
    std::chrono::microseconds longestGap{0};
    // Blanks keep a link busy without starting the answer; they do not extend its time.
    const auto headerDeadline = Clock::now() + timeout;
    std::optional<Clock::time_point> answerDeadline;  // once the header has announced the length
    std::chrono::milliseconds bound{0};
    while (reader.stage != AnswerStage::Complete) {
        auto wait = timeout;
        const auto deadline = answerDeadline.value_or(headerDeadline);
        // Between the header mark and the last length digit neither deadline applies, and each
        // read gets the full timeout. In the other stages the wait shrinks to what is left, and an
        // overdue deadline gives zero, not a negative wait.
        if (reader.stage == AnswerStage::BeforeHeader || answerDeadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            wait = std::clamp(left, std::chrono::milliseconds{0}, timeout);
        }
        const ChunkRead result = readSome(buffer, wait);
        if (result.outcome == ChunkOutcome::Stopped) {
            ReceivedAnswer stopped =
                unfinished(reader, "the capture was stopped", CaptureFailure::ClosedEarly);
            // The failure kind is ClosedEarly, the same as for a connection the instrument closed;
            // this flag is what tells the two apart.
            stopped.stopped = true;
            return stopped;
        }
        // A wait the whole answer's bound cut short is no silence of the timeout's length.
        if (result.outcome == ChunkOutcome::TimedOut && answerDeadline && wait < timeout)
            return tooSlow(reader, bound, baud);
        if (result.outcome == ChunkOutcome::Closed) {
            answer.error = "the instrument closed the connection " + describeStage(reader);
            answer.failure = CaptureFailure::ClosedEarly;
            return answer;
        }
        if (result.outcome == ChunkOutcome::TimedOut) {
            // Blanks do not renew the wait, so a time-out can come after bytes were received. The
            // message must not claim then that nothing was sent.
            const bool onlyBlanks = reader.stage == AnswerStage::BeforeHeader && reader.blanks > 0;
            answer.error =
                std::string(onlyBlanks ? "the instrument sent only blanks and line ends for "
                                       : "the instrument sent nothing for ") +
                durationText(timeout) + " " + describeStage(reader);
            answer.failure = CaptureFailure::Silent;
            return answer;
        }
        if (result.outcome != ChunkOutcome::Data) {
            answer.error = result.error + " " + describeStage(reader);
            answer.failure = CaptureFailure::LinkFailed;
            return answer;
        }
        const auto arrived = Clock::now();
        // The first chunk that reaches past the blanks only sets lastArrival, so gaps count from
        // the second one. An answer that came in one read leaves longestGap at zero, and
        // quietAfterAnswer falls back on its floor.
        if (lastArrival) {
            longestGap = std::max(longestGap, std::chrono::duration_cast<std::chrono::microseconds>(
                                                  arrived - *lastArrival));
        }
        const auto count = std::min(result.count, buffer.size());
        feedAnswer(reader, std::span<const std::uint8_t>(buffer.data(), count));
        if (reader.stage != AnswerStage::BeforeHeader) lastArrival = arrived;
        // Set once, by the chunk that brings the last length digit, and counted from that chunk's
        // arrival. A header that was refused sets no deadline, as headerRead is false for a failed
        // reader.
        if (!answerDeadline && headerRead(reader)) {
            bound = answerTimeBound(reader.announced, baud, timeout);
            answerDeadline = arrived + bound;
        }
        if (reader.stage == AnswerStage::Failed) {
            answer.error = describeFault(reader);
            answer.failure = faultKind(reader.fault);
            return answer;
        }
        if (progress && headerRead(reader)) progress(listBytesReceived(reader), reader.announced);
        // A peer that keeps sending may cause no time-out at all, so the deadline is checked after
        // data as well. An answer completed by this very chunk is accepted even when it is late.
        if (answerDeadline && reader.stage != AnswerStage::Complete && arrived >= *answerDeadline)
            return tooSlow(reader, bound, baud);
    }
    // Whatever still comes belongs to no part of the answer; the file would hide it.
    const ChunkRead after = readSome(buffer, quietAfterAnswer(longestGap, timeout));
    // Other outcomes, a close or a stop request among them, leave the answer complete, since its
    // bytes are already in. Data moves the reader from Complete to Failed, and that supplies the
    // error text and its kind.
    if (after.outcome == ChunkOutcome::Data && after.count > 0) {
        feedAnswer(reader, std::span<const std::uint8_t>(buffer.data(),
                                                         std::min(after.count, buffer.size())));
        answer.error = describeFault(reader);
        answer.failure = faultKind(reader.fault);
        return answer;
    }
    answer.complete = true;
    answer.block = std::move(reader.block);
    answer.catalog = std::move(reader.catalog);
    return answer;
}

std::string durationText(std::chrono::milliseconds duration) {
    constexpr long long kMsPerSecond = 1000;
    const long long ms = duration.count();
    if (ms % kMsPerSecond == 0) return std::to_string(ms / kMsPerSecond) + " s";
    if (ms < kMsPerSecond) return std::to_string(ms) + " ms";
    // Adding 1000 keeps the leading zeros of the fraction: for 1050 ms the remainder 50 becomes
    // "1050", then "050", and the text ends as "1.05 s". Whole seconds have returned above, so
    // trimming zeros stops at a non-zero digit.
    std::string text = std::to_string(ms / kMsPerSecond) + "." +
                       std::to_string(kMsPerSecond + ms % kMsPerSecond).substr(1);
    while (text.back() == '0') text.pop_back();
    return text + " s";
}

}  // namespace capture
