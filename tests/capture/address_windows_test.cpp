// Serial ports as Windows names them: COM ports, and ASRLn::INSTR for port n.
#include <gtest/gtest.h>

#include <string>

#include "capture/address.h"

namespace {

struct Case {
    std::string text;
    std::string deviceOrMessage;  // the port, or what the refusal says in full
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& value, std::ostream* os) { *os << value.text; }

class WindowsSerialAddress : public testing::TestWithParam<Case> {};

TEST_P(WindowsSerialAddress, OpensTheComPort) {
    const auto parsed = capture::parseAddress(GetParam().text);
    // Guards the dereferences below and shows the parser's reason when a form is refused.
    ASSERT_TRUE(parsed.address) << parsed.error;
    EXPECT_EQ(parsed.address->kind, capture::AddressKind::Serial);
    EXPECT_EQ(parsed.address->device, GetParam().deviceOrMessage);
    EXPECT_EQ(capture::describeAddress(*parsed.address), GetParam().deviceOrMessage);
}

// The device is always expected in capitals, so "com12" becomes "COM12". The number after ASRL is
// the port number itself, with no offset: asrl10 gives COM10.
INSTANTIATE_TEST_SUITE_P(Forms, WindowsSerialAddress,
                         testing::Values(Case{"COM3", "COM3"}, Case{"com12", "COM12"},
                                         Case{"COM255", "COM255"}, Case{"ASRL3::INSTR", "COM3"},
                                         Case{"asrl10::instr", "COM10"},
                                         Case{"ASRLCOM4::INSTR", "COM4"}));

class RefusedOnWindows : public testing::TestWithParam<Case> {};

TEST_P(RefusedOnWindows, SaysWhatToGive) {
    const auto parsed = capture::parseAddress(GetParam().text);
    EXPECT_FALSE(parsed.address);
    // Equality, not a search: the quoted input and the advice after it are both fixed by the
    // table.
    EXPECT_EQ(parsed.error, GetParam().deviceOrMessage);
}

// A Linux path is recognised bare as well as inside ASRL...::INSTR, and either way the answer
// quotes the whole text given. COM0 lies below the first port and COM1000 has one digit more than
// COM255, which is accepted above; both get the same message.
INSTANTIATE_TEST_SUITE_P(
    Forms, RefusedOnWindows,
    testing::Values(
        Case{"/dev/ttyACM0",
             "'/dev/ttyACM0' is a Linux device path; on Windows give the COM port, such as COM3"},
        Case{"ASRL/dev/ttyACM0::INSTR",
             "'ASRL/dev/ttyACM0::INSTR' is a Linux device path; on "
             "Windows give the COM port, such as COM3"},
        Case{"COM0", "'COM0' names no serial port; Windows numbers them from COM1"},
        Case{"COM1000", "'COM1000' names no serial port; Windows numbers them from COM1"}));

}  // namespace
