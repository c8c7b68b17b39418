// The answers of the fake instrument, with no link: usable on every system.
#include <cmath>
#include <numbers>

#include "tests/capture/fake_instrument.h"
#include "tests/support/dump_writer.h"

namespace grabtest {

// The block header counts the list alone, so a reader finds the end of the list by its length,
// whatever bytes the list holds. Separator, catalog and line end follow uncounted; passing other
// ones, or empty ones, gives a variant of the answer without touching the list.
std::vector<std::uint8_t> wireAnswer(const std::vector<std::uint8_t>& list,
                                     std::string_view catalog, std::string_view separator,
                                     std::string_view lineEnd) {
    std::vector<std::uint8_t> wire;
    auto append = [&wire](std::string_view text) {
        wire.insert(wire.end(), text.begin(), text.end());
    };
    append(testsupport::blockHeader(list.size()));
    wire.insert(wire.end(), list.begin(), list.end());
    append(separator);
    append(catalog);
    append(lineEnd);
    return wire;
}

std::vector<std::uint8_t> realisticList() {
    // The instrument's own coordinates: the screen's centre line sits at 8800 / 0800.
    constexpr std::uint16_t kOriginX = 0x8800;
    constexpr std::uint16_t kOriginY = 0x0800;
    constexpr std::uint8_t kSample = 0xA0;
    constexpr std::uint8_t kDotRecord = 0x22;
    constexpr int kSamples = 2000;

    std::vector<std::uint8_t> sine;
    std::vector<std::uint8_t> square;
    for (int i = 0; i < kSamples; ++i) {
        // One period is 500 samples, so the 2000 samples hold four. The sine runs from 28 (128 -
        // 100) to 228 (128 + 100) and so fits a byte without wrapping; the square wave flips every
        // 250 samples and has the same period.
        const double phase = 2.0 * std::numbers::pi * i / 500.0;
        sine.push_back(static_cast<std::uint8_t>(128 + 100 * std::sin(phase)));
        square.push_back((i / 250) % 2 == 0 ? 0x40 : 0xC0);
    }
    // Bytes that look like the answer's delimiters must travel as plain data.
    const std::vector<std::uint8_t> delimiters{'\n', '\r', ';', '#', '\n', '\n', 0x00, 0xFF};
    std::vector<std::uint8_t> logic;
    // 500 samples whose lowest bit flips every 32: samples 0 to 31 are 0, samples 32 to 63 are 1.
    for (int i = 0; i < kSamples / 4; ++i) logic.push_back(static_cast<std::uint8_t>((i / 32) % 2));

    testsupport::DumpWriter writer;
    // The delimiters go in as a second run of samples within the square trace, and once more as
    // raw bytes after the dot record. A reader that searches for a line feed or ";" instead of
    // counting would therefore stop in the middle of the list.
    writer.opening()
        .origin(kOriginX, kOriginY)
        .lineTrace(kOriginX, kOriginY, 1)
        .samples(kSample, sine)
        .endStream()
        .lineTrace(kOriginX, kOriginY, 1)
        .samples(kSample, square)
        .samples(kSample, delimiters)
        .endStream()
        .logicTrace(kOriginX, kOriginY, 4)
        .samples(kSample, logic)
        .endStream()
        .dotRecord(kDotRecord, kOriginX, kOriginY)
        .raw({'\n', '\n', '\r', '\n', ';', ';'})
        .endStream()
        .endOfPass();
    return writer.bytes;
}

}  // namespace grabtest
