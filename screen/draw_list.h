// The entry of the display-list interpreter for every drawing sink: the frame, which is the
// graticule over the background each sink is created with, and over it one display list or
// more, each interpreted from a fresh state.
#pragma once

#include <cstdint>
#include <variant>

#include "response/byte_reader.h"
#include "response/catalog.h"
#include "screen/drawing.h"
#include "screen/emf_canvas.h"
#include "screen/index_canvas.h"
#include "screen/list_framing.h"
#include "screen/pdf_canvas.h"
#include "screen/render_options.h"
#include "screen/stream_events.h"
#include "screen/svg_canvas.h"

namespace screen {

struct TraceStarts;  // screen/trace_starts.h

// Every sink the interpreter is built for (screen/draw_list.cpp), each also through the
// overlay's sink over it (screen/overlay_sink.h): a new sink is one more alternative here.
using AnySink = std::variant<Canvas*, SvgCanvas*, IndexCanvas*, PdfCanvas*, EmfCanvas*>;

enum class RenderStatus {
    Rendered,      // the list was interpreted
    WrongOpening,  // the list does not open with 01 ?? 04 00: nothing of it is drawn
    NoCanvas,      // the picture's memory could not be had
};

// The graticule in grey, in either colour mode.
void drawFrame(AnySink sink, const RenderOptions& options);

// The list's three passes, after the built-in title of titleVariant when options.title is set;
// Rendered or WrongOpening. list holds the display list and the bytes after it that the passes
// may walk when a stream does not end (the answer file's module bounds them); nothing outside
// it is read. The catalog names the trace sources. events, when given, is told of every stream
// drawn and of its points.
RenderStatus drawList(AnySink sink, response::Bytes list,
                      const response::TraceSourceCatalog& catalog, const RenderOptions& options,
                      const StreamEvents* events = nullptr, std::int32_t titleVariant = 0);

// The same, filling `found` with the traces of its labelled sources as they are drawn.
RenderStatus drawListFindingTraces(AnySink sink, response::Bytes list,
                                   const response::TraceSourceCatalog& catalog,
                                   const RenderOptions& options, TraceStarts& found,
                                   std::int32_t titleVariant = 0);

// Another capture's list over the sink's picture: its traces alone, in the overlay's colours
// (screen/overlay_sink.h), without its title, readouts and dots; Rendered or WrongOpening.
RenderStatus drawOverlayTraces(AnySink sink, response::Bytes list,
                               const response::TraceSourceCatalog& catalog,
                               const RenderOptions& options);

}  // namespace screen
