// velumar check, velumar repair and what velumar render does with damaged and foreign files,
// as a user runs them: exit statuses, the lines printed, the files written and the pictures.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "tests/support/png_reading.h"
#include "tests/support/damage.h"
#include "tests/support/dump_writer.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ByteVector;
using testsupport::ScratchFolder;

constexpr int kSuccess = 0;
// Check and repair give this as soon as one file of several is damaged or refused, even if the
// others went well.
constexpr int kFailure = 1;
constexpr int kUsage = 2;

struct CommandRun {
    // Lies outside the range of real exit statuses, so a run that did not end by exiting matches
    // none of the expected ones.
    int status = -1;
    std::string out;
    std::string err;
};

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

CommandRun velumar(const ScratchFolder& folder, const std::string& arguments) {
    // Standard output and error go into a folder of their own, so that a listing of the tested
    // folder shows only the inputs and what the program wrote there.
    const ScratchFolder capture;
    const std::string command = "cd " + quoted(folder.path) + " && " + quoted(VELUMAR_PROGRAM) +
                                " " + arguments + " >" + quoted(capture / "out") + " 2>" +
                                quoted(capture / "err");
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testsupport::readAll(capture / "out"),
            testsupport::readAll(capture / "err")};
}

// Draws an answer in the test's own process, with default options, as the reference for the
// pictures the program writes. An answer that cannot be drawn gives an empty list, so a caller
// that expects a picture has to rule out that two empty lists are compared.
std::vector<std::uint8_t> pixelsOf(const ByteVector& answer) {
    const answer::AnswerResult result = answer::renderAnswerFile(answer, {});
    return result ? result.image->rgb : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> pixelsInPng(const fs::path& file) {
    const ByteVector bytes = testsupport::readBytes(file);
    return testsupport::isPng(bytes) ? testsupport::decodePng(bytes).rgb : std::vector<std::uint8_t>{};
}

// Built at the first call and kept until the program ends, so the tests share one undamaged answer
// and make their damaged files from it.
const ByteVector& capture() {
    static const ByteVector bytes = testsupport::realisticCapture(2, 1000);
    return bytes;
}

// A larger answer for the re-encoding row of the render test, where each byte from 80 to FF
// becomes two.
const ByteVector& longCapture() {
    static const ByteVector bytes = testsupport::realisticCapture(4, 60000);
    return bytes;
}

TEST(VelumarCheck, PrintsOneLinePerFileAndExitsByTheWorst) {
    const ScratchFolder folder;
    folder.write("good.dump", capture());
    folder.write("crlf.dump", testsupport::addCarriageReturns(capture()));
    folder.write("zeros.dump", testsupport::dropZeros(capture()));
    // The eight bytes of the PNG signature and nothing after them: the kind of file has to be told
    // from these alone.
    folder.write("shot.png", testsupport::bytesOf("\x89PNG\r\n\x1a\n"));

    const CommandRun sound = velumar(folder, "check good.dump");
    EXPECT_EQ(sound.status, kSuccess);
    EXPECT_EQ(sound.out, "good.dump: sound\n");
    EXPECT_EQ(sound.err, "");

    // gone.dump is never written. Its failure is a line in its place on standard output, like the
    // findings on the other files.
    const CommandRun mixed =
        velumar(folder, "check good.dump crlf.dump zeros.dump shot.png gone.dump");
    EXPECT_EQ(mixed.status, kFailure);
    EXPECT_EQ(mixed.out,
              "good.dump: sound\n"
              "crlf.dump: damaged: a CR added before every line feed (saved in text mode); can "
              "be restored exactly\n"
              "zeros.dump: damaged: the 00 bytes dropped; cannot be restored exactly\n"
              "shot.png: a PNG picture, not an answer file\n"
              "gone.dump: cannot open it: No such file or directory\n");

    EXPECT_EQ(velumar(folder, "check").status, kUsage);
}

TEST(VelumarCheck, VerboseShowsWhatWasRead) {
    const ScratchFolder folder;
    folder.write("good.dump", capture());
    // Of these 1000 bytes, 8 come before the list: CR LF, then the six characters of #46074, where
    // 4 is the number of digits that follow and 6074 the length. That leaves the 992 bytes
    // reported as present.
    folder.write("cut.dump", testsupport::firstBytes(capture(), 1000));
    const CommandRun run = velumar(folder, "check --verbose good.dump cut.dump");
    EXPECT_EQ(run.status, kFailure);
    // The 6090 bytes after the header are the 6074 of the block and 16 more: CR LF, the 12
    // characters of CH1,CH2,POD1, and CR LF again. The cut file has no catalog line, because the
    // catalog comes after the block.
    EXPECT_EQ(run.out,
              "good.dump: sound\n"
              "  header: \"#46074\" at offset 2, 6074 bytes announced, 6090 present after it\n"
              "  after the block: 16 bytes\n"
              "  catalog: CH1, CH2, POD1\n"
              "  free bytes: lead 0D 0A, separator 0D 0A, closing 0D 0A\n"
              "  display list: records 6, traces 3, dot records 1, end record at offset 6072\n"
              "cut.dump: damaged: cut short: 992 of 6074 bytes of the display list present; "
              "cannot be restored exactly\n"
              "  header: \"#46074\" at offset 2, 6074 bytes announced, 992 present after it\n"
              "  display list: records 2, traces 1, dot records 0, no end record\n"
              "  flaw: the block is cut short: 6074 bytes announced, 992 present\n");
}

// A catalog holds what a damaged file put there: a terminal's escape shows as its code, and a
// catalog that runs on is cut on its line.
TEST(VelumarCheck, VerboseShowsAForeignCatalogSafelyAndCut) {
    const ScratchFolder folder;
    const std::vector<std::uint8_t> list = testsupport::DumpWriter{}.opening().endOfPass().bytes;
    folder.write("escape.dump",
                 testsupport::answerFile(list, "CH1,\x1B[2JRED\x7F,\xC3\xA4"));
    folder.write("long.dump", testsupport::answerFile(list, "CH1," + std::string(500, 'A')));
    const CommandRun run = velumar(folder, "check -v escape.dump long.dump");
    EXPECT_NE(run.out.find("  catalog: CH1, \\x1B[2JRED\\x7F, \\xC3\\xA4\n"), std::string::npos)
        << run.out;
    // The comma is not counted: of the 503 characters in CH1 and the 500 As, the first 200 are
    // shown, 3 and 197.
    EXPECT_NE(run.out.find("  catalog: CH1, " + std::string(197, 'A') +
                           " … (503 bytes in the catalog)\n"),
              std::string::npos)
        << run.out;
    // An escape byte that reached the terminal could clear the screen, so none may appear anywhere
    // in the output.
    EXPECT_EQ(run.out.find('\x1B'), std::string::npos);
}

TEST(VelumarRepair, WritesExactlyWhatTheInstrumentSent) {
    const ScratchFolder folder;
    folder.write("crlf.dump", testsupport::addCarriageReturns(capture()));
    const CommandRun run = velumar(folder, "repair crlf.dump -o fixed.dump");
    EXPECT_EQ(run.status, kSuccess);
    EXPECT_EQ(run.out,
              "crlf.dump: a CR added before every line feed (saved in text mode); restored into "
              "fixed.dump\n");
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(testsupport::readBytes(folder / "fixed.dump") == capture());
    // The listing also shows that no temporary file stays behind and that the input is still
    // there.
    EXPECT_EQ(testsupport::namesIn(folder.path),
              (std::vector<std::string>{"crlf.dump", "fixed.dump"}));
}

TEST(VelumarRepair, RestoresManyIntoAFolder) {
    const ScratchFolder folder;
    folder.write("a.dump", testsupport::doubleFF(capture()));
    folder.write("b.dump", testsupport::withPrefix("scope> ", capture()));
    std::filesystem::create_directory(folder / "fixed");
    const CommandRun run = velumar(folder, "repair a.dump b.dump --out-dir fixed");
    EXPECT_EQ(run.status, kSuccess);
    EXPECT_TRUE(testsupport::readBytes(folder / "fixed" / "a.dump") == capture());
    EXPECT_TRUE(testsupport::readBytes(folder / "fixed" / "b.dump") == capture());
}

// Several inputs: no restored file replaces another input or another restored file of the run.
TEST(VelumarRepair, NeverWritesOverAnInputOrAnotherOutput) {
    const ByteVector crlf = testsupport::addCarriageReturns(capture());
    const ByteVector ff = testsupport::doubleFF(capture());
    struct Case {
        const char* arguments;
        const char* out;
        const char* err;
    };
    // In the first row d2/a.dump would land on d1/a.dump, which is an input, and d1/a.dump would
    // land on itself, so nothing is written. In the second both want out/a.dump; the first input
    // gets it and the second is refused, which makes the whole run a failure.
    const Case cases[] = {
        {"repair d2/a.dump d1/a.dump --out-dir d1", "",
         "d2/a.dump: the restored file d1/a.dump would replace the input d1/a.dump\n"
         "d1/a.dump: the restored file would replace the input itself\n"},
        {"repair d1/a.dump d2/a.dump --out-dir out",
         "d1/a.dump: a CR added before every line feed (saved in text mode); restored into "
         "out/a.dump\n",
         "d2/a.dump: the restored file out/a.dump would replace that of d1/a.dump; repair it on "
         "its own or into another folder\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // A new folder for each row, since the second row leaves a file in out.
        const ScratchFolder folder;
        for (const char* sub : {"d1", "d2", "out"}) std::filesystem::create_directory(folder / sub);
        folder.write("d1/a.dump", crlf);
        folder.write("d2/a.dump", ff);
        const CommandRun run = velumar(folder, c.arguments);
        EXPECT_EQ(run.status, kFailure);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(testsupport::readBytes(folder / "d1" / "a.dump") == crlf);
        EXPECT_TRUE(testsupport::readBytes(folder / "d2" / "a.dump") == ff);
        // A row without expected output restored nothing, so there is no file in out to read.
        if (std::string_view(c.out).empty()) continue;
        EXPECT_TRUE(testsupport::readBytes(folder / "out" / "a.dump") == capture());
    }
}

// A file without its closing line end gets it back: the picture restored, the bytes supplied.
TEST(VelumarRepair, SaysWhichBytesItSupplied) {
    const ScratchFolder folder;
    // The two bytes taken off the end are the CR LF that closes the catalog, so the repair can
    // supply them and reach the original bytes again.
    folder.write("open.dump", testsupport::firstBytes(capture(), capture().size() - 2));
    const CommandRun run = velumar(folder, "repair open.dump -o fixed.dump");
    EXPECT_EQ(run.status, kSuccess);
    EXPECT_EQ(run.out,
              "open.dump: the line end after the trace-source catalog is missing; the picture "
              "restored, CR LF supplied for the missing bytes; restored into fixed.dump\n");
    EXPECT_TRUE(testsupport::readBytes(folder / "fixed.dump") == capture());
}

TEST(VelumarRepair, WritesNothingWhenNothingCanBeRestoredExactly) {
    const ScratchFolder folder;
    const ByteVector crlf = testsupport::addCarriageReturns(capture());
    folder.write("good.dump", capture());
    folder.write("zeros.dump", testsupport::dropZeros(capture()));
    folder.write("crlf.dump", crlf);
    struct Case {
        const char* arguments;
        int status;
        const char* err;
    };
    // The last three rows name the input itself in different ways, as crlf.dump, as ./crlf.dump
    // and through the current folder, so comparing the spelling of the paths would not be enough.
    const Case cases[] = {
        {"repair good.dump -o out.dump", kFailure, "good.dump: sound; nothing to restore\n"},
        {"repair zeros.dump -o out.dump", kFailure,
         "zeros.dump: damaged: the 00 bytes dropped; cannot be restored exactly\n"},
        {"repair crlf.dump -o crlf.dump", kFailure,
         "crlf.dump: the restored file would replace the input itself\n"},
        {"repair crlf.dump -o ./crlf.dump", kFailure,
         "crlf.dump: the restored file would replace the input itself\n"},
        {"repair crlf.dump --out-dir .", kFailure,
         "crlf.dump: the restored file would replace the input itself\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = velumar(folder, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // No row may leave a file, not even a partly written out.dump, so one listing after the loop
    // serves for all of them.
    EXPECT_EQ(testsupport::namesIn(folder.path),
              (std::vector<std::string>{"crlf.dump", "good.dump", "zeros.dump"}));
    EXPECT_TRUE(testsupport::readBytes(folder / "crlf.dump") == crlf);
    // Repair has to be told where to write, and -o names one file and cannot take two inputs.
    EXPECT_EQ(velumar(folder, "repair crlf.dump").status, kUsage);
    EXPECT_EQ(velumar(folder, "repair crlf.dump good.dump -o x.dump").status, kUsage);
}

// The picture of each kind of file, and what is said about it.
TEST(VelumarRender, DrawsRestoredBytesAndWarnsAboutAnyDamage) {
    const ByteVector crlf = testsupport::addCarriageReturns(capture());
    const ByteVector sevenBit = testsupport::clearTopBit(capture());
    struct Case {
        const char* name;
        ByteVector bytes;
        const char* options;
        int status;
        std::vector<std::uint8_t> pixels;  // empty: no picture
        std::string err;
    };
    // The expected pixels tell which bytes were drawn: those of the undamaged answer where the
    // damage was undone first, those of the damaged bytes themselves where --no-repair forbids it
    // or nothing can be undone. Damage that still lets a picture be drawn is a warning with a
    // success status; a failure leaves no picture.
    const Case cases[] = {
        {"sound", capture(), "", kSuccess, pixelsOf(capture()), ""},
        {"restorable", crlf, "", kSuccess, pixelsOf(capture()),
         "in.dump: warning: damaged: a CR added before every line feed (saved in text mode); "
         "drawn from the restored bytes (velumar repair writes them)\n"},
        {"restorable, text before", testsupport::withPrefix("> ", capture()), "", kSuccess,
         pixelsOf(capture()),
         "in.dump: warning: damaged: text before the answer (an echoed command or a prompt); "
         "drawn from the restored bytes (velumar repair writes them)\n"},
        // Re-encoding grows the file far past what a render reads after the block.
        {"restorable, long list", testsupport::latin1AsUtf8(longCapture()), "", kSuccess,
         pixelsOf(longCapture()),
         "in.dump: warning: damaged: the bytes 80 to FF re-encoded as UTF-8 text; drawn from the "
         "restored bytes (velumar repair writes them)\n"},
        {"restorable, drawn as it is", testsupport::doubleFF(capture()), "--no-repair", kSuccess,
         pixelsOf(testsupport::doubleFF(capture())),
         "in.dump: warning: damaged: every FF byte doubled (a telnet client); drawn as it is, "
         "though it can be restored exactly\n"},
        {"restorable without a picture as it is",
         crlf,
         "--no-repair",
         kFailure,
         {},
         "in.dump: not a display dump: byte 2 is not the '#' that opens the display list's "
         "block; damaged: a CR added before every line feed (saved in text mode); can be "
         "restored exactly (without --no-repair, or by velumar repair)\n"},
        {"lossy", sevenBit, "", kSuccess, pixelsOf(sevenBit),
         "in.dump: warning: damaged: the top bit of every byte cleared (a 7-bit connection); "
         "drawn as its bytes say\n"},
        {"foreign",
         testsupport::bytesOf("GIF89a...."),
         "",
         kFailure,
         {},
         "in.dump: a GIF picture, not an answer file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder, so that an in.png from the row before cannot pass for this one's.
        const ScratchFolder folder;
        folder.write("in.dump", c.bytes);
        const CommandRun run = velumar(folder, std::string("render ") + c.options + " in.dump");
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        if (c.pixels.empty()) {
            EXPECT_FALSE(fs::exists(folder / "in.png"));
        } else {
            EXPECT_TRUE(pixelsInPng(folder / "in.png") == c.pixels);
        }
    }
}

// The likeliest mistake: a picture given where an answer file belongs. It is told as what it
// is, not as an input its own picture would replace, and it is left as it was.
TEST(VelumarRender, TellsAPictureGivenAsInputForWhatItIs) {
    const ScratchFolder folder;
    const ByteVector png = testsupport::bytesOf("\x89PNG\r\n\x1a\n\0\0\0\rIHDR");
    folder.write("shot.png", png);
    // Without -o the picture would be named shot.png, the input's own name, so the kind of file
    // has to be reported ahead of that clash.
    const CommandRun run = velumar(folder, "render shot.png");
    EXPECT_EQ(run.status, kFailure);
    EXPECT_EQ(run.err, "shot.png: a PNG picture, not an answer file\n");
    EXPECT_EQ(testsupport::readAll(folder / "shot.png"), std::string(png.begin(), png.end()));
}

}  // namespace

// A file cut inside its block gives no picture unless --partial asks for the records that
// arrived: then the whole ones are drawn, a stream cut short up to its last whole pair, with a
// warning that says how much arrived.
TEST(VelumarRender, DrawsTheWholeRecordsOfAFileCutInsideItsBlockWithPartial) {
    std::vector<std::uint8_t> rising;
    // The cast wraps at 256, so the values run from 0 to 255 and then from 0 to 43.
    for (int i = 0; i < 300; ++i) rising.push_back(static_cast<std::uint8_t>(i));
    testsupport::DumpWriter arrived;
    arrived.opening().origin(0x8800, 0x0800).curve(0x8800, 0x0800, 1, rising);
    arrived.lineTrace(0x8800, 0x0800, 2).samples(0xA0, {0x10, 0x80, 0xF0, 0x40});
    // A copy that goes on from where arrived stops, so the bytes of arrived are a prefix of whole,
    // and its length can be used to place the cut.
    testsupport::DumpWriter whole = arrived;
    whole.samples(0xA0, rising).endStream().endOfPass();
    const ByteVector file = testsupport::answerFile(whole.bytes, "CH1,CH2");
    // The block's header starts after the CR LF at the front, so its end is 2 plus its own length,
    // which grows with the number of digits in the list's size.
    const std::size_t headerEnd = 2 + testsupport::blockHeader(whole.bytes.size()).size();
    // Cut after the fourth sample of the second curve, and one byte into the fifth.
    const ByteVector cut = testsupport::firstBytes(file, headerEnd + arrived.bytes.size() + 1);
    // What the partial picture has to equal: the records that arrived, with the stream and the
    // pass closed by the test.
    testsupport::DumpWriter drawn = arrived;
    drawn.endStream().endOfPass();

    const ScratchFolder folder;
    folder.write("cut.dump", cut);
    const CommandRun refused = velumar(folder, "render cut.dump -o cut.png");
    EXPECT_EQ(refused.status, kFailure);
    EXPECT_NE(refused.err.find("--partial"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(folder / "cut.png"));

    const CommandRun partial = velumar(folder, "render --partial cut.dump -o cut.png");
    EXPECT_EQ(partial.status, kSuccess) << partial.err;
    // Two sizes are named: the bytes that arrived, the last of them the odd byte of the fifth
    // sample, and the bytes in whole records, one fewer.
    EXPECT_EQ(partial.err,
              "cut.dump: warning: damaged: cut short: " +
                  std::to_string(arrived.bytes.size() + 1) + " of the " +
                  std::to_string(whole.bytes.size()) + " bytes of display list arrived; drawn " +
                  "from the " + std::to_string(arrived.bytes.size()) +
                  " bytes of whole records among them, every curve red: the catalog came after "
                  "the cut\n");
    // The catalog lies after the block and is lost with the cut, so the reference has an empty
    // one; with CH1,CH2 its colours could differ from those drawn.
    const std::vector<std::uint8_t> expected = pixelsOf(testsupport::answerFile(drawn.bytes, ""));
    // Two empty lists would compare equal, so the reference must hold a picture.
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(pixelsInPng(folder / "cut.png") == expected);

    // Before the list's opening has arrived there is nothing to draw, even so.
    folder.write("header.dump", testsupport::firstBytes(file, headerEnd + 3));
    const CommandRun nothing = velumar(folder, "render --partial header.dump -o header.png");
    EXPECT_EQ(nothing.status, kFailure);
    EXPECT_FALSE(fs::exists(folder / "header.png"));
}
