#include "screen/emf_canvas.h"

#include <algorithm>
#include <span>

namespace screen {
namespace {

// The records written, each with its type and, for those of one size, its size in bytes.
struct RecordType {
    std::uint32_t type;
    std::uint32_t size;  // 0: it depends on what the record holds
};
constexpr RecordType kHeader{1, 108};  // with both extensions, no description
constexpr RecordType kPolyPolyline16{90, 0};
constexpr RecordType kPolyPolygon16{91, 0};
constexpr RecordType kEndOfFile{14, 20};
constexpr RecordType kSetPolyFillMode{19, 12};
constexpr RecordType kIntersectClipRect{30, 24};
constexpr RecordType kSelectObject{37, 12};
constexpr RecordType kCreateBrushIndirect{39, 24};
constexpr RecordType kDeleteObject{40, 12};
constexpr RecordType kBeginPath{59, 8};
constexpr RecordType kEndPath{60, 8};
constexpr RecordType kFillPath{62, 24};
constexpr RecordType kCreatePen{38, 28};

constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kVersion = 0x00010000;
// Overlapping rectangles of one path must not cancel out, as they would by the default rule.
constexpr std::uint32_t kWinding = 2;
constexpr std::uint32_t kSolidBrush = 0;  // BS_SOLID
// PS_GEOMETRIC | PS_ENDCAP_SQUARE | PS_JOIN_MITER: a pen that scales with the picture, its ends
// square as the pixel canvas's.
constexpr std::uint32_t kGeometricSquarePen = 0x00010000 | 0x00000100 | 0x00002000;
constexpr std::uint32_t kStockWhiteBrush = 0x80000000;  // stock object 0, WHITE_BRUSH
constexpr std::int32_t kPenWidth = 1;                   // a pixel

// The object slots: 0 is the metafile's own, the background's brush, the drawings' brushes and
// pens in turns of two.
constexpr std::uint32_t kBackgroundBrush = 1;
constexpr std::uint32_t kFirstBrush = 2;
constexpr std::uint32_t kFirstPen = 4;
constexpr std::uint16_t kHandleCount = 6;

// The reference device: a screen of 96 pixels an inch, in pixels and in whole millimetres and
// micrometres (1920 by 1440 pixels are 508 by 381 mm).
constexpr std::int32_t kDevicePixelsX = 1920;
constexpr std::int32_t kDevicePixelsY = 1440;
constexpr std::int32_t kDeviceMillimetresX = 508;
constexpr std::int32_t kDeviceMillimetresY = 381;
constexpr std::int32_t kHundredthsOfMmPerInch = 2540;
constexpr std::int32_t kPixelsPerInch = 96;

void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putI32(std::vector<std::uint8_t>& out, std::int32_t value) {
    putU32(out, static_cast<std::uint32_t>(value));
}

void putI16(std::vector<std::uint8_t>& out, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<std::uint8_t>(bits));
    out.push_back(static_cast<std::uint8_t>(bits >> 8));
}

struct Rect {
    std::int32_t left, top, right, bottom;
};

void putRect(std::vector<std::uint8_t>& out, const Rect& rect) {
    putI32(out, rect.left);
    putI32(out, rect.top);
    putI32(out, rect.right);
    putI32(out, rect.bottom);
}

// A COLORREF: red in the lowest byte.
std::uint32_t colourRef(Colour colour) {
    return colour.r | static_cast<std::uint32_t>(colour.g) << 8 |
           static_cast<std::uint32_t>(colour.b) << 16;
}

void beginRecord(EmfPaths& emf, RecordType record, std::uint32_t size) {
    putU32(emf.records, record.type);
    putU32(emf.records, size);
    ++emf.recordCount;
}

void beginRecord(EmfPaths& emf, RecordType record) { beginRecord(emf, record, record.size); }

void recordWithValue(EmfPaths& emf, RecordType record, std::uint32_t value) {
    beginRecord(emf, record);
    putU32(emf.records, value);
}

void createBrush(EmfPaths& emf, std::uint32_t slot, Colour colour) {
    beginRecord(emf, kCreateBrushIndirect);
    putU32(emf.records, slot);
    putU32(emf.records, kSolidBrush);
    putU32(emf.records, colourRef(colour));
    putU32(emf.records, 0);  // no hatch
}

void createPen(EmfPaths& emf, std::uint32_t slot, Colour colour) {
    beginRecord(emf, kCreatePen);
    putU32(emf.records, slot);
    putU32(emf.records, kGeometricSquarePen);
    putI32(emf.records, kPenWidth);
    putI32(emf.records, 0);
    putU32(emf.records, colourRef(colour));
}

// Makes colour current in one of a pair of slots, deleting what the other held.
template <typename Create>
void useObject(EmfPaths& emf, std::optional<Colour>& selected, std::uint32_t& slot,
               std::uint32_t firstSlot, Colour colour, Create create) {
    if (selected == colour) return;
    const std::uint32_t previous = slot;
    slot = selected ? firstSlot + (1 - (slot - firstSlot)) : firstSlot;
    create(emf, slot, colour);
    recordWithValue(emf, kSelectObject, slot);
    if (selected) recordWithValue(emf, kDeleteObject, previous);
    selected = colour;
}

// The figures' extent, a pixel more each way for the pen: the record's bounds.
Rect boundsOf(std::span<const std::int16_t> points) {
    Rect bounds{INT32_MAX, INT32_MAX, 0, 0};
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        bounds.left = std::min<std::int32_t>(bounds.left, points[i]);
        bounds.right = std::max<std::int32_t>(bounds.right, points[i]);
        bounds.top = std::min<std::int32_t>(bounds.top, points[i + 1]);
        bounds.bottom = std::max<std::int32_t>(bounds.bottom, points[i + 1]);
    }
    return {std::max(bounds.left - 1, 0), std::max(bounds.top - 1, 0), bounds.right + 1,
            bounds.bottom + 1};
}

// EMR_POLYPOLYGON16 or EMR_POLYPOLYLINE16 of the open path's figures.
void writeFigures(EmfPaths& emf, RecordType record) {
    const auto figures = static_cast<std::uint32_t>(emf.figureSizes.size());
    const auto pointCount = static_cast<std::uint32_t>(emf.points.size() / 2);
    const Rect bounds = boundsOf(emf.points);
    beginRecord(emf, record, 8 + 16 + 4 + 4 + 4 * figures + 4 * pointCount);
    putRect(emf.records, bounds);
    putU32(emf.records, figures);
    putU32(emf.records, pointCount);
    for (const std::uint32_t size : emf.figureSizes) putU32(emf.records, size);
    for (const std::int16_t value : emf.points) putI16(emf.records, value);
}

void fillFigures(EmfPaths& emf) {
    beginRecord(emf, kBeginPath);
    writeFigures(emf, kPolyPolygon16);
    beginRecord(emf, kEndPath);
    beginRecord(emf, kFillPath);
    putRect(emf.records, boundsOf(emf.points));
}

void addPoint(EmfPaths& emf, std::int64_t x, std::int64_t y) {
    emf.points.push_back(static_cast<std::int16_t>(x));
    emf.points.push_back(static_cast<std::int16_t>(y));
}

void addRectangleFigure(EmfPaths& emf, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                        std::int64_t y1) {
    // A filled area leaves out its right and bottom edges.
    addPoint(emf, x0, y0);
    addPoint(emf, x1 + 1, y0);
    addPoint(emf, x1 + 1, y1 + 1);
    addPoint(emf, x0, y1 + 1);
    emf.figureSizes.push_back(4);
}

std::int32_t frameExtent(std::int32_t pixels) {
    return static_cast<std::int32_t>(
        (std::int64_t{pixels} * kHundredthsOfMmPerInch + kPixelsPerInch / 2) / kPixelsPerInch);
}

void writeHeader(std::vector<std::uint8_t>& out, std::int32_t width, std::int32_t height,
                 std::uint32_t bytes, std::uint32_t records) {
    putU32(out, kHeader.type);
    putU32(out, kHeader.size);
    putRect(out, {0, 0, width - 1, height - 1});
    putRect(out, {0, 0, frameExtent(width), frameExtent(height)});
    putU32(out, kSignature);
    putU32(out, kVersion);
    putU32(out, bytes);
    putU32(out, records);
    putU32(out, kHandleCount);  // and the reserved half word
    putU32(out, 0);             // no description
    putU32(out, 0);
    putU32(out, 0);  // no palette
    putI32(out, kDevicePixelsX);
    putI32(out, kDevicePixelsY);
    putI32(out, kDeviceMillimetresX);
    putI32(out, kDeviceMillimetresY);
    putU32(out, 0);  // no pixel format, no OpenGL
    putU32(out, 0);
    putU32(out, 0);
    putI32(out, kDeviceMillimetresX * 1000);
    putI32(out, kDeviceMillimetresY * 1000);
}

// The fill rule, the clip and the background, ahead of the drawings.
void writePrelude(EmfPaths& emf, std::int32_t width, std::int32_t height, Colour background) {
    recordWithValue(emf, kSetPolyFillMode, kWinding);
    beginRecord(emf, kIntersectClipRect);
    putRect(emf.records, {0, 0, width, height});
    if (width == 0 || height == 0) return;
    createBrush(emf, kBackgroundBrush, background);
    recordWithValue(emf, kSelectObject, kBackgroundBrush);
    addRectangleFigure(emf, 0, 0, width - 1, height - 1);
    fillFigures(emf);
    emf.figureSizes.clear();
    emf.points.clear();
    recordWithValue(emf, kSelectObject, kStockWhiteBrush);
    recordWithValue(emf, kDeleteObject, kBackgroundBrush);
}

void writeEndOfFile(EmfPaths& emf) {
    beginRecord(emf, kEndOfFile);
    putU32(emf.records, 0);   // no palette entries
    putU32(emf.records, 16);  // where they would be
    putU32(emf.records, kEndOfFile.size);
}

}  // namespace

void openPath(EmfPaths& emf, PathKind, Colour) {
    emf.figureSizes.clear();
    emf.points.clear();
}

void appendRectangle(EmfPaths& emf, PathPoint, std::int64_t x0, std::int64_t y0, std::int64_t x1,
                     std::int64_t y1) {
    addRectangleFigure(emf, x0, y0, x1, y1);
}

void appendLine(EmfPaths& emf, PathPoint pen, PathPoint from, PathPoint to) {
    if (pen != from || emf.figureSizes.empty()) {
        addPoint(emf, from.x, from.y);
        emf.figureSizes.push_back(1);
    }
    addPoint(emf, to.x, to.y);
    ++emf.figureSizes.back();
}

void closePath(EmfPaths& emf, PathKind kind, Colour colour) {
    if (emf.figureSizes.empty()) return;
    if (kind == PathKind::Rectangles) {
        useObject(emf, emf.brush, emf.brushSlot, kFirstBrush, colour, createBrush);
        fillFigures(emf);
    } else {
        useObject(emf, emf.pen, emf.penSlot, kFirstPen, colour, createPen);
        writeFigures(emf, kPolyPolyline16);
    }
    emf.figureSizes.clear();
    emf.points.clear();
}

EmfCanvas beginEmf(std::int32_t width, std::int32_t height) {
    return beginPaths<EmfPaths>(std::min(width, kLargestEmfSide),
                                std::min(height, kLargestEmfSide));
}

std::vector<std::uint8_t> finishEmf(EmfCanvas& canvas, Colour background) {
    finishPaths(canvas);
    EmfPaths file;
    writePrelude(file, canvas.width, canvas.height, background);
    file.records.insert(file.records.end(), canvas.format.records.begin(),
                        canvas.format.records.end());
    file.recordCount += canvas.format.recordCount;
    writeEndOfFile(file);
    std::vector<std::uint8_t> out;
    out.reserve(kHeader.size + file.records.size());
    writeHeader(out, canvas.width, canvas.height,
                static_cast<std::uint32_t>(kHeader.size + file.records.size()),
                file.recordCount + 1);
    out.insert(out.end(), file.records.begin(), file.records.end());
    return out;
}

}  // namespace screen
