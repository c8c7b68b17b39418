// The EMF canvas's records as a metafile player reads them: the header's counts, every record's
// size, the objects created, selected and deleted, and the geometry of a rectangle
// and a line. How a player draws them is tested under wine (tests/win32/).
#include "screen/emf_canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "tests/support/vector_raster.h"

namespace screen {
namespace {

std::uint32_t u32At(const std::vector<std::uint8_t>& file, std::size_t at) {
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
           static_cast<std::uint32_t>(file[at + 3]) << 24;
}

std::int32_t i32At(const std::vector<std::uint8_t>& file, std::size_t at) {
    return static_cast<std::int32_t>(u32At(file, at));
}

std::int16_t i16At(const std::vector<std::uint8_t>& file, std::size_t at) {
    return static_cast<std::int16_t>(file[at] | file[at + 1] << 8);
}

struct Record {
    std::uint32_t type;
    std::size_t at;    // of its type
    std::size_t size;  // in bytes, with type and size
};

// The records in order; the walk stops at a size that does not fit the file.
std::vector<Record> recordsOf(const std::vector<std::uint8_t>& file) {
    std::vector<Record> records;
    std::size_t at = 0;
    while (at + 8 <= file.size()) {
        const std::size_t size = u32At(file, at + 4);
        if (size < 8 || size % 4 != 0 || at + size > file.size()) break;
        records.push_back({u32At(file, at), at, size});
        at += size;
    }
    return records;
}

constexpr std::uint32_t kHeader = 1, kEndOfFile = 14, kSelectObject = 37, kCreateBrush = 39,
                        kDeleteObject = 40, kCreatePen = 38, kPolyPolyline16 = 90,
                        kPolyPolygon16 = 91, kFillPath = 62;
constexpr std::uint32_t kStockObject = 0x80000000;

// The size of each record of one size that the canvas writes.
const std::map<std::uint32_t, std::size_t> kFixedSizes = {
    {kHeader, 108}, {kEndOfFile, 20}, {19, 12}, {30, 24}, {37, 12}, {38, 28},
    {39, 24},       {40, 12},         {59, 8},  {60, 8},  {62, 24}};

std::vector<std::uint8_t> metafileOf(const std::vector<testsupport::SinkCall>& calls,
                                     std::int32_t side = testsupport::kSinkCaseSide) {
    EmfCanvas canvas = beginEmf(side, side);
    testsupport::replay(canvas, calls);
    return finishEmf(canvas, kBlack);
}

// A player keeps a table of nHandles objects: every object is created in a free slot inside
// it, selected only while it exists, and deleted only when not selected; a path is filled with
// a brush of the drawing's colour selected, a polyline drawn with such a pen.
void expectSoundMetafile(const std::vector<std::uint8_t>& file) {
    const std::vector<Record> records = recordsOf(file);
    ASSERT_GE(records.size(), 2u);
    ASSERT_EQ(records.front().type, kHeader);
    EXPECT_EQ(u32At(file, 40), 0x464D4520u);  // " EMF"
    EXPECT_EQ(u32At(file, 48), file.size());
    EXPECT_EQ(u32At(file, 52), records.size());
    EXPECT_EQ(records.back().type, kEndOfFile);
    EXPECT_EQ(records.back().at + records.back().size, file.size());
    const std::uint32_t handles = u32At(file, 56) & 0xFFFF;

    std::set<std::uint32_t> existing;
    std::uint32_t selectedBrush = 0;
    std::uint32_t selectedPen = 0;
    std::map<std::uint32_t, std::uint32_t> kindOf;  // slot: the record that created it
    for (const Record& r : records) {
        SCOPED_TRACE(testing::Message() << "record of type " << r.type << " at " << r.at);
        if (const auto fixed = kFixedSizes.find(r.type); fixed != kFixedSizes.end()) {
            EXPECT_EQ(r.size, fixed->second);
        }
        const std::uint32_t slot = r.size >= 12 ? u32At(file, r.at + 8) : 0;
        switch (r.type) {
            case kCreateBrush:
            case kCreatePen:
                EXPECT_GT(slot, 0u);
                EXPECT_LT(slot, handles);
                EXPECT_EQ(existing.count(slot), 0u) << "slot " << slot << " still in use";
                existing.insert(slot);
                kindOf[slot] = r.type;
                break;
            case kSelectObject:
                if (slot & kStockObject) {
                    selectedBrush = 0;  // the only stock object it selects is a brush
                    break;
                }
                ASSERT_EQ(existing.count(slot), 1u) << "slot " << slot << " holds nothing";
                (kindOf[slot] == kCreateBrush ? selectedBrush : selectedPen) = slot;
                break;
            case kDeleteObject:
                EXPECT_EQ(existing.count(slot), 1u);
                EXPECT_NE(slot, selectedBrush);
                EXPECT_NE(slot, selectedPen);
                existing.erase(slot);
                break;
            case kFillPath:
                EXPECT_NE(selectedBrush, 0u);
                break;
            case kPolyPolyline16:
                EXPECT_NE(selectedPen, 0u);
                break;
            case kPolyPolygon16:
            case kHeader:
            case kEndOfFile:
                break;
            default:
                EXPECT_EQ(kFixedSizes.count(r.type), 1u) << "a record of no known type";
        }
        if (r.type == kPolyPolyline16 || r.type == kPolyPolygon16) {
            const std::uint32_t figures = u32At(file, r.at + 24);
            const std::uint32_t points = u32At(file, r.at + 28);
            EXPECT_EQ(r.size, 32 + 4 * figures + 4 * points);
            std::uint32_t counted = 0;
            for (std::uint32_t i = 0; i < figures; ++i) counted += u32At(file, r.at + 32 + 4 * i);
            EXPECT_EQ(counted, points);
        }
    }
}

TEST(EmfCanvas, EveryContractCaseGivesASoundMetafile) {
    for (const testsupport::SinkCase& c : testsupport::sinkContractCases()) {
        SCOPED_TRACE(c.name);
        expectSoundMetafile(metafileOf(c.calls));
    }
    SCOPED_TRACE("nothing drawn");
    expectSoundMetafile(metafileOf({}));
}

// The points of the first record of the type after the prelude's background.
std::vector<std::int16_t> pointsOfLast(const std::vector<std::uint8_t>& file, std::uint32_t type) {
    std::vector<std::int16_t> points;
    for (const Record& r : recordsOf(file)) {
        if (r.type != type) continue;
        points.clear();
        const std::uint32_t figures = u32At(file, r.at + 24);
        const std::uint32_t count = u32At(file, r.at + 28);
        for (std::size_t i = 0; i < 2 * count; ++i)
            points.push_back(i16At(file, r.at + 32 + 4 * figures + 2 * i));
    }
    return points;
}

TEST(EmfCanvas, RectanglesRunPastTheirLastPixelAndLinesThroughTheirPixels) {
    using testsupport::SinkCall;
    // Columns 3 to 7 of rows 4 to 9: from the corner (3, 4) to the corner (8, 10).
    EXPECT_EQ(pointsOfLast(metafileOf({{SinkCall::Box, 3, 4, 5, 6}}), kPolyPolygon16),
              (std::vector<std::int16_t>{3, 4, 8, 4, 8, 10, 3, 10}));
    // A polyline from pixel (1, 1) on through (30, 9), and a second figure from (2, 22).
    EXPECT_EQ(pointsOfLast(metafileOf({{SinkCall::Line, 1, 1, 30, 9},
                                       {SinkCall::Line, 30, 9, 5, 5},
                                       {SinkCall::Line, 2, 22, 9, 38}}),
                           kPolyPolyline16),
              (std::vector<std::int16_t>{1, 1, 30, 9, 5, 5, 2, 22, 9, 38}));
}

TEST(EmfCanvas, TheFrameIsThePictureAt96PixelsAnInch) {
    const std::vector<std::uint8_t> file = metafileOf({}, 1024);
    // Bounds in pixels, both ends included; the frame in hundredths of a millimetre.
    EXPECT_EQ(i32At(file, 16), 1023);
    EXPECT_EQ(i32At(file, 20), 1023);
    EXPECT_EQ(i32At(file, 32), 27093);  // 1024 / 96 * 25.4 mm
    EXPECT_EQ(i32At(file, 36), 27093);
    // The reference device: pixels and millimetres at 96 an inch.
    EXPECT_EQ(i32At(file, 72) * 254, i32At(file, 80) * 960);
    EXPECT_EQ(i32At(file, 76) * 254, i32At(file, 84) * 960);
}

}  // namespace
}  // namespace screen
