// Reading the instrument's answer to the dump command off a byte stream:
//
//   blanks/line ends, "#" n digits, the display list (exactly as many bytes as announced),
//   ";" or a line end, the trace-source catalog text, a line feed, and nothing after it.
//
// The reader is a plain state machine fed with whatever bytes arrive, so it behaves the same
// for one large chunk and for single bytes, and tests can drive it without any connection.
// The block is taken by its announced length only: its bytes are binary and may hold any
// value, a line feed among them.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "answer/answer_file.h"
#include "capture/failure.h"

namespace capture {

// A display list is some hundred kilobytes; anything near this bound is a corrupt header.
inline constexpr std::uint64_t kMaxGrabBlockLength = 64ull * 1024 * 1024;
// The catalog names at most a handful of sources; the answer file's catalog window stops an
// endless line.
inline constexpr auto kMaxCatalogLength = static_cast<std::size_t>(answer::kMaxCatalogLength);
// Blanks and line ends before the header: an instrument sends a few at most; this only stops
// a peer that sends line ends for ever.
inline constexpr std::size_t kMaxBlanksBeforeHeader = 64 * 1024;
// After the catalog's line end the instrument is silent. Bytes that still come in the answer's
// burst are a layout the reader does not know, not a stray echo to ignore. The burst's pace is
// the longest gap between two chunks of the answer, measured as they arrive: a loopback socket
// hands over a whole answer in one read or two, a pseudo-terminal in 4 KiB pieces about a
// hundred microseconds apart, a serial line at 115200 baud a dozen bytes every millisecond or
// so. The link counts as quiet once it has been silent half as long again as that gap, never
// sooner than the floor, which covers an answer that came in one read, and never later than the
// timeout.
inline constexpr std::chrono::microseconds kQuietFloor{50};
// The rate any link of the instrument keeps up at least: its USB port's at the default setting.
// A network answer is bounded as if it came this slowly.
inline constexpr unsigned kSlowestBaud = 115200;
inline constexpr double kQuietPerLongestGap = 1.5;
// The whole answer, once its header has said how long it is, takes at most the timeout (for
// the instrument's pauses) and twice the time its bytes need at the link's rate, 8N1 counted
// as ten bits a byte: a peer that trickles a byte at a time cannot hold a grab for hours.
inline constexpr unsigned kBitsPerSerialByte = 10;
inline constexpr unsigned kAnswerTimeSlack = 2;

enum class AnswerStage {
    BeforeHeader,       // skipping blanks and line ends, waiting for "#"
    DigitCount,         // the byte after "#"
    LengthDigits,       // the n digits of the block length
    Block,              // the display list
    Separator,          // ";" or a line end after the block
    SeparatorLineFeed,  // a carriage return came; its line feed must follow
    Catalog,            // the catalog text up to the line feed
    Complete,
    Failed,
};

enum class AnswerFault {
    None,
    NotABlock,         // something other than blanks before "#"
    EndlessBlanks,     // kMaxBlanksBeforeHeader blanks and no "#"
    IndefiniteLength,  // "#0": the length is not announced
    MalformedHeader,   // a non-digit where the digit count or a length digit belongs
    EmptyBlock,        // the header announces 0 bytes
    BlockTooLarge,     // beyond kMaxGrabBlockLength
    NoSeparator,       // the byte after the block is neither ";" nor a line end
    CatalogTooLong,    // no line feed within kMaxCatalogLength
    CatalogNotText,    // a byte no catalog text holds: more list bytes than announced
    CatalogBadByte,    // source names, then a byte no catalog holds (';', a control byte)
    BytesAfterAnswer,  // more bytes after the catalog's line end
};

struct AnswerReader {
    AnswerStage stage = AnswerStage::BeforeHeader;
    AnswerFault fault = AnswerFault::None;
    std::string unexpected;           // the bytes that caused the fault, shown in the message
    std::size_t blanks = 0;           // blanks and line ends before the header
    std::size_t digitCount = 0;       // n of the header
    std::uint64_t announced = 0;      // the block length of the header
    std::vector<std::uint8_t> block;  // header exactly as received, then the display list
    std::string catalog;              // without its line end
};

// Consumes bytes until the answer has failed; returns how many it used. A byte after the
// complete answer fails it.
std::size_t feedAnswer(AnswerReader& reader, std::span<const std::uint8_t> bytes);

// Display-list bytes received so far (header bytes not counted).
std::uint64_t listBytesReceived(const AnswerReader& reader);

// "inside the block header", "after 10 of 200 bytes of the display list", ...
std::string describeStage(const AnswerReader& reader);

// One sentence for a failed reader.
std::string describeFault(const AnswerReader& reader);
// Its kind.
CaptureFailure faultKind(AnswerFault fault);

// What one attempt to read from the instrument gave. Stopped: the caller asked the reading to
// end, nothing went wrong on the link.
enum class ChunkOutcome { Data, Closed, TimedOut, Failed, Stopped };

struct ChunkRead {
    ChunkOutcome outcome = ChunkOutcome::Failed;
    std::size_t count = 0;  // bytes placed in the buffer, for Data
    std::string error;      // for TimedOut and Failed: what happened, without where
};

// Reads some bytes into the buffer, waiting at most `wait` for the first of them.
using ReadChunk =
    std::function<ChunkRead(std::span<std::uint8_t> buffer, std::chrono::microseconds wait)>;
// Display-list bytes received, bytes announced.
using ChunkProgress = std::function<void(std::uint64_t received, std::uint64_t announced)>;

struct ReceivedAnswer {
    bool complete = false;
    std::vector<std::uint8_t> block;  // header and display list, as received
    std::string catalog;
    std::string error;                              // when not complete
    CaptureFailure failure = CaptureFailure::None;  // its kind
    bool stopped = false;                           // the caller asked the reading to end
};

// How long the link must stay quiet after a complete answer whose chunks came at most
// `longestGap` apart.
std::chrono::microseconds quietAfterAnswer(std::chrono::microseconds longestGap,
                                           std::chrono::milliseconds timeout);

// How long an answer of `announced` list bytes may take from its header on, over a link that
// moves `baud` bits a second.
std::chrono::milliseconds answerTimeBound(std::uint64_t announced, unsigned baud,
                                          std::chrono::milliseconds timeout);

// Drives the reader with readSome until the answer is complete and the link has stayed quiet
// for quietAfterAnswer, the stream ends, it stays silent for `timeout`, the header has not
// begun within `timeout`, the rest takes longer than answerTimeBound at `baud`, or the answer
// turns out malformed.
ReceivedAnswer receiveAnswer(const ReadChunk& readSome, std::chrono::milliseconds timeout,
                             const ChunkProgress& progress = {}, unsigned baud = kSlowestBaud);

// "15 s", "300 ms", "1.5 s".
std::string durationText(std::chrono::milliseconds duration);

}  // namespace capture
