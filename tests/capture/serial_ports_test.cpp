// The serial port list read from a copy of the kernel's tree: which ttys are ports, what is
// told of each, in which order, and that text from the system reaches the terminal harmless.
#include "capture/serial_ports.h"

#include <gtest/gtest.h>

#include "tests/capture/port_tree.h"
#include "tests/support/scratch_folder.h"

namespace {

using capture::SerialPort;

// The values go by position, in the order of UsbSerialPort's fields.
const porttest::UsbSerialPort kFtdi{"ttyUSB2",  "1-2",
                                    "0403",     "6001",
                                    "FTDI",     "FT232R USB UART",
                                    "A50285BI", "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"};
// Repeats its maker in the product, has no serial number and no by-id name.
const porttest::UsbSerialPort kAcm{"ttyACM0", "1-3",         "1a86", "7523",
                                   "HAMEG",   "HAMEG HO720", "",     ""};

// Every kind of tty the kernel lists, in no particular order.
void writeMixedTree(const std::filesystem::path& root) {
    // ttyUSB10 is added before ttyUSB2, and the ports without hardware come last, so the expected
    // order cannot come from the order of creation.
    porttest::addUsbSerialPort(
        root, {"ttyUSB10", "1-4", "067b", "2303", "Prolific", "USB-Serial Controller", "", ""});
    porttest::addUsbSerialPort(root, kFtdi);
    porttest::addUsbSerialPort(root, kAcm);
    porttest::addBoardPort(root, "ttyS0", "00:01");
    porttest::addPlaceholderPort(root, "ttyS1", true);
    porttest::addPlaceholderPort(root, "ttyS2", false);
    porttest::addVirtualTty(root, "tty0");
    porttest::addVirtualTty(root, "ptmx");
}

std::vector<std::string> devicesOf(const std::vector<SerialPort>& ports) {
    std::vector<std::string> devices;
    for (const SerialPort& port : ports) devices.push_back(port.device);
    return devices;
}

// Four of the eight ttys remain: both placeholders, tty0 and ptmx drop out. ttyUSB2 comes before
// ttyUSB10 because the numbers are compared by value, where plain text order would turn them
// round.
TEST(SerialPorts, ListsTheTtysWithHardwareInNumberOrder) {
    const testsupport::ScratchFolder root;
    writeMixedTree(root.path);
    const std::string dev = (root / "dev").generic_string() + "/";
    EXPECT_EQ(devicesOf(capture::listSerialPorts({root.path})),
              (std::vector<std::string>{dev + "ttyACM0", dev + "ttyS0", dev + "ttyUSB2",
                                        dev + "ttyUSB10"}));
}

TEST(SerialPorts, TellsTheUsbDeviceOrTheBusOfEachPort) {
    const testsupport::ScratchFolder root;
    writeMixedTree(root.path);
    const std::vector<SerialPort> ports = capture::listSerialPorts({root.path});
    // The loop below indexes the expected rows by port, so the counts have to agree before it
    // runs.
    ASSERT_EQ(ports.size(), 4u);
    struct Expected {
        std::string description;
        std::optional<capture::UsbIds> usb;
        std::vector<std::string> byId;
    };
    // The rows follow the sorted device names, not the order in which the tree was written. A
    // description joins maker and product, but a product that already begins with its maker is not
    // given it twice: "HAMEG" and "HAMEG HO720" make "HAMEG HO720". A port off USB is told by its
    // bus and driver.
    const Expected expected[] = {
        {"HAMEG HO720", capture::UsbIds{"1a86", "7523", ""}, {}},
        {"pnp device, driver serial", std::nullopt, {}},
        {"FTDI FT232R USB UART", capture::UsbIds{"0403", "6001", "A50285BI"}, {kFtdi.byId}},
        {"Prolific USB-Serial Controller", capture::UsbIds{"067b", "2303", ""}, {}},
    };
    for (std::size_t i = 0; i < ports.size(); ++i) {
        SCOPED_TRACE(ports[i].device);
        EXPECT_EQ(ports[i].description, expected[i].description);
        // Once both sides agree, testing one of them is enough to dereference both.
        ASSERT_EQ(ports[i].usb.has_value(), expected[i].usb.has_value());
        if (ports[i].usb) {
            EXPECT_EQ(ports[i].usb->vendor, expected[i].usb->vendor);
            EXPECT_EQ(ports[i].usb->product, expected[i].usb->product);
            EXPECT_EQ(ports[i].usb->serialNumber, expected[i].usb->serialNumber);
        }
        EXPECT_EQ(ports[i].byId, expected[i].byId);
    }
}

TEST(SerialPorts, NamesEveryByIdLinkOfAPortAndNoneOfAnother) {
    const testsupport::ScratchFolder root;
    porttest::addUsbSerialPort(root.path, kFtdi);
    porttest::addUsbSerialPort(root.path, kAcm);
    // The by-id folder exists only because kFtdi was added with a name there, so these links must
    // come after it. No dev/ttyUSB2 node is made, so a link has to be matched to its port by where
    // it points, not by opening it.
    std::filesystem::create_symlink("../../ttyUSB2", root / "dev/serial/by-id/aaa-second-name");
    // Points to a tty that is not in the tree, so its name must turn up under no port.
    std::filesystem::create_symlink("../../ttyUSB7", root / "dev/serial/by-id/gone-device");
    const std::vector<SerialPort> ports = capture::listSerialPorts({root.path});
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].byId, std::vector<std::string>{});
    // The names come back sorted, whichever link was made first.
    EXPECT_EQ(ports[1].byId, (std::vector<std::string>{"aaa-second-name", kFtdi.byId}));
}

TEST(SerialPorts, ControlCharactersFromTheDeviceNeverReachTheTerminal) {
    const testsupport::ScratchFolder root;
    porttest::UsbSerialPort hostile = kFtdi;
    hostile.productName = "FT232R\x1b]0;owned\x07 UART";
    // The literal is split because a hex escape takes in every hex digit after it: "\x9b31" would
    // be read as one number.
    hostile.serialNumber =
        "A5\xc2\x9b"
        "31m";  // a C1 control sequence introducer
    hostile.byId = "usb-\x1b[2J";
    porttest::addUsbSerialPort(root.path, hostile);
    const std::vector<SerialPort> ports = capture::listSerialPorts({root.path});
    ASSERT_EQ(ports.size(), 1u);
    // Each unwanted byte becomes one "?", so the escape and the bell give one each and the
    // two-byte C1 character gives two. What followed them stays, as plain text.
    EXPECT_EQ(ports[0].description, "FTDI FT232R?]0;owned? UART");
    EXPECT_EQ(ports[0].usb->serialNumber, "A5??31m");
    // Link names are cleaned as well, so the name listed here differs from the one on disk.
    EXPECT_EQ(ports[0].byId, std::vector<std::string>{"usb-?[2J"});
}

// Missing folders, or a missing root, give an empty list and no exception.
TEST(SerialPorts, ARootWithoutTheTreesHasNoPorts) {
    const testsupport::ScratchFolder root;
    EXPECT_TRUE(capture::listSerialPorts({root.path}).empty());
    EXPECT_TRUE(capture::listSerialPorts({root / "missing"}).empty());
}

TEST(PrintableText, KeepsTextAndMarksWhatWouldSteerATerminal) {
    // Blanks and line ends at the edges are trimmed, but a tab inside becomes "?". Well-formed
    // UTF-8 passes whole; a sequence that is malformed, cut short or out of range is marked byte
    // by byte, so the four bytes from \xf5 on give four marks. Some literals are split so that a
    // following letter is not read as part of the hex escape.
    const struct {
        const char* text;
        const char* printable;
    } cases[] = {
        {"  FT232R USB UART\n", "FT232R USB UART"},
        {"Serielles USB-Ger\xc3\xa4t", "Serielles USB-Ger\xc3\xa4t"},
        {"\xe2\x82\xac \xf0\x9f\x94\x8c", "\xe2\x82\xac \xf0\x9f\x94\x8c"},  // three and four bytes
        {"a\tb\x7f"
         "c",
         "a?b?c"},
        {"\xc2\x85"
         "x",
         "??x"},  // C1 next line
        {"\xc0\xaf"
         "x",
         "??x"},                       // overlong "/"
        {"\xed\xa0\x80", "???"},       // a UTF-16 surrogate
        {"cut \xe2\x82", "cut ??"},    // a character cut short
        {"\xf5\x80\x80\x80", "????"},  // beyond U+10FFFF
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(capture::printableText(row.text), row.printable);
    }
    // Long text is cut to 200 characters.
    EXPECT_EQ(capture::printableText(std::string(1000, 'x')).size(), 200u);
}

TEST(PortNameBefore, OrdersNumbersByValue) {
    // Listed in the expected order. "COM010x" follows "COM10" because both numbers are 10 and the
    // rest of the name decides.
    const std::vector<std::string> sorted{"COM1",  "COM3",    "COM10",    "COM010x",  "ttyACM0",
                                          "ttyS2", "ttyUSB2", "ttyUSB10", "ttyUSB10a"};
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Each pair is tried both ways round and each name against itself, where i < j is false.
        // That also checks that the order is strict, as std::sort requires of a comparison.
        for (std::size_t j = 0; j < sorted.size(); ++j) {
            EXPECT_EQ(capture::portNameBefore(sorted[i], sorted[j]), i < j)
                << sorted[i] << " / " << sorted[j];
        }
    }
}

}  // namespace
