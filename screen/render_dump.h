// A display list and its catalog in, a finished picture of the screen out: a sink made, the
// frame and the list drawn on it (screen/draw_list.h), the sink's picture handed back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "response/byte_reader.h"
#include "response/catalog.h"
#include "screen/draw_list.h"
#include "screen/image.h"
#include "screen/index_canvas.h"
#include "screen/pdf_canvas.h"
#include "screen/render_options.h"
#include "screen/svg_canvas.h"

namespace screen {

// The picture; with WrongOpening it holds the graticule only.
struct RenderResult {
    RenderStatus status = RenderStatus::NoCanvas;
    std::optional<ScreenImage> image;
    explicit operator bool() const { return image.has_value(); }
};

// The list, the catalog and titleVariant as drawList takes them.
RenderResult renderDump(response::Bytes list, const response::TraceSourceCatalog& catalog,
                        const RenderOptions& options, std::int32_t titleVariant = 0);

struct SvgRenderResult {
    RenderStatus status = RenderStatus::NoCanvas;
    std::string svg;  // the whole document; empty when there is no picture
    explicit operator bool() const { return !svg.empty(); }
};

// The same screen as an SVG document, drawn from the same calls as the picture.
SvgRenderResult renderDumpSvg(response::Bytes list, const response::TraceSourceCatalog& catalog,
                              const RenderOptions& options, const SvgDescription& description,
                              std::int32_t titleVariant = 0);

struct IndexRenderResult {
    RenderStatus status = RenderStatus::NoCanvas;
    std::optional<IndexImage> image;
    explicit operator bool() const { return image.has_value(); }
};

// The same screen as palette indices, drawn from the same calls as the picture.
IndexRenderResult renderDumpIndexed(response::Bytes list,
                                    const response::TraceSourceCatalog& catalog,
                                    const RenderOptions& options, std::int32_t titleVariant = 0);

struct PdfRenderResult {
    RenderStatus status = RenderStatus::NoCanvas;
    PdfPage page;  // the page of a PDF document, its content stream plain
};

// The same screen as the page of a PDF document, drawn from the same calls as the picture.
PdfRenderResult renderDumpPdf(response::Bytes list, const response::TraceSourceCatalog& catalog,
                              const RenderOptions& options, std::int32_t titleVariant = 0);

}  // namespace screen
