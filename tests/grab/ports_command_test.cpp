// `velumar ports` over a copy of the kernel's tree: one line a port, and with --probe what each
// port answers to *IDN?, from fake instruments on pseudo-terminals that the tree's device
// nodes lead to.
#include "cli/ports_command.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "tests/capture/fake_instrument.h"
#include "tests/capture/port_tree.h"
#include "tests/grab/command_run.h"
#include "tests/grab/run_program.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using grabtest::CommandRun;
using grabtest::identifyingFake;
using grabtest::Transport;

constexpr auto kProgramBound = 20s;

// These values come back in the expected lines below: the two ids as 0403:6001, then the serial
// number, and the last name in the by-id brackets.
const porttest::UsbSerialPort kFtdi{"ttyUSB0",  "1-2",
                                    "0403",     "6001",
                                    "FTDI",     "FT232R USB UART",
                                    "A50285BI", "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"};
// The serial number and by-id name are empty, so the printed line has neither. The product text
// already begins with the maker, which the line must then show once and not twice.
const porttest::UsbSerialPort kAcm{"ttyACM0", "1-3",         "1a86", "7523",
                                   "HAMEG",   "HAMEG HO720", "",     ""};

// The root takes the place of the system's own tree, so the ports of the machine running the test
// have no influence. The timeout matters only when probing.
CommandRun portsOf(const std::filesystem::path& root, bool probe,
               std::chrono::milliseconds timeout = 3s) {
    cli::PortsSettings settings;
    settings.sources.root = root;
    settings.probe = probe;
    settings.timeout = timeout;
    return grabtest::runInProcess([&](std::ostream& out, std::ostream& err) {
        return cli::runPorts(settings, out, err);
    });
}

TEST(Ports, PrintsOneLineAPortWithWhatTheSystemKnows) {
    const testsupport::ScratchFolder root;
    porttest::addUsbSerialPort(root.path, kFtdi);
    porttest::addUsbSerialPort(root.path, kAcm);
    porttest::addBoardPort(root.path, "ttyS0", "00:01");
    // The placeholder and the virtual terminal added next are there to be left out; the comparison
    // of the whole output fails if either one gets a line.
    porttest::addPlaceholderPort(root.path, "ttyS1", true);
    porttest::addVirtualTty(root.path, "tty1");
    const std::string dev = (root / "dev").generic_string() + "/";
    const CommandRun run = portsOf(root.path, false);
    EXPECT_EQ(run.exitCode, 0);
    // Sorted by name and not in the order added: ttyUSB0 went into the tree first but is printed
    // last.
    EXPECT_EQ(run.out, dev + "ttyACM0  HAMEG HO720 (1a86:7523)\n" + dev +
                           "ttyS0  pnp device, driver serial\n" + dev +
                           "ttyUSB0  FTDI FT232R USB UART (0403:6001, serial A50285BI)  [by-id: "
                           "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0]\n");
    EXPECT_EQ(run.err, "");
}

// Each port's answer follows its line: the instrument, another maker, silence, no device node.
TEST(Ports, ProbeMarksTheInstrumentAndTellsWhyTheOthersAreNot) {
    const testsupport::ScratchFolder root;
    porttest::addUsbSerialPort(root.path, kAcm);
    porttest::addUsbSerialPort(root.path, kFtdi);
    // Without a maker, product or serial number, only the ids in brackets are left to describe
    // this port.
    porttest::addUsbSerialPort(root.path, {"ttyUSB1", "1-4", "067b", "2303", "", "", "", ""});
    // Gets no device node further down, so opening it must fail with the system's own message.
    porttest::addBoardPort(root.path, "ttyS0", "00:01");
    // Waits for a line that the probe never sends, so it reads the query but stays quiet.
    grabtest::Behaviour silent;
    silent.command = "never\n";
    auto hameg = grabtest::startFake(Transport::PseudoTerminal,
                                     identifyingFake("HAMEG,HMO1024,012345678,04.530\n"));
    auto acme =
        grabtest::startFake(Transport::PseudoTerminal, identifyingFake("ACME,DSO 42,7,1.0\r\n"));
    auto quiet = grabtest::startFake(Transport::PseudoTerminal, silent);
    ASSERT_TRUE(hameg && acme && quiet);
    // The nodes can be added only once the fakes run, because each one leads to the address of a
    // started fake.
    porttest::addDeviceNode(root.path, "ttyACM0", grabtest::addressOf(*hameg));
    porttest::addDeviceNode(root.path, "ttyUSB0", grabtest::addressOf(*acme));
    porttest::addDeviceNode(root.path, "ttyUSB1", grabtest::addressOf(*quiet));

    // The short timeout bounds the wait for the quiet port, and the same 500 ms must appear in
    // that port's line.
    const CommandRun run = portsOf(root.path, true, 500ms);
    EXPECT_TRUE(grabtest::finishFake(*hameg).answered);
    EXPECT_TRUE(grabtest::finishFake(*acme).answered);
    // Proves that the quiet port was really asked, so its silence comes from the fake and not from
    // a query that was never sent.
    EXPECT_EQ(grabtest::finishFake(*quiet).received, "*IDN?\n");
    // Three of the four ports are not the wanted instrument, one of them cannot even be opened,
    // and the command still counts as a success.
    EXPECT_EQ(run.exitCode, 0);
    const std::string dev = (root / "dev").generic_string() + "/";
    EXPECT_EQ(run.out,
              dev +
                  "ttyACM0  HAMEG HO720 (1a86:7523)  instrument: HAMEG HMO1024, serial number "
                  "012345678, firmware 04.530\n" +
                  dev +
                  "ttyS0  pnp device, driver serial  no instrument: cannot open the port: No "
                  "such file or directory (is the instrument connected by USB and switched "
                  "on?)\n" +
                  dev +
                  "ttyUSB0  FTDI FT232R USB UART (0403:6001, serial A50285BI)  [by-id: "
                  "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0]  not Hameg: ACME DSO 42, "
                  "serial number 7, firmware 1.0\n" +
                  dev +
                  "ttyUSB1  (067b:2303)  no instrument: the instrument sent nothing for 500 ms "
                  "before the answer began\n");
}

// Two instruments that each answer only once both have been asked: ports asked one after
// the other would leave the first waiting until its timeout.
TEST(Ports, ProbeAsksEveryPortAtOnce) {
    const testsupport::ScratchFolder root;
    // The mutex guards the count, which both callbacks change. They capture these locals by
    // reference, so both fakes have to be finished before the test returns.
    std::mutex mutex;
    std::condition_variable bothAsked;
    int asked = 0;
    // The first caller makes the count 1 and waits, which releases the mutex and lets the other
    // in. The second makes it 2, wakes the first and finds its own condition already true, so both
    // go on. Testing the count, and not just the wake-up, means that a notification sent before a
    // wait begins is not lost.
    const auto meetTheOther = [&](std::size_t) {
        std::unique_lock lock(mutex);
        ++asked;
        bothAsked.notify_all();
        // Bounded, so a failing run ends: it then answers late and the probe has given up.
        bothAsked.wait_for(lock, 10s, [&] { return asked == 2; });
    };
    grabtest::Behaviour first = identifyingFake("HAMEG,HMO1024,1,1.0\n");
    grabtest::Behaviour second = identifyingFake("HAMEG,HMO2024,2,1.0\n");
    first.onAnswer = meetTheOther;
    second.onAnswer = meetTheOther;
    auto one = grabtest::startFake(Transport::PseudoTerminal, first);
    auto two = grabtest::startFake(Transport::PseudoTerminal, second);
    ASSERT_TRUE(one && two);
    porttest::addUsbSerialPort(root.path, {"ttyACM0", "1-2", "1a86", "7523", "", "", "", ""});
    porttest::addUsbSerialPort(root.path, {"ttyACM1", "1-3", "1a86", "7523", "", "", "", ""});
    porttest::addDeviceNode(root.path, "ttyACM0", grabtest::addressOf(*one));
    porttest::addDeviceNode(root.path, "ttyACM1", grabtest::addressOf(*two));

    // Must stay below the 10 s of the callbacks. Were the ports asked in turn, the first would
    // give up after 5 s while its fake still waited, and its line would show no instrument.
    const CommandRun run = portsOf(root.path, true, 5s);
    grabtest::finishFake(*one);
    grabtest::finishFake(*two);
    EXPECT_NE(run.out.find("ttyACM0  (1a86:7523)  instrument: HAMEG HMO1024"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("ttyACM1  (1a86:7523)  instrument: HAMEG HMO2024"), std::string::npos)
        << run.out;
}

// The program itself, with the tree named by the environment: no ports is a plain line and
// success, a rate no port runs at a usage error.
TEST(PortsProgram, ReadsTheTreeTheEnvironmentNamesAndSaysWhenThereIsNoPort) {
    const testsupport::ScratchFolder root;
    // The tree is there but holds only a virtual terminal, which does not count as a port.
    porttest::addVirtualTty(root.path, "tty0");
    // Set in this process because runProgram hands its own environment to the child. Without it
    // the program would not look at this tree, so a failure here ends the test. The variable is
    // removed again before the checks, so a failing check cannot leave it set for later tests.
    ASSERT_EQ(::setenv(capture::kPortsRootVariable, root.path.c_str(), 1), 0);
    const auto empty = grabtest::runProgram(VELUMAR_PROGRAM, {"ports", "--probe"}, kProgramBound);
    porttest::addUsbSerialPort(root.path, kFtdi);
    const auto listed = grabtest::runProgram(VELUMAR_PROGRAM, {"ports"}, kProgramBound);
    // Runs with a port in the tree, so the failure is due to the rate and not to an empty list.
    const auto badRate = grabtest::runProgram(
        VELUMAR_PROGRAM, {"ports", "--probe", "--baud", "12345"}, kProgramBound);
    ::unsetenv(capture::kPortsRootVariable);

    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.output,
              "no serial ports found; is the instrument connected by USB and switched on?\n");
    EXPECT_EQ(empty.errors, "");
    EXPECT_EQ(listed.exitCode, 0);
    // Finding the text with a search limited to position 0 means that the output begins with it;
    // the rest of the line is covered by the in-process cases.
    EXPECT_EQ(listed.output.rfind((root / "dev/ttyUSB0  FTDI FT232R USB UART").string(), 0), 0u)
        << listed.output;
    EXPECT_EQ(badRate.exitCode, 2);
    EXPECT_NE(badRate.errors.find("--baud 12345 is not a rate serial ports run at"),
              std::string::npos)
        << badRate.errors;
}

}  // namespace
