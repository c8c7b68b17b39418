// The named pictures of the screen, one for each sink: each makes its sink, draws the frame and
// the list on it, and hands back what the sink made.
#include "screen/render_dump.h"

#include "screen/annotation.h"

namespace screen {

// Draws the same screen onto four kinds of sink: a pixel image, an SVG document, a PDF page and an
// indexed image. Each function makes its sink, draws the frame first so that the list lands on top
// of it, and returns the status from drawScreen together with the picture, whatever that status
// is. The two image sinks can fail to be created, which ends the call early with NoCanvas.
RenderResult renderDump(response::Bytes list, const response::TraceSourceCatalog& catalog,
                        const RenderOptions& options, std::int32_t titleVariant) {
    std::optional<ScreenImage> image = createScreenImage(options);
    if (!image) return {RenderStatus::NoCanvas, std::nullopt};
    Canvas canvas = beginDrawing(*image);
    if (!drawingStarted(canvas)) return {RenderStatus::Rendered, std::move(image)};
    drawFrame(&canvas, options);
    const RenderStatus status = drawScreen(&canvas, list, catalog, options, titleVariant);
    // The canvas was begun on this image, so it is ended before the image is moved into the
    // result.
    endDrawing(canvas);
    return {status, std::move(image)};
}

SvgRenderResult renderDumpSvg(response::Bytes list, const response::TraceSourceCatalog& catalog,
                              const RenderOptions& options, const SvgDescription& description,
                              std::int32_t titleVariant) {
    // The side comes from the geometry table, 1024 for Large, and serves as both width and height.
    const std::int32_t side = geometryOf(options.size).canvasExtent;
    SvgCanvas canvas = beginSvg(side, side);
    drawFrame(&canvas, options);
    const RenderStatus status = drawScreen(&canvas, list, catalog, options, titleVariant);
    // The background is handed over only here, once all drawing calls are done.
    return {status, finishSvg(canvas, backgroundOf(options), description)};
}

PdfRenderResult renderDumpPdf(response::Bytes list, const response::TraceSourceCatalog& catalog,
                              const RenderOptions& options, std::int32_t titleVariant) {
    const std::int32_t side = geometryOf(options.size).canvasExtent;
    PdfCanvas canvas = beginPdf(side, side);
    drawFrame(&canvas, options);
    const RenderStatus status = drawScreen(&canvas, list, catalog, options, titleVariant);
    // Takes no description, unlike the SVG: the page is only content, and pdfDocument adds the
    // information dictionary when the file is put together.
    return {status, finishPdfPage(canvas, backgroundOf(options))};
}

IndexRenderResult renderDumpIndexed(response::Bytes list,
                                    const response::TraceSourceCatalog& catalog,
                                    const RenderOptions& options, std::int32_t titleVariant) {
    std::optional<IndexImage> image = createIndexImage(options);
    // An empty optional makes the result convert to false, so callers can test it before using the
    // image.
    if (!image) return {RenderStatus::NoCanvas, std::nullopt};
    IndexCanvas canvas = beginDrawing(*image);
    drawFrame(&canvas, options);
    const RenderStatus status = drawScreen(&canvas, list, catalog, options, titleVariant);
    return {status, std::move(image)};
}

}  // namespace screen
