// `velumar identify` against the fake instrument: what it prints for a Hameg instrument and for
// another maker, and that an address that does not answer ends it as it ends a grab.
#include "cli/identify_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/grab_command.h"
#include "tests/capture/fake_instrument.h"
#include "tests/grab/command_run.h"
#include "tests/grab/run_program.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using grabtest::CommandRun;
using grabtest::identifyingFake;
using grabtest::Transport;

// Far above the 300 ms that the silent row below asks for, so it only ends a child that hangs and
// does not time the program.
constexpr auto kProgramBound = 20s;

// Fills in the settings directly, so command line parsing plays no part in these cases; the
// IdentifyProgram case goes through the real command line.
CommandRun identifyAt(const std::string& address, std::chrono::milliseconds timeout = 2s) {
    cli::IdentifySettings settings;
    settings.address = address;
    settings.timeout = timeout;
    return grabtest::runInProcess([&](std::ostream& out, std::ostream& err) {
        return cli::runIdentify(settings, out, err);
    });
}

TEST(Identify, PrintsTheFieldsOfAHamegInstrumentOverEitherLink) {
    for (const Transport transport : {Transport::Tcp, Transport::PseudoTerminal}) {
        SCOPED_TRACE(transport == Transport::Tcp ? "tcp" : "pty");
        auto fake =
            grabtest::startFake(transport, identifyingFake("HAMEG,HMO1024,012345678,04.530\n"));
        ASSERT_TRUE(fake);
        const CommandRun run = identifyAt(grabtest::addressOf(*fake));
        // Checked ahead of the output: if the fake did answer, a wrong text below comes from
        // reading or printing the answer and not from the link.
        EXPECT_TRUE(grabtest::finishFake(*fake).answered);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The four comma-separated fields become four lines. The serial number keeps its leading
        // zero, so it has to be handled as text, and the newline that ends the answer must not
        // show up after the firmware.
        EXPECT_EQ(run.out,
                  "maker: HAMEG\nmodel: HMO1024\nserial number: 012345678\nfirmware: 04.530\n"
                  "Hameg instrument: yes\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST(Identify, WarnsOfAnotherMakerAndStillSucceeds) {
    // Differs from the case above in more than the maker: the model contains a space, which must
    // not split it, and the answer ends in a carriage return and a newline.
    auto fake = grabtest::startFake(Transport::Tcp, identifyingFake("ACME,DSO 42,7,1.0\r\n"));
    ASSERT_TRUE(fake);
    const CommandRun run = identifyAt(grabtest::addressOf(*fake));
    grabtest::finishFake(*fake);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("maker: ACME\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Hameg instrument: no\n"), std::string::npos) << run.out;
    // Compared as a whole, so the warning must be the only thing on the error stream. It stays off
    // the standard output, where the fields are.
    EXPECT_EQ(run.err, grabtest::addressOf(*fake) +
                           ": warning: the maker is 'ACME', not Hameg; grab may still work if "
                           "the instrument answers the display dump as Hameg's do\n");
}

TEST(Identify, FailsAnAnswerThatIsNoIdentification) {
    // Shaped like an instrument's error report: a number and a quoted text, two fields where an
    // identification has four.
    auto fake = grabtest::startFake(Transport::Tcp, identifyingFake("-113,\"Undefined header\"\n"));
    ASSERT_TRUE(fake);
    const CommandRun run = identifyAt(grabtest::addressOf(*fake));
    grabtest::finishFake(*fake);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("is no identification"), std::string::npos) << run.err;
}

// The program run as identify and as grab against the same address: the same exit status and,
// after the command's name, the same words.
TEST(IdentifyProgram, EndsAnAddressThatDoesNotAnswerAsGrabDoes) {
    const testsupport::ScratchFolder folder;
    // Answers neither command: it waits for a line it never gets, once for each program.
    grabtest::Behaviour silent;
    silent.command = "never\n";
    silent.connections = 2;
    auto fake = grabtest::startFake(Transport::Tcp, silent);
    ASSERT_TRUE(fake);
    // Lives as long as the table that uses its port, so the port stays bound during both program
    // runs.
    const grabtest::ClosedPort closed;
    struct Unanswered {
        const char* name;
        std::string address;
        std::vector<std::string> options;
    };
    const Unanswered cases[] = {
        {"silent", grabtest::addressOf(*fake), {"--timeout", "300ms"}},
        {"refused", "127.0.0.1:" + std::to_string(closed.port), {}},
        {"noAddress", "http://scope/", {}},
        {"badRate", "/dev/ttyACM0", {"--baud", "12345"}},
    };
    // Takes the first line of the error output and cuts off the program and command name: "velumar
    // grab: X" followed by more lines gives "X". A line without that prefix comes back whole, so a
    // prefix missing on one side shows up as a difference.
    const auto problem = [](const std::string& errors, const std::string& command) {
        const std::string line = errors.substr(0, errors.find('\n'));
        const std::string prefix = "velumar " + command + ": ";
        return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line;
    };
    for (const Unanswered& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> identify{"identify", row.address};
        // The output path lies in the scratch folder, so a grab that did write something would
        // leave nothing behind.
        std::vector<std::string> grab{"grab", row.address, "-o", (folder / "x.dump").string()};
        identify.insert(identify.end(), row.options.begin(), row.options.end());
        grab.insert(grab.end(), row.options.begin(), row.options.end());

        // The two programs run one after the other, which is why the silent fake is set up for two
        // connections.
        const auto identified = grabtest::runProgram(VELUMAR_PROGRAM, identify, kProgramBound);
        const auto grabbed = grabtest::runProgram(VELUMAR_PROGRAM, grab, kProgramBound);

        // Has to come first: a killed child reports -1, which is not 0, and if both programs hung,
        // their equal -1 would pass the comparisons below.
        ASSERT_FALSE(identified.timedOut);
        EXPECT_NE(identified.exitCode, 0);
        // The table holds no expected status or wording. Each row only compares the two commands,
        // so a message changed for both of them needs no change here.
        EXPECT_EQ(identified.exitCode, grabbed.exitCode);
        EXPECT_EQ(identified.output, "");
        EXPECT_EQ(problem(identified.errors, "identify"), problem(grabbed.errors, "grab"))
            << identified.errors << grabbed.errors;
    }
    grabtest::finishFake(*fake);
}

}  // namespace
