/*
 * Runs address texts through parseAddress in two tables, one whose rows must yield an address and
 * one whose rows must be refused with a telling message. Accepted rows are compared by link kind
 * and then by host and port, or by device; refused rows by a fragment of the error. A last test
 * passes parsed addresses to describeAddress and checks the text it writes. The tests share no
 * state, so their order does not matter.
 */
#include "capture/address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using capture::AddressKind;
using capture::parseAddress;

struct Accepted {
    std::string text;
    AddressKind kind;
    // Compared with the address's host for Tcp and with its device for any other kind.
    std::string hostOrDevice;
    std::uint16_t port;  // Tcp only
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Accepted& value, std::ostream* os) { *os << value.text; }

class AcceptedAddress : public testing::TestWithParam<Accepted> {};

TEST_P(AcceptedAddress, ParsesToTheLink) {
    const auto& expected = GetParam();
    const auto parsed = parseAddress(expected.text);
    // Must stop the case on a refusal, since everything after it dereferences the address.
    ASSERT_TRUE(parsed.address) << parsed.error;
    EXPECT_EQ(parsed.address->kind, expected.kind);
    if (expected.kind == AddressKind::Tcp) {
        EXPECT_EQ(parsed.address->host, expected.hostOrDevice);
        EXPECT_EQ(parsed.address->port, expected.port);
    } else {
        EXPECT_EQ(parsed.address->device, expected.hostOrDevice);
    }
}

// Rows without a port expect 5025. Brackets only delimit, so "[::1]:5026" gives host "::1" and
// port 5026, while the unbracketed "fe80::1%eth0" is taken whole, zone included, and none of its
// colons starts a port. "tcpip-gw:80" makes sure that a host name beginning with tcpip is not
// mistaken for the TCPIP:: form.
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
                    Accepted{"TCPIP::[::1]::5025::SOCKET", AddressKind::Tcp, "::1", 5025}));

struct Refused {
    std::string text;
    std::string messagePart;  // the message must say this
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Refused& value, std::ostream* os) { *os << value.text; }

class RefusedAddress : public testing::TestWithParam<Refused> {};

TEST_P(RefusedAddress, SaysWhy) {
    const auto& expected = GetParam();
    const auto parsed = parseAddress(expected.text);
    EXPECT_FALSE(parsed.address);
    // A search rather than equality, so a row may give just the words that matter; the full
    // message is printed on failure.
    EXPECT_NE(parsed.error.find(expected.messagePart), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RefusedAddress,
    testing::Values(
        Refused{"", "no instrument address"},
        Refused{"ASRL/dev/ttyACM0", "'ASRL/dev/ttyACM0' must end in ::INSTR"},
        Refused{"ASRLttyACM0::INSTR", "ASRL/dev/ttyACM0::INSTR or ASRL3::INSTR"},
        Refused{"scope:0", "'scope:0' has no usable port: give a number from 1 to 65535"},
        Refused{"scope:65536", "no usable port"}, Refused{"scope:50x", "no usable port"},
        Refused{"scope:", "no usable port"}, Refused{":5025", "':5025' is no host name or address"},
        Refused{"scope/", "'scope/' is no host name or address"},
        Refused{"[::1", "'[::1' has no ']' to close the IPv6 address"},
        Refused{"[::1]5025", "'[::1]5025' must have ':' and the port after ']'"},
        Refused{"scope lab", "'scope lab' contains spaces"},
        Refused{"http://192.168.1.50/",
                "'http://192.168.1.50/' is a web address; give the instrument's host name or "
                "address, without http://"},
        Refused{"HTTPS://scope.lab", "without HTTPS://"},
        Refused{"TCPIP::10.0.0.5::INSTR",
                "it talks to the raw socket: give TCPIP::10.0.0.5::5025::SOCKET or just 10.0.0.5"},
        Refused{"TCPIP::10.0.0.5", "::5025::SOCKET"},
        Refused{"TCPIP::10.0.0.5::5025", "must end in ::PORT::SOCKET, such as ::5025::SOCKET"},
        Refused{"TCPIP::10.0.0.5::5025::RAW", "::PORT::SOCKET"},
        Refused{"TCPIP::10.0.0.5::x::SOCKET", "no usable port"}));

TEST(DescribeAddress, WritesTheFormsBack) {
    // The TCPIP form is reduced to host:port, a form parseAddress takes as well.
    EXPECT_EQ(capture::describeAddress(*parseAddress("TCPIP0::10.0.0.5::5025::SOCKET").address),
              "10.0.0.5:5025");
    // The IPv6 host gets brackets, without which "::1:5025" would read as one longer address, and
    // the port is written although the input gave none.
    EXPECT_EQ(capture::describeAddress(*parseAddress("::1").address), "[::1]:5025");
}

}  // namespace
