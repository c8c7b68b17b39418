// Soundness, exact restoration and the naming of damage, over the samples, realistic captures
// of every header width, and each change a terminal program or channel makes to them.
#include "answer/diagnosis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/synthetic_capture.h"
#include "tests/support/damage.h"
#include "tests/support/dump_writer.h"
#include "tests/support/scratch_folder.h"

namespace answer {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using testsupport::ByteVector;

// A whole answer file, header and catalog included, with the name that a failing test reports.
struct Capture {
    std::string name;
    ByteVector bytes;
};

// Lists from a few dozen bytes to about a megabyte: headers of two to seven digits.
std::vector<Capture> realisticCaptures() {
    // The numbers are the curves and the samples of each. The lists are built anew on each call,
    // so a test may move them away or change them.
    return {
        {"tiny list", testsupport::realisticCapture(1, 4)},
        {"one curve", testsupport::realisticCapture(1, 100)},
        {"two curves", testsupport::realisticCapture(2, 1000)},
        {"four curves", testsupport::realisticCapture(4, 4000)},
        {"long record", testsupport::realisticCapture(4, 60000)},
        {"busy capture", velumarbench::busyCaptureFile()},
    };
}

// Reads the .dump files that lie directly in the folder; subfolders are not searched. The iterator
// promises no order, so no test may rely on a sample's position.
std::vector<Capture> samples() {
    std::vector<Capture> files;
    for (const auto& entry : fs::directory_iterator(VELUMAR_SAMPLES_DIR)) {
        if (entry.path().extension() != ".dump") continue;
        files.push_back({entry.path().filename().string(), testsupport::readBytes(entry.path())});
    }
    return files;
}

// The flaws by number: their words are the front ends'.
std::string flawNames(const AnswerReading& reading) {
    // Flaws 3 and 5 give "3; 5; ", and no flaws give an empty string.
    std::string names;
    for (const Flaw flaw : reading.flaws) names += std::to_string(static_cast<int>(flaw)) + "; ";
    return names;
}

// The text a failing test prints, for example "verdict 2: 0 4; flaws 3; ". The numbers are the
// enumerators' values, so reordering an enum changes them.
std::string damageNames(const Diagnosis& diagnosis) {
    std::string names = "verdict " + std::to_string(static_cast<int>(diagnosis.verdict)) + ":";
    for (const Damage damage : diagnosis.damage)
        names += " " + std::to_string(static_cast<int>(damage));
    return names + "; flaws " + flawNames(diagnosis.reading);
}

// Checks the judge against files known to be good; the damage tests below start from the same
// realistic captures and mean little if one of them is not sound.
TEST(Soundness, EverySampleAndRealisticCaptureIsSound) {
    std::vector<Capture> files = samples();
    // With an empty samples folder the loop below would still pass on the generated captures
    // alone.
    ASSERT_GE(files.size(), 7u);
    for (Capture& capture : realisticCaptures()) files.push_back(std::move(capture));
    for (const Capture& file : files) {
        SCOPED_TRACE(file.name);
        const Diagnosis diagnosis = diagnose(file.bytes);
        EXPECT_EQ(diagnosis.verdict, Verdict::Sound) << flawNames(diagnosis.reading);
        // The list must have been walked to its end record, beyond merely showing no flaw.
        EXPECT_TRUE(diagnosis.reading.list.reachesEnd);
    }
}

// The lead, the separator and the closing are the format's free bytes: whatever stands there,
// a sound file stays sound, and its picture's bytes are not looked at.
TEST(Soundness, EverySampleStaysSoundWhateverItsFreeBytesHold) {
    for (const Capture& file : samples()) {
        const AnswerLayout layout =
            answerLayout(file.bytes, static_cast<std::int64_t>(file.bytes.size()));
        // Two offsets each for the lead, the separator and the closing. The last two are counted
        // from the end of the file, since the catalog before them varies in length.
        const std::int64_t freeBytes[] = {0, 1, layout.blockEnd, layout.blockEnd + 1,
                                          layout.fileLength - 2, layout.fileLength - 1};
        for (const std::int64_t at : freeBytes) {
            for (const std::uint8_t value : {0x00, 0x0A, 0x0D, 0x20, 0x3E, 0x80, 0xFF}) {
                SCOPED_TRACE(file.name + ", byte " + std::to_string(at) + " = " +
                             std::to_string(value));
                // A fresh copy each time, so exactly one byte differs from the sample.
                ByteVector changed = file.bytes;
                changed[static_cast<std::size_t>(at)] = value;
                EXPECT_EQ(diagnose(changed).verdict, Verdict::Sound)
                    << flawNames(readAnswer(changed));
            }
        }
    }
}

// Builds a list whose parts are known and checks each figure read from it. The samples and the
// stream's end belong to the trace or dot record before them and do not count as records; neither
// do the opening commands.
TEST(Soundness, ReadsTheDetailsOfAnAnswer) {
    testsupport::DumpWriter list;
    list.opening().origin(0x8800, 0x0800).lineTrace(0x8800, 0x0800, 2);
    list.samples(0xA0, {0x80, 0x81}).endStream().dotRecord(0x22, 0x8800, 0x0800).endStream();
    list.endOfPass();
    const ByteVector file = testsupport::answerFile(list.bytes, "CH1,POD1");
    const AnswerReading reading = readAnswer(file);
    EXPECT_TRUE(reading.sound()) << flawNames(reading);
    EXPECT_EQ(reading.digitCount(), 2);
    EXPECT_EQ(reading.layout.blockLength, static_cast<std::int64_t>(list.bytes.size()));
    // After the block come 2 bytes of separator, the 8 characters of "CH1,POD1" and 2 of closing.
    EXPECT_EQ(reading.layout.available, reading.layout.blockLength + 2 + 8 + 2);
    // The reading keeps the pod among the names in their order, whereas readCatalog sets it apart
    // as podName.
    EXPECT_EQ(reading.catalog, (std::vector<std::string>{"CH1", "POD1"}));
    EXPECT_EQ(reading.list.records, 4);  // origin, trace, dots, end
    EXPECT_EQ(reading.list.traces, 1);
    EXPECT_EQ(reading.list.dotRecords, 1);
    // Counted from the start of the list, not of the file; the end record takes the last two
    // bytes.
    EXPECT_EQ(reading.list.endAt, static_cast<std::int64_t>(list.bytes.size()) - 2);
}

// Each departure from the layout, on an otherwise sound file, gives exactly its flaw.
TEST(Soundness, NamesEachDepartureFromTheLayout) {
    const ByteVector list =
        testsupport::DumpWriter{}.opening().origin(0x8800, 0x0800).endOfPass().bytes;
    // The parts are lead, separator and closing in that order; left out, they keep the writer's
    // defaults.
    const auto file = [&](std::string_view catalog, testsupport::AnswerParts parts = {}) {
        return testsupport::answerFile(list, catalog, parts);
    };
    ByteVector unended = testsupport::DumpWriter{}.opening().origin(0x8800, 0x0800).bytes;
    // Differs from the sound list in the origin's 0x0800 where that has 0x8800, which leaves no
    // byte with its top bit set.
    ByteVector sevenBit =
        testsupport::DumpWriter{}.opening().origin(0x0800, 0x0800).endOfPass().bytes;
    // Starts with 02 00 in place of 01 00; the second pair, 04 00, is the right one.
    ByteVector wrongOpening =
        testsupport::DumpWriter{}.pair(0x02, 0).pair(0x04, 0).endOfPass().bytes;
    ByteVector huge = file("CH1");
    // Put before the last two bytes, so that the closing stays at the end and the 3 MiB count as
    // catalog.
    huge.insert(huge.end() - 2, 3 * 1024 * 1024, ' ');
    struct Case {
        const char* name;
        ByteVector bytes;
        std::vector<Flaw> flaws;
    };
    // The two cuts after the block keep list.size() + 6 and + 8 bytes: 2 of lead, "#2" and two
    // digits make 6, and the separator 2 more, which holds while the list has 10 to 99 bytes. In
    // "no closing" the last two characters of the catalog are taken for the closing, so "CH1,C" is
    // left, and that is not a list of names.
    const Case cases[] = {
        {"sound", file("CH1,CH2"), {}},
        {"empty catalog line", file(""), {}},
        {"any lead", file("CH1", {"> ", "\r\n", "\r\n"}), {}},
        {"no header", testsupport::bytesOf("\r\nCH1\r\n"), {Flaw::NoHeader}},
        {"cut in the digits", testsupport::bytesOf("\r\n#45"), {Flaw::MalformedHeader}},
        {"indefinite", testsupport::bytesOf("\r\n#0\r\nCH1\r\n"), {Flaw::IndefiniteLength}},
        {"length 0", testsupport::bytesOf("\r\n#10\r\nCH1\r\n"), {Flaw::EmptyBlock}},
        {"cut in the block", testsupport::firstBytes(file("CH1"), 10), {Flaw::BlockCutShort}},
        {"wrong opening", testsupport::answerFile(wrongOpening, "CH1"), {Flaw::WrongOpening}},
        {"no end record", testsupport::answerFile(unended, "CH1"), {Flaw::ListUnended}},
        {"seven bit", testsupport::answerFile(sevenBit, "CH1"), {Flaw::SevenBitList}},
        {"any separator", file("CH1", {"\r\n", "\n\r", "\r\n"}), {}},
        {"a semicolon separator", file("CH1", {"\r\n", ";\n", "\r\n"}), {}},
        {"any closing", file("CH1,CH2", {"\r\n", "\r\n", "> "}), {}},
        {"blanks around the catalog", file(" CH1,CH2\t"), {}},
        {"one more line end", file("CH1,CH2\r\n"), {Flaw::CatalogNotNames}},
        {"a line after an empty catalog", file("\r\nMA1"), {Flaw::CatalogNotNames}},
        {"a CR before the closing", file("CH1\r"), {Flaw::CatalogNotNames}},
        {"a zero byte in the catalog", file(std::string_view("CH1\0CH2", 7)),
         {Flaw::CatalogNotNames}},
        {"a trailing comma", file("CH1,"), {Flaw::CatalogNotNames}},
        {"nothing after the block",
         testsupport::firstBytes(file(""), list.size() + 6),
         {Flaw::NoCatalog}},
        {"only the separator",
         testsupport::firstBytes(file(""), list.size() + 8),
         {Flaw::NoCatalog}},
        {"other text", file("hello"), {Flaw::CatalogNotNames}},
        {"blank after a comma", file("CH1, CH2"), {Flaw::CatalogNotNames}},
        {"megabytes after the block", huge, {Flaw::TooMuchAfterBlock}},
        {"no closing", file("CH1,CH2", {"\r\n", "\r\n", ""}), {Flaw::CatalogNotNames}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the whole vector, so a flaw reported in addition fails the test just as a
        // missing one does.
        EXPECT_EQ(readAnswer(c.bytes).flaws, c.flaws) << flawNames(readAnswer(c.bytes));
    }
}

// What a reader that stops after the catalog window hands over, with the file's length.
TEST(Diagnosis, JudgesTheFirstBytesOfALongFileByItsLength) {
    // A file's length is passed apart from its bytes here, so a reader need not load megabytes to
    // get a verdict on them.
    const ByteVector sound = testsupport::realisticCapture(1, 100);
    const auto length = static_cast<std::int64_t>(sound.size());
    const std::int64_t megabytes = 5 * 1024 * 1024;
    struct Case {
        const char* name;
        ByteVector first;
        std::int64_t fileLength;
        Verdict verdict;
        std::vector<Flaw> flaws;
    };
    // The second case has the same bytes as the first and differs in the announced length alone: 5
    // MiB more turn Sound into Damaged. The third takes off 10 bytes, the catalog's 8 and the
    // closing's 2; the missing catalog is not named as a flaw, because the length shows that the
    // file goes on.
    const Case cases[] = {
        {"whole and sound", sound, length, Verdict::Sound, {}},
        {"megabytes after the block, window only",
         sound,
         length + megabytes,
         Verdict::Damaged,
         {Flaw::TooMuchAfterBlock}},
        {"block and separator only",
         testsupport::firstBytes(sound, sound.size() - 10),
         length + megabytes,
         Verdict::Damaged,
         {Flaw::TooMuchAfterBlock}},
        {"the head of a picture",
         testsupport::bytesOf("\x89PNG\r\n\x1a\n"sv),
         megabytes,
         Verdict::NotAnAnswer,
         {Flaw::NoHeader}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Diagnosis diagnosis = diagnose(c.first, c.fileLength);
        EXPECT_EQ(diagnosis.verdict, c.verdict) << damageNames(diagnosis);
        EXPECT_EQ(diagnosis.reading.flaws, c.flaws) << flawNames(diagnosis.reading);
        // Holds for the sound case as well: restored is filled when something had to be undone or
        // supplied, not with a copy of a good file.
        EXPECT_TRUE(diagnosis.restored.empty());
    }
}

// A name must match as a whole, in capitals and without blanks: "CH12" fails although it begins
// with CH1, and the numbers end at 4 for CH, 5 for MA and 1 for POD.
TEST(Soundness, KnowsTheInstrumentsSourceNames) {
    for (const char* name :
         {"CH1", "CH2", "CH4", "ZCH1", "ADD1", "ZADD1", "MA1", "MA5", "RE3", "POD1", "ZPOD1"})
        EXPECT_TRUE(isSourceName(name)) << name;
    for (const char* name : {"", "CH", "CH0", "CH5", "ch1", " CH1", "MA6", "POD2", "CH12", "X"})
        EXPECT_FALSE(isSourceName(name)) << name;
}

// The restoration search judges every catalog ending at one place in one pass; it must say of
// each what the soundness check says of it alone.
TEST(Soundness, JudgesEveryEndingOfACatalogAsItsOwnCatalog) {
    static constexpr char kCharacters[] = "CHZMAREPOD12345, \t\r\n\0x";
    // Built with an explicit length because the literal holds a zero byte, at which a string_view
    // made from a pointer would stop. The small x after it occurs in no name.
    static constexpr std::string_view kAlphabet{kCharacters, sizeof kCharacters - 1};
    // A fixed seed gives the same 3000 texts on each run, so a failure can be repeated.
    std::mt19937 random(22);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Counts pieces, not characters: 0 to 23 of them, each a single character or a name of 3
        // or 4. With 0 the text is empty and its one ending is the empty one.
        const int length = static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) {
            // Whole names as often as single characters, so that long endings read as names.
            if (random() % 2 == 0) {
                static constexpr std::string_view kNames[] = {"CH1", "ZCH2", "MA5", "POD1", "ADD1"};
                text += kNames[random() % 5];
            } else {
                text += kAlphabet[random() % kAlphabet.size()];
            }
        }
        const response::Bytes bytes{reinterpret_cast<const std::uint8_t*>(text.data()),
                                    text.size()};
        const std::vector<bool> endings = endingsReadAsSourceNames(bytes);
        // One ending for each position and the empty one after the last character: "X,CH1" has 6,
        // and the one at 2 is "CH1".
        ASSERT_EQ(endings.size(), text.size() + 1);
        for (std::size_t at = 0; at <= text.size(); ++at)
            ASSERT_EQ(endings[at], readsAsSourceNames(bytes.subspan(at)))
                << "\"" << text.substr(at) << "\" of \"" << text << "\"";
    }
}

// The command as a terminal echoes it, with a line end. That CR LF matters: put before an answer
// without its lead, it stands where the lead was.
constexpr std::string_view kEcho = ":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?\r\n";

// A change to a sound capture and the damage the diagnosis must name for it, in the order it
// reports them. An empty list in named means that the names are not checked.
struct DamageKind {
    const char* name;
    std::function<ByteVector(const ByteVector&)> apply;
    std::vector<Damage> named;
};

// Changes that can be undone: the restoration gives the original back byte for byte.
const std::vector<DamageKind>& restorableKinds() {
    using namespace testsupport;
    // In the two combined cases the change made last is named first: UTF-8 encoding went over the
    // doubled FF, so it has to be undone before them. For an echo, the capture's own lead is taken
    // off and the echo's CR LF takes its place, so the restored file still begins with CR LF.
    static const std::vector<DamageKind> kinds{
        {"text-mode write", addCarriageReturns, {Damage::CarriageReturnsAdded}},
        {"telnet FF doubling", doubleFF, {Damage::DoubledFF}},
        {"Latin-1 written as UTF-8", latin1AsUtf8, {Damage::Utf8Encoded}},
        {"echoed command",
         [](const ByteVector& f) { return withPrefix(kEcho, withoutLead(f)); },
         {Damage::TextBeforeAnswer}},
        {"prompt",
         [](const ByteVector& f) { return withPrefix("scope> ", f); },
         {Damage::TextBeforeAnswer}},
        {"extra lead",
         [](const ByteVector& f) { return withPrefix("\r\n\r\n", f); },
         {Damage::ExtraLead}},
        {"echo saved in text mode",
         [](const ByteVector& f) { return addCarriageReturns(withPrefix(kEcho, withoutLead(f))); },
         {Damage::CarriageReturnsAdded, Damage::TextBeforeAnswer}},
        {"UTF-8 over telnet",
         [](const ByteVector& f) { return latin1AsUtf8(doubleFF(f)); },
         {Damage::Utf8Encoded, Damage::DoubledFF}},
    };
    return kinds;
}

// Changes that lose free bytes only: the screen is restored, the lost bytes supplied as CR LF,
// which the captures have there too.
const std::vector<DamageKind>& pictureKinds() {
    using namespace testsupport;
    // Where lead and closing are both missing, the length is reckoned from the whole file: of 100
    // bytes, 98 are left without the lead, and keeping 96 drops the closing too.
    static const std::vector<DamageKind> kinds{
        {"missing lead", withoutLead, {Damage::LeadMissing}},
        {"missing closing",
         [](const ByteVector& f) { return firstBytes(f, f.size() - 2); },
         {Damage::ClosingMissing}},
        {"missing lead and closing",
         [](const ByteVector& f) { return firstBytes(withoutLead(f), f.size() - 4); },
         {Damage::LeadMissing, Damage::ClosingMissing}},
        {"closing missing, saved in text mode",
         [](const ByteVector& f) { return addCarriageReturns(firstBytes(f, f.size() - 2)); },
         {Damage::CarriageReturnsAdded, Damage::ClosingMissing}},
    };
    return kinds;
}

// Changes that lose information: named, never guessed at.
const std::vector<DamageKind>& lossyKinds() {
    using namespace testsupport;
    // The cut at 12 bytes falls just inside the block for each capture: the header takes 6 bytes
    // with a length of two digits and 11 with seven, so between 6 and 1 bytes of the list are
    // left.
    static const std::vector<DamageKind> kinds{
        {"CR LF turned into LF", stripCarriageReturns, {Damage::LineEndsStripped}},
        {"00 dropped", dropZeros, {Damage::ZeroBytesDropped}},
        {"7-bit channel", clearTopBit, {Damage::SevenBit}},
        {"cut in the list",
         [](const ByteVector& f) { return firstBytes(f, f.size() / 2); },
         {Damage::CutShort}},
        {"cut after the header",
         [](const ByteVector& f) { return firstBytes(f, 12); },
         {Damage::CutShort}},
        {"catalog missing",
         [](const ByteVector& f) {
             const AnswerLayout layout = answerLayout(f, static_cast<std::int64_t>(f.size()));
             // Keeps the separator, so the file ends exactly where the catalog would start.
             return firstBytes(f, static_cast<std::size_t>(layout.blockEnd + 2));
         },
         {Damage::CatalogMissing}},
        {"echo and cut short",
         [](const ByteVector& f) { return withPrefix(kEcho, firstBytes(f, f.size() * 2 / 3)); },
         {Damage::TextBeforeAnswer, Damage::CutShort}},
        // The prompt's text could stand after a catalog cut short as well as after a whole one.
        {"prompt after",
         [](const ByteVector& f) { return withSuffix(f, "scope> "); },
         {Damage::TextAfterAnswer}},
        {"one more line end", [](const ByteVector& f) { return withSuffix(f, "\r\n"); },
         {Damage::TextAfterAnswer}},
        {"echo and prompt",
         [](const ByteVector& f) {
             // Text before the answer could be cut off again, but the prompt behind it makes the
             // end of the catalog uncertain, so the whole is not restored.
             return withSuffix(withPrefix(kEcho, withoutLead(f)), "scope> ");
         },
         {Damage::TextBeforeAnswer, Damage::TextAfterAnswer}},
        {"catalog cut to its first name and a prompt",
         [](const ByteVector& f) {
             const AnswerLayout layout = answerLayout(f, static_cast<std::int64_t>(f.size()));
             // The offset in the file of the first comma in the catalog, which must therefore have
             // at least two names. Cutting there turns "CH1,POD1" into "CH1", which looks like a
             // whole catalog: nothing in the file tells that a name is gone, and this is why text
             // after an answer is never simply cut away.
             const std::size_t comma = static_cast<std::size_t>(layout.catalogStart) +
                                       std::string_view(reinterpret_cast<const char*>(f.data()) +
                                                            layout.catalogStart,
                                                        static_cast<std::size_t>(
                                                            layout.catalogLength))
                                           .find(',');
             return withSuffix(firstBytes(f, comma), "\r\n> ");
         },
         {Damage::TextAfterAnswer}},
        {"FF doubled and one more line end",
         [](const ByteVector& f) { return withSuffix(doubleFF(f), "\r\n"); },
         {}},
    };
    return kinds;
}

// Runs each reversible change over each capture; the verdict, the names with their order, and the
// restored bytes must all be right.
TEST(Restoration, UndoesEveryExactlyReversibleDamageByteForByte) {
    for (const Capture& capture : realisticCaptures()) {
        for (const DamageKind& kind : restorableKinds()) {
            SCOPED_TRACE(capture.name + ", " + kind.name);
            const ByteVector damaged = kind.apply(capture.bytes);
            // A change that leaves the capture as it was would test nothing: doubling FF, for one,
            // needs an FF in the list.
            ASSERT_NE(damaged, capture.bytes);
            const Diagnosis diagnosis = diagnose(damaged);
            EXPECT_EQ(diagnosis.verdict, Verdict::Restorable) << damageNames(diagnosis);
            EXPECT_EQ(diagnosis.damage, kind.named) << damageNames(diagnosis);
            EXPECT_TRUE(diagnosis.restored == capture.bytes);
        }
    }
}

// The verdict is PictureRestored and not Restorable, because bytes were supplied that the file no
// longer had. They equal the original here since the captures have CR LF in those places.
TEST(Restoration, RestoresThePictureWhenOnlyFreeBytesAreLost) {
    for (const Capture& capture : realisticCaptures()) {
        for (const DamageKind& kind : pictureKinds()) {
            SCOPED_TRACE(capture.name + ", " + kind.name);
            const Diagnosis diagnosis = diagnose(kind.apply(capture.bytes));
            EXPECT_EQ(diagnosis.verdict, Verdict::PictureRestored) << damageNames(diagnosis);
            EXPECT_EQ(diagnosis.damage, kind.named) << damageNames(diagnosis);
            EXPECT_TRUE(diagnosis.restored == capture.bytes);
        }
    }
}

// The closing lost, the lead's own bytes are kept: only what is missing is supplied.
TEST(Restoration, SuppliesOnlyTheBytesThatAreMissing) {
    const ByteVector list =
        testsupport::DumpWriter{}.opening().origin(0x8800, 0x0800).endOfPass().bytes;
    // Lead and separator differ from CR LF, so a restoration that rewrote them with its default
    // would show. The closing is CR LF, the pair that is supplied for a lost one.
    const ByteVector original = testsupport::answerFile(list, "CH1,CH2", {"> ", "\n\r", "\r\n"});
    const Diagnosis diagnosis = diagnose(testsupport::firstBytes(original, original.size() - 2));
    EXPECT_EQ(diagnosis.verdict, Verdict::PictureRestored) << damageNames(diagnosis);
    EXPECT_TRUE(diagnosis.restored == original);
    // Nothing is lost here, so the verdict is Restorable. The text is cut off up to the two bytes
    // before the "#", which keeps the lead "> " although it looks like part of a prompt.
    const Diagnosis echoed = diagnose(testsupport::withPrefix(kEcho, original));
    EXPECT_EQ(echoed.verdict, Verdict::Restorable) << damageNames(echoed);
    EXPECT_TRUE(echoed.restored == original);
}

TEST(Restoration, NamesDamageThatLosesInformationAndRestoresNothing) {
    for (const Capture& capture : realisticCaptures()) {
        for (const DamageKind& kind : lossyKinds()) {
            SCOPED_TRACE(capture.name + ", " + kind.name);
            const ByteVector damaged = kind.apply(capture.bytes);
            const Diagnosis diagnosis = diagnose(damaged);
            EXPECT_EQ(diagnosis.verdict, Verdict::Damaged) << damageNames(diagnosis);
            // Without expected names, the verdict and the empty restoration are still checked.
            if (!kind.named.empty()) {
                EXPECT_EQ(diagnosis.damage, kind.named) << damageNames(diagnosis);
            }
            EXPECT_TRUE(diagnosis.restored.empty());
            // Asks the restoration directly as well, so that it refuses by itself and not just
            // because the diagnosis withholds its result.
            EXPECT_FALSE(restoreExactly(damaged));
        }
    }
}

// Each undo takes all of the input or gives nothing. It also refuses input that shows no trace of
// its damage, such as text without a line feed or bytes without an FF.
TEST(Restoration, UndoesRefuseBytesTheirDamageCannotHaveWritten) {
    using testsupport::bytesOf;
    EXPECT_FALSE(withoutAddedCarriageReturns(bytesOf("a\r\nb\n")));  // a lone LF
    EXPECT_FALSE(withoutAddedCarriageReturns(bytesOf("no line feed")));
    // One CR goes from before each LF: "\r\r\n" was "\r\n", and "\r\n" was a bare "\n".
    EXPECT_EQ(*withoutAddedCarriageReturns(bytesOf("\r\r\n\r\n")), bytesOf("\r\n\n"));
    EXPECT_FALSE(withFFUndoubled(ByteVector{0xFF, 0xFF, 0xFF}));  // an odd run
    EXPECT_FALSE(withFFUndoubled(ByteVector{0x01}));
    // Runs are halved: FF FF becomes one FF, and the four at the end become two.
    EXPECT_EQ(*withFFUndoubled(ByteVector{0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}),
              (ByteVector{0xFF, 0x00, 0xFF, 0xFF}));
    // These three bytes are one character, U+20AC, and Latin-1 ends at U+00FF. The next two inputs
    // are a lead byte with nothing after it and a continuation byte with no lead.
    EXPECT_FALSE(fromUtf8ToLatin1(ByteVector{0xE2, 0x82, 0xAC}));  // beyond Latin-1
    EXPECT_FALSE(fromUtf8ToLatin1(ByteVector{0xC3}));
    EXPECT_FALSE(fromUtf8ToLatin1(ByteVector{0x80}));
    // 41 is ASCII and stays, C2 80 gives 80, and C3 BF gives FF, the highest value that fits in a
    // byte.
    EXPECT_EQ(*fromUtf8ToLatin1(ByteVector{0x41, 0xC2, 0x80, 0xC3, 0xBF}),
              (ByteVector{0x41, 0x80, 0xFF}));
}

// Two answers one after the other: either could be meant, so neither is taken.
TEST(Restoration, TakesNoAnswerWhenTwoWouldDo) {
    const ByteVector answer = testsupport::realisticCapture(1, 10);
    ByteVector twice = testsupport::withPrefix("> ", answer);
    const ByteVector tail = testsupport::withPrefix("> ", answer);
    // The first answer's catalog line ends with the second answer: "CH1,POD1\r\n> \r\n#..."
    twice.insert(twice.end(), tail.begin(), tail.end());
    const Diagnosis diagnosis = diagnose(twice);
    // Rules out the two verdicts that would take one of the answers as it stands and leaves open
    // which of the others is given.
    EXPECT_NE(diagnosis.verdict, Verdict::Restorable);
    EXPECT_NE(diagnosis.verdict, Verdict::Sound);
}

TEST(Diagnosis, TellsOtherKindsOfFileByTheirSignature) {
    using testsupport::bytesOf;
    // The letters alone are plain text too; the zeros fill the file to 60 bytes.
    ByteVector bmp = bytesOf("BM");
    bmp.resize(60, 0);
    struct Case {
        const char* name;
        ByteVector bytes;
        FileKind kind;
    };
    // The signatures with zero bytes need the sv suffix to keep their full length. The last case
    // matches no signature and has control bytes that keep it from being text.
    const Case cases[] = {
        {"png", bytesOf("\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv), FileKind::Png},
        {"bmp", bmp, FileKind::Bmp},
        {"jpeg", ByteVector{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'}, FileKind::Jpeg},
        {"gif", bytesOf("GIF89a\x01\0\x01\0"sv), FileKind::Gif},
        {"zip", bytesOf("PK\x03\x04\x14\0\0\0"sv), FileKind::Zip},
        {"gzip", ByteVector{0x1F, 0x8B, 0x08, 0, 0, 0}, FileKind::Gzip},
        {"pdf", bytesOf("%PDF-1.7\n%\xE2\xE3"), FileKind::Pdf},
        {"text", bytesOf("hello, oscilloscope\r\n"), FileKind::Text},
        // A page break is text: plain text is written with it, and terminals clear with it.
        {"text with a page break", bytesOf("page one\r\n\fpage two\r\n"), FileKind::Text},
        {"empty", {}, FileKind::Empty},
        {"binary", ByteVector{0x00, 0x01, 0x02, 0x03, 0x04}, FileKind::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Diagnosis diagnosis = diagnose(c.bytes);
        // Recognising the kind does not change the verdict: plain text and an empty file are no
        // answers either.
        EXPECT_EQ(diagnosis.verdict, Verdict::NotAnAnswer);
        EXPECT_EQ(diagnosis.kind, c.kind);
    }
}

// A terminal that clears its screen before the prompt leaves a form feed before the answer.
TEST(Restoration, TakesAFormFeedAsTextBeforeTheAnswer) {
    const ByteVector capture = testsupport::realisticCapture(2, 100);
    // Three bytes of text stand before the capture's own lead, and they alone may go: the result
    // must equal the capture with its lead.
    const Diagnosis diagnosis = diagnose(testsupport::withPrefix("\f> ", capture));
    EXPECT_EQ(diagnosis.verdict, Verdict::Restorable) << damageNames(diagnosis);
    EXPECT_EQ(diagnosis.damage, std::vector<Damage>{Damage::TextBeforeAnswer});
    EXPECT_TRUE(diagnosis.restored == capture);
}

}  // namespace
}  // namespace answer
