// Writes the answer files of samples/: screens the way the instrument sends them, each a
// display list followed by its trace-source catalog.
//
//   velumar_make_samples [DIR]      (DIR defaults to the samples folder of the source tree)
//
// The instrument's units: the origin 05 20 8800 0800 is the top left of the plot, a line-trace
// sample of y 128 lies on the centre line and 25 units of y are one division; 100 units of an
// anchor's Y move a curve one division. Step multiplier 2 gives one pixel a sample on the large
// screen, so 1000 samples fill the plot. Dot-matrix text is 5 x 7 dots, 4 units apart.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/dot_codes.h"
#include "tests/support/dot_text.h"
#include "tests/support/dump_writer.h"

namespace {

using testsupport::DumpWriter;
using testsupport::kArrowDown;
using testsupport::kArrowLeft;
using testsupport::kArrowRight;
using testsupport::Pair;

constexpr std::uint16_t kOriginX = 0x8800;
constexpr std::uint16_t kOriginY = 0x0800;
constexpr double kPi = 3.14159265358979323846;

constexpr int kCentre = 128;              // y of the centre line
constexpr double kUnitsPerDivision = 25;  // y units of one division
constexpr int kSamples = 1000;            // one sample a pixel with multiplier 2
constexpr std::uint8_t kOnePixel = 2;

// ---------------------------------------------------------------------------------------
// Signals

// A small, repeatable noise: the instrument's eight-bit converter is never quite still.
struct Noise {
    std::uint32_t state = 0x2545F491u;
    double next() {  // uniform in [-1, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state % 20000u) / 10000.0 - 1.0;
    }
};

std::uint8_t toSample(double divisions) {
    const double y = std::round(kCentre + divisions * kUnitsPerDivision);
    return static_cast<std::uint8_t>(std::clamp(y, 0.0, 255.0));
}

// Samples of f(t) for t = 0 .. 1 across the screen, in divisions above the curve's ground.
template <typename F>
std::vector<std::uint8_t> sampled(F f, double noise = 0.0, int count = kSamples) {
    Noise n;
    std::vector<std::uint8_t> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        values.push_back(toSample(f(t) + noise * n.next()));
    }
    return values;
}

double sine(double t, double periods, double phase = 0.0) {
    return std::sin(2 * kPi * periods * t + phase);
}

// A square wave through a probe that rings a little after each edge.
double ringingSquare(double t, double periods) {
    const double cycle = t * periods;
    const double inCycle = cycle - std::floor(cycle);
    const double sinceEdge = inCycle < 0.5 ? inCycle : inCycle - 0.5;
    const double level = inCycle < 0.5 ? 1.0 : -1.0;
    const double ring = std::exp(-sinceEdge * 60) * std::cos(sinceEdge * 260);
    return level - level * 0.25 * ring;
}

double triangle(double t, double periods) {
    const double cycle = t * periods - std::floor(t * periods);
    return cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle;
}

// The anchor Y that puts a curve's ground the given divisions above the centre line.
std::uint16_t groundAt(double divisions) {
    return static_cast<std::uint16_t>(kOriginY + std::lround(divisions * 100));
}

// Canvas row of a ground that many divisions above the centre, on the large screen.
int rowOf(double divisions) { return 512 - static_cast<int>(std::lround(divisions * 100)); }

// ---------------------------------------------------------------------------------------
// Dot-matrix text and markers

// Dot records: 05 22 white, 05 61 yellow, 05 FF red.
constexpr std::uint8_t kWhiteDots = 0x22;
constexpr std::uint8_t kYellowDots = 0x61;
constexpr std::uint8_t kRedDots = 0xFF;

// The anchor of a dot stream whose first character column lies at x and whose lowest dots
// (y 0C) lie on row bottom, on the large screen, where a step unit is a pixel: the first BA
// steps 8 units from the anchor, over the empty column to the first one.
void dotAnchor(DumpWriter& list, std::uint8_t record, int x, int bottom) {
    list.dotRecord(record, static_cast<std::uint16_t>(kOriginX + 2 * (x - 8)),
                   static_cast<std::uint16_t>(kOriginY + 500 - bottom));
}

// A line of text; each character is six columns, 24 pixels, wide.
void text(DumpWriter& list, std::uint8_t record, int x, int bottom, std::string_view line) {
    dotAnchor(list, record, x, bottom);
    list.text(line).endStream();
}

// A marker arrow centred on a row.
void marker(DumpWriter& list, std::uint8_t record, int x, int row, char arrow) {
    text(list, record, x, row + 12, std::string_view(&arrow, 1));
}

// A dotted horizontal cursor on row, a dot every other column (8 pixels).
void horizontalCursor(DumpWriter& list, std::uint8_t record, int fromX, int toX, int row) {
    dotAnchor(list, record, fromX, row);
    list.pair(screen::kStep8, 0x0C);
    for (int x = fromX + 8; x <= toX; x += 8)
        list.pair(screen::kSkip4, 0x00).pair(screen::kStep4, 0x0C);
    list.endStream();
}

// A dotted vertical cursor in column x from row top to row bottom, a dot every 8 rows. One
// stream reaches 512 units up from its anchor (9A up to FF, 9B 256 higher), so a cursor
// across the whole plot takes two streams.
void verticalCursor(DumpWriter& list, std::uint8_t record, int x, int top, int bottom) {
    constexpr int kReach = 504;
    for (int low = bottom; low >= top; low -= kReach + 8) {
        dotAnchor(list, record, x, low - 12);  // y 0 lies 12 rows below y 0C
        bool first = true;
        for (int up = 0; up <= kReach && low - up >= top; up += 8) {
            const auto y = static_cast<std::uint8_t>(up & 0xFF);
            list.pair(first ? screen::kStep8 : (up < 256 ? screen::kSame : screen::kSameHigh), y);
            first = false;
        }
        list.endStream();
    }
}

// The readout line along the bottom of the plot: one text per channel or setting.
struct Readout {
    std::uint8_t record;
    int x;
    std::string_view line;
};
constexpr int kBottomLine = 1000;  // lowest dots of the bottom readout
constexpr int kTopLine = 46;       // lowest dots of the top readout, level with the title

void readouts(DumpWriter& list, int bottom, const std::vector<Readout>& items) {
    for (const Readout& r : items) text(list, r.record, r.x, bottom, r.line);
}

// A channel's ground marker at the left edge of the plot.
void groundMarker(DumpWriter& list, std::uint8_t record, double divisions) {
    marker(list, record, 13, rowOf(divisions), kArrowRight);
}

// ---------------------------------------------------------------------------------------
// The screens

DumpWriter screenStart() { return DumpWriter{}.opening().origin(kOriginX, kOriginY); }

// CH1 a 1 kHz sine, CH2 a 2 kHz square wave, 200 us a division.
DumpWriter twoChannelCapture() {
    DumpWriter list = screenStart();
    list.curve(kOriginX, groundAt(1.5), kOnePixel,
               sampled([](double t) { return 2.0 * sine(t, 2.0); }, 0.04));
    list.curve(kOriginX, groundAt(-2.0), kOnePixel,
               sampled([](double t) { return 1.5 * ringingSquare(t, 4.0); }, 0.03));
    groundMarker(list, kYellowDots, 1.5);
    groundMarker(list, kWhiteDots, -2.0);
    marker(list, kYellowDots, 992, rowOf(1.5 + 0.5), kArrowLeft);  // trigger level
    marker(list, kRedDots, 504, 26, kArrowDown);                   // trigger position
    readouts(list, kBottomLine,
             {{kYellowDots, 20, "CH1 1V"},
              {kWhiteDots, 200, "CH2 500mV"},
              {kWhiteDots, 560, "200us/div"},
              {kYellowDots, 810, "Trig CH1"}});
    readouts(list, kTopLine, {{kWhiteDots, 700, "f=1.000kHz"}});
    return list.endOfPass();
}

// A counter on the four lines of the logic probe, its clock on CH1.
DumpWriter logicProbe() {
    DumpWriter list = screenStart();
    list.curve(kOriginX, groundAt(2.5), kOnePixel,
               sampled([](double t) { return 1.2 * ringingSquare(t, 16.0); }, 0.03));
    groundMarker(list, kYellowDots, 2.5);
    // Logic lines: a level step is 24 rows; the anchor Y puts each line's low level.
    for (int bit = 0; bit < 4; ++bit) {
        const int lowRow = 640 + 80 * bit;
        const auto anchorY = static_cast<std::uint16_t>(kOriginY + 500 - (lowRow - 12));
        std::vector<std::uint8_t> levels;
        for (int i = 0; i < kSamples; ++i) {
            const int count = i * 16 / kSamples;  // counts the clock's rising edges
            levels.push_back(static_cast<std::uint8_t>((count >> bit) & 1));
        }
        list.logicTrace(kOriginX, anchorY, kOnePixel).samples(0xA0, levels).endStream();
        const char name[] = {'D', static_cast<char>('0' + bit), '\0'};
        text(list, kWhiteDots, 20, lowRow - 30, name);  // above the line's high level
    }
    readouts(list, kBottomLine,
             {{kYellowDots, 20, "CH1 2V"},
              {kWhiteDots, 200, "POD1 TTL"},
              {kWhiteDots, 560, "100us/div"},
              {kYellowDots, 810, "Trig CH1"}});
    return list.endOfPass();
}

// CH1 against CH2 at three to two: a Lissajous figure.
DumpWriter xyFigure() {
    DumpWriter list = screenStart();
    // Anchor X 1000 units right of the origin spreads the samples 0 to 255 over the plot.
    list.xyTrace(kOriginX + 1000, kOriginY);
    std::vector<Pair> points;
    constexpr int kPoints = 1200;
    for (int i = 0; i < kPoints; ++i) {
        const double t = 2 * kPi * i / kPoints;
        const double x = 128 + 100 * std::sin(3 * t + kPi / 4);
        const double y = 128 + 100 * std::sin(2 * t);
        points.emplace_back(static_cast<std::uint8_t>(std::lround(x)),
                            static_cast<std::uint8_t>(std::lround(y)));
    }
    list.xyPoints(points).endStream();
    readouts(list, kBottomLine,
             {{kYellowDots, 20, "X CH1 500mV"},
              {kWhiteDots, 330, "Y CH2 500mV"},
              {kWhiteDots, 810, "XY"}});
    return list.endOfPass();
}

// A dot-mode curve: four sweeps of a decaying burst, each a little late, as a persistent
// display shows them.
DumpWriter dotModeSweeps() {
    DumpWriter list = screenStart();
    list.dotModeTrace(kOriginX, groundAt(0.0), kOnePixel);
    Noise jitter;
    for (int sweep = 0; sweep < 4; ++sweep) {
        const double delay = 0.01 * sweep + 0.004 * jitter.next();
        const std::vector<std::uint8_t> values = sampled(
            [delay](double t) {
                const double s = t - 0.35 - delay;
                return s < 0 ? 0.0 : 3.2 * std::exp(-s * 4.5) * std::sin(2 * kPi * 9 * s);
            },
            0.05);
        list.pair(0x98, values.front());  // back to the left edge: a new sweep
        for (std::size_t i = 1; i < values.size(); ++i) list.pair(0xA0, values[i]);
    }
    list.endStream();
    groundMarker(list, kYellowDots, 0.0);
    marker(list, kRedDots, 354, 26, kArrowDown);
    readouts(
        list, kBottomLine,
        {{kYellowDots, 20, "CH1 200mV"}, {kWhiteDots, 560, "50us/div"}, {kWhiteDots, 810, "DOTS"}});
    return list.endOfPass();
}

// A pulse with two time cursors, a level cursor and the measurements they give.
DumpWriter labelsAndMarkers() {
    DumpWriter list = screenStart();
    list.curve(kOriginX, groundAt(-1.0), kOnePixel,
               sampled(
                   [](double t) {
                       const double rise = 1 / (1 + std::exp(-(t - 0.3) * 120));
                       const double fall = 1 / (1 + std::exp(-(t - 0.55) * 80));
                       return 3.0 * (rise - fall);
                   },
                   0.03));
    groundMarker(list, kYellowDots, -1.0);
    verticalCursor(list, kWhiteDots, 312, 90, 960);
    verticalCursor(list, kWhiteDots, 562, 90, 960);
    horizontalCursor(list, kRedDots, 14, 1008, rowOf(-1.0 + 1.5));
    marker(list, kRedDots, 992, rowOf(-1.0 + 1.5), kArrowLeft);
    readouts(list, kTopLine, {{kWhiteDots, 420, "dt=250us"}, {kWhiteDots, 660, "1/dt=4.000kHz"}});
    readouts(list, 80, {{kRedDots, 660, "dV=1.500V"}});
    readouts(list, kBottomLine,
             {{kYellowDots, 20, "CH1 1V"},
              {kWhiteDots, 560, "100us/div"},
              {kYellowDots, 810, "Trig CH1"}});
    return list.endOfPass();
}

// Two channels, their product and a stored reference of CH1.
DumpWriter mathAndReference() {
    DumpWriter list = screenStart();
    list.curve(kOriginX, groundAt(3.0), kOnePixel,
               sampled([](double t) { return 1.5 * sine(t, 3.0); }, 0.04));
    list.curve(kOriginX, groundAt(1.0), kOnePixel,
               sampled([](double t) { return 1.5 * sine(t, 3.0, kPi / 3); }, 0.04));
    list.curve(kOriginX, groundAt(-1.0), kOnePixel,
               sampled([](double t) { return 1.5 * sine(t, 3.0) * sine(t, 3.0, kPi / 3); }));
    list.curve(kOriginX, groundAt(-3.2), kOnePixel,
               sampled([](double t) { return 1.2 * sine(t, 3.0, -0.6); }));
    groundMarker(list, kYellowDots, 3.0);
    groundMarker(list, kWhiteDots, 1.0);
    groundMarker(list, kWhiteDots, -1.0);
    groundMarker(list, kWhiteDots, -3.2);
    readouts(list, kBottomLine,
             {{kYellowDots, 20, "CH1 1V"},
              {kWhiteDots, 200, "CH2 1V"},
              {kWhiteDots, 380, "MA1=CH1*CH2"},
              {kWhiteDots, 660, "RE1"},
              {kWhiteDots, 770, "500us/div"}});
    return list.endOfPass();
}

// Three analog curves for a catalog of two (the third has no entry and comes out red), two
// probe lines, cursors, markers and readouts all at once.
DumpWriter busyScreen() {
    DumpWriter list = screenStart();
    // CH1 shows the part before the trigger, left of the centre, in its pale colour.
    list.lineTrace(kOriginX, groundAt(3.0), kOnePixel);
    const std::vector<std::uint8_t> ch1 =
        sampled([](double t) { return 1.2 * sine(t, 5.0) + 0.3 * sine(t, 23.0); }, 0.05);
    list.pair(0x05, 0xA6);
    for (std::size_t i = 0; i < ch1.size(); ++i) {
        if (i == ch1.size() / 2) list.pair(0x05, 0xA4);
        list.pair(0xA0, ch1[i]);
    }
    list.endStream();
    list.curve(kOriginX, groundAt(1.0), kOnePixel,
               sampled([](double t) { return 1.0 * ringingSquare(t, 10.0); }, 0.03));
    list.curve(kOriginX, groundAt(-1.0), kOnePixel,
               sampled([](double t) { return 1.2 * triangle(t, 4.0); }, 0.02));
    for (int bit = 0; bit < 2; ++bit) {
        const int lowRow = 830 + 70 * bit;
        const auto anchorY = static_cast<std::uint16_t>(kOriginY + 500 - (lowRow - 12));
        std::vector<std::uint8_t> levels;
        for (int i = 0; i < kSamples; ++i)
            levels.push_back(static_cast<std::uint8_t>(((i / (50 << bit)) & 1)));
        list.logicTrace(kOriginX, anchorY, kOnePixel).samples(0xA0, levels).endStream();
        const char name[] = {'D', static_cast<char>('0' + bit), '\0'};
        text(list, kWhiteDots, 20, lowRow - 30, name);
    }
    groundMarker(list, kYellowDots, 3.0);
    groundMarker(list, kWhiteDots, 1.0);
    groundMarker(list, kRedDots, -1.0);
    verticalCursor(list, kWhiteDots, 212, 60, 760);
    verticalCursor(list, kWhiteDots, 612, 60, 760);
    marker(list, kYellowDots, 992, rowOf(3.0 + 0.4), kArrowLeft);
    marker(list, kRedDots, 504, 26, kArrowDown);
    readouts(list, kTopLine, {{kWhiteDots, 540, "dt=400us"}});
    readouts(list, 80, {{kWhiteDots, 660, "1/dt=2.500kHz"}});
    readouts(list, kBottomLine,
             {{kYellowDots, 20, "CH1 1V"},
              {kWhiteDots, 176, "CH2 2V"},
              {kWhiteDots, 332, "CH3 500mV"},
              {kWhiteDots, 560, "100us/div"},
              {kYellowDots, 810, "Trig CH1"}});
    return list.endOfPass();
}

struct Sample {
    const char* file;
    const char* catalog;
    DumpWriter (*screen)();
};

const Sample kScreens[] = {
    {"two_channel.dump", "CH1,CH2", twoChannelCapture},
    {"logic_probe.dump", "CH1,POD1", logicProbe},
    {"xy_lissajous.dump", "CH1,CH2", xyFigure},
    {"dot_mode_sweeps.dump", "CH1", dotModeSweeps},
    {"labels_and_markers.dump", "CH1", labelsAndMarkers},
    {"math_and_reference.dump", "CH1,CH2,MA1,RE1", mathAndReference},
    {"busy_screen.dump", "CH1,CH2,ZPOD1", busyScreen},
};

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(VELUMAR_SAMPLES_DIR);
    for (const Sample& sample : kScreens) {
        DumpWriter list;
        try {
            list = sample.screen();
        } catch (const std::invalid_argument& error) {
            std::cerr << sample.file << ": " << error.what() << "\n";
            return 1;
        }
        const std::filesystem::path path = dir / sample.file;
        if (!writeFile(path, testsupport::answerFile(list.bytes, sample.catalog))) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
        std::cout << path.string() << ": " << list.bytes.size() << " bytes of display list\n";
    }
    return 0;
}
