// The display-list interpreter's entry: a display list and its catalog in, a screen picture out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "response/byte_reader.h"
#include "response/catalog.h"
#include "screen/image.h"
#include "screen/index_canvas.h"
#include "screen/render_options.h"
#include "screen/svg_canvas.h"

namespace screen {

enum class RenderStatus {
    Rendered,      // the list was interpreted
    WrongOpening,  // the list does not open with 01 ?? 04 00: the picture holds the graticule only
    NoCanvas,      // the picture's memory could not be had
};

struct RenderResult {
    RenderStatus status = RenderStatus::NoCanvas;
    std::optional<ScreenImage> image;
    explicit operator bool() const { return image.has_value(); }
};

// Whether the list opens with the instrument's two opening commands 01 ?? 04 00.
bool opensCorrectly(response::Bytes list);

// list holds the display list and the bytes after it that the passes may walk when a stream
// does not end (the answer file's module bounds them); nothing outside it is read. The
// catalog names the trace sources. titleVariant picks the built-in title drawn when
// options.title is set.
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

}  // namespace screen
