// The interpreter's frame: the canvas with its graticule, the two opening commands, and the
// three passes over the display list.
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
#include "screen/index_canvas.h"
#include "screen/svg_canvas.h"
#include "screen/graticule.h"
#include "screen/title.h"

namespace screen {
namespace {

constexpr std::uint8_t kOpeningFirst = 0x01;  // 01 ??
constexpr std::uint8_t kOpeningSecondClass = 0x04;
constexpr std::uint8_t kOpeningSecondCode = 0x00;  // 04 00
constexpr std::int64_t kFirstRecord = 4;
// The title's own origin.
constexpr std::uint16_t kTitleOriginX = 0x8800;
constexpr std::uint16_t kTitleOriginY = 0x0800;

// Every pass reads the list anew from the first record after the opening commands.
template <DrawingSink Sink>
void runPass(BasicDecoderState<Sink>& state, Pass pass, response::Bytes list) {
    state.pass = pass;
    response::ByteReader records(list, kFirstRecord);
    while (!records.atEnd())
        if (!runRecord(state, records)) break;
}

template <DrawingSink Sink>
void interpret(BasicDecoderState<Sink>& state, response::Bytes list, bool drawTitle,
               std::int32_t titleVariant) {
    if (drawTitle) drawTitleOverlay(state, titleVariant);
    runPass(state, Pass::Count, list);
    runPass(state, Pass::Traces, list);
    runPass(state, Pass::Dots, list);
}

// The graticule, and over it the list's three passes when it opens as it should.
template <DrawingSink Sink>
RenderStatus drawDump(Sink& sink, response::Bytes list, const response::TraceSourceCatalog& catalog,
                      const RenderOptions& options, std::int32_t titleVariant) {
    drawGraticule(sink, options.size, true);
    if (!opensCorrectly(list)) return RenderStatus::WrongOpening;
    BasicDecoderState<Sink> state = startDecoding(options, &sink);
    state.catalog = catalog;
    interpret(state, list, options.title, titleVariant);
    return RenderStatus::Rendered;
}

}  // namespace

bool opensCorrectly(response::Bytes list) {
    if (response::byteAt(list, 0) != kOpeningFirst) return false;
    return response::byteAt(list, 2) == kOpeningSecondClass &&
           response::byteAt(list, 3) == kOpeningSecondCode;
}

RenderResult renderDump(response::Bytes list, const response::TraceSourceCatalog& catalog,
                        const RenderOptions& options, std::int32_t titleVariant) {
    std::optional<ScreenImage> image = createScreenImage(options);
    if (!image) return {RenderStatus::NoCanvas, std::nullopt};
    Canvas canvas = beginDrawing(*image);
    if (!drawingStarted(canvas)) return {RenderStatus::Rendered, std::move(image)};
    const RenderStatus status = drawDump(canvas, list, catalog, options, titleVariant);
    endDrawing(canvas);
    return {status, std::move(image)};
}

SvgRenderResult renderDumpSvg(response::Bytes list, const response::TraceSourceCatalog& catalog,
                              const RenderOptions& options, const SvgDescription& description,
                              std::int32_t titleVariant) {
    const std::int32_t side = geometryOf(options.size).canvasExtent;
    SvgCanvas canvas = beginSvg(side, side);
    const RenderStatus status = drawDump(canvas, list, catalog, options, titleVariant);
    const Colour background = options.blackWhite ? kWhite : kBlack;
    return {status, finishSvg(canvas, background, description)};
}

IndexRenderResult renderDumpIndexed(response::Bytes list,
                                    const response::TraceSourceCatalog& catalog,
                                    const RenderOptions& options, std::int32_t titleVariant) {
    std::optional<IndexImage> image = createIndexImage(options);
    if (!image) return {RenderStatus::NoCanvas, std::nullopt};
    IndexCanvas canvas = beginDrawing(*image);
    const RenderStatus status = drawDump(canvas, list, catalog, options, titleVariant);
    return {status, std::move(image)};
}

template <DrawingSink Sink>
void drawTitleOverlay(BasicDecoderState<Sink>& state, std::int32_t titleVariant) {
    state.originX = kTitleOriginX;
    state.originY = kTitleOriginY;
    state.pass = Pass::Title;
    response::ByteReader title(titleList(titleVariant));
    runRecord(state, title);
    state.pass = Pass::Count;
}

// The interpreter draws on the pixel canvas, the SVG canvas and the index canvas.
template void drawTitleOverlay(BasicDecoderState<Canvas>&, std::int32_t);
template void drawTitleOverlay(BasicDecoderState<SvgCanvas>&, std::int32_t);
template void drawTitleOverlay(BasicDecoderState<IndexCanvas>&, std::int32_t);

}  // namespace screen
