#include "tests/support/hostile_lists.h"

#include "tests/support/dump_writer.h"

namespace testsupport {
namespace {

constexpr std::uint16_t kOriginX = 0x8800;
constexpr std::uint16_t kOriginY = 0x0800;
// An anchor this far below the origin keeps the vertical base negative after its wrap, so
// every dot of the stream lands above the canvas.
constexpr std::uint16_t kFarAnchorY = kOriginY + 5000;

// Repeats the unit until the writer holds at least listBytes bytes.
template <typename Unit>
void repeatUntil(DumpWriter& writer, std::size_t listBytes, Unit unit) {
    while (writer.bytes.size() < listBytes) unit(writer);
}

DumpWriter opened() {
    DumpWriter writer;
    writer.opening().origin(kOriginX, kOriginY);
    return writer;
}

// Step and skip pairs: the dot pass maps every other pair and drops the dot.
void offCanvasDots(DumpWriter& writer, std::size_t listBytes) {
    writer.dotRecord(0x22, kOriginX, kFarAnchorY);
    repeatUntil(writer, listBytes, [](DumpWriter& w) {
        w.pairs(
            {{0xBA, 0x10}, {0x22, 0x00}, {0xAA, 0x20}, {0x9A, 0x30}, {0x8F, 0xFF}, {0x8F, 0xFF}});
    });
}

// Same-column dots, each drawn, that step back as far as they step forward: the stream stays
// in the plot however long it is.
void onCanvasDots(DumpWriter& writer, std::size_t listBytes) {
    writer.dotRecord(0x22, kOriginX + 400, kOriginY);
    repeatUntil(writer, listBytes, [](DumpWriter& w) {
        w.pairs(
            {{0xA2, 0x10}, {0x9A, 0x80}, {0x9B, 0x40}, {0xA2, 0xF0}, {0x8F, 0xFF}, {0x8F, 0xFF}});
    });
}

// Hold pairs keep the X while the y value swings from the bottom of the plot to its top:
// each sample draws a line of about a thousand pixels.
void longLines(DumpWriter& writer, std::size_t listBytes) {
    writer.lineTrace(kOriginX, kOriginY, 1);
    repeatUntil(writer, listBytes, [](DumpWriter& w) { w.pairs({{0x98, 0x01}, {0x98, 0xFF}}); });
}

void xyMarks(DumpWriter& writer, std::size_t listBytes) {
    writer.xyTrace(kOriginX, kOriginY);
    repeatUntil(writer, listBytes, [](DumpWriter& w) { w.xyPoints({{0x20, 0x40}, {0xE0, 0xC0}}); });
}

// Origin, a dot record with one dot, an analog curve with one sample, an XY sample, a skipped
// pair, an unknown pair, a red dot record handed back by the next record, a terminated stream.
void alternatingRecords(DumpWriter& writer, std::size_t listBytes) {
    repeatUntil(writer, listBytes, [](DumpWriter& w) {
        w.origin(kOriginX, kOriginY);
        w.dotRecord(0x22, kOriginX + 100, kOriginY).pair(0xBA, 0x40).endStream();
        w.lineTrace(kOriginX, kOriginY, 1).pair(0xA0, 0x80).endStream();
        w.xyTrace(kOriginX, kOriginY).xyPoints({{0x80, 0x80}}).endStream();
        w.pairs({{0x04, 0x00}, {0x12, 0x34}, {0x06, 0x00}});
        w.dotRecord(0x45, kOriginX, kOriginY);
        w.dotRecord(0x61, kOriginX, kOriginY)
            .pairs({{0x00, 0x00}, {0xC0, 0x00}, {0x03, 0x01}, {0x05, 0xA7}});
    });
}

}  // namespace

std::string_view hostileKindName(HostileKind kind) {
    switch (kind) {
        case HostileKind::OffCanvasDots:
            return "OffCanvasDots";
        case HostileKind::OnCanvasDots:
            return "OnCanvasDots";
        case HostileKind::LongLines:
            return "LongLines";
        case HostileKind::XYMarks:
            return "XYMarks";
        case HostileKind::AlternatingRecords:
            return "AlternatingRecords";
    }
    return "?";
}

std::vector<std::uint8_t> hostileList(HostileKind kind, std::size_t listBytes) {
    DumpWriter writer = opened();
    writer.bytes.reserve(listBytes + 64);
    switch (kind) {
        case HostileKind::OffCanvasDots:
            offCanvasDots(writer, listBytes);
            break;
        case HostileKind::OnCanvasDots:
            onCanvasDots(writer, listBytes);
            break;
        case HostileKind::LongLines:
            longLines(writer, listBytes);
            break;
        case HostileKind::XYMarks:
            xyMarks(writer, listBytes);
            break;
        case HostileKind::AlternatingRecords:
            alternatingRecords(writer, listBytes);
            break;
    }
    return std::move(writer.bytes);
}

std::vector<std::uint8_t> hostileAnswerFile(HostileKind kind, std::size_t listBytes) {
    return answerFile(hostileList(kind, listBytes), "CH1,CH2\r\n");
}

}  // namespace testsupport
