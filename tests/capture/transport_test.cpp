/*
 * Checks how a link to an instrument is opened and read, over TCP, device paths and a
 * pseudo-terminal, with a fake instrument or a closed port at the other end. The link tests parse
 * an address, hand it to openLink with a timeout, and look at the link, the error text and the
 * failure kind that come back. A name lookup can be passed in, so host names need no real name
 * service. Where a fake runs, the link is dropped before finishFake, because the fake ends on the
 * client's hang-up.
 */
#include "capture/transport.h"

#include <gtest/gtest.h>

#include <future>

#include "tests/capture/fake_instrument.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

// A helper that returns a value cannot use ASSERT, so a failed parse is recorded by EXPECT and a
// default Address is returned; the test then runs on without reading an empty optional.
capture::Address addressFor(const std::string& text) {
    const auto parsed = capture::parseAddress(text);
    EXPECT_TRUE(parsed.address) << parsed.error;
    return parsed.address.value_or(capture::Address{});
}

TEST(OpenLink, NamesTheAddressWhenTheConnectionIsRefused) {
    const grabtest::ClosedPort closed;
    const auto opened = capture::openLink(addressFor("127.0.0.1:" + std::to_string(closed.port)),
                                          capture::kDefaultBaud, 300ms);
    EXPECT_FALSE(opened.link);
    EXPECT_EQ(opened.error, "cannot connect: Connection refused");
    EXPECT_EQ(opened.failure, capture::CaptureFailure::Refused);
}

TEST(OpenLink, ExplainsAMissingSerialDevice) {
    const testsupport::ScratchFolder folder;
    const auto device = (folder.path / "ttyACM9").string();
    const auto opened = capture::openLink(addressFor(device), capture::kDefaultBaud, 300ms);
    EXPECT_FALSE(opened.link);
    EXPECT_NE(opened.error.find("cannot open the port: No such file"), std::string::npos)
        << opened.error;
    EXPECT_NE(opened.error.find("connected by USB"), std::string::npos) << opened.error;
    EXPECT_EQ(opened.failure, capture::CaptureFailure::PortUnavailable);
}

TEST(OpenLink, RefusesAFileThatIsNoSerialDevice) {
    // /dev/null exists and can be opened, so the refusal has to come from a look at what was
    // opened and not from a failing open.
    const auto opened = capture::openLink(addressFor("/dev/null"), capture::kDefaultBaud, 300ms);
    EXPECT_FALSE(opened.link);
    EXPECT_EQ(opened.error, "cannot open the port: it is not a serial port");
}

TEST(OpenLink, RefusesARateTheSystemCannotSet) {
    auto fake = grabtest::startFake(grabtest::Transport::PseudoTerminal, {});
    ASSERT_TRUE(fake);
    EXPECT_FALSE(capture::isSupportedBaud(12345));
    EXPECT_TRUE(capture::isSupportedBaud(9600));
    const auto opened = capture::openLink(addressFor(grabtest::addressOf(*fake)), 12345, 300ms);
    EXPECT_FALSE(opened.link);
    EXPECT_NE(opened.error.find("unsupported baud rate 12345"), std::string::npos) << opened.error;
    EXPECT_EQ(opened.failure, capture::CaptureFailure::PortUnavailable);

    // Let the fake see a client and a hang-up, so it ends at once.
    auto link = capture::openLink(addressFor(grabtest::addressOf(*fake)), 9600, 300ms);
    ASSERT_TRUE(link.link) << link.error;
    const std::string_view junk = "not the command\n";
    capture::sendAll(*link.link,
                     std::span(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()),
                     300ms);
    link.link.reset();
    EXPECT_FALSE(grabtest::finishFake(*fake).answered);
}

TEST(ReadSome, GivesUpAfterTheInactivityTimeout) {
    auto fake = grabtest::startFake(grabtest::Transport::Tcp, {});
    ASSERT_TRUE(fake);
    auto opened =
        capture::openLink(addressFor(grabtest::addressOf(*fake)), capture::kDefaultBaud, 1s);
    ASSERT_TRUE(opened.link) << opened.error;
    std::uint8_t buffer[16];
    // Nothing has been sent to the fake, so it has no command to answer. This wait of 300 ms is
    // separate from the 1 s given to openLink, and the error text must name the shorter one.
    const auto result = capture::readSome(*opened.link, buffer, 300ms);
    EXPECT_EQ(result.outcome, capture::ChunkOutcome::TimedOut);
    EXPECT_EQ(result.error, "the instrument sent nothing for 300 ms");
    opened.link.reset();
    grabtest::finishFake(*fake);
}

// A resolver that answers only when the test lets it, long after the timeout.
struct StuckResolver {
    // Held by pointer, so that the const lookUp can still call the non-const get_future. A promise
    // gives out its future once, so lookUp may be called once per resolver; a second call throws.
    std::shared_ptr<std::promise<void>> release = std::make_shared<std::promise<void>>();
    capture::LookUpName lookUp() const {
        // share() turns the future into a copyable one, so the lambda holding it can be copied
        // too. It also keeps the shared state alive after the promise is gone.
        return [wait = release->get_future().share()](const std::string&) {
            wait.wait();
            return capture::NameLookup{{"127.0.0.1"}, {}};
        };
    }
    // Makes the future ready, which lets a lookup still waiting in the lambda return after
    // openLink has given up on it.
    ~StuckResolver() { release->set_value(); }
};

TEST(OpenLink, BoundsTheNameLookupByTheTimeout) {
    const StuckResolver resolver;
    const auto started = std::chrono::steady_clock::now();
    const auto opened =
        capture::openLink(addressFor("scope.lab"), capture::kDefaultBaud, 200ms, resolver.lookUp());
    EXPECT_FALSE(opened.link);
    EXPECT_EQ(opened.error, "cannot find the host: the name service gave no answer within 200 ms");
    EXPECT_EQ(opened.failure, capture::CaptureFailure::NameNotFound);
    // The resolver is still stuck: only the bound can have ended the call.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST(OpenLink, ConnectsToWhatTheNameStandsFor) {
    auto fake = grabtest::startFake(grabtest::Transport::Tcp, {});
    ASSERT_TRUE(fake);
    const capture::LookUpName lookUp = [](const std::string& host) {
        EXPECT_EQ(host, "scope.lab");
        return capture::NameLookup{{"127.0.0.1"}, {}};
    };
    const std::string address = grabtest::addressOf(*fake);
    const auto port = address.substr(address.find(':'));
    auto opened =
        capture::openLink(addressFor("scope.lab" + port), capture::kDefaultBaud, 1s, lookUp);
    EXPECT_TRUE(opened.link) << opened.error;
    opened.link.reset();
    grabtest::finishFake(*fake);
}

TEST(OpenLink, SaysWhenTheNameIsUnknown) {
    const capture::LookUpName lookUp = [](const std::string&) {
        return capture::NameLookup{{}, "cannot find a host of that name"};
    };
    const auto opened =
        capture::openLink(addressFor("scope.lab"), capture::kDefaultBaud, 1s, lookUp);
    EXPECT_FALSE(opened.link);
    EXPECT_EQ(opened.error, "cannot find a host of that name");
    EXPECT_EQ(opened.failure, capture::CaptureFailure::NameNotFound);
}

TEST(DurationText, ReadsAsAPersonWritesIt) {
    EXPECT_EQ(capture::durationText(15000ms), "15 s");
    EXPECT_EQ(capture::durationText(300ms), "300 ms");
    // A fraction appears only when the seconds are not whole, without trailing zeros: 1500 ms
    // gives 1.5 and 2050 ms gives 2.05.
    EXPECT_EQ(capture::durationText(1500ms), "1.5 s");
    EXPECT_EQ(capture::durationText(2050ms), "2.05 s");
}

}  // namespace
