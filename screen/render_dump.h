// The display-list interpreter's entry: a display list and its catalog in, a screen picture out.
#pragma once

#include <cstdint>
#include <optional>

#include "screen/image.h"
#include "screen/render_options.h"

namespace screen {

enum class RenderStatus {
    Rendered,      // the list was interpreted
    WrongOpening,  // the list does not open with 01 ?? 04 00: the picture holds the graticule only
    NoBlock,       // no bytes were handed over
    EmptyBlock,    // the block length is 0 (no usable header, or "#0")
    NothingAvailable,     // no byte follows the header
    BlockLongerThanData,  // the header announces more bytes than the file holds
    NoCanvas,             // the picture's memory could not be had
};

struct RenderResult {
    RenderStatus status = RenderStatus::NoBlock;
    std::optional<ScreenImage> image;
    explicit operator bool() const { return image.has_value(); }
};

// block points at the display list's first byte and available counts every byte from there to
// the end of the buffer (block, separator, catalog, closing bytes); nothing past them is read.
// titleVariant picks the built-in title drawn when options.title is set.
RenderResult renderDump(std::int32_t blockLength, const std::uint8_t* block, std::int32_t available,
                        const RenderOptions& options, std::int32_t titleVariant = 0);

}  // namespace screen
