// Serial ports as Linux names them: device paths; Windows' names get a pointer to them.
#include <gtest/gtest.h>

#include <string>

#include "capture/address.h"

namespace {

struct Case {
    std::string text;
    std::string deviceOrMessage;  // the device, or what the refusal says in full
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& value, std::ostream* os) { *os << value.text; }

class PosixSerialAddress : public testing::TestWithParam<Case> {};

TEST_P(PosixSerialAddress, OpensTheDevicePath) {
    // One parser takes both the bare path and the ASRL form; nothing tells it beforehand which one
    // is coming.
    const auto parsed = capture::parseAddress(GetParam().text);
    // ASSERT, not EXPECT, because the lines below dereference the address; a refusal ends the case
    // here and prints the parser's reason.
    ASSERT_TRUE(parsed.address) << parsed.error;
    EXPECT_EQ(parsed.address->kind, capture::AddressKind::Serial);
    EXPECT_EQ(parsed.address->device, GetParam().deviceOrMessage);
    // A serial link is described by its bare device, so "ASRL/dev/ttyACM0::INSTR" comes back as
    // "/dev/ttyACM0".
    EXPECT_EQ(capture::describeAddress(*parsed.address), GetParam().deviceOrMessage);
}

// The last row shows that ASRL and ::INSTR match in either case, while the path between them keeps
// its own: ttyUSB1 comes out as typed.
INSTANTIATE_TEST_SUITE_P(Forms, PosixSerialAddress,
                         testing::Values(Case{"/dev/ttyACM0", "/dev/ttyACM0"},
                                         Case{"/dev/ttyUSB0", "/dev/ttyUSB0"},
                                         Case{"/dev/pts/7", "/dev/pts/7"},
                                         Case{"ASRL/dev/ttyACM0::INSTR", "/dev/ttyACM0"},
                                         Case{"asrl/dev/ttyUSB1::instr", "/dev/ttyUSB1"}));

class WindowsNameOnPosix : public testing::TestWithParam<Case> {};

TEST_P(WindowsNameOnPosix, PointsToTheDevicePath) {
    const auto parsed = capture::parseAddress(GetParam().text);
    EXPECT_FALSE(parsed.address);
    // The whole message is compared, so any rewording in the parser has to be repeated in the
    // table below.
    EXPECT_EQ(parsed.error, GetParam().deviceOrMessage);
}

// Messages quote the text as typed, hence the lower-case 'com12'. The ASRL rows also name the port
// meant: both ASRL3 and ASRLCOM4 resolve to a COM name.
INSTANTIATE_TEST_SUITE_P(
    Forms, WindowsNameOnPosix,
    testing::Values(
        Case{"COM3",
             "'COM3' is a Windows port name; on Linux give the device path, such as /dev/ttyACM0"},
        Case{"com12",
             "'com12' is a Windows port name; on Linux give the device path, such as /dev/ttyACM0"},
        Case{"ASRL3::INSTR",
             "'ASRL3::INSTR' is the Windows port COM3; on Linux give the device "
             "path, such as /dev/ttyACM0"},
        Case{"ASRLCOM4::INSTR",
             "'ASRLCOM4::INSTR' is the Windows port COM4; on Linux give the "
             "device path, such as /dev/ttyACM0"}));

}  // namespace
