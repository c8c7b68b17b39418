// The answer to *IDN?: its four fields, lines that are no identification, and the question
// asked of the fake instrument over loopback and a pseudo-terminal.
#include "capture/identity.h"

#include <gtest/gtest.h>

#include "tests/capture/fake_instrument.h"

namespace {

using namespace std::chrono_literals;
using grabtest::identifyingFake;

// One line and what parsing it must give. A null maker marks a line to be refused, and the
// expectations after it are then not looked at.
struct IdentityLine {
    const char* name;
    std::string_view line;
    const char* maker;  // nullptr: no identification
    const char* model;
    const char* serialNumber;
    const char* firmware;
    bool hameg;
};

// Blanks and a trailing carriage return are stripped from the fields, and blanks inside a field
// stay, as in "DSO 42". Four empty fields still count as an identification, while three or five do
// not. The "binary" row does have four fields, so it is the control byte in the second that gets
// it refused, not the count.
const IdentityLine kLines[] = {
    {"hameg", "HAMEG,HMO1024,012345678,04.530", "HAMEG", "HMO1024", "012345678", "04.530", true},
    {"makerInOtherCase", "Hameg Instruments,HM1508,0,1.2\r", "Hameg Instruments", "HM1508", "0",
     "1.2", true},
    {"blanksAroundFields", " ACME , DSO 42 ,\tSN7 , fw 3 ", "ACME", "DSO 42", "SN7", "fw 3", false},
    {"emptyFields", ",,,", "", "", "", "", false},
    {"threeFields", "HAMEG,HMO1024,04.530", nullptr, nullptr, nullptr, nullptr, false},
    {"fiveFields", "HAMEG,HMO1024,1,2,3", nullptr, nullptr, nullptr, nullptr, false},
    {"errorText", "-113,\"Undefined header\"", nullptr, nullptr, nullptr, nullptr, false},
    {"binary", std::string_view("HAMEG,\x01,2,3", 11), nullptr, nullptr, nullptr, nullptr, false},
};

TEST(ParseIdentity, ReadsTheFourFieldsOrSaysWhyNot) {
    for (const IdentityLine& row : kLines) {
        SCOPED_TRACE(row.name);
        const capture::IdentityParse parsed = capture::parseIdentity(row.line);
        // A refused line must leave the identity empty and put the reason in the error; the rest
        // of the loop would read an identity that is not there.
        if (row.maker == nullptr) {
            EXPECT_FALSE(parsed.identity);
            EXPECT_NE(parsed.error.find("the answer to *IDN?"), std::string::npos) << parsed.error;
            continue;
        }
        // Asserted rather than expected, since the lines below dereference the optional.
        ASSERT_TRUE(parsed.identity) << parsed.error;
        EXPECT_EQ(parsed.identity->maker, row.maker);
        EXPECT_EQ(parsed.identity->model, row.model);
        EXPECT_EQ(parsed.identity->serialNumber, row.serialNumber);
        EXPECT_EQ(parsed.identity->firmware, row.firmware);
        EXPECT_EQ(capture::isHamegMaker(parsed.identity->maker), row.hameg);
    }
}

TEST(ParseIdentity, QuotesATextLineThatIsNoIdentification) {
    const auto parsed = capture::parseIdentity("HAMEG,HMO1024");
    EXPECT_NE(parsed.error.find("'HAMEG,HMO1024'"), std::string::npos) << parsed.error;
}

// An address that does not parse becomes a default Address, so the test goes on to a failed query
// instead of reading an empty optional.
capture::Address linkAddressOf(const grabtest::FakeInstrument& fake) {
    return capture::parseAddress(grabtest::addressOf(fake)).address.value_or(capture::Address{});
}

// The fake's own command is *IDN? here, so the question is the line it waits for and its Report
// shows exactly what was sent. The same exchange runs over both links, because the reader has to
// join the pieces in either case.
TEST(IdentifyOnce, AsksAndReadsTheLineOverEitherLink) {
    for (const auto transport : {grabtest::Transport::Tcp, grabtest::Transport::PseudoTerminal}) {
        SCOPED_TRACE(transport == grabtest::Transport::Tcp ? "tcp" : "pty");
        // A line end before the answer, and the answer in pieces.
        auto behaviour = identifyingFake("\r\nHAMEG,HMO1024,012345678,04.530\r\n");
        // The answer is 34 bytes, so chunks of 7 make five writes, the first being the line end
        // and "HAMEG". The reader must skip the empty line and keep collecting until the line feed
        // that follows the firmware. Four pauses of 5 ms stay far below the 2 s timeout.
        behaviour.chunkSize = 7;
        behaviour.pause = 5ms;
        auto fake = grabtest::startFake(transport, behaviour);
        ASSERT_TRUE(fake);
        capture::CaptureSettings settings;
        settings.timeout = 2s;
        const capture::IdentityQuery query = capture::identifyOnce(linkAddressOf(*fake), settings);
        // The fake's thread fills the report, so it is taken only once the fake has finished, and
        // before an assertion can leave the test.
        const grabtest::Report report = grabtest::finishFake(*fake);
        ASSERT_TRUE(query) << query.error;
        EXPECT_EQ(query.identity->model, "HMO1024");
        EXPECT_EQ(query.identity->firmware, "04.530");
        EXPECT_EQ(report.received, "*IDN?\n");
    }
}

// One way for the question to fail: what the fake sends, how it sends it and how it ends, then a
// part of the message and the failure kind that must result. A chunkSize of 0 sends the answer in
// one write.
struct FailedIdentity {
    const char* name;
    std::string answer;
    std::size_t chunkSize;
    grabtest::Ending ending;
    const char* messagePart;
    capture::CaptureFailure failure;
};

TEST(IdentifyOnce, EndsEveryWayOfNotAnsweringWithinTheTimeout) {
    // The trickling row needs 99 pauses of 20 ms, nearly 2 s, for its 100 bytes, so only a bound
    // on the whole line can end it at 300 ms. The endless row does end in a line feed, but ten
    // bytes past the limit, so the length has to stop the reading. The rows that await the hang-up
    // show that the client gives up by itself, and the two that close show that an early end is
    // told apart from silence.
    const FailedIdentity cases[] = {
        {"silent", "", 0, grabtest::Ending::AwaitHangUp,
         "the instrument sent nothing for 300 ms before the answer began",
         capture::CaptureFailure::Silent},
        {"hangsUp", "", 0, grabtest::Ending::Close,
         "the instrument closed the connection before the answer began",
         capture::CaptureFailure::ClosedEarly},
        {"cutShort", "HAMEG,HMO", 0, grabtest::Ending::Close,
         "closed the connection inside the identification", capture::CaptureFailure::ClosedEarly},
        // A byte every 20 ms keeps each silence short; the whole line still has one bound.
        {"trickles", std::string(100, 'H'), 1, grabtest::Ending::AwaitHangUp,
         "did not end the line within 300 ms", capture::CaptureFailure::Silent},
        {"endless", std::string(capture::kMaxIdentityLength + 10, 'H') + "\n", 0,
         grabtest::Ending::AwaitHangUp, "ran past 1024 bytes", capture::CaptureFailure::TooLarge},
        {"noIdentification", "-113,\"Undefined header\"\n", 0, grabtest::Ending::AwaitHangUp,
         "is no identification", capture::CaptureFailure::Malformed},
    };
    for (const FailedIdentity& row : cases) {
        SCOPED_TRACE(row.name);
        auto behaviour = identifyingFake(row.answer);
        behaviour.chunkSize = row.chunkSize;
        // The pause matters only between chunks, so the rows sent in one write get none.
        behaviour.pause = row.chunkSize > 0 ? 20ms : 0ms;
        behaviour.ending = row.ending;
        auto fake = grabtest::startFake(grabtest::Transport::Tcp, behaviour);
        ASSERT_TRUE(fake);
        capture::CaptureSettings settings;
        // The expected messages quote this value as "300 ms"; change them together.
        settings.timeout = 300ms;
        const capture::IdentityQuery query = capture::identifyOnce(linkAddressOf(*fake), settings);
        // The report is not needed, but the wait lets this fake end before the next row starts its
        // own.
        grabtest::finishFake(*fake);
        EXPECT_FALSE(query);
        // rfind with position 0 matches only at the start, so the address must lead the message
        // and not just appear in it.
        EXPECT_EQ(query.error.rfind(grabtest::addressOf(*fake) + ": ", 0), 0u) << query.error;
        EXPECT_NE(query.error.find(row.messagePart), std::string::npos) << query.error;
        EXPECT_EQ(query.failure, row.failure);
    }
}

}  // namespace
