// The promise of the diagnosis, over many generated answers: a sound answer file stays sound
// whatever its free bytes hold; a damaged copy is never called sound; an exact restoration
// gives the original back byte for byte; a picture restored gives its block and catalog.
// Each damage a terminal or a channel does, alone and two or three at a time, on every sample
// and on generated lists whose bytes are those the damage changes. Seeded, so each run judges
// the same files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "answer/diagnosis.h"
#include "tests/support/damage.h"
#include "tests/support/dump_writer.h"
#include "tests/support/scratch_folder.h"

namespace answer {
namespace {

namespace fs = std::filesystem;
using testsupport::ByteVector;
using Random = std::mt19937;

// The bytes the damage kinds change or look for, and so the ones a list is made of here.
constexpr std::uint8_t kTellingBytes[] = {0x00, 0x0A, 0x0D, 0xFF, 0xC2, 0xC3, 0x80,
                                          0xBF, 0x23, 0x31, 0x20, 0x2C, 0x0C, 0x7F};

std::uint8_t anyByte(Random& random) {
    if (random() % 2 == 0) return kTellingBytes[random() % std::size(kTellingBytes)];
    return static_cast<std::uint8_t>(random());
}

std::string freeBytes(Random& random) {
    return {static_cast<char>(anyByte(random)), static_cast<char>(anyByte(random))};
}

std::string catalogOf(Random& random) {
    static constexpr const char* kNames[] = {"CH1", "CH2", "ZCH1", "MA1", "RE2", "ADD1", "POD1"};
    std::string catalog = random() % 4 == 0 ? " " : "";
    const int names = static_cast<int>(random() % 4);
    for (int i = 0; i < names; ++i)
        catalog += std::string(i > 0 ? "," : "") + kNames[random() % std::size(kNames)];
    return catalog;
}

// A list the instrument could send: curves and a dot record, whose values are often the bytes
// that damage changes.
ByteVector generatedList(Random& random) {
    testsupport::DumpWriter w;
    w.opening().origin(0x8800, 0x0800);
    const int curves = 1 + static_cast<int>(random() % 3);
    for (int curve = 0; curve < curves; ++curve) {
        std::vector<std::uint8_t> values(1 + random() % 60);
        for (std::uint8_t& value : values) value = anyByte(random);
        // A top-bit byte in every list: one without any went through a 7-bit channel.
        values.front() = 0xA5;
        w.curve(0x8800, 0x0800, static_cast<std::uint8_t>(1 + random() % 4), values);
    }
    if (random() % 2 == 0) w.dotRecord(0x22, 0x8810, 0x0700).pair(0xBA, 0x0C).endStream();
    w.endOfPass();
    return w.bytes;
}

ByteVector withFreeBytes(const ByteVector& list, std::string_view catalog, Random& random) {
    return testsupport::answerFile(list, catalog,
                                   {freeBytes(random), freeBytes(random), freeBytes(random)});
}

// A sample with other free bytes: its block and catalog as they are.
ByteVector sampleWithFreeBytes(const ByteVector& sample, Random& random) {
    const AnswerLayout layout = answerLayout(sample, static_cast<std::int64_t>(sample.size()));
    ByteVector file = sample;
    const std::string lead = freeBytes(random);
    const std::string separator = freeBytes(random);
    const std::string closing = freeBytes(random);
    std::copy(lead.begin(), lead.end(), file.begin());
    std::copy(separator.begin(), separator.end(), file.begin() + layout.blockEnd);
    std::copy(closing.begin(), closing.end(), file.end() - 2);
    return file;
}

// What a damage does to the ends of a file, so that a combination is damage at all: a lead
// lost and then text put before the answer is a lead replaced, a closing lost and then a line
// end after it a closing replaced, and a file cut twice at its end may end at a comma inside
// its catalog; each of these is an answer file with other free bytes or fewer names.
enum Trait : unsigned {
    kCuts = 1,
    kLosesLead = 2,
    kLosesClosing = 4,
    kAddsBefore = 8,
    kAddsAfter = 16,
};

struct DamageKind {
    const char* name;
    std::function<ByteVector(const ByteVector&, Random&)> apply;
    unsigned traits = 0;
};

// Whether the kind, after those that did `done`, still makes damage that can be told.
bool tellsAfter(const DamageKind& kind, unsigned done) {
    if ((kind.traits & kCuts) != 0 && (done & kCuts) != 0) return false;
    if ((kind.traits & kAddsBefore) != 0 && (done & kLosesLead) != 0) return false;
    return (kind.traits & kAddsAfter) == 0 || (done & (kLosesClosing | kCuts)) == 0;
}

ByteVector cutAt(const ByteVector& file, std::size_t at) {
    return testsupport::firstBytes(file, std::min(at, file.size()));
}

ByteVector cutFront(const ByteVector& file, std::size_t count) {
    return ByteVector(file.begin() + static_cast<std::ptrdiff_t>(std::min(count, file.size())),
                      file.end());
}

const std::vector<DamageKind>& damageKinds() {
    using namespace testsupport;
    static const std::vector<DamageKind> kinds{
        {"text-mode write", [](const ByteVector& f, Random&) { return addCarriageReturns(f); }},
        {"CR LF to LF", [](const ByteVector& f, Random&) { return stripCarriageReturns(f); }},
        {"FF doubled", [](const ByteVector& f, Random&) { return doubleFF(f); }},
        {"UTF-8", [](const ByteVector& f, Random&) { return latin1AsUtf8(f); }},
        {"00 dropped", [](const ByteVector& f, Random&) { return dropZeros(f); }},
        {"7 bits", [](const ByteVector& f, Random&) { return clearTopBit(f); }},
        {"lead lost", [](const ByteVector& f, Random&) { return cutFront(f, 2); }, kLosesLead},
        {"echo",
         [](const ByteVector& f, Random&) {
             return withPrefix(":DISP:DUMP? ALL;:TRAC:SOUR:CAT?\r\n", f);
         },
         kAddsBefore},
        {"prompt before", [](const ByteVector& f, Random&) { return withPrefix("scope> ", f); },
         kAddsBefore},
        {"line ends before", [](const ByteVector& f, Random&) { return withPrefix("\r\n", f); },
         kAddsBefore},
        {"prompt after", [](const ByteVector& f, Random&) { return withSuffix(f, "\r\n> "); },
         kAddsAfter},
        {"line end after", [](const ByteVector& f, Random&) { return withSuffix(f, "\r\n"); },
         kAddsAfter},
        {"closing lost", [](const ByteVector& f, Random&) { return cutAt(f, f.size() - 2); },
         kCuts | kLosesClosing},
        {"cut in the block",
         [](const ByteVector& f, Random& random) {
             const AnswerLayout layout = answerLayout(f, static_cast<std::int64_t>(f.size()));
             const auto blockEnd =
                 static_cast<std::size_t>(std::max<std::int64_t>(layout.blockEnd, 1));
             return cutAt(f, random() % std::min(blockEnd, f.size()));
         },
         kCuts},
    };
    return kinds;
}

std::vector<ByteVector> samples() {
    std::vector<ByteVector> files;
    for (const auto& entry : fs::directory_iterator(VELUMAR_SAMPLES_DIR))
        if (entry.path().extension() == ".dump")
            files.push_back(testsupport::readBytes(entry.path()));
    return files;
}

// What a screen is made of: the block's bytes and the catalog's fields.
struct Screen {
    ByteVector block;
    std::vector<std::string> catalog;
    bool operator==(const Screen&) const = default;
};

Screen screenOf(const ByteVector& file) {
    const AnswerReading reading = readAnswer(file);
    const response::Bytes block =
        bytesWithin(file, reading.layout.blockStart, reading.layout.blockLength);
    return {ByteVector(block.begin(), block.end()), reading.catalog};
}

// The promise, for one original and one damaged copy of it.
void judge(const ByteVector& original, const ByteVector& damaged, const std::string& what) {
    if (damaged.empty() || damaged == original) return;
    SCOPED_TRACE(what);
    const Diagnosis diagnosis = diagnose(damaged);
    ASSERT_NE(diagnosis.verdict, Verdict::Sound);
    if (diagnosis.verdict == Verdict::Restorable) {
        ASSERT_TRUE(diagnosis.restored == original);
    }
    if (diagnosis.verdict == Verdict::PictureRestored) {
        ASSERT_TRUE(screenOf(diagnosis.restored) == screenOf(original));
    }
}

void judgeEveryDamage(const ByteVector& original, Random& random, const std::string& what) {
    ASSERT_EQ(diagnose(original).verdict, Verdict::Sound) << what;
    const std::vector<DamageKind>& kinds = damageKinds();
    for (const DamageKind& kind : kinds)
        judge(original, kind.apply(original, random), what + ", " + kind.name);
    // Two or three at a time, in any order.
    for (int round = 0; round < 12; ++round) {
        ByteVector damaged = original;
        std::string names = what;
        const int count = 2 + static_cast<int>(random() % 2);
        unsigned done = 0;
        for (int i = 0; i < count && !damaged.empty(); ++i) {
            const DamageKind& kind = kinds[random() % kinds.size()];
            if (!tellsAfter(kind, done)) continue;
            done |= kind.traits;
            damaged = kind.apply(damaged, random);
            names += std::string(i == 0 ? ", " : " then ") + kind.name;
        }
        judge(original, damaged, names);
    }
}

TEST(RestorationProperty, EverySampleWithAnyFreeBytes) {
    Random random(2201);
    const std::vector<ByteVector> files = samples();
    ASSERT_GE(files.size(), 7u);
    for (std::size_t i = 0; i < files.size(); ++i)
        for (int round = 0; round < 4; ++round)
            judgeEveryDamage(sampleWithFreeBytes(files[i], random), random,
                             "sample " + std::to_string(i) + ", round " + std::to_string(round));
}

TEST(RestorationProperty, GeneratedListsWithAnyFreeBytes) {
    Random random(2202);
    for (int round = 0; round < 300; ++round) {
        const ByteVector list = generatedList(random);
        judgeEveryDamage(withFreeBytes(list, catalogOf(random), random), random,
                         "list " + std::to_string(round));
    }
}

}  // namespace
}  // namespace answer
