// The one place the interpreter is built: for each sink of AnySink, unobserved and observed.
#include "screen/draw_list.h"

#include "screen/graticule.h"
#include "screen/interpreter.h"
#include "screen/overlay_sink.h"

namespace screen {
namespace {

template <DrawingSink Sink, typename Events>
void interpret(Sink& sink, response::Bytes list, const response::TraceSourceCatalog& catalog,
               const RenderOptions& options, const Events* events, std::int32_t titleVariant) {
    BasicDecoderState<Sink, Events> state = startDecoding(options, &sink, events);
    state.catalog = catalog;
    interpretList(state, list, options.title, titleVariant);
}

}  // namespace

void drawFrame(AnySink sink, const RenderOptions& options) {
    std::visit([&](auto* target) { drawGraticule(*target, options.size, true); }, sink);
}

RenderStatus drawList(AnySink sink, response::Bytes list,
                      const response::TraceSourceCatalog& catalog, const RenderOptions& options,
                      const StreamEvents* events, std::int32_t titleVariant) {
    if (!opensCorrectly(list)) return RenderStatus::WrongOpening;
    std::visit(
        [&](auto* target) {
            if (events != nullptr) {
                interpret(*target, list, catalog, options, events, titleVariant);
            } else {
                const NoStreamEvents* none = nullptr;
                interpret(*target, list, catalog, options, none, titleVariant);
            }
        },
        sink);
    return RenderStatus::Rendered;
}

}  // namespace screen
