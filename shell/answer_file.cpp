/*
 * Turns the bytes of an answer file into a picture plus one status. The header's layout is read
 * first, then the block is rendered, and the status is picked last from the size, the header and
 * the renderer's own verdict.
 */
#include "shell/answer_file.h"

#include "response/block_header.h"
#include "screen/render_dump.h"

namespace shell {
namespace {

AnswerStatus answerStatus(screen::RenderStatus status) {
    switch (status) {
        case screen::RenderStatus::Rendered:
            return AnswerStatus::Rendered;
        case screen::RenderStatus::WrongOpening:
            return AnswerStatus::WrongOpening;
        case screen::RenderStatus::NoCanvas:
            return AnswerStatus::NoCanvas;
        case screen::RenderStatus::BlockLongerThanData:
        case screen::RenderStatus::NothingAvailable:
            return AnswerStatus::BlockTooLong;
        case screen::RenderStatus::EmptyBlock:
        case screen::RenderStatus::NoBlock:
            break;
    }
    // Reached by EmptyBlock and NoBlock, which leave the switch through break.
    return AnswerStatus::BlockLengthZero;
}

}  // namespace

AnswerResult renderAnswerFile(const std::uint8_t* buffer, std::int64_t length,
                              const screen::RenderOptions& options) {
    AnswerResult result;
    // Exactly 0x7FFFFFFF bytes still pass; 0x80000000 do not, so the narrowing to 32 bits below
    // loses nothing.
    if (length >= kMaxAnswerFileLength + 1) {
        result.status = AnswerStatus::TooLarge;
        return result;
    }
    // A null buffer or a negative length counts as an empty file.
    const auto size = static_cast<std::int32_t>(length > 0 && buffer != nullptr ? length : 0);
    const response::Bytes file(buffer, static_cast<std::size_t>(size));

    const response::AnswerLayout layout = response::answerLayout(file, size);
    result.announced = layout.header.blockLength;
    result.present = layout.available;

    // The pointer is formed only if the file reaches the block's start; a start equal to the size
    // gives a one-past-the-end pointer.
    const std::uint8_t* block = size >= layout.blockStart ? buffer + layout.blockStart : nullptr;
    screen::RenderResult rendered =
        screen::renderDump(layout.header.blockLength, block, layout.available, options);
    result.image = std::move(rendered.image);
    // The order matters: an empty file also has no header to show, so Empty is tested before
    // NoHeader, and both override the renderer's status.
    if (size == 0)
        result.status = AnswerStatus::Empty;
    else if (!layout.header)
        result.status = AnswerStatus::NoHeader;
    else
        result.status = answerStatus(rendered.status);
    return result;
}

}  // namespace shell
