// Loading an answer file for a render: the bytes drawn (restored or as they are), the
// judgement, and the reader's reason when nothing could be read.
#include "files/load_answer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "tests/support/damage.h"
#include "tests/support/scratch_folder.h"

namespace files {
namespace {

namespace fs = std::filesystem;
using answer::Verdict;
using testsupport::ByteVector;

const ByteVector kShort = testsupport::realisticCapture(2, 1000);
// A list whose UTF-8 copy grows far past the first read: only a second, whole read restores it.
const ByteVector kLong = testsupport::realisticCapture(4, 60000);

struct Expected {
    Verdict verdict;
    bool restoredChosen;
    ByteVector drawn;     // the bytes handed to the render: all of them, or those first
    std::int64_t length;  // the length handed with them
};

void expectLoaded(const LoadedAnswer& loaded, const Expected& want) {
    ASSERT_TRUE(loaded) << static_cast<int>(loaded.read.status);
    EXPECT_EQ(loaded.diagnosis.verdict, want.verdict);
    EXPECT_EQ(loaded.restoredChosen, want.restoredChosen);
    EXPECT_EQ(loaded.read.length, want.length);
    ASSERT_LE(loaded.read.bytes.size(), want.drawn.size());
    EXPECT_TRUE(std::equal(loaded.read.bytes.begin(), loaded.read.bytes.end(), want.drawn.begin()))
        << "the bytes drawn are not the start of the expected file";
    if (want.restoredChosen) {
        EXPECT_EQ(loaded.read.bytes.size(), want.drawn.size());
    }
    EXPECT_TRUE(loaded.diagnosis.restored.empty()) << "a second copy of the restored bytes is held";
}

std::int64_t lengthOf(const ByteVector& bytes) { return static_cast<std::int64_t>(bytes.size()); }

TEST(LoadAnswer, DrawsTheRestoredBytesOnlyWhenAskedAndReadsAGrownFileWhole) {
    const ByteVector shortDamaged = testsupport::addCarriageReturns(kShort);
    const ByteVector longDamaged = testsupport::latin1AsUtf8(kLong);
    ASSERT_GT(longDamaged.size(), kLong.size() + 64 * 1024);
    const struct {
        const char* name;
        ByteVector file;
        bool repair;
        Expected want;
    } cases[] = {
        {"a sound file", kShort, true, {Verdict::Sound, false, kShort, lengthOf(kShort)}},
        {"CR LF line ends, repaired",
         shortDamaged,
         true,
         {Verdict::Restorable, true, kShort, lengthOf(kShort)}},
        {"CR LF line ends, drawn as they are",
         shortDamaged,
         false,
         {Verdict::Restorable, false, shortDamaged, lengthOf(shortDamaged)}},
        {"grown past the first read by UTF-8, repaired",
         longDamaged,
         true,
         {Verdict::Restorable, true, kLong, lengthOf(kLong)}},
        {"grown past the first read by UTF-8, drawn as it is",
         longDamaged,
         false,
         {Verdict::Restorable, false, longDamaged, lengthOf(longDamaged)}},
    };
    const testsupport::ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectLoaded(loadAnswer(folder.write("a.dump", c.file), {c.repair}), c.want);
        expectLoaded(loadAnswerBytes(c.file, {c.repair}), c.want);
    }
}

// A damaged file is read whole up to the limit a file without a header is read to, and past
// it judged by its first bytes alone: a sound list followed by zeros up to that length.
TEST(LoadAnswer, ReadsADamagedFileWholeUpToTheLimitOnly) {
    const testsupport::ScratchFolder folder;
    for (const std::int64_t length : {kMaxHeadlessRead, kMaxHeadlessRead + 1}) {
        SCOPED_TRACE(length);
        const fs::path path = folder.write("padded.dump", kShort);
        fs::resize_file(path, static_cast<std::uintmax_t>(length));
        const LoadedAnswer loaded = loadAnswer(path);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded.diagnosis.verdict, Verdict::Damaged);
        EXPECT_FALSE(loaded.restoredChosen);
        EXPECT_EQ(loaded.read.length, length);
        EXPECT_EQ(lengthOf(loaded.read.bytes) == length, length <= kMaxHeadlessRead);
    }
}

// A stream cannot be read again: the part kept is judged, and nothing is restored from a part.
TEST(LoadAnswer, JudgesAStreamByWhatItKept) {
    const ByteVector shortDamaged = testsupport::addCarriageReturns(kShort);
    const ByteVector longDamaged = testsupport::latin1AsUtf8(kLong);
    const struct {
        const char* name;
        ByteVector sent;
        Expected want;
    } cases[] = {
        {"CR LF line ends", shortDamaged, {Verdict::Restorable, true, kShort, lengthOf(kShort)}},
        {"grown past the part kept",
         longDamaged,
         {Verdict::Damaged, false, longDamaged, lengthOf(longDamaged)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::tmpfile(), std::fclose);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(std::fwrite(c.sent.data(), 1, c.sent.size(), stream.get()), c.sent.size());
        std::rewind(stream.get());
        const LoadedAnswer loaded = loadAnswerStream(stream.get());
        expectLoaded(loaded, c.want);
        if (!c.want.restoredChosen) {
            EXPECT_LT(loaded.read.bytes.size(), c.sent.size());
        }
    }
}

TEST(LoadAnswer, KeepsTheReadersReasonWhenNothingIsRead) {
    const testsupport::ScratchFolder folder;
    const LoadedAnswer missing = loadAnswer(folder / "weg.dump");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.read.status, ReadStatus::CannotOpen);
    EXPECT_EQ(missing.read.error, std::errc::no_such_file_or_directory);
    EXPECT_TRUE(missing.read.bytes.empty());
}

}  // namespace
}  // namespace files
