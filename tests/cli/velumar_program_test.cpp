// The velumar program as a user runs it: exit statuses, messages on standard error, where the
// pictures go and what they hold. Each test works in a fresh folder of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "answer/render_answer.h"
#include "tests/cli/fixtures.h"
#include "tests/cli/program_run.h"
#include "tests/support/png_reading.h"
#include "tests/support/bmp_reading.h"
#include "tests/support/hostile_lists.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using clitest::ProgramRun;
using clitest::quoted;
using clitest::velumar;
using testsupport::ScratchFolder;

// Drives the velumar binary and checks what it leaves behind: exit status, messages, bytes on
// standard output and the names in a scratch folder. The usual path is to write answer files into
// a ScratchFolder, run a command line there through velumar(), and compare the outcome with
// rendered(), which draws the same bytes in-process through the library. velumarOnTerminal() takes
// over where a terminal matters, and startSlowBatch() where a running process has to be signalled.
// Folder listings are compared whole, so a stray file fails a test just as a missing picture does.
constexpr int kSuccess = 0;
// Something could not be read, drawn or written. Other pictures of the same batch may still have
// been made.
constexpr int kFailure = 1;
// The command line itself is refused and no picture is written. A folder given to -o belongs here,
// while a missing folder in the path given to -o is a kFailure.
constexpr int kUsage = 2;

// Runs velumar in `folder` with standard input and output on a pseudo-terminal, as from an
// interactive shell; `out` holds what reached the terminal.
ProgramRun velumarOnTerminal(const ScratchFolder& folder, std::vector<std::string> arguments) {
    ProgramRun run;
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    // Without a pseudo-terminal the run keeps its status of -1, which no exit status equals, so
    // the caller's status check fails.
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) return run;
    // ptsname answers with a pointer to storage it may reuse, so the name is copied into a string
    // at once.
    const std::string side = ::ptsname(terminal);
    // Messages go to a folder of their own, so that listings of the working folder show what
    // velumar put there and nothing else.
    const ScratchFolder capture;
    const fs::path errPath = capture / "err";
    // The program's own path has to come first, as argv[0]. It is inserted before the pointers
    // below are taken, because an insertion moves the strings and would leave such pointers
    // dangling.
    arguments.insert(arguments.begin(), VELUMAR_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // execv finds the end of the arguments by a null pointer.
    argv.push_back(nullptr);
    // Strings and argv are complete before the fork, so the child has no memory to allocate and
    // goes through plain system calls until execv replaces it.
    const pid_t child = ::fork();
    if (child == 0) {
        // Opened for reading and writing, because this one descriptor becomes both standard input
        // and standard output.
        const int out = ::open(side.c_str(), O_RDWR | O_NOCTTY);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 127 is what a shell reports for a command it could not start, which sets a failed setup
        // apart from velumar's own statuses. _exit leaves at once, without running the test
        // program's exit handlers or flushing its copied buffers a second time.
        if (out < 0 || err < 0 || ::chdir(folder.path.c_str()) != 0) ::_exit(127);
        ::dup2(out, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int raw = 0;
    ::waitpid(child, &raw, 0);
    // A child ended by a signal has no exit status and is reported as -1, as velumar() does.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    // Reading starts after the child has ended, with the terminal set not to block. When nothing
    // is left, read returns 0 or an error and the loop ends, where a blocking read could wait for
    // ever.
    std::uint8_t buffer[4096];
    for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
        run.out.insert(run.out.end(), buffer, buffer + got);
    ::close(terminal);
    run.err = testsupport::readAll(errPath);
    return run;
}

// Expected pictures come from the library at run time, not from stored files. A comparison
// therefore shows that the program passes on answer and options unchanged, and a deliberate change
// of the drawing does not break it. An answer that cannot be drawn gives an empty image.
screen::ScreenImage rendered(const std::vector<std::uint8_t>& answer,
                             screen::RenderOptions view = {}) {
    answer::AnswerResult result = answer::renderAnswerFile(answer, view);
    return result ? std::move(*result.image) : screen::ScreenImage{};
}

// Returns an AssertionResult so that a failure says which of three things went wrong: no PNG at
// all, another size, or other pixels. The pixels have to agree exactly.
testing::AssertionResult holdsPicture(const std::vector<std::uint8_t>& file,
                                      const screen::ScreenImage& want) {
    if (!testsupport::isPng(file)) return testing::AssertionFailure() << "no PNG file";
    const screen::ScreenImage got = testsupport::decodePng(file);
    // Size goes before pixels because the byte count alone does not fix the shape: 2x3 and 3x2
    // pixels both take 18 bytes of RGB.
    if (got.width != want.width || got.height != want.height)
        return testing::AssertionFailure() << got.width << "x" << got.height << " pixels";
    if (got.rgb != want.rgb) return testing::AssertionFailure() << "other pixels";
    return testing::AssertionSuccess();
}

using Names = std::vector<std::string>;

TEST(VelumarProgram, WritesThePictureBesideItsInput) {
    const ScratchFolder folder;
    folder.write("capture.dump", clitest::traceAnswer());
    const ProgramRun run = velumar(folder, "render capture.dump");
    EXPECT_EQ(run.status, kSuccess);
    EXPECT_EQ(run.err, "");
    // The whole listing is compared, which proves both the name derived from the input and that no
    // temporary file stayed behind.
    EXPECT_EQ(testsupport::namesIn(folder.path), (Names{"capture.dump", "capture.png"}));
    EXPECT_TRUE(holdsPicture(testsupport::readBytes(folder / "capture.png"),
                             rendered(clitest::traceAnswer())));
}

TEST(VelumarProgram, DrawsThePictureTheOptionsAskFor) {
    struct Case {
        const char* options;
        screen::RenderOptions view;
    };
    using screen::ScreenSize;
    // A size, a flag or both are set in each row but the first, and what is not named keeps its
    // default. The first row, with no options, pins those defaults down.
    const Case cases[] = {
        {"", {}},
        {"--size 768", {.size = ScreenSize::Medium}},
        {"-s 512 --bw", {.size = ScreenSize::Small, .blackWhite = true}},
        {"--no-title", {.title = false}},
        {"--size 512 --no-title --bw",
         {.size = ScreenSize::Small, .title = false, .blackWhite = true}},
    };
    const ScratchFolder folder;
    folder.write("capture.dump", clitest::traceAnswer());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // All cases write the same out.png, so from the second case on this also relies on velumar
        // replacing a picture that is already there.
        const ProgramRun run =
            velumar(folder, std::string("render ") + c.options + " -o out.png capture.dump");
        EXPECT_EQ(run.status, kSuccess);
        EXPECT_TRUE(holdsPicture(testsupport::readBytes(folder / "out.png"),
                                 rendered(clitest::traceAnswer(), c.view)));
    }
}

TEST(VelumarProgram, WritesBmpFilesWhenNamedOrAsked) {
    const ScratchFolder folder;
    folder.write("capture.dump", clitest::traceAnswer());
    const screen::ScreenImage picture = rendered(clitest::traceAnswer());
    struct Case {
        const char* arguments;
        const char* output;
        const char* err;
    };
    // The format comes from the extension in either letter case, or from --format, whose value may
    // be in capitals too. A name without an extension contradicts nothing, so -o screen brings no
    // warning; screen.png does, and the file is still written under that name.
    const Case cases[] = {
        {"render -o screen.bmp capture.dump", "screen.bmp", ""},
        {"render -o screen.BMP capture.dump", "screen.BMP", ""},
        {"render --format bmp capture.dump", "capture.bmp", ""},
        {"render -f bmp -o screen capture.dump", "screen", ""},
        {"render -f BMP capture.dump", "capture.bmp", ""},
        // --format wins over the name, and the user hears of it.
        {"render -f bmp -o screen.png capture.dump", "screen.png",
         "velumar render: warning: screen.png is written as BMP, as --format asks, though its "
         "name says PNG\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = velumar(folder, c.arguments);
        EXPECT_EQ(run.status, kSuccess);
        EXPECT_EQ(run.err, c.err);
        // The decoder is given the file whatever its name, so the screen and screen.png cases
        // prove that the bytes are BMP.
        const screen::ScreenImage got =
            testsupport::decodeBmp(testsupport::readBytes(folder / c.output));
        EXPECT_EQ(got.width, picture.width);
        EXPECT_EQ(got.height, picture.height);
        EXPECT_TRUE(got.rgb == picture.rgb) << "the BMP's pixels differ";
        // Two of the cases write capture.bmp. Without the removal, the later one could pass on the
        // file of the earlier one.
        fs::remove(folder / c.output);
    }
}

TEST(VelumarProgram, WritesAPngNamedBmpWhenAskedAndWarns) {
    const ScratchFolder folder;
    folder.write("capture.dump", clitest::traceAnswer());
    const ProgramRun run = velumar(folder, "render --format png -o screen.bmp capture.dump");
    EXPECT_EQ(run.status, kSuccess);
    EXPECT_EQ(run.err,
              "velumar render: warning: screen.bmp is written as PNG, as --format asks, though "
              "its name says BMP\n");
    // holdsPicture looks at the bytes and not at the name, so it accepts a PNG inside screen.bmp.
    EXPECT_TRUE(holdsPicture(testsupport::readBytes(folder / "screen.bmp"),
                             rendered(clitest::traceAnswer())));
}

TEST(VelumarProgram, WritesToStandardOutputForADash) {
    const ScratchFolder folder;
    folder.write("capture.dump", clitest::traceAnswer());
    const ProgramRun run = velumar(folder, "render -o - capture.dump");
    EXPECT_EQ(run.status, kSuccess);
    // velumar() sends standard output to a file, so what is captured must be the picture alone; a
    // stray line of text would spoil the PNG.
    EXPECT_TRUE(holdsPicture(run.out, rendered(clitest::traceAnswer())));
    // Nothing was written beside the input, in particular no file called "-".
    EXPECT_EQ(testsupport::namesIn(folder.path), Names{"capture.dump"});
}

TEST(VelumarProgram, RefusesToWriteAPictureToATerminal) {
    const ScratchFolder folder;
    folder.write("capture.dump", clitest::traceAnswer());
    // This needs the pseudo-terminal: under velumar() standard output is a file, and the refusal
    // would not come.
    const ProgramRun run = velumarOnTerminal(folder, {"render", "-o", "-", "capture.dump"});
    EXPECT_EQ(run.status, kUsage);
    EXPECT_EQ(run.err,
              "velumar render: will not write a picture to the terminal; send standard output "
              "into a file or a program, or give -o FILE\n"
              "Run 'velumar render --help' for the options.\n");
    // The message went to standard error; not one byte of the picture reached the terminal.
    EXPECT_TRUE(run.out.empty());
    // The same command with a file on standard output is fine.
    EXPECT_EQ(velumar(folder, "render -o - capture.dump").status, kSuccess);
}

TEST(VelumarProgram, RefusesToWaitForAnAnswerFileFromATerminal) {
    const ScratchFolder folder;
    // Nobody types on this terminal, so a velumar that began to read would wait for input that
    // does not come. The refusal has to precede the first read.
    const ProgramRun run = velumarOnTerminal(folder, {"render", "-", "-o", "screen.png"});
    EXPECT_EQ(run.status, kUsage);
    EXPECT_EQ(run.err,
              "velumar render: will not read an answer file from the terminal; send one to "
              "standard input, such as < capture.dump\n"
              "Run 'velumar render --help' for the options.\n");
    // The refusal also comes before screen.png is created.
    EXPECT_TRUE(testsupport::namesIn(folder.path).empty());
}

TEST(VelumarProgram, ReadsTheAnswerFileFromStandardInputForADash) {
    const ScratchFolder folder;
    folder.write("capture.dump", clitest::traceAnswer());
    // The arguments are pasted into a shell command, so the shell carries out the redirection and
    // velumar sees just the dash and -o screen.png. Standard input is then a regular file, with a
    // length that could be asked for.
    const ProgramRun redirected = velumar(folder, "render - -o screen.png < capture.dump");
    EXPECT_EQ(redirected.status, kSuccess);
    EXPECT_EQ(redirected.err, "");
    EXPECT_TRUE(holdsPicture(testsupport::readBytes(folder / "screen.png"),
                             rendered(clitest::traceAnswer())));

    // Here cat feeds the same bytes through a pipe, which has no length to ask for. The result has
    // to be the same picture.
    const ProgramRun piped = velumar(folder, "render -o - -", "capture.dump");
    EXPECT_EQ(piped.status, kSuccess);
    EXPECT_EQ(piped.err, "");
    EXPECT_TRUE(holdsPicture(piped.out, rendered(clitest::traceAnswer())));
    EXPECT_EQ(testsupport::namesIn(folder.path), (Names{"capture.dump", "screen.png"}));
}

TEST(VelumarProgram, NamesStandardInputWhenItHoldsNoAnswerFile) {
    const ScratchFolder folder;
    folder.write("empty.dump", {});
    folder.write("wrong.dump", clitest::wrongOpeningAnswer());
    // An empty stream is an error and leaves no empty.png, as the listing at the end confirms.
    // Messages use "standard input" in the place where a file name would stand.
    const ProgramRun empty = velumar(folder, "render - -o empty.png", "empty.dump");
    EXPECT_EQ(empty.status, kFailure);
    EXPECT_EQ(empty.err, "standard input: the file is empty\n");
    const ProgramRun wrong = velumar(folder, "render - -o wrong.png", "wrong.dump");
    // A wrong opening is a warning, not an error: a picture is written, so the status is success.
    EXPECT_EQ(wrong.status, kSuccess);
    EXPECT_EQ(wrong.err,
              "standard input: warning: the display list does not open with the instrument's "
              "opening commands; the picture shows the graticule only\n");
    EXPECT_EQ(testsupport::namesIn(folder.path), (Names{"empty.dump", "wrong.dump", "wrong.png"}));
}

// The text chunks of a PNG file, keyword and text, in file order.
std::vector<std::pair<std::string, std::string>> pngTexts(const std::vector<std::uint8_t>& file) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const testsupport::PngChunk& chunk : testsupport::pngChunks(file)) {
        // A text can sit in either kind of chunk, and both are taken, so that the tests need not
        // care which one the writer chose.
        if (chunk.type != "tEXt" && chunk.type != "iTXt") continue;
        const std::string data(chunk.data.begin(), chunk.data.end());
        // The keyword ends at the first zero byte. In a tEXt chunk "Software" ends at 8 and its
        // text starts at 9. In an iTXt chunk "Title" ends at 5, flag and method are at 6 and 7,
        // the two empty strings are just their zero bytes at 8 and 9, and the text starts at 10.
        const std::size_t nul = data.find('\0');
        // iTXt: compression flag and method, then an empty language tag and translated keyword.
        const std::size_t text = chunk.type == "iTXt" ? nul + 5 : nul + 1;
        texts.emplace_back(data.substr(0, nul), data.substr(text));
    }
    return texts;
}

// Gives the data of the first IDAT chunk, still compressed, or nothing if there is none. Equal
// results mean the same compressed bytes, which is stricter than equal pixels.
std::vector<std::uint8_t> idat(const std::vector<std::uint8_t>& file) {
    for (const testsupport::PngChunk& chunk : testsupport::pngChunks(file)) {
        if (chunk.type == "IDAT") return chunk.data;
    }
    return {};
}

TEST(VelumarProgram, SaysWhereThePictureCameFromUnlessAskedNotTo) {
    using namespace std::chrono;
    // A time in UTC, as the expected text with its Z is; the time zone of the machine plays no
    // part.
    const auto written = sys_days{year{2026} / 3 / 1} + hours{8} + minutes{30} + seconds{15};
    // The two escapes are one letter in UTF-8. The literal is cut after them because a hex escape
    // takes in all hex digits that follow, and the b of "ber" is one.
    const std::string umlauts =
        "Messung \xC3\xBC"
        "ber Nacht.dump";
    for (const std::string& name : {std::string("capture.dump"), umlauts}) {
        SCOPED_TRACE(name);
        const ScratchFolder folder;
        folder.write(name, clitest::traceAnswer());
        // Set after the file is written, since writing would move the time to now.
        fs::last_write_time(folder / name, file_clock::from_sys(written));

        ASSERT_EQ(velumar(folder, "render '" + name + "' -o with.png").status, kSuccess);
        const std::vector<std::uint8_t> with = testsupport::readBytes(folder / "with.png");
        const auto texts = pngTexts(with);
        // The count comes first and stops the test, because the lines below index up to texts[3].
        // The order of the chunks is checked along with their contents.
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_EQ(texts[0].first, "Software");
        // What follows the name is left open, so the test does not depend on it.
        EXPECT_TRUE(texts[0].second.starts_with("velumar ")) << texts[0].second;
        EXPECT_EQ(texts[1], (std::pair<std::string, std::string>{"Title", name}));
        EXPECT_EQ(texts[2], (std::pair<std::string, std::string>{"Comment", "CH1, CH2"}));
        EXPECT_EQ(texts[3],
                  (std::pair<std::string, std::string>{"Creation Time", "2026-03-01T08:30:15Z"}));
        EXPECT_TRUE(holdsPicture(with, rendered(clitest::traceAnswer())));

        ASSERT_EQ(velumar(folder, "render '" + name + "' -o bare.png --no-metadata").status,
                  kSuccess);
        // The input gets another time between the two runs without metadata. If the time found its
        // way into the file, the two pictures would differ.
        fs::last_write_time(folder / name, file_clock::now());
        ASSERT_EQ(velumar(folder, "render '" + name + "' -o again.png --no-metadata").status,
                  kSuccess);
        const std::vector<std::uint8_t> bare = testsupport::readBytes(folder / "bare.png");
        EXPECT_TRUE(pngTexts(bare).empty());
        EXPECT_EQ(bare, testsupport::readBytes(folder / "again.png")) << "not reproducible";
        // The picture data has to be the same with and without the text chunks, byte for byte
        // after compression.
        EXPECT_EQ(idat(bare), idat(with)) << "the metadata changed the pixels";
    }
}

TEST(VelumarProgram, NamesNoFileAndNoTimeForStandardInput) {
    const ScratchFolder folder;
    folder.write("capture.dump", clitest::traceAnswer());
    const ProgramRun piped = velumar(folder, "render -o - -", "capture.dump");
    ASSERT_EQ(piped.status, kSuccess);
    const auto texts = pngTexts(piped.out);
    // Of the four texts a named file gets, Title and Creation Time are gone, as a pipe has neither
    // name nor date. Software and Comment stay, the latter because it comes from the answer and
    // not from the file.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].first, "Software");
    EXPECT_EQ(texts[1], (std::pair<std::string, std::string>{"Comment", "CH1, CH2"}));
}

TEST(VelumarProgram, PutsThePicturesIntoTheOutputFolder) {
    const ScratchFolder folder;
    fs::create_directories(folder / "in");
    fs::create_directories(folder / "out");
    folder.write("in/a.dump", clitest::traceAnswer());
    // The second input has another extension: it is replaced like .dump, so b.answer becomes b.png
    // and not b.answer.png.
    folder.write("in/b.answer", clitest::minimalAnswer());
    const ProgramRun run = velumar(folder, "render --out-dir out in/a.dump in/b.answer");
    EXPECT_EQ(run.status, kSuccess);
    // With --out-dir nothing may appear beside the inputs.
    EXPECT_EQ(testsupport::namesIn(folder / "in"), (Names{"a.dump", "b.answer"}));
    EXPECT_EQ(testsupport::namesIn(folder / "out"), (Names{"a.png", "b.png"}));
    EXPECT_TRUE(holdsPicture(testsupport::readBytes(folder / "out/b.png"),
                             rendered(clitest::minimalAnswer())));
}

TEST(VelumarProgram, NamesTheOutputFolderItCannotUseAndWritesNothing) {
    const ScratchFolder folder;
    folder.write("a.dump", clitest::minimalAnswer());
    struct Case {
        const char* arguments;
        const char* err;
    };
    // Three ways for a folder to be unusable: it does not exist, its path leads through a regular
    // file, or it is a regular file itself. The first two carry the system's wording, the third
    // has its own. All count as failures, not as usage errors.
    const Case cases[] = {
        {"render --out-dir missing a.dump",
         "velumar render: cannot put the pictures into missing: No such file or directory\n"},
        {"render --out-dir a.dump/sub a.dump",
         "velumar render: cannot put the pictures into a.dump/sub: Not a directory\n"},
        {"render --out-dir a.dump a.dump",
         "velumar render: cannot put the pictures into a.dump: it is not a folder\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = velumar(folder, c.arguments);
        EXPECT_EQ(run.status, kFailure);
        EXPECT_EQ(run.err, c.err);
        // a.dump alone must remain, which also shows that velumar does not create the missing
        // folder.
        EXPECT_EQ(testsupport::namesIn(folder.path), Names{"a.dump"});
    }
}

TEST(VelumarProgram, LeavesNoFileWhenTheOutputCannotBeWritten) {
    const ScratchFolder folder;
    folder.write("a.dump", clitest::minimalAnswer());
    // A folder with the name of a picture, so that the second case meets something that cannot be
    // replaced by a file.
    fs::create_directory(folder / "taken.png");
    struct Case {
        const char* arguments;
        int status;
        const char* err;
    };
    // A folder in the way is known before anything is drawn: a usage error.
    const Case cases[] = {
        {"render -o missing/a.png a.dump", kFailure,
         "a.dump: cannot write missing/a.png: No such file or directory\n"},
        {"render -o taken.png a.dump", kUsage,
         "velumar render: taken.png is a folder; give a file name or use --out-dir\n"
         "Run 'velumar render --help' for the options.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = velumar(folder, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(testsupport::namesIn(folder.path), (Names{"a.dump", "taken.png"}));
        // A folder in the way must not be taken as the place to put the picture into.
        EXPECT_TRUE(testsupport::namesIn(folder / "taken.png").empty());
    }
}

TEST(VelumarProgram, NamesEveryBadInputInOrderAndRendersTheRest) {
    const ScratchFolder folder;
    // The opening is 8 bytes: CR, LF, the # sign, the digit 4 and the four digits 5000, which give
    // the length. Filled up to 4108 bytes it leaves 4108 - 8 = 4100 of the announced 5000, the two
    // numbers in the message below.
    std::vector<std::uint8_t> tooLong = clitest::bytesOf("\r\n#45000");
    tooLong.resize(4108, 0x00);
    folder.write("good1.dump", clitest::minimalAnswer());
    folder.write("empty.dump", {});
    folder.write("text.dump", clitest::bytesOf("hello, oscilloscope\r\n"));
    folder.write("zero.dump", clitest::bytesOf("\r\n#0\r\nCH1\r\n"));
    folder.write("long.dump", tooLong);
    folder.write("good2.dump", clitest::traceAnswer());
    // Its name looks like an answer file, so it passes for one until velumar tries to read it.
    fs::create_directory(folder / "folder.dump");
    // Good inputs stand first and last, and four jobs run at once. The messages must still come in
    // the order of the command line, and the last good file must be drawn although six others
    // failed.
    const ProgramRun run =
        velumar(folder,
                "render -j 4 good1.dump missing.dump empty.dump text.dump zero.dump "
                "long.dump folder.dump good2.dump");
    // One bad input is enough for a failing status, even though two pictures were written.
    EXPECT_EQ(run.status, kFailure);
    EXPECT_EQ(
        run.err,
        "missing.dump: cannot open it: No such file or directory\n"
        "empty.dump: the file is empty\n"
        "text.dump: plain text, not an answer file\n"
        "zero.dump: the display list is empty: its block header gives the length 0\n"
        "long.dump: the file is cut short: the block header announces 5000 bytes of display list, "
        "and only 4100 follow; --partial draws the whole records that arrived\n"
        "folder.dump: cannot open it: Is a directory\n");
    EXPECT_TRUE(holdsPicture(testsupport::readBytes(folder / "good1.png"),
                             rendered(clitest::minimalAnswer())));
    EXPECT_TRUE(holdsPicture(testsupport::readBytes(folder / "good2.png"),
                             rendered(clitest::traceAnswer())));
    for (const char* bad : {"missing.png", "empty.png", "text.png", "zero.png", "long.png"})
        EXPECT_FALSE(fs::exists(folder / bad)) << bad;
}

TEST(VelumarProgram, WarnsAboutAWrongOpeningAndStillWritesTheGraticule) {
    const ScratchFolder folder;
    folder.write("odd.dump", clitest::wrongOpeningAnswer());
    // Named as a file, the wrong opening gets the same treatment as from standard input: the
    // warning starts with the file's name, and the status is still success.
    const ProgramRun run = velumar(folder, "render odd.dump");
    EXPECT_EQ(run.status, kSuccess);
    EXPECT_EQ(run.err,
              "odd.dump: warning: the display list does not open with the instrument's opening "
              "commands; the picture shows the graticule only\n");
    EXPECT_TRUE(holdsPicture(testsupport::readBytes(folder / "odd.png"),
                             rendered(clitest::wrongOpeningAnswer())));
}

TEST(VelumarProgram, KeepsMessagesInInputOrderAcrossManyFiles) {
    const ScratchFolder folder;
    constexpr int kFiles = 40;
    std::string inputs;
    std::string expectedErr;
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "f" + std::to_string(i) + ".dump";
        // Every fourth file is empty, beginning with f1: 1, 5, 9 and so on up to 37, ten of the
        // forty. Bad ones are thus spread among good ones that take longer to finish.
        const bool bad = i % 4 == 1;
        folder.write(name, bad ? std::vector<std::uint8_t>{} : clitest::minimalAnswer());
        if (bad) expectedErr += name + ": the file is empty\n";
        inputs += " " + name;
    }
    // Eight jobs finish in no fixed order, while expectedErr was put together in input order. An
    // error printed as soon as its file failed could come too early.
    const ProgramRun run = velumar(folder, "render -j 8" + inputs);
    EXPECT_EQ(run.status, kFailure);
    EXPECT_EQ(run.err, expectedErr);
    for (int i = 0; i < kFiles; ++i) {
        const fs::path picture = folder / ("f" + std::to_string(i) + ".png");
        // The good files have their pictures and the empty ones have none, so an error stops
        // neither the files before it nor those after it.
        EXPECT_EQ(fs::exists(picture), i % 4 != 1) << picture;
    }
}

TEST(VelumarProgram, RefusesTwoGibibyteFiles) {
    const ScratchFolder folder;
    const fs::path huge = folder / "huge.dump";
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Makes the file 2147483648 bytes long, the smallest size the message rules out, without
    // writing any data. off_t is named because 1 << 31 does not fit the positive range of a 32-bit
    // int.
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 31), 0);
    ::close(fd);
    const ProgramRun run = velumar(folder, "render huge.dump");
    EXPECT_EQ(run.status, kFailure);
    // The refusal has to rest on the length, as the content is nothing but zero bytes.
    EXPECT_EQ(run.err, "huge.dump: the file is 2 GiB or larger, which no display dump is\n");
    EXPECT_FALSE(fs::exists(folder / "huge.png"));
}

TEST(VelumarProgram, NeverLetsOnePictureReplaceAnotherOrItsInput) {
    const ScratchFolder folder;
    fs::create_directories(folder / "x");
    fs::create_directories(folder / "y");
    fs::create_directories(folder / "out");
    folder.write("x/a.dump", clitest::minimalAnswer());
    folder.write("y/a.dump", clitest::traceAnswer());
    folder.write("shot.png", clitest::minimalAnswer());

    // Both inputs have the stem a, so both pictures would be out/a.png. The first on the command
    // line keeps the name, and the second is refused with a message that names both.
    const ProgramRun twice = velumar(folder, "render --out-dir out x/a.dump y/a.dump");
    EXPECT_EQ(twice.status, kFailure);
    EXPECT_EQ(twice.err,
              "y/a.dump: not rendered: its picture out/a.png would replace that of x/a.dump; "
              "render it on its own or into another folder\n");
    // The picture is that of x/a.dump. The two answers differ, so a replacement would show here.
    EXPECT_TRUE(holdsPicture(testsupport::readBytes(folder / "out/a.png"),
                             rendered(clitest::minimalAnswer())));

    // An answer file may itself be called .png. Its derived picture name is then its own, and
    // drawing it would destroy the capture.
    const ProgramRun itself = velumar(folder, "render shot.png");
    EXPECT_EQ(itself.status, kFailure);
    EXPECT_EQ(itself.err,
              "shot.png: not rendered: its picture would replace the file itself; give -o FILE or "
              "--out-dir DIR\n");
    // Compared by content, because a listing would look the same after the file had been replaced.
    EXPECT_EQ(testsupport::readBytes(folder / "shot.png"), clitest::minimalAnswer());

    // -o was given, and named the input.
    for (const std::string arguments :
         {"render shot.png -o shot.png", "render -f png shot.png -o ./shot.png"}) {
        SCOPED_TRACE(arguments);
        const ProgramRun named = velumar(folder, arguments);
        EXPECT_EQ(named.status, kFailure);
        // Takes the message from behind its first colon and space, leaving out the name it starts
        // with. The advice differs from the one above: -o was already used, so it asks for another
        // name.
        EXPECT_EQ(named.err.substr(named.err.find(": ") + 2),
                  "not rendered: its picture would replace the file itself; give another name\n");
        // ./shot.png is another spelling of the same file, so comparing the names as text would
        // not protect it.
        EXPECT_EQ(testsupport::readBytes(folder / "shot.png"), clitest::minimalAnswer());
    }
}

// A usage error is two lines: what is wrong, and where the help is; nothing is written.
TEST(VelumarProgram, TellsWhatIsWrongWithTheCommandLine) {
    constexpr const char* kProgramHelp = "Run 'velumar --help' for the commands.\n";
    constexpr const char* kRenderHelp = "Run 'velumar render --help' for the options.\n";
    struct Case {
        const char* arguments;
        std::string err;
    };
    // The first rows have no usable command, and velumar offers a corrected line where it can: a
    // bare file gets "render" put before it, rendr becomes render, Grap becomes grab, and options
    // that came too early move behind the command. A name with a space is quoted in the suggestion
    // so that it can be pasted into a shell. The rows after that concern the options of a command,
    // where the help line names that command. For --jobs, 0 and 1025 lie just outside the range of
    // 1 to 1024.
    const Case cases[] = {
        {"",
         "velumar: no command given; the commands are render, grab, identify, ports, check, "
         "repair and sheet\n" +
             std::string(kProgramHelp)},
        {"capture.dump",
         "velumar: no command given; did you mean 'velumar render capture.dump'?\n" +
             std::string(kProgramHelp)},
        {"a.dump -s 512",
         "velumar: no command given; did you mean 'velumar render a.dump -s 512'?\n" +
             std::string(kProgramHelp)},
        {"notes", "velumar: no command given; did you mean 'velumar render notes'?\n" +
                      std::string(kProgramHelp)},
        {"-o x.png a.dump",
         "velumar: no command given; did you mean 'velumar render -o x.png a.dump'?\n" +
             std::string(kProgramHelp)},
        {"convert x", "velumar: 'convert' is not a command; did you mean 'velumar render x'?\n" +
                          std::string(kProgramHelp)},
        {"convert 'my scope.dump'",
         "velumar: 'convert' is not a command; did you mean 'velumar render \"my scope.dump\"'?\n" +
             std::string(kProgramHelp)},
        {"help", "velumar: 'help' is not a command; did you mean 'velumar --help'?\n" +
                     std::string(kProgramHelp)},
        {"help render",
         "velumar: 'help' is not a command; did you mean 'velumar render --help'?\n" +
             std::string(kProgramHelp)},
        {"rendr a.dump",
         "velumar: 'rendr' is not a command; did you mean 'velumar render a.dump'?\n" +
             std::string(kProgramHelp)},
        {"Grap 192.168.1.50",
         "velumar: 'Grap' is not a command; did you mean 'velumar grab 192.168.1.50'?\n" +
             std::string(kProgramHelp)},
        {"convert",
         "velumar: 'convert' is not a command; the commands are render, grab, identify, ports, "
         "check, repair and sheet\n" +
             std::string(kProgramHelp)},
        {"--bogus",
         "velumar: no command given; the commands are render, grab, identify, ports, check, "
         "repair and sheet\n" +
             std::string(kProgramHelp)},
        {"-s 512 render a.dump",
         "velumar: options go after the command; did you mean 'velumar render -s 512 "
         "a.dump'?\n" +
             std::string(kProgramHelp)},
        {"render", "velumar render: no INPUT given\n" + std::string(kRenderHelp)},
        {"render --bogus a.dump",
         "velumar render: there is no option --bogus\n" + std::string(kRenderHelp)},
        {"render --bogus -x a.dump",
         "velumar render: there are no options --bogus and -x\n" + std::string(kRenderHelp)},
        {"render --bw=maybe a.dump",
         "velumar render: --bw does not take 'maybe'\n" + std::string(kRenderHelp)},
        {"grab 192.168.1.50 a.dump",
         "velumar grab: did not expect a.dump here\n"
         "Run 'velumar grab --help' for the options.\n"},
        {"render -o x.png a.dump b.dump",
         "velumar render: --output names the picture of one answer file, but 2 were given; use "
         "--out-dir for several\n" +
             std::string(kRenderHelp)},
        {"render -o x.png --out-dir . a.dump",
         "velumar render: --output and --out-dir cannot be given together\n" +
             std::string(kRenderHelp)},
        {"render -o x.jpg a.dump",
         "velumar render: cannot tell the picture format from the name x.jpg; end it in .png, "
         ".bmp, .svg or .pdf, or give --format\n" +
             std::string(kRenderHelp)},
        {"render --size 100 a.dump",
         "velumar render: --size wants the picture's side in pixels, 1024, 768 or 512, not "
         "'100'\n" +
             std::string(kRenderHelp)},
        {"render -s big a.dump",
         "velumar render: --size wants the picture's side in pixels, 1024, 768 or 512, not "
         "'big'\n" +
             std::string(kRenderHelp)},
        {"render a.dump --size",
         "velumar render: --size is missing its value\n" + std::string(kRenderHelp)},
        {"render -f gif a.dump",
         "velumar render: --format wants png, bmp, svg or pdf, not 'gif'\n" +
             std::string(kRenderHelp)},
        {"render -j abc a.dump",
         "velumar render: --jobs wants a number of files to render at once, from 1 to 1024, not "
         "'abc'\n" +
             std::string(kRenderHelp)},
        {"render -j 0 a.dump",
         "velumar render: --jobs wants a number of files to render at once, from 1 to 1024, not "
         "'0'\n" +
             std::string(kRenderHelp)},
        {"render -j -3 a.dump",
         "velumar render: --jobs wants a number of files to render at once, from 1 to 1024, not "
         "'-3'\n" +
             std::string(kRenderHelp)},
        {"render --jobs 1025 a.dump",
         "velumar render: --jobs wants a number of files to render at once, from 1 to 1024, not "
         "'1025'\n" +
             std::string(kRenderHelp)},
        {"render -o '' a.dump",
         "velumar render: --output was given an empty file name\n" + std::string(kRenderHelp)},
        {"render --out-dir '' a.dump",
         "velumar render: --out-dir was given an empty folder name\n" + std::string(kRenderHelp)},
        {"render -",
         "velumar render: the picture of standard input needs a name: give -o FILE, "
         "or -o - to write it to standard output\n" +
             std::string(kRenderHelp)},
        {"render --out-dir . - < a.dump",
         "velumar render: the picture of standard input needs a name: give -o FILE, or -o - to "
         "write it to standard output\n" +
             std::string(kRenderHelp)},
        {"render -o x.png - a.dump",
         "velumar render: --output names the picture of one answer file, but 2 were given; use "
         "--out-dir for several\n" +
             std::string(kRenderHelp)},
        {"render '' a.dump",
         "velumar render: an answer file name is empty\n" + std::string(kRenderHelp)},
    };
    const ScratchFolder folder;
    folder.write("a.dump", clitest::minimalAnswer());
    folder.write("b.dump", clitest::minimalAnswer());
    // A file without an extension. Given alone it is met with a suggestion to render it, while
    // "convert", which is no file here, is called an unknown command.
    folder.write("notes", clitest::minimalAnswer());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = velumar(folder, c.arguments);
        EXPECT_EQ(run.status, kUsage);
        EXPECT_EQ(run.err, c.err);
        // Messages belong on standard error, so that a pipe expecting a picture does not receive
        // text.
        EXPECT_TRUE(run.out.empty());
        // Several of the refused lines name good inputs, so this shows that nothing is drawn
        // before the whole command line has been accepted.
        EXPECT_EQ(testsupport::namesIn(folder.path), (Names{"a.dump", "b.dump", "notes"}));
    }
}

// A glob over a folder may take in a named pipe: it must not stop the batch.
TEST(VelumarProgram, RefusesANamedPipeAndRendersTheRest) {
    const ScratchFolder folder;
    // Opening a pipe for reading normally waits until somebody opens it for writing, and nobody
    // does here. A velumar that opened it so would hang until timeout ends it, and the status
    // would be 124 instead of kFailure.
    ASSERT_EQ(::mkfifo((folder / "p.dump").c_str(), 0600), 0);
    folder.write("a.dump", clitest::minimalAnswer());
    const ProgramRun run = velumar(folder, "render -j2 p.dump a.dump");
    EXPECT_EQ(run.status, kFailure);
    EXPECT_EQ(run.err,
              "p.dump: not a regular file; to read from a pipe or a device, give - and send it to "
              "standard input\n");
    EXPECT_TRUE(
        holdsPicture(testsupport::readBytes(folder / "a.png"), rendered(clitest::minimalAnswer())));
}

TEST(VelumarProgram, NeverWritesOverAnotherInputOfTheBatch) {
    const ScratchFolder folder;
    fs::create_directories(folder / "i");
    fs::create_directories(folder / "o");
    folder.write("scope.dump", clitest::traceAnswer());
    folder.write("scope.png", clitest::minimalAnswer());
    folder.write("i/x.dump", clitest::traceAnswer());
    folder.write("o/x.png", clitest::minimalAnswer());
    struct Case {
        const char* arguments;
        const char* err;
        // The input that an earlier job might replace, looked at again after the run.
        const char* untouched;
    };
    // In the first row the picture of scope.dump would be scope.png, which is the second input.
    // That one would be drawn to its own name, which scope.dump has already claimed, so both are
    // refused. The second row does the same through --out-dir. The third spells the folder
    // ./o/../o, so the clash is found just when paths are compared by the file they lead to; the
    // messages keep the spelling as given.
    const Case cases[] = {
        {"render -j2 scope.dump scope.png",
         "scope.dump: not rendered: its picture scope.png would replace the input scope.png; "
         "give -o FILE or --out-dir DIR\n"
         "scope.png: not rendered: its picture scope.png would replace that of scope.dump; "
         "render it on its own or into another folder\n",
         "scope.png"},
        {"render -j2 --out-dir o i/x.dump o/x.png",
         "i/x.dump: not rendered: its picture o/x.png would replace the input o/x.png; give -o "
         "FILE or --out-dir DIR\n"
         "o/x.png: not rendered: its picture o/x.png would replace that of i/x.dump; render it "
         "on its own or into another folder\n",
         "o/x.png"},
        {"render -j2 --out-dir ./o/../o i/x.dump ./o/x.png",
         "i/x.dump: not rendered: its picture ./o/../o/x.png would replace the input ./o/x.png; "
         "give -o FILE or --out-dir DIR\n"
         "./o/x.png: not rendered: its picture ./o/../o/x.png would replace that of i/x.dump; "
         "render it on its own or into another folder\n",
         "o/x.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = velumar(folder, c.arguments);
        EXPECT_EQ(run.status, kFailure);
        EXPECT_EQ(run.err, c.err);
        // Two jobs run, so if the clash were not found before drawing starts, the second input
        // could be replaced before it is read.
        EXPECT_EQ(testsupport::readBytes(folder / c.untouched), clitest::minimalAnswer());
    }
    EXPECT_EQ(testsupport::namesIn(folder.path), (Names{"i", "o", "scope.dump", "scope.png"}));
    // The refused pictures left neither a file nor a temporary in the output folder.
    EXPECT_EQ(testsupport::namesIn(folder / "o"), Names{"x.png"});
}

TEST(VelumarProgram, SaysAFolderIsNoOutputFile) {
    const ScratchFolder folder;
    folder.write("a.dump", clitest::minimalAnswer());
    fs::create_directories(folder / "sub");
    // A name can be a folder by its form or by what is on the disk: "missing/" does not exist but
    // ends in a slash, and "sub" has no slash but exists as a folder.
    for (const std::string output : {".", "sub/", "..", "missing/", "sub"}) {
        SCOPED_TRACE(output);
        const ProgramRun run = velumar(folder, "render -o " + output + " a.dump");
        EXPECT_EQ(run.status, kUsage);
        const std::string want =
            "velumar render: " + output + " is a folder; give a file name or use --out-dir\n";
        // Just the first line is compared; the hint about the help may follow it.
        EXPECT_EQ(run.err.substr(0, want.size()), want);
    }
    EXPECT_EQ(testsupport::namesIn(folder.path), (Names{"a.dump", "sub"}));
}

// The temporary name must fit wherever the picture's name fits: an input name of 255
// characters, the file system's limit, gives a picture name of 254.
TEST(VelumarProgram, WritesAPictureWhoseNameIsAtTheLimit) {
    const ScratchFolder folder;
    // 250 characters and .dump make 255, and with .png 254. A temporary name made by adding more
    // than one character to the picture's name would be too long for the file system.
    const std::string stem(250, 's');
    folder.write(stem + ".dump", clitest::minimalAnswer());
    const ProgramRun run = velumar(folder, "render " + stem + ".dump");
    EXPECT_EQ(run.status, kSuccess);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(testsupport::namesIn(folder.path), (Names{stem + ".dump", stem + ".png"}));
}

// velumar rendering `files` slow answer files with four jobs in `folder`, started in the
// background with standard error going to `errors`.
pid_t startSlowBatch(const ScratchFolder& folder, int files, const fs::path& errors) {
    // The slow answer is built once and written under every name, so setting up even 200 files
    // costs little beyond the writing.
    const std::vector<std::uint8_t> slow =
        testsupport::hostileAnswerFile(testsupport::HostileKind::LongLines, 128u << 10);
    std::vector<std::string> arguments{VELUMAR_PROGRAM, "render", "-j4"};
    for (int i = 0; i < files; ++i) {
        const std::string name = "f" + std::to_string(i) + ".dump";
        folder.write(name, slow);
        // Full paths, because the child stays in the test's working directory and does not change
        // into the folder.
        arguments.push_back((folder / name).string());
    }
    // As for the terminal run, the pointers are taken when the vector of strings has reached its
    // final size.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // If the file for the messages cannot be opened, the batch still runs with the test's own
        // standard error, and the checks on the text fail later.
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        ::execv(VELUMAR_PROGRAM, argv.data());
        ::_exit(127);
    }
    // This is -1 when the fork failed. Callers have to check it before sending a signal, since
    // kill with -1 addresses every process the user may signal.
    return child;
}

// Counts finished pictures by their names, which lets a test watch the progress of a batch from
// outside.
std::size_t picturesIn(const ScratchFolder& folder) {
    std::size_t pictures = 0;
    for (const std::string& name : testsupport::namesIn(folder.path))
        pictures += name.ends_with(".png") ? 1 : 0;
    return pictures;
}

// Stopped in the middle of a long batch, velumar ends with the shell's status for the signal
// and leaves no temporary file behind.
TEST(VelumarProgram, RemovesItsTemporariesWhenStopped) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const ScratchFolder folder;
        // The messages are kept out of the working folder, whose listing is searched for
        // leftovers.
        const ScratchFolder capture;
        const pid_t child = startSlowBatch(folder, 64, capture / "err");
        ASSERT_GE(child, 0);
        // Let some pictures be written and others be in progress.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        ::kill(child, signal);
        int raw = 0;
        ASSERT_EQ(::waitpid(child, &raw, 0), child);
        // An exit shows that velumar caught the signal and ended by itself, which gave it the
        // chance to clean up. Death by the signal would make WIFEXITED false.
        ASSERT_TRUE(WIFEXITED(raw)) << "ended by the signal itself";
        // The way shells report signals: 130 for SIGINT, which is 2, and 143 for SIGTERM, which is
        // 15.
        EXPECT_EQ(WEXITSTATUS(raw), 128 + signal);
        // Inputs and pictures start with f, so a leading dot gives away a temporary file.
        for (const std::string& name : testsupport::namesIn(folder.path))
            EXPECT_NE(name.front(), '.') << name;
    }
}

// The first signal lets the pictures in progress be finished and starts no other: no file
// stopped halfway, so no line about one, and one line that says what the batch got done.
TEST(VelumarProgram, StoppedBatchSaysHowManyPicturesItWrote) {
    constexpr int kFiles = 200;
    // The last message tells the user in words what stopped the batch, so each signal comes with
    // the phrase expected for it.
    const std::pair<int, std::string> stops[] = {{SIGINT, "Ctrl-C"},
                                                 {SIGTERM, "a request to terminate"}};
    for (const auto& [signal, cause] : stops) {
        SCOPED_TRACE(cause);
        const ScratchFolder folder;
        const ScratchFolder capture;
        const pid_t child = startSlowBatch(folder, kFiles, capture / "err");
        // The wait that follows looks every 10 ms and gives up after 6000 looks, about a minute,
        // so a batch that writes nothing makes the test fail instead of hang.
        ASSERT_GE(child, 0);
        // Stopped once it has written a picture: well before the last of 200.
        for (int tries = 0; picturesIn(folder) == 0 && tries < 6000; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::kill(child, signal);
        int raw = 0;
        ASSERT_EQ(::waitpid(child, &raw, 0), child);
        ASSERT_TRUE(WIFEXITED(raw)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(raw), 128 + signal);
        // Counted after waitpid, when no further picture can appear. This number must agree with
        // the one in the message.
        const std::size_t written = picturesIn(folder);
        EXPECT_GT(written, 0u);
        // With all 200 written the signal would have come too late, and the test would prove
        // nothing about stopping.
        EXPECT_LT(written, std::size_t{kFiles});
        // The slow files are drawn with a warning each; nothing else comes before the last line.
        const std::string err = testsupport::readAll(capture / "err");
        const std::string last = "velumar render: stopped by " + cause + ": " +
                                 std::to_string(written) + " of " + std::to_string(kFiles) +
                                 " pictures written\n";
        // This has to hold before the loop: it makes err at least as long as last, so that the
        // unsigned subtraction in the loop condition cannot wrap round.
        ASSERT_TRUE(err.ends_with(last)) << err;
        std::size_t warnings = 0;
        // Goes through the lines in front of the closing one. at is the start of a line and moves
        // to just behind its newline, and the loop ends when it reaches the start of last.
        for (std::size_t at = 0; at < err.size() - last.size(); at = err.find('\n', at) + 1) {
            const std::string line = err.substr(at, err.find('\n', at) - at);
            EXPECT_NE(line.find(": warning: damaged:"), std::string::npos) << line;
            ++warnings;
        }
        // One warning for each picture written: a file begun but dropped would add a line without
        // a picture, and a lost message would leave one too few.
        EXPECT_EQ(warnings, written);
        for (const std::string& name : testsupport::namesIn(folder.path))
            EXPECT_NE(name.front(), '.') << name;
    }
}

}  // namespace
