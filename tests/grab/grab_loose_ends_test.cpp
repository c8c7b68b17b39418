// What a deliberate attempt to break grab found: catalogs that check calls damaged, catalogs
// with bytes no catalog holds, a peer that trickles its answer, destinations that cannot take
// the files, and option values that meant something else.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "cli/grab_command.h"
#include "tests/capture/fake_instrument.h"
#include "tests/grab/grab_from_fake.h"
#include "tests/grab/run_program.h"
#include "tests/support/dump_writer.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using grabtest::Behaviour;
using grabtest::grabFrom;
using grabtest::nameOf;
using grabtest::Transport;

// The longest a started program may run before the test counts it as hung.
constexpr auto kProgramBound = 20s;

// Like the list of the identity tests but filled up to 298 bytes before the pass is closed, which
// brings it to 300. GrabBound names 300 bytes in its messages and its bound, so a change here has
// to be made there too.
std::vector<std::uint8_t> shortList() {
    testsupport::DumpWriter writer;
    writer.opening().origin(0x8800, 0x0800);
    while (writer.bytes.size() < 298) writer.pair(0xA0, 0x40);
    return writer.endOfPass().bytes;
}

// The part of the verdict that does not depend on drawing; the test adds the ending that fits the
// settings.
constexpr std::string_view kCatalogVerdict =
    "damaged: the catalog does not read as the instrument's source names";

// Saved as sent, as always, and told as render and check tell them.
TEST(GrabCatalog, SavesACatalogCheckCallsDamagedWithItsVerdict) {
    for (const Transport transport : {Transport::Tcp, Transport::PseudoTerminal}) {
        // Three ways to miss the form of the source names: words without a comma between them,
        // names in lower case, and a comma with nothing after it. All three are made of characters
        // that let the answer be read to its end, so the grab succeeds with a warning.
        for (const std::string_view catalog : {"HELLO WORLD", "ch1,ch2", "CH1,CH2,"}) {
            for (const bool render : {true, false}) {
                SCOPED_TRACE(std::string(catalog) + " " + nameOf(transport) +
                             (render ? "" : ", no render"));
                const testsupport::ScratchFolder folder;
                Behaviour behaviour;
                behaviour.answer = grabtest::wireAnswer(shortList(), catalog);
                cli::GrabSettings settings;
                settings.output = folder.path / "scope.dump";
                settings.noRender = !render;
                const auto grab = grabFrom(transport, behaviour, settings);
                EXPECT_EQ(grab.exitCode, 0) << grab.err;
                // The file must equal the answer built from the same list and catalog, so a
                // damaged catalog is neither mended nor left out.
                EXPECT_EQ(testsupport::readAll(folder.path / "scope.dump"), [&] {
                    const auto file = testsupport::answerFile(shortList(), catalog);
                    return std::string(file.begin(), file.end());
                }());
                // A grab that draws says how it drew; one told not to render says instead that the
                // file cannot be restored exactly.
                const std::string verdict =
                    std::string(kCatalogVerdict) +
                    (render ? "; drawn as its bytes say" : "; cannot be restored exactly");
                // The whole of standard error is compared, so a second message, or the same
                // verdict given twice, would fail here.
                EXPECT_EQ(grab.err, settings.output.string() + ": warning: " + verdict + "\n");
            }
        }
    }
}

TEST(GrabCatalog, TellsBytesNoCatalogHoldsAsTheCatalogsFault) {
    // The message quotes the part that still reads as a catalog and then the rest with unprintable
    // bytes escaped. For "CH1;CH2" that is 'CH1' followed by ';CH2\x0A', where the last byte is
    // the line feed that ends the answer. The zero byte of the second case needs its explicit
    // length of 4, or the view would stop after "CH1".
    const struct {
        std::string_view catalog;
        std::string_view message;
    } cases[] = {
        {"CH1;CH2",
         "the trace-source catalog 'CH1' goes on with ';CH2\\x0A', which names no "
         "trace source"},
        {std::string_view("CH1\0", 4),
         "the trace-source catalog 'CH1' goes on with '\\x00\\x0A', which names no trace "
         "source"},
    };
    for (const Transport transport : {Transport::Tcp, Transport::PseudoTerminal}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.message) + " " + nameOf(transport));
            const testsupport::ScratchFolder folder;
            Behaviour behaviour;
            behaviour.answer = grabtest::wireAnswer(shortList(), c.catalog);
            cli::GrabSettings settings;
            settings.output = folder.path / "scope.dump";
            const auto grab = grabFrom(transport, behaviour, settings);
            // Unlike a catalog that is only damaged, these bytes make the grab fail, and no file
            // is kept.
            EXPECT_EQ(grab.exitCode, 1);
            EXPECT_NE(grab.err.find(c.message), std::string::npos) << grab.err;
            // The stray bytes come after the block, so they could also be taken for a block longer
            // than announced; that explanation must not appear.
            EXPECT_EQ(grab.err.find("more than the block header announced"), std::string::npos);
            EXPECT_TRUE(testsupport::namesIn(folder.path).empty());
        }
    }
}

// A byte every 20 ms never lets the timeout pass, yet the whole answer has its bound: the
// timeout and twice the bytes' time at the link's rate.
TEST(GrabBound, EndsAnAnswerThatTricklesPastItsWholeTime) {
    for (const Transport transport : {Transport::Tcp, Transport::PseudoTerminal}) {
        SCOPED_TRACE(nameOf(transport));
        const testsupport::ScratchFolder folder;
        Behaviour behaviour;
        behaviour.answer = grabtest::wireAnswer(shortList(), "CH1");
        // One byte every 20 ms makes 300 bytes last about 6 s, while the gap between bytes stays
        // far below the 300 ms timeout. Only the bound on the whole answer can end this grab.
        behaviour.chunkSize = 1;
        behaviour.pause = 20ms;
        cli::GrabSettings settings;
        settings.output = folder.path / "scope.dump";
        settings.timeout = 300ms;
        settings.baud = 9600;  // the pseudo-terminal's rate; over TCP the bound takes 115200
        // At 9600 baud 300 bytes take 312.5 ms; twice that is 625 ms, and the timeout of 300 ms
        // makes the bound 925 ms. The test works it out with the program's own function so that
        // the text of the message matches.
        const auto bound = capture::answerTimeBound(
            300, transport == Transport::Tcp ? capture::kSlowestBaud : 9600, settings.timeout);
        const auto grab = grabFrom(transport, behaviour, settings);
        EXPECT_EQ(grab.exitCode, 1);
        EXPECT_NE(grab.err.find("the instrument took longer than " + capture::durationText(bound) +
                                " for 300 bytes"),
                  std::string::npos)
            << grab.err;
        // The message also says how much had come when the time ran out; the count before " of
        // 300" depends on timing and is left unchecked.
        EXPECT_NE(grab.err.find(" of 300 bytes of the display list"), std::string::npos)
            << grab.err;
        // The part received so far is not saved under any name.
        EXPECT_TRUE(testsupport::namesIn(folder.path).empty());
    }
}

TEST(AnswerTimeBound, GrowsWithTheLengthAndTheSlownessOfTheLink) {
    // A byte counts as ten bits on the line: 11520 bytes at 115200 baud take 1 s, doubled to 2 s,
    // plus 15 s makes 17 s.
    EXPECT_EQ(capture::answerTimeBound(11520, 115200, 15s), 17s);
    EXPECT_EQ(capture::answerTimeBound(960, 9600, 300ms), 2300ms);
    // One byte needs about 0.17 ms when doubled, which becomes a whole millisecond instead of
    // being cut to none.
    EXPECT_EQ(capture::answerTimeBound(1, 115200, 1s), 1001ms) << "rounded up";
}

// Found out before the instrument is asked, so that no capture is lost to it.
TEST(GrabDestination, RefusesAFolderOrAReadOnlyFolderBeforeAsking) {
    const testsupport::ScratchFolder folder;
    // A folder that already bears the name the answer file is to get.
    fs::create_directory(folder.path / "taken.dump");
    // Root writes in a folder without write permission; /proc takes no new file from anyone.
    const fs::path readOnly = ::geteuid() == 0 ? fs::path("/proc") : folder.path / "locked";
    if (readOnly != "/proc") {
        fs::create_directory(readOnly);
        // Leaves reading and entering allowed and takes away writing only, so the folder is found
        // but no file can be made in it.
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const struct {
        const char* name;
        fs::path output;
        std::string nameTemplate;
        // Compared as the beginning of the error only, because the read-only messages end with the
        // system's own reason.
        std::string message;
    } cases[] = {
        {"outputIsAFolder", folder.path / "taken.dump", "",
         (folder.path / "taken.dump").string() +
             " is a folder; give -o the answer file's name, or --name a pattern in that folder"},
        {"readOnlyName",
         {},
         (readOnly / "scope-{n}").string(),
         "cannot save in " + readOnly.string() + ": "},
        {"readOnlyOutput", readOnly / "scope.dump", "",
         "cannot save in " + readOnly.string() + ": "},
    };
    // A grab that asked anyway would be refused there, and say so.
    const grabtest::ClosedPort port;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cli::GrabSettings settings;
        settings.address = "127.0.0.1:" + std::to_string(port.port);
        settings.output = c.output;
        settings.nameTemplate = c.nameTemplate;
        std::ostringstream out, err;
        // Calls runGrab directly, since grabFrom would replace the address with that of a fake and
        // the closed port would never be tried.
        EXPECT_EQ(cli::runGrab(settings, out, err), 1);
        const std::string errors = err.str();
        EXPECT_EQ(errors.substr(0, c.message.size()), c.message) << errors;
        // One line only: the refusal is not followed by a second error from trying to connect.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(out.str(), "");
    }
    // The loop only uses EXPECT, so this is reached even after a failed case, and the folder gets
    // its permissions back before the scratch folder goes. /proc was never changed.
    if (readOnly != "/proc") fs::permissions(readOnly, fs::perms::owner_all);
}

// The option values as the program takes them from the command line.
TEST(GrabOptions, SayWhatTheyTakeAndWhatDoesNothing) {
    // Values that cannot be read end with exit code 2. The last row is valid, so the grab goes on
    // to the address and fails there with 1; its short timeout keeps that quick, and the warning
    // must have been given all the same.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string messagePart;
    } cases[] = {
        {{"--count", "-1"},
         2,
         "'-1' is no count: give how many captures to take, such as 10, or 0 to capture until "
         "Ctrl-C"},
        {{"--timeout", "1"}, 2, "'1' has no unit: give a number with ms, s or m after it"},
        {{"--timeout", "0"}, 2, "'0' would not wait at all"},
        {{"--interval", "5s", "--timeout", "300ms"},
         1,
         "warning: --interval does nothing without --count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const testsupport::ScratchFolder folder;
        std::vector<std::string> arguments{"grab", "127.0.0.1:9", "-o",
                                           (folder.path / "x.dump").string()};
        // Added after a complete grab command, so the option under test is the only thing that can
        // be wrong with the arguments.
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const auto run = grabtest::runProgram(VELUMAR_PROGRAM, arguments, kProgramBound);
        // Stops here if the program had to be ended, as its exit code and messages would then say
        // nothing about the option.
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_NE(run.errors.find(c.messagePart), std::string::npos) << run.errors;
    }
}

}  // namespace
