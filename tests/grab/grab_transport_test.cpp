/*
 * Checks how a link to an instrument is opened, how a read gives up on silence and how a duration
 * is worded. Each OpenLink case provokes one kind of failure and compares the error text, since
 * that text is what tells a user why no link came about. Cases that need a peer start a fake, open
 * a link to the fake's address, drop that link and only then call finishFake.
 */
#include "cli/grab_transport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/grab/fake_instrument.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

// A text that does not parse is recorded as a failure and the test goes on with an empty address,
// so the empty optional is never dereferenced. ASSERT_TRUE cannot be used here because it returns
// without a value.
cli::GrabAddress addressFor(const std::string& text) {
    const auto parsed = cli::parseGrabAddress(text);
    EXPECT_TRUE(parsed.address) << parsed.error;
    return parsed.address.value_or(cli::GrabAddress{});
}

// A loopback port that is bound but does not listen, so a connection to it is refused.
struct ClosedPort {
    // Held until the destructor runs: closing it earlier would release the port, and another
    // process could then listen there.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    std::uint16_t port = 0;

    ClosedPort() {
        // Zeroed, so the port is 0 and bind() lets the kernel pick a free one; getsockname() then
        // reads back which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~ClosedPort() { ::close(fd); }
};

TEST(OpenLink, NamesTheAddressWhenTheConnectionIsRefused) {
    const ClosedPort closed;
    const auto opened = cli::openLink(addressFor("127.0.0.1:" + std::to_string(closed.port)),
                                      cli::kDefaultBaud, 300ms);
    EXPECT_LT(opened.link.fd, 0);
    EXPECT_EQ(opened.error, "cannot connect: Connection refused");
}

TEST(OpenLink, ExplainsAMissingSerialDevice) {
    const testsupport::ScratchFolder folder;
    // The folder is fresh, so this name cannot exist, whatever is plugged into the machine running
    // the test.
    const auto device = (folder.path / "ttyACM9").string();
    const auto opened = cli::openLink(addressFor(device), cli::kDefaultBaud, 300ms);
    EXPECT_LT(opened.link.fd, 0);
    EXPECT_NE(opened.error.find("cannot open: No such file"), std::string::npos) << opened.error;
    EXPECT_NE(opened.error.find("connected by USB"), std::string::npos) << opened.error;
}

TEST(OpenLink, RefusesAFileThatIsNoSerialDevice) {
    // This path exists and can be opened but is no terminal, so the failure differs from that of a
    // missing device.
    const auto opened = cli::openLink(addressFor("/dev/null"), cli::kDefaultBaud, 300ms);
    EXPECT_LT(opened.link.fd, 0);
    EXPECT_EQ(opened.error, "not a serial device");
}

TEST(OpenLink, RefusesARateTheSystemCannotSet) {
    auto fake = grabtest::startFake(grabtest::Transport::PseudoTerminal, {});
    ASSERT_TRUE(fake);
    EXPECT_FALSE(cli::isSupportedBaud(12345));
    EXPECT_TRUE(cli::isSupportedBaud(9600));
    const auto opened = cli::openLink(addressFor(grabtest::addressOf(*fake)), 12345, 300ms);
    EXPECT_LT(opened.link.fd, 0);
    EXPECT_NE(opened.error.find("unsupported baud rate 12345"), std::string::npos) << opened.error;

    // Let the fake see a client and a hang-up, so it ends at once.
    auto link = cli::openLink(addressFor(grabtest::addressOf(*fake)), 9600, 300ms);
    ASSERT_GE(link.link.fd, 0) << link.error;
    const std::string_view junk = "not the command\n";
    cli::sendAll(link.link,
                 std::span(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()), 300ms);
    // Dropped before finishFake, so that the hang-up has already happened when the fake's result
    // is collected.
    link.link = cli::Link{};
    EXPECT_FALSE(grabtest::finishFake(*fake).answered);
}

TEST(ReadSome, GivesUpAfterTheInactivityTimeout) {
    auto fake = grabtest::startFake(grabtest::Transport::Tcp, {});
    ASSERT_TRUE(fake);
    auto opened = cli::openLink(addressFor(grabtest::addressOf(*fake)), cli::kDefaultBaud, 1s);
    ASSERT_GE(opened.link.fd, 0) << opened.error;
    std::uint8_t buffer[16];
    // Nothing was sent to the fake, so it has nothing to answer and the whole 300 ms pass without
    // a byte.
    const auto result = cli::readSome(opened.link, buffer, 300ms);
    EXPECT_EQ(result.outcome, cli::ChunkOutcome::TimedOut);
    EXPECT_EQ(result.error, "the instrument sent nothing for 300 ms");
    opened.link = cli::Link{};
    grabtest::finishFake(*fake);
}

TEST(DurationText, ReadsAsAPersonWritesIt) {
    // Trailing zeros go but inner ones stay: 1500 ms gives 1.5, while 2050 ms must keep the zero
    // in 2.05.
    EXPECT_EQ(cli::durationText(15000ms), "15 s");
    EXPECT_EQ(cli::durationText(300ms), "300 ms");
    EXPECT_EQ(cli::durationText(1500ms), "1.5 s");
    EXPECT_EQ(cli::durationText(2050ms), "2.05 s");
}

}  // namespace
