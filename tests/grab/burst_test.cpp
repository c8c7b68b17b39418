// Bytes that come after a complete answer, in the same burst and as a read of their own: grab
// still refuses them and leaves no file, over loopback and a pseudo-terminal alike, while the
// same paced answer with nothing after it is saved.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/grab_command.h"
#include "tests/capture/fake_instrument.h"
#include "tests/support/dump_writer.h"
#include "tests/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
using grabtest::Transport;

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> shortList() {
    testsupport::DumpWriter writer;
    writer.opening().origin(0x8800, 0x0800);
    while (writer.bytes.size() < 250) writer.pair(0xA0, 0x40);
    return writer.endOfPass().bytes;
}

// A list whose last two bytes are line ends, announced without them: the reader takes the
// first for the separator and the second for the end of an empty catalog, so the answer looks
// complete before the real catalog comes.
std::vector<std::uint8_t> listLongerThanAnnounced() {
    std::vector<std::uint8_t> wire = bytesOf(testsupport::blockHeader(shortList().size()));
    const auto list = shortList();
    wire.insert(wire.end(), list.begin(), list.end());
    wire.push_back('\n');
    wire.push_back('\n');
    return wire;
}

struct Burst {
    const char* name;
    std::vector<std::uint8_t> answer;
    std::string trailer;      // the read of its own after the answer; empty: none
    const char* messagePart;  // nullptr: the grab succeeds
};

const Burst kBursts[] = {
    {"nothingAfter", grabtest::wireAnswer(shortList(), "CH1,CH2"), "", nullptr},
    {"extraLine", grabtest::wireAnswer(shortList(), "CH1,CH2"), "CH3\n",
     "the instrument sent more after the trace-source catalog ('CH3\\x0A')"},
    {"moreThanAnnounced", listLongerThanAnnounced(), ";CH1,CH2\n",
     "the instrument sent more after the trace-source catalog (';CH1,CH2\\x0A')"},
};

TEST(GrabBurst, RefusesBytesThatFollowTheAnswerAtItsOwnPace) {
    for (const Transport transport : {Transport::Tcp, Transport::PseudoTerminal}) {
        for (const Burst& burst : kBursts) {
            SCOPED_TRACE(std::string(burst.name) +
                         (transport == Transport::Tcp ? " over tcp" : " over a pty"));
            // Every chunk, the trailer's too, comes the same pause after the one before.
            grabtest::Behaviour behaviour;
            behaviour.answer = burst.answer;
            behaviour.chunkSize = 64;
            behaviour.pause = 40ms;
            behaviour.trailer = bytesOf(burst.trailer);
            auto fake = grabtest::startFake(transport, behaviour);
            ASSERT_TRUE(fake);
            const testsupport::ScratchFolder folder;
            cli::GrabSettings settings;
            settings.address = grabtest::addressOf(*fake);
            settings.output = folder / "scope.dump";
            settings.timeout = 5s;
            settings.noRender = true;
            std::ostringstream out;
            std::ostringstream err;

            const int status = cli::runGrab(settings, out, err);
            const grabtest::Report report = grabtest::finishFake(*fake);

            if (burst.messagePart == nullptr) {
                EXPECT_EQ(status, 0) << err.str();
                EXPECT_EQ(testsupport::namesIn(folder.path).size(), 1u);
                continue;
            }
            EXPECT_EQ(report.error, "") << "the trailer must reach the grab";
            EXPECT_EQ(status, 1);
            EXPECT_NE(err.str().find(burst.messagePart), std::string::npos) << err.str();
            EXPECT_EQ(out.str(), "");
            EXPECT_TRUE(testsupport::namesIn(folder.path).empty()) << "a file was left behind";
        }
    }
}

}  // namespace
