// Writes the seed corpora of the four fuzz targets into a folder:
//   OUT/answer/   answer files built pair by pair, one per record kind and stream command,
//                 each under a few view options, plus every sample file given on the line
//   OUT/diagnosis/ the same files, and each as a terminal program or a channel changes it
//   OUT/header/   block headers, whole and broken
//   OUT/catalog/  catalog texts
// Usage: velumar_fuzz_seeds OUT [sample.dump ...]
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/answer_input.h"
#include "tests/support/damage.h"
#include "tests/support/dot_text.h"
#include "tests/support/dump_writer.h"

namespace {

namespace fs = std::filesystem;
using testsupport::DumpWriter;
using Bytes = std::vector<std::uint8_t>;

// One answer file in two parts: the record bytes and the catalog text, which main joins through
// answerFile. The name becomes the start of the seed file names, so it must differ from the other
// fixtures' names.
struct Fixture {
    std::string name;
    Bytes list;
    std::string catalog;
};

// Binary mode keeps 0A and 0D bytes as they are on platforms that translate line ends. An existing
// file of the same name is replaced, so a second run refreshes the seeds.
void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Stream buffer iterators hand over the raw bytes; formatted input would skip those that look like
// white space.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Values wrap at 256, so a step above 128 works as a fall: from 200 with step 251 the values run
// 200, 195, 190 and so on.
std::vector<std::uint8_t> ramp(std::size_t count, unsigned from, unsigned step) {
    std::vector<std::uint8_t> values;
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(static_cast<std::uint8_t>(from + i * step));
    return values;
}

// Two analog curves, their pale part and a halt, as a two-channel capture draws them.
Fixture analogCurves() {
    DumpWriter w;
    w.opening().origin(0x8800, 0x0800);
    // The first samples rise from 60 to 177. After the pair in between, eight more run from 120 to
    // 127.
    w.lineTrace(0x8800, 0x0800, 1)
        .samples(0xA0, ramp(40, 60, 3))
        .pair(0x05, 0xA6)
        .samples(0xA0, ramp(8, 120, 1));
    w.pair(0x05, 0xA4).pair(0x18, 0x80).pair(0x98, 0x20).endStream();
    // A step of 251 is 5 less than 256, so these thirty samples fall from 200 to 55 without
    // passing zero.
    w.lineTrace(0x8810, 0x0900, 2)
        .samples(0xA0, ramp(30, 200, 251))
        .pair(0x05, 0x20)
        .pair(0xA0, 0x10)
        .endStream();
    w.endOfPass();
    return {"analog", w.bytes, "CH1,CH2\r\n"};
}

// Four traces of the same shape, matched by four catalog names. The second word grows by 0x40 for
// each curve, from 0x0800 to 0x08C0, and the first sample by 40, from 20 to 140; the highest
// sample is 195, so nothing wraps.
Fixture mathAndReference() {
    DumpWriter w;
    w.opening().origin(0x8800, 0x0800);
    for (int curve = 0; curve < 4; ++curve)
        w.lineTrace(0x8800, static_cast<std::uint16_t>(0x0800 + curve * 0x40), 1)
            .samples(0xA0, ramp(12, 20 + curve * 40, 5))
            .endStream();
    w.endOfPass();
    return {"math-ref", w.bytes, "ZCH1,ADD1,MA1,RE1"};
}

// The samples are only 0 and 1, with runs of equal values as well as single changes, so both a
// steady level and an edge occur.
Fixture logicTrace() {
    DumpWriter w;
    w.opening().origin(0x8800, 0x0800);
    w.logicTrace(0x8800, 0x0800, 4).samples(0xA0, {0, 0, 1, 1, 0, 1, 0, 0}).endStream();
    w.endOfPass();
    return {"logic", w.bytes, "CH1,POD1"};
}

// Two trace headers of different kinds, the second with one more argument. The first stream is
// closed by endStream, while the second goes from its last pair straight to the end of the pass.
Fixture dotModeTrace() {
    DumpWriter w;
    w.opening().origin(0x8800, 0x0800);
    w.traceHeader(0x27, 0x8800, 0x0800, 1, 0x30)
        .samples(0xA0, ramp(10, 100, 7))
        .pair(0x98, 0x50)
        .samples(0xA0, ramp(10, 40, 9))
        .endStream();
    w.traceHeader(0x47, 0x8800, 0x0800, 3, 0x30, 0x1234)
        .samples(0xA0, ramp(6, 10, 30))
        .pair(0x10, 0x22);
    w.endOfPass();
    return {"dot-mode", w.bytes, "ZPOD1,CH2"};
}

// The points include both ends of the byte range, 0 and 255, on each axis. The second trace has no
// points at all, only a single pair before its stream ends.
Fixture xyTrace() {
    DumpWriter w;
    w.opening().origin(0x8800, 0x0800);
    w.xyTrace(0x8800, 0x0800)
        .xyPoints({{0, 255}, {64, 192}, {255, 0}, {128, 128}})
        .pair(0x10, 0x40)
        .pair(0xA0, 0x10);
    w.xyTrace(0x8C00, 0x0800).pair(0xA0, 0x00).endStream();
    w.endOfPass();
    return {"xy", w.bytes, "CH1"};
}

// Every dot-stream command once, the way the instrument writes its text.
Fixture dotText() {
    DumpWriter w;
    w.opening().origin(0x8800, 0x0800);
    w.dotRecord(0x22, 0x8814, 0x09C9)
        .pairs({{0xBA, 0x0C},
                {0x9A, 0x10},
                {0x9A, 0x14},
                {0xA2, 0x18},
                {0xAA, 0x0C},
                {0xAA, 0x10},
                {0xA3, 0x01},
                {0xA4, 0xFF},
                {0xA5, 0x10},
                {0xA2, 0x18},
                {0x9B, 0x01},
                {0x9C, 0x02},
                {0x9D, 0x03},
                {0x22, 0x00},
                {0x2A, 0x00},
                {0x00, 0x07},
                {0x00, 0x33},
                {0x1C, 0x20}});
    w.pairs({{0x31, 0x09},
             {0x34, 0x49},
             {0xA5, 0x20},
             {0x36, 0x40},
             {0x36, 0x41},
             {0x88, 0x10},
             {0x8A, 0x00},
             {0x8E, 0x00},
             {0x8F, 0xFF},
             {0x8F, 0x00},
             {0xBA, 0x20}});
    w.pairs({{0x00, 0x00}, {0xC0, 0x00}, {0x11, 0x11}, {0x22, 0x22}});
    w.dotRecord(0x61, 0x8900, 0x0A00)
        .pairs({{0xA2, 0x40}, {0x30, 0x10}, {0xBA, 0x0C}, {0x9A, 0x10}, {0xA2, 0x18}});
    // This record is spelled out as a pair and two words instead of going through dotRecord, and
    // it follows the previous pairs with no endStream in between.
    w.pair(0x05, 0x23)
        .word(0x8820)
        .word(0x0A00)
        .pairs({{0x30, 0x08}, {0xBA, 0x00}, {0x30, 0x00}, {0x30, 0x44}});
    w.dotRecord(0xA3, 0x8830, 0x0B00)
        .pairs({{0x1A, 0x00}, {0xBA, 0x01}})
        .pair(0x05, 0x63)
        .word(0x8840)
        .word(0x0B00);
    // This is the first endStream in the list. The records above follow one another without one,
    // so a reader meets each new record start while still inside a dot stream.
    w.pair(0xAA, 0x01).endStream();
    w.dotRecord(0xFF, 0x0010, 0x0020).pair(0xBA, 0x0C).endStream();
    w.endOfPass();
    return {"dots", w.bytes, "CH1,CH2"};
}

// Readouts and markers in the instrument's font, in the three dot colours.
Fixture readouts() {
    DumpWriter w;
    w.opening().origin(0x8800, 0x0800);
    w.dotRecord(0x61, 0x8818, 0x0620).text("CH1 500mV").endStream();
    w.dotRecord(0x22, 0x8A00, 0x0620).text("200us/div Trig").endStream();
    // The braces make a string of these two characters. With parentheses the first would be taken
    // as a repeat count for the second.
    w.dotRecord(0xFF, 0x8BF0, 0x0900)
        .text(std::string{testsupport::kArrowDown, testsupport::kArrowLeft})
        .endStream();
    w.endOfPass();
    return {"readouts", w.bytes, "CH1,CH2"};
}

// Record kinds the record loop only steps over or that end the pass.
Fixture otherRecords() {
    DumpWriter w;
    w.opening().pairs({{0x04, 0x00}, {0x7F, 0x7F}, {0x03, 0x02}, {0x06, 0x00}, {0x00, 0x00}});
    w.pair(0x05, 0x40).word(0x01F4).word(0x0064).pair(0x9A, 0xBC);
    // Two records with the same opening pair and words: the first runs directly into the second
    // without endStream, the second is closed by it.
    w.pair(0x05, 0x27)
        .word(0x8800)
        .word(0x0800)
        .pair(0x31, 0x00)
        .pair(0x04, 0x80)
        .pair(0x10, 0x40)
        .pair(0x98, 0xC0);
    w.pair(0x05, 0x27)
        .word(0x8800)
        .word(0x0800)
        .pair(0x00, 0x00)
        .pair(0x00, 0x00)
        .pair(0xBA, 0x0C)
        .endStream();
    // The list stops after three samples, with neither endStream nor endOfPass, and its catalog is
    // empty.
    w.pair(0x03, 0x03).lineTrace(0x8800, 0x0800, 1).samples(0xA0, {1, 2, 3});
    return {"records", w.bytes, ""};
}

// A list that ends in the middle of a stream: the passes run into the catalog's bytes.
Fixture unterminated() {
    DumpWriter w;
    w.opening().origin(0x8800, 0x0800).lineTrace(0x8800, 0x0800, 1).samples(0xA0, ramp(20, 0, 13));
    // The twenty samples run from 0 to 247 without wrapping. The catalog has eleven names, which
    // gives a pass that runs on a good many bytes to read as if they were records.
    return {"unterminated", w.bytes, "CH1,CH2,CH3,CH4,ZCH1,ZCH2,MA1,MA2,RE1,RE2,POD1"};
}

// The only fixture that does not call opening(): it writes two pairs in that place. It holds no
// trace and no end of pass.
Fixture wrongOpening() {
    DumpWriter w;
    w.pairs({{0x02, 0x00}, {0x04, 0x00}}).origin(0x8800, 0x0800);
    return {"wrong-opening", w.bytes, "CH1"};
}

// The list main walks, so a new fixture yields seeds only once it is added here. These ten make 30
// answer seeds (three option bytes each) and 100 diagnosis seeds (ten variants each).
std::vector<Fixture> fixtures() {
    return {analogCurves(), mathAndReference(), logicTrace(),   dotModeTrace(), xyTrace(),
            dotText(),      readouts(),         otherRecords(), unterminated(), wrongOpening()};
}

// Large in colour with the title, Medium in black and white, Small without the title.
constexpr std::uint8_t kOptionBytes[] = {
    velumarfuzz::optionByte({screen::ScreenSize::Large, true, false}),
    velumarfuzz::optionByte({screen::ScreenSize::Medium, true, true}),
    velumarfuzz::optionByte({screen::ScreenSize::Small, false, false})};

// Puts the option byte in front of the file, the layout the answer target splits its input by. The
// number in the name is the place in kOptionBytes: "xy-0" is the Large view, "xy-2" the Small one.
void writeAnswerSeed(const fs::path& folder, const std::string& name, const Bytes& file) {
    int variant = 0;
    for (std::uint8_t option : kOptionBytes) {
        Bytes seed{option};
        seed.insert(seed.end(), file.begin(), file.end());
        writeFile(folder / (name + "-" + std::to_string(variant++)), seed);
    }
}

// The file as it is and as each terminal program or channel would have changed it.
void writeDiagnosisSeeds(const fs::path& folder, const std::string& name, const Bytes& file) {
    using namespace testsupport;
    // No option byte goes in front here, because the diagnosis target takes its whole input as the
    // file. A file shorter than two bytes has no lead to remove and is stored unchanged as
    // "no-lead". The "cut" variant keeps the first half, rounded down: 50 bytes of 101.
    const std::pair<const char*, Bytes> variants[] = {
        {"sound", file},
        {"text-mode", addCarriageReturns(file)},
        {"telnet", doubleFF(file)},
        {"utf8", latin1AsUtf8(file)},
        {"echo", withPrefix(":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?\r\n", file)},
        {"no-lead", file.size() >= 2 ? withoutLead(file) : file},
        {"lf-only", stripCarriageReturns(file)},
        {"no-zeros", dropZeros(file)},
        {"seven-bit", clearTopBit(file)},
        {"cut", firstBytes(file, file.size() / 2)},
    };
    for (const auto& [kind, bytes] : variants) writeFile(folder / (name + "-" + kind), bytes);
}

// Offset 2 is where the "#" stands after the CR and LF. "#41000" is whole: four digits that say
// 1000, a header of 2 + 4 = 6 bytes. "#51" promises five digits and holds one, "no-mark" has a "4"
// at offset 2, and "short" ends at the "#" itself.
void writeHeaderSeeds(const fs::path& folder) {
    // The header fuzzer's two leading bytes: offset 2 (0x00) and size equal to the buffer (0x08).
    const std::vector<std::pair<std::string, std::string>> headers{
        {"four-digits", "\r\n#41000"},  {"indefinite", "\r\n#0"},
        {"leading-zeros", "\r\n#3007"}, {"nine-digits", "\r\n#9999999999"},
        {"bad-digit", "\r\n#4 1x0"},    {"truncated", "\r\n#51"},
        {"no-mark", "#4100000"},        {"short", "ab#"}};
    for (const auto& [name, text] : headers) {
        Bytes seed{0x00, 0x08};
        seed.insert(seed.end(), text.begin(), text.end());
        writeFile(folder / name, seed);
    }
}

void writeCatalogSeed(const fs::path& folder, const std::string& name, const std::string& text) {
    // Window bytes: mode 0, start 0, length 0x7FFF.
    Bytes seed(17, 0x00);
    // The length is stored low byte first, so FF then 7F reads as 0x7FFF. The catalog text has to
    // start right after the 17 window bytes.
    seed[9] = 0xFF;
    seed[10] = 0x7F;
    seed.insert(seed.end(), text.begin(), text.end());
    writeFile(folder / name, seed);
}

void writeCatalogSeeds(const fs::path& folder) {
    // The zero-byte text needs its explicit length of 7; built from the literal alone, the string
    // would end at the zero and hold just "CH1".
    const std::vector<std::pair<std::string, std::string>> texts{
        {"two", "CH1,CH2\r\n"},
        {"blank", "CH1, CH2"},
        {"double-comma", "CH1,,CH2"},
        {"probe", "POD1,CH1"},
        {"zoomed-probe", "POD1,ZPOD1"},
        {"twelve", "A,B,C,D,E,F,G,H,I,J,K,L"},
        {"zero-byte", std::string("CH1\0CH2", 7)},
        {"blanks", " \t\r\n"},
        {"tab", "CH1\tCH2"}};
    for (const auto& [name, text] : texts) writeCatalogSeed(folder, name, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT [sample.dump ...]\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    // The folders must exist before the first seed is written, since opening an output file does
    // not create them. Folders that are already there are left alone.
    for (const char* folder : {"answer", "diagnosis", "header", "catalog"})
        fs::create_directories(out / folder);

    for (const Fixture& fixture : fixtures()) {
        const Bytes file = testsupport::answerFile(fixture.list, fixture.catalog);
        writeAnswerSeed(out / "answer", fixture.name, file);
        writeDiagnosisSeeds(out / "diagnosis", fixture.name, file);
    }
    // Samples get the same treatment as the fixtures, and the "sample-" prefix keeps their names
    // apart. Only the stem enters the name, so samples from different folders need different
    // stems.
    for (int i = 2; i < argc; ++i) {
        const fs::path sample = argv[i];
        const Bytes file = readFile(sample);
        writeAnswerSeed(out / "answer", "sample-" + sample.stem().string(), file);
        writeDiagnosisSeeds(out / "diagnosis", "sample-" + sample.stem().string(), file);
        // The end of a sample holds its catalog.
        const std::size_t tail = std::min<std::size_t>(file.size(), 96);
        // At most the last 96 bytes are taken, and a shorter sample goes in whole. Bytes of the
        // record list may come along in front of the catalog text.
        writeCatalogSeed(out / "catalog", "sample-" + sample.stem().string(),
                         std::string(file.end() - static_cast<std::ptrdiff_t>(tail), file.end()));
    }
    writeHeaderSeeds(out / "header");
    writeCatalogSeeds(out / "catalog");
    return 0;
}
