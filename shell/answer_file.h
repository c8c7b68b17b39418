// From the bytes of an answer file to the picture of the instrument's screen, without any
// user interface: the core both the desktop program and the command line call.
#pragma once

#include <cstdint>
#include <optional>

#include "screen/image.h"
#include "screen/render_options.h"

namespace shell {

// Lengths are signed 32-bit counts throughout the format, so a file must stay below 2 GiB.
inline constexpr std::int64_t kMaxAnswerFileLength = 0x7FFFFFFF;

enum class AnswerStatus {
    Rendered,         // a picture of the screen
    WrongOpening,     // a picture with the graticule only: the list opens with other commands
    Empty,            // the file holds no bytes
    TooLarge,         // 2 GiB or more
    NoHeader,         // no "#" and digit count at offset 2, or a broken length
    BlockLengthZero,  // the header announces no bytes ("#0" among them)
    BlockTooLong,     // the header announces more bytes than follow it
    NoCanvas,         // no memory for the picture
};

struct AnswerResult {
    AnswerStatus status = AnswerStatus::Empty;
    std::optional<screen::ScreenImage> image;
    std::int64_t announced = 0;  // the block length the header gives
    std::int64_t present = 0;    // the bytes from the block's first byte to the end of the file
    explicit operator bool() const { return image.has_value(); }
};

AnswerResult renderAnswerFile(const std::uint8_t* buffer, std::int64_t length,
                              const screen::RenderOptions& options);

}  // namespace shell
