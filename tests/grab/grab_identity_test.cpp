// Grabs that ask the instrument what it is before the dump command: the question on the same
// connection, once a series, the model and serial number in the pictures and in {model}, and
// instruments that do not answer it.
#include <gtest/gtest.h>

#include <sstream>

#include "capture/identity.h"
#include "cli/grab_command.h"
#include "tests/capture/fake_instrument.h"
#include "tests/grab/grab_from_fake.h"
#include "tests/support/dump_writer.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using grabtest::Behaviour;
using grabtest::grabFrom;
using grabtest::nameOf;
using grabtest::Transport;

constexpr std::string_view kCatalog = "CH1,CH2";
// The text a picture must carry for the identity the fake sends by default. It is searched for
// byte for byte, so it has to change together with kFakeIdentity.
constexpr std::string_view kSource = "HAMEG HMO1024, serial number 012345678";

// Repeats one pair after the opening and origin until the list holds at least 250 bytes, then
// closes the pass. Each call builds the same bytes, so a test can send the list and later rebuild
// it to work out the file it expects.
std::vector<std::uint8_t> shortList() {
    testsupport::DumpWriter writer;
    writer.opening().origin(0x8800, 0x0800);
    while (writer.bytes.size() < 250) writer.pair(0xA0, 0x40);
    return writer.endOfPass().bytes;
}

// A fake that sends a well-formed dump and the given text as its identity. An empty identity makes
// it stay silent when asked, which the test of unanswered questions relies on.
Behaviour answering(std::string_view identity = grabtest::kFakeIdentity) {
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(shortList(), kCatalog);
    behaviour.identity = identity;
    return behaviour;
}

// Puts the scratch folder in front of the name pattern, so that all files of a grab land where the
// test looks. The address is left out because grabFrom fills it in.
cli::GrabSettings settingsIn(const testsupport::ScratchFolder& folder, std::string_view name) {
    cli::GrabSettings settings;
    settings.nameTemplate = (folder.path / name).string();
    settings.timeout = 5s;
    return settings;
}

// A PNG text chunk holds its keyword, one zero byte and then the value. The zero byte is built by
// count, since a "\0" literal would be taken as an empty C string and vanish from the search text.
std::string pngText(std::string_view key, std::string_view value) {
    return std::string(key) + std::string(1, '\0') + std::string(value);
}

TEST(GrabIdentity, AsksBeforeTheDumpAndPutsTheInstrumentInThePicturesAndTheName) {
    for (const Transport transport : {Transport::Tcp, Transport::PseudoTerminal}) {
        SCOPED_TRACE(nameOf(transport));
        const testsupport::ScratchFolder folder;
        const auto png = grabFrom(transport, answering(), settingsIn(folder, "scope-{model}"));
        ASSERT_EQ(png.exitCode, 0) << png.err;
        EXPECT_EQ(png.err, "");
        // Asked exactly once although both the file name and the picture need the answer.
        EXPECT_EQ(png.report.identityQuestions, 1u);
        EXPECT_EQ(png.report.received, grabtest::kDumpCommandLine) << "the dump after it";
        // Standard output lists the answer file first and its picture second, one path to a line,
        // with {model} replaced by HMO1024 in both.
        EXPECT_EQ(png.out, (folder.path / "scope-HMO1024.dump").string() + "\n" +
                               (folder.path / "scope-HMO1024.png").string() + "\n");
        EXPECT_NE(testsupport::readAll(folder.path / "scope-HMO1024.png")
                      .find(pngText("Source", kSource)),
                  std::string::npos);

        // The SVG carries the same text in its dc:source element, so the second grab checks that
        // the identity reaches both picture formats.
        auto svgSettings = settingsIn(folder, "vector-{model}");
        svgSettings.picture.format = picture::Format::Svg;
        const auto svg = grabFrom(transport, answering(), svgSettings);
        ASSERT_EQ(svg.exitCode, 0) << svg.err;
        EXPECT_NE(testsupport::readAll(folder.path / "vector-HMO1024.svg")
                      .find("<dc:source>" + std::string(kSource) + "</dc:source>"),
                  std::string::npos);
    }
}

TEST(GrabIdentity, LeavesTheInstrumentOutWithoutMetadataOrWhenToldNotToAsk) {
    const testsupport::ScratchFolder folder;
    auto bare = settingsIn(folder, "bare");
    // Asking is switched on here, so the missing Source text can only come from noMetadata and not
    // from a question that was never put.
    bare.identify = true;
    bare.picture.noMetadata = true;
    const auto withoutMetadata = grabFrom(Transport::Tcp, answering(), bare);
    ASSERT_EQ(withoutMetadata.exitCode, 0) << withoutMetadata.err;
    EXPECT_EQ(testsupport::readAll(folder.path / "bare.png").find("Source"), std::string::npos);

    // The pattern needs a model but asking is forbidden: the refusal wins, and {model} becomes
    // "unknown" instead of failing the grab.
    auto quiet = settingsIn(folder, "unasked-{model}");
    quiet.identify = false;
    const auto unasked = grabFrom(Transport::Tcp, answering(), quiet);
    ASSERT_EQ(unasked.exitCode, 0) << unasked.err;
    EXPECT_EQ(unasked.report.identityQuestions, 0u);
    EXPECT_TRUE(fs::exists(folder.path / "unasked-unknown.dump"));
    EXPECT_EQ(testsupport::readAll(folder.path / "unasked-unknown.png").find("Source"),
              std::string::npos);
}

// Unless told: over a serial port, where the question costs a capture little, and for a name
// that needs the model; not over the network, where it would cost a fast capture a fifth.
TEST(GrabIdentity, AsksByDefaultOverASerialPortOrForTheModelsName) {
    const struct {
        Transport transport;
        const char* name;
        // Empty leaves the decision to grab; true and false stand for --identify and
        // --no-identify. The second row shows {model} alone turning the question on over TCP, and
        // the last shows an explicit false overriding the serial default.
        std::optional<bool> identify;
        std::size_t questions;
    } cases[] = {
        {Transport::Tcp, "plain", std::nullopt, 0},
        {Transport::Tcp, "{model}", std::nullopt, 1},
        {Transport::Tcp, "plain", true, 1},
        {Transport::PseudoTerminal, "plain", std::nullopt, 1},
        {Transport::PseudoTerminal, "plain", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + nameOf(c.transport) +
                     (c.identify ? (*c.identify ? ", --identify" : ", --no-identify") : ""));
        // A new folder for each case, since several of them save under the same name, "plain", and
        // would otherwise be numbered around one another.
        const testsupport::ScratchFolder folder;
        auto settings = settingsIn(folder, c.name);
        settings.identify = c.identify;
        const auto grab = grabFrom(c.transport, answering(), settings);
        ASSERT_EQ(grab.exitCode, 0) << grab.err;
        EXPECT_EQ(grab.report.identityQuestions, c.questions);
    }
}

TEST(GrabIdentity, AsksOnceForAWholeSeries) {
    const testsupport::ScratchFolder folder;
    Behaviour behaviour = answering();
    // Each capture of the series takes a connection of its own, so the fake has to accept three;
    // served below confirms that all three were used.
    behaviour.connections = 3;
    auto settings = settingsIn(folder, "{model}-{n}");
    settings.count = 3;
    const auto grab = grabFrom(Transport::Tcp, behaviour, settings);
    ASSERT_EQ(grab.exitCode, 0) << grab.err;
    EXPECT_EQ(grab.report.served, 3u);
    EXPECT_EQ(grab.report.identityQuestions, 1u);
    // With one question for three captures, the second and third pictures can only show the source
    // if the first answer was kept for the whole series.
    for (const char* name : {"HMO1024-1.png", "HMO1024-2.png", "HMO1024-3.png"}) {
        EXPECT_NE(testsupport::readAll(folder.path / name).find(pngText("Source", kSource)),
                  std::string::npos)
            << name;
    }
}

// An instrument names itself as it likes; the files stay where the pattern puts them.
TEST(GrabIdentity, AModelThatLooksLikeAPathStaysOneName) {
    const testsupport::ScratchFolder folder;
    // The model is the second comma-separated field, "../../x/NUL". Its dots and slashes each turn
    // into an underscore: six for "../../", then "x", one for the last slash, then "NUL".
    const auto grab = grabFrom(Transport::Tcp, answering("EVIL,../../x/NUL,1,1\n"),
                               settingsIn(folder, "{model}"));
    ASSERT_EQ(grab.exitCode, 0) << grab.err;
    // Listing the whole folder shows that both files are in it under one flat name and that no
    // subfolder was made.
    EXPECT_EQ(testsupport::namesIn(folder.path),
              (std::vector<std::string>{"______x_NUL.dump", "______x_NUL.png"}));
}

// An answer that comes after the grab stopped waiting for it, ahead of the dump, is still the
// instrument's name, not a dump that does not start with its block.
TEST(GrabIdentity, TakesAnIdentityThatComesLateAheadOfTheDump) {
    for (const Transport transport : {Transport::Tcp, Transport::PseudoTerminal}) {
        SCOPED_TRACE(nameOf(transport));
        const testsupport::ScratchFolder folder;
        Behaviour behaviour = answering();
        // The identity arrives 300 ms after grab has given up waiting, so it stands in the stream
        // in front of the dump's block. Deriving the delay from the constant keeps it late if the
        // wait is changed.
        behaviour.identityDelay = capture::kIdentityWaitBeforeCapture + 300ms;
        const auto grab = grabFrom(transport, behaviour, settingsIn(folder, "scope-{model}"));
        ASSERT_EQ(grab.exitCode, 0) << grab.err;
        // No warning either: a late answer counts in full, and the model still reaches the file
        // name, which therefore cannot be settled before the dump is read.
        EXPECT_EQ(grab.err, "");
        EXPECT_NE(testsupport::readAll(folder.path / "scope-HMO1024.png")
                      .find(pngText("Source", kSource)),
                  std::string::npos);
        // Compares the whole saved file, so an identity line left in front of the display list
        // would show.
        const auto file = testsupport::answerFile(shortList(), kCatalog);
        EXPECT_EQ(testsupport::readAll(folder.path / "scope-HMO1024.dump"),
                  std::string(file.begin(), file.end()));
    }
}

// One way of failing to identify, with the part of the warning that gives its reason.
struct Unanswered {
    const char* name;
    std::string identity;  // what the fake sends to *IDN?
    const char* warning;
};

// Each goes on without the identity, well before the timeout, and says why.
TEST(GrabIdentity, GoesOnWithoutAnInstrumentThatDoesNotIdentify) {
    const Unanswered cases[] = {
        {"silent", "", "the instrument sent nothing for 500 ms before the answer began"},
        {"notAnIdentity", "ERROR\n", "the answer to *IDN? is no identification"},
    };
    for (const Transport transport : {Transport::Tcp, Transport::PseudoTerminal}) {
        for (const Unanswered& unanswered : cases) {
            SCOPED_TRACE(std::string(unanswered.name) + " " + nameOf(transport));
            const testsupport::ScratchFolder folder;
            auto settings = settingsIn(folder, "scope-{model}");
            // Far longer than the 500 ms the silent case waits, so that using up the general
            // timeout on the question would be told apart from the question's own short limit.
            settings.timeout = 10s;
            const auto started = std::chrono::steady_clock::now();
            const auto grab = grabFrom(transport, answering(unanswered.identity), settings);
            const auto took = std::chrono::steady_clock::now() - started;
            ASSERT_EQ(grab.exitCode, 0) << grab.err;
            EXPECT_LT(took, settings.timeout) << "the question's wait is bounded on its own";
            EXPECT_NE(grab.err.find(unanswered.warning), std::string::npos) << grab.err;
            // Both reasons end in the same consequence, which is checked apart from the reason
            // itself.
            EXPECT_NE(grab.err.find("; the pictures go without the instrument's name"),
                      std::string::npos)
                << grab.err;
            EXPECT_TRUE(fs::exists(folder.path / "scope-unknown.png"));
            EXPECT_EQ(testsupport::readAll(folder.path / "scope-unknown.png").find("Source"),
                      std::string::npos);
        }
    }
}

}  // namespace
