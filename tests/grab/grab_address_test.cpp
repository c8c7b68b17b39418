/*
 * Checks how address text is split into a TCP host and port or a serial device, and how a parsed
 * address is written back as text. Two parameterised suites feed strings to parseGrabAddress. One
 * expects an address and compares its kind and the fields that kind uses, the other expects no
 * address and a message holding a given hint. A last test sends parsed addresses through
 * describeAddress. The parser needs no instrument, so no connection is opened here.
 */
#include "cli/grab_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cli::AddressKind;
using cli::parseGrabAddress;

struct Accepted {
    std::string text;
    AddressKind kind;
    // Compared with the host for Tcp and with the device path for Serial. An IPv6 host is expected
    // without its brackets, so [::1]:5026 gives ::1 and 5026.
    std::string hostOrDevice;
    std::uint16_t port;  // Tcp only
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Accepted& value, std::ostream* os) { *os << value.text; }

class AcceptedAddress : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedAddress, ParsesToTheLink) {
    const auto& expected = GetParam();
    const auto parsed = parseGrabAddress(expected.text);
    // An ASSERT, because the lines below dereference the optional; on a refusal the test ends here
    // and prints the parser's message.
    ASSERT_TRUE(parsed.address) << parsed.error;
    EXPECT_EQ(parsed.address->kind, expected.kind);
    if (expected.kind == AddressKind::Tcp) {
        EXPECT_EQ(parsed.address->host, expected.hostOrDevice);
        EXPECT_EQ(parsed.address->port, expected.port);
    } else {
        EXPECT_EQ(parsed.address->device, expected.hostOrDevice);
    }
}

// A plain host without a port gets 5025, while the TCPIP::...::SOCKET form carries its port in the
// text. An unbracketed address with several colons, such as fe80::1%eth0, is taken whole as the
// host, so its last group is not read as a port. The name tcpip-gw shows that the prefix alone
// does not select the resource form.
INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedAddress,
    testing::Values(Accepted{"192.168.0.17", AddressKind::Tcp, "192.168.0.17", 5025},
                    Accepted{"127.0.0.1:6000", AddressKind::Tcp, "127.0.0.1", 6000},
                    Accepted{"scope.lab", AddressKind::Tcp, "scope.lab", 5025},
                    Accepted{"scope-2.lab:5025", AddressKind::Tcp, "scope-2.lab", 5025},
                    Accepted{"tcpip-gw:80", AddressKind::Tcp, "tcpip-gw", 80},
                    Accepted{"[::1]", AddressKind::Tcp, "::1", 5025},
                    Accepted{"[::1]:5026", AddressKind::Tcp, "::1", 5026},
                    Accepted{"fe80::1%eth0", AddressKind::Tcp, "fe80::1%eth0", 5025},
                    Accepted{"TCPIP::10.0.0.5::5025::SOCKET", AddressKind::Tcp, "10.0.0.5", 5025},
                    Accepted{"TCPIP0::10.0.0.5::5025::SOCKET", AddressKind::Tcp, "10.0.0.5", 5025},
                    Accepted{"tcpip1::scope.lab::1234::socket", AddressKind::Tcp, "scope.lab",
                             1234},
                    Accepted{"TCPIP::[::1]::5025::SOCKET", AddressKind::Tcp, "::1", 5025},
                    Accepted{"/dev/ttyACM0", AddressKind::Serial, "/dev/ttyACM0", 0},
                    Accepted{"/dev/ttyUSB0", AddressKind::Serial, "/dev/ttyUSB0", 0},
                    Accepted{"/dev/pts/7", AddressKind::Serial, "/dev/pts/7", 0},
                    Accepted{"ASRL/dev/ttyACM0::INSTR", AddressKind::Serial, "/dev/ttyACM0", 0},
                    Accepted{"asrl/dev/ttyUSB1::instr", AddressKind::Serial, "/dev/ttyUSB1", 0}));

struct Refused {
    std::string text;
    // Only a fragment is matched, so the rest of the wording can change without breaking the case.
    std::string messagePart;  // the message must say this
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Refused& value, std::ostream* os) { *os << value.text; }

class RefusedAddress : public testing::TestWithParam<Refused> {};

TEST_P(RefusedAddress, SaysWhy) {
    const auto& expected = GetParam();
    const auto parsed = parseGrabAddress(expected.text);
    EXPECT_FALSE(parsed.address);
    EXPECT_NE(parsed.error.find(expected.messagePart), std::string::npos) << parsed.error;
}

// Ports must lie in 1 to 65535, so 0 and 65536 sit just outside each end. Several cases look for
// the corrected form in the message, for example ::5025::SOCKET when the port and suffix are left
// out.
INSTANTIATE_TEST_SUITE_P(
    Forms, RefusedAddress,
    testing::Values(Refused{"", "no instrument address"}, Refused{"COM3", "Windows serial port"},
                    Refused{"com12", "/dev/ttyACM0"}, Refused{"ASRL3::INSTR", "COM3"},
                    Refused{"ASRLCOM4::INSTR", "Windows serial port"},
                    Refused{"ASRL/dev/ttyACM0", "::INSTR"},
                    Refused{"ASRLttyACM0::INSTR", "ASRL/dev/ttyACM0::INSTR"},
                    Refused{"scope:0", "no TCP port"}, Refused{"scope:65536", "no TCP port"},
                    Refused{"scope:50x", "no TCP port"}, Refused{"scope:", "no TCP port"},
                    Refused{":5025", "no usable host"}, Refused{"[::1", "never closes"},
                    Refused{"[::1]5025", "':PORT'"}, Refused{"scope lab", "blanks"},
                    Refused{"TCPIP::10.0.0.5::INSTR", "::5025::SOCKET"},
                    Refused{"TCPIP::10.0.0.5", "::5025::SOCKET"},
                    Refused{"TCPIP::10.0.0.5::5025", "::PORT::SOCKET"},
                    Refused{"TCPIP::10.0.0.5::5025::RAW", "::PORT::SOCKET"},
                    Refused{"TCPIP::10.0.0.5::x::SOCKET", "no TCP port"}));

// The port is written even when it was only implied, and an IPv6 host gets its brackets back so
// that the port can be told from the address: ::1 becomes [::1]:5025. A serial resource shrinks to
// its device path.
TEST(DescribeAddress, WritesTheFormsBack) {
    EXPECT_EQ(cli::describeAddress(*parseGrabAddress("TCPIP0::10.0.0.5::5025::SOCKET").address),
              "10.0.0.5:5025");
    EXPECT_EQ(cli::describeAddress(*parseGrabAddress("::1").address), "[::1]:5025");
    EXPECT_EQ(cli::describeAddress(*parseGrabAddress("ASRL/dev/ttyACM0::INSTR").address),
              "/dev/ttyACM0");
}

}  // namespace
