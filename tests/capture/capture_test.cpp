// Whole captures against the fake instrument: what the desktop programs and grab are given.
#include "capture/capture.h"

#include <gtest/gtest.h>

#include "answer/answer_file.h"
#include "tests/capture/fake_instrument.h"
#include "tests/support/dump_writer.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The expected block as a capture stores it: the length header first, then the list.
std::vector<std::uint8_t> headedList(const std::vector<std::uint8_t>& list) {
    auto block = bytesOf(testsupport::blockHeader(list.size()));
    block.insert(block.end(), list.begin(), list.end());
    return block;
}

class CaptureOver : public testing::TestWithParam<grabtest::Transport> {};

TEST_P(CaptureOver, GivesTheAnswerFileAndReportsProgress) {
    const auto list = grabtest::realisticList();
    grabtest::Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(list, "CH1,CH2");
    behaviour.chunkSize = 4096;
    auto fake = grabtest::startFake(GetParam(), behaviour);
    // startFake gives null when it cannot open its socket or pseudo-terminal.
    ASSERT_TRUE(fake);

    capture::CaptureSettings settings;
    // Half the ten seconds after which the fake gives up, so a stalled capture reports its own
    // timeout first.
    settings.timeout = 5s;
    // Overwritten by each report, so it ends up holding the last one.
    std::uint64_t lastReceived = 0;
    const auto captured = capture::captureOnce(
        grabtest::addressOf(*fake), settings,
        [&lastReceived](std::uint64_t received, std::uint64_t) { lastReceived = received; });

    // Leaving the test early is fine for the fake: its destructor joins the thread before closing
    // the descriptors.
    ASSERT_TRUE(captured) << captured.error;
    EXPECT_EQ(captured.answerFile, answer::answerFileBytes(headedList(list), "CH1,CH2"));
    EXPECT_EQ(lastReceived, list.size());
    // finishFake joins the fake's thread before copying the report; reading the report sooner
    // would race with that thread. "answered" is set only once the received line equals the
    // expected command.
    EXPECT_TRUE(grabtest::finishFake(*fake).answered);
}

INSTANTIATE_TEST_SUITE_P(Links, CaptureOver,
                         testing::Values(grabtest::Transport::Tcp,
                                         grabtest::Transport::PseudoTerminal),
                         [](const auto& info) {
                             return info.param == grabtest::Transport::Tcp ? "tcp" : "serial";
                         });

TEST(CaptureOnce, RefusesAnAnswerWithALineTooManyAndNamesTheAddress) {
    // The empty line would pass for the catalog and the real one be lost.
    grabtest::Behaviour behaviour;
    behaviour.answer = bytesOf("#13abc;\nCH1,CH2\n");
    auto fake = grabtest::startFake(grabtest::Transport::Tcp, behaviour);
    ASSERT_TRUE(fake);
    const auto captured = capture::captureOnce(grabtest::addressOf(*fake), {});
    EXPECT_FALSE(captured);
    // A refused answer leaves no bytes behind that could be saved by mistake.
    EXPECT_TRUE(captured.answerFile.empty());
    // rfind with position 0 can match only at the start, so the message must begin with the
    // address.
    EXPECT_EQ(captured.error.rfind(grabtest::addressOf(*fake) + ": ", 0), 0u) << captured.error;
    EXPECT_NE(captured.error.find("more after the trace-source catalog"), std::string::npos)
        << captured.error;
    EXPECT_EQ(captured.failure, capture::CaptureFailure::Malformed);
    grabtest::finishFake(*fake);
}

TEST(CaptureOnce, GivesTheReasonForATextThatIsNoAddress) {
    // No fake is needed, because the text already fails as an address.
    const auto captured = capture::captureOnce("http://scope/", {});
    EXPECT_FALSE(captured);
    EXPECT_NE(captured.error.find("without http://"), std::string::npos) << captured.error;
    EXPECT_EQ(captured.failure, capture::CaptureFailure::AddressInvalid);
}

}  // namespace
