// The display-list interpreter written once as templates over the drawing sink and the stream
// events: screen/draw_list.cpp builds it for every sink, and the tests drive it step by step.
// Everything else draws through screen/draw_list.h.
#pragma once

#include "screen/decoder_state.h"
#include "screen/dot_stream.h"
#include "screen/mapping.h"
#include "screen/passes.h"
#include "screen/records.h"
#include "screen/trace_colours.h"
#include "screen/vector_stream.h"
