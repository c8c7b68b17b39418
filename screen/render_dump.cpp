// The interpreter's frame: the input checks, the catalog behind the block, the canvas with
// its graticule, the two opening commands, and the three passes over the display list.
//
//   pass 1: curves counted, the title drawn; nothing of the block drawn
//   pass 2: the vector streams (traces)
//   pass 3: the dot streams, over the traces
//
// Every pass starts again right after the opening commands 01 ?? 04 00 and ends at the end
// of the bytes or at a 03 01 or 03 03 record.
#include "screen/render_dump.h"

#include "response/catalog.h"
#include "screen/decoder_state.h"
#include "screen/graticule.h"
#include "screen/title.h"

namespace screen {
namespace {

constexpr std::uint8_t kOpeningFirst = 0x01;  // 01 ??
constexpr std::uint8_t kOpeningSecondClass = 0x04;
constexpr std::uint8_t kOpeningSecondCode = 0x00;  // 04 00
constexpr std::int64_t kFirstRecord = 4;
// Two separator bytes lie between the block and the catalog, two closing bytes after it.
constexpr std::int64_t kSeparatorBytes = 2;
constexpr std::int64_t kClosingBytes = 2;

RenderResult nothing(RenderStatus status) { return {status, std::nullopt}; }

bool opensCorrectly(response::Bytes list) {
    if (response::byteAt(list, 0) != kOpeningFirst) return false;
    return response::byteAt(list, 2) == kOpeningSecondClass &&
           response::byteAt(list, 3) == kOpeningSecondCode;
}

response::TraceSourceCatalog readCatalog(response::Bytes bytes, std::int64_t blockLength) {
    const std::int64_t start = blockLength + kSeparatorBytes;
    const std::int64_t length =
        static_cast<std::int64_t>(bytes.size()) - blockLength - kSeparatorBytes - kClosingBytes;
    if (length <= 0) return {};
    return response::splitCatalog(response::catalogText(bytes, start, length));
}

void runPass(DecoderState& state) {
    while (state.cursor <= state.limit)
        if (!runRecord(state)) break;
}

void interpret(DecoderState& state, bool drawTitle, std::int32_t titleVariant) {
    state.pass = 1;
    state.cursor = kFirstRecord;
    state.countingPass = true;
    state.dotPass = false;
    state.drawTitle = drawTitle;
    if (state.drawTitle) drawTitleOverlay(state, titleVariant);
    runPass(state);

    state.pass = 2;
    state.cursor = kFirstRecord;
    state.countingPass = false;
    state.dotPass = false;
    runPass(state);

    state.pass = 3;
    state.cursor = kFirstRecord;
    state.countingPass = false;
    state.dotPass = true;
    runPass(state);
}

}  // namespace

RenderResult renderDump(std::int32_t blockLength, const std::uint8_t* block, std::int32_t available,
                        const RenderOptions& options, std::int32_t titleVariant) {
    if (block == nullptr) return nothing(RenderStatus::NoBlock);
    if (blockLength <= 0) return nothing(RenderStatus::EmptyBlock);
    if (available <= 0) return nothing(RenderStatus::NothingAvailable);
    if (available < blockLength) return nothing(RenderStatus::BlockLongerThanData);

    const response::Bytes bytes(block, static_cast<std::size_t>(available));
    response::TraceSourceCatalog catalog = readCatalog(bytes, blockLength);

    std::optional<ScreenImage> image = createScreenImage(options);
    if (!image) return nothing(RenderStatus::NoCanvas);
    Canvas canvas = beginDrawing(*image);
    if (!drawingStarted(canvas)) return {RenderStatus::Rendered, std::move(image)};

    drawGraticule(canvas, options.size, true);
    if (!opensCorrectly(bytes)) {
        endDrawing(canvas);
        return {RenderStatus::WrongOpening, std::move(image)};
    }

    DecoderState state = startDecoding(bytes, options, &canvas);
    state.catalog = std::move(catalog);
    interpret(state, options.title, titleVariant);
    endDrawing(canvas);
    return {RenderStatus::Rendered, std::move(image)};
}

void drawTitleOverlay(DecoderState& state, std::int32_t titleVariant) {
    state.drawTitle = false;
    state.titleActive = true;
    state.savedList = state.currentList;
    state.savedCursor = state.cursor;
    state.savedLimit = state.limit;
    state.currentList = titleList(titleVariant);
    state.cursor = 0;
    state.limit = static_cast<std::int64_t>(state.currentList.size()) - 1;

    // The title's own origin; it stays until the block sets one.
    state.originX = 0x8800;
    state.originY = 0x0800;
    state.countingPass = false;
    state.dotPass = true;
    runRecord(state);

    state.titleActive = false;
    state.currentList = state.savedList;
    state.cursor = state.savedCursor;
    state.limit = state.savedLimit;
    state.countingPass = true;
    state.dotPass = false;
}

}  // namespace screen
