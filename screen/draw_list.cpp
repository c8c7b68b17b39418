// The one place the interpreter is built: for each sink of AnySink, unobserved, observed and
// finding the labelled traces, and unobserved through the overlay's sink over it.
#include "screen/draw_list.h"

#include <type_traits>

#include "screen/graticule.h"
#include "screen/interpreter.h"
#include "screen/overlay_sink.h"
#include "screen/trace_starts.h"

namespace screen {
namespace {

// Runs the interpreter over a command list and draws into whichever sink the caller holds.
// std::visit turns the sink into its concrete type; interpret then builds a fresh decoder state
// for that type and the chosen kind of events, sets the catalogue and reads the list. The
// functions that take a list test its opening first and return WrongOpening with nothing drawn.
// drawFrame needs no list and draws the graticule alone.
template <DrawingSink Sink, typename Events>
void interpret(Sink& sink, response::Bytes list, const response::TraceSourceCatalog& catalog,
               const RenderOptions& options, const Events* events, std::int32_t titleVariant) {
    BasicDecoderState<Sink, Events> state = startDecoding(options, &sink, events);
    state.catalog = catalog;
    interpretList(state, list, options.title, titleVariant);
}

}  // namespace

void drawFrame(AnySink sink, const RenderOptions& options) {
    // The sink holds a pointer, dereferenced here and in drawList, so it must not be null.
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
                // The typed null pointer makes NoStreamEvents the template argument; from a bare
                // nullptr, Events could not be deduced.
                const NoStreamEvents* none = nullptr;
                interpret(*target, list, catalog, options, none, titleVariant);
            }
        },
        sink);
    return RenderStatus::Rendered;
}

RenderStatus drawListFindingTraces(AnySink sink, response::Bytes list,
                                   const response::TraceSourceCatalog& catalog,
                                   const RenderOptions& options, TraceStarts& found,
                                   std::int32_t titleVariant) {
    if (!opensCorrectly(list)) return RenderStatus::WrongOpening;
    // Has to live until the visit is over, since interpret is given its address. On a wrong
    // opening the function has already returned and found is untouched.
    const TraceFinding events{&found};
    std::visit(
        [&](auto* target) { interpret(*target, list, catalog, options, &events, titleVariant); },
        sink);
    return RenderStatus::Rendered;
}

RenderStatus drawOverlayTraces(AnySink sink, response::Bytes list,
                               const response::TraceSourceCatalog& catalog,
                               const RenderOptions& options) {
    if (!opensCorrectly(list)) return RenderStatus::WrongOpening;
    // A changed copy, as the caller's options are const. interpret takes both the decoder's
    // options and the title switch from what it is given, so it must get this copy for the title
    // and annotation to stay off.
    RenderOptions alone = options;
    alone.title = false;
    alone.annotation = nullptr;
    std::visit(
        [&](auto* target) {
            // Spelt out: clang 14, the fuzzing build's compiler, deduces no aggregate's type.
            OverlaySink<std::remove_pointer_t<decltype(target)>> overlay{target,
                                                                         options.blackWhite};
            const NoStreamEvents* none = nullptr;
            interpret(overlay, list, catalog, alone, none, 0);
        },
        sink);
    return RenderStatus::Rendered;
}

}  // namespace screen
