/*
 * Writes a fixed display list through a DumpWriter: the opening and origin first, then four
 * curves, a logic trace, an XY trace and the text lines, and last the end of the pass. Each trace
 * or line is closed with endStream before the next begins. The content comes from formulas alone,
 * so it is the same in each run.
 */
#include "bench/synthetic_capture.h"

#include <cmath>

#include "tests/support/dump_writer.h"

namespace velumarbench {
namespace {

using testsupport::DumpWriter;

constexpr std::uint16_t kOriginX = 0x8800;
constexpr std::uint16_t kOriginY = 0x0800;
constexpr int kSamplesPerCurve = 2000;
constexpr int kTextLines = 40;
constexpr int kCharactersPerLine = 32;

// A sine of a few periods around the middle of the plot, different for each curve.
std::vector<std::uint8_t> curveSamples(int curve) {
    std::vector<std::uint8_t> values;
    values.reserve(kSamplesPerCurve);
    for (int i = 0; i < kSamplesPerCurve; ++i) {
        const double phase = (i * (curve + 2) * 0.01) + curve;
        // The sine swings 90 around 128, so the values stay within 38 to 218 and fit a byte
        // without wrapping.
        values.push_back(static_cast<std::uint8_t>(128 + 90 * std::sin(phase)));
    }
    return values;
}

std::vector<std::uint8_t> logicSamples() {
    std::vector<std::uint8_t> values;
    values.reserve(kSamplesPerCurve);
    // The level flips every 37 samples: 0 for samples 0 to 36, 1 for 37 to 73, then 0 again.
    for (int i = 0; i < kSamplesPerCurve; ++i)
        values.push_back(static_cast<std::uint8_t>((i / 37) % 2));
    return values;
}

// One 5 x 7 character the way the instrument writes it: a full first column, three columns of
// one dot each, a full last column.
void character(DumpWriter& w) {
    w.pair(0xBA, 0x0C);
    // Six values, 0x10 to 0x24 in steps of 4, follow the 0x0C pair and complete the column's seven
    // dots.
    for (std::uint8_t y = 0x10; y <= 0x24; y += 4) w.pair(0x9A, y);
    w.pairs({{0xA2, 0x18}, {0xA2, 0x18}, {0xA2, 0x18}, {0xAA, 0x0C}});
    for (std::uint8_t y = 0x10; y <= 0x24; y += 4) w.pair(0x9A, y);
}

void textLine(DumpWriter& w, int line) {
    w.dotRecord(0x22, kOriginX + 20, static_cast<std::uint16_t>(kOriginY - 450 + line * 24));
    for (int c = 0; c < kCharactersPerLine; ++c) character(w);
    w.endStream();
}

}  // namespace

std::vector<std::uint8_t> busyCaptureList() {
    DumpWriter w;
    w.opening().origin(kOriginX, kOriginY);
    for (int curve = 0; curve < 4; ++curve)
        w.lineTrace(kOriginX, kOriginY, 1).samples(0xA0, curveSamples(curve)).endStream();
    w.logicTrace(kOriginX, kOriginY + 300, 1).samples(0xA0, logicSamples()).endStream();
    std::vector<testsupport::Pair> points;
    for (int i = 0; i < 256; ++i)
        points.emplace_back(static_cast<std::uint8_t>(i),
                            static_cast<std::uint8_t>(255 - (i * i) % 256));
    w.xyTrace(kOriginX, kOriginY).xyPoints(points).endStream();
    for (int line = 0; line < kTextLines; ++line) textLine(w, line);
    w.endOfPass();
    // bytes is a member, so a plain return would copy it; the move hands the buffer over.
    return std::move(w.bytes);
}

std::vector<std::uint8_t> busyCaptureFile() {
    return testsupport::answerFile(busyCaptureList(), "CH1,CH2,MA1,RE1,POD1");
}

}  // namespace velumarbench
