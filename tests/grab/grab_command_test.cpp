// Whole grabs against the fake instrument: what reaches the instrument, what is saved, what
// is rendered, and how each kind of broken or missing answer ends.
#include "cli/grab_command.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <future>
#include <limits>
#include <sstream>

#include "answer/render_answer.h"
#include "cli/picture_metadata.h"
#include "tests/capture/fake_instrument.h"
#include "tests/grab/grab_from_fake.h"
#include "tests/grab/run_program.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/dump_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using grabtest::Behaviour;
using grabtest::grabFrom;
using grabtest::Ending;
using grabtest::Transport;

// The sources are joined by bare commas, as on the wire; the picture's comment chunk is expected
// to put a blank after each comma.
constexpr std::string_view kCatalog = "CH1,CH2,POD1";
// Short, so the silence tests end quickly; generous against a loaded machine otherwise.
constexpr auto kShortTimeout = 300ms;
// Upper bound for a run of the real program, and for the wait on the fake's first bytes before
// Ctrl-C is sent. It is there to end a hung test, not to measure speed.
constexpr auto kProgramBound = 20s;

// Turns bytes into the string type that readAll results are compared with. The range constructor
// keeps zero bytes, so the comparisons cover the whole file.
std::string bytesAsText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// What `velumar render` makes of an answer file with these picture options.
std::string renderedPicture(const std::vector<std::uint8_t>& file,
                            const cli::PictureOptions& picture) {
    // Without a chosen format the expected picture is a PNG, which is why the tests that leave the
    // format alone look for a .png beside the answer file.
    const picture::Format format = picture.format.value_or(picture::Format::Png);
    const auto result = cli::renderAnswer(file, static_cast<std::int64_t>(file.size()),
                                          cli::renderOptionsFor(picture), format, {});
    // EXPECT does not leave a function that returns a value, so the failure is recorded here and
    // the empty string returned below keeps the result from being drawn.
    EXPECT_TRUE(result.indexed);
    if (!result.indexed) return {};
    return bytesAsText(picture::encode(format, picture::drawnOf(result)));
}

// Without the text chunks, whose time would differ from render's: the pixels and the rest of
// the file are what is compared. GrabMetadata checks the chunks.
cli::GrabSettings settingsFor(const fs::path& output, std::chrono::milliseconds timeout = 5s) {
    cli::GrabSettings settings;
    // An empty path leaves the naming to the grab, which the tests on default names and name
    // templates rely on.
    settings.output = output;
    settings.timeout = timeout;
    settings.picture.noMetadata = true;
    return settings;
}

// One way an instrument may frame the same answer. The separator stands between the display list
// and the catalog, the line end after the catalog.
struct GoodAnswer {
    std::string name;
    Transport transport;
    std::string separator;
    std::string lineEnd;
    std::size_t chunkSize;  // 0: one write
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GoodAnswer& value, std::ostream* os) { *os << value.name; }

class GoodGrab : public testing::TestWithParam<GoodAnswer> {};

// The expected file is built from the list and catalog alone, without the separator, line end or
// chunk size. All the forms must therefore save identical bytes, which shows that the wire framing
// does not leak into the file.
TEST_P(GoodGrab, SavesTheDropLayoutAndRendersItAsRenderWould) {
    const auto& form = GetParam();
    const testsupport::ScratchFolder folder;
    const auto list = grabtest::realisticList();
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(list, kCatalog, form.separator, form.lineEnd);
    behaviour.chunkSize = form.chunkSize;

    const auto grab = grabFrom(form.transport, behaviour, settingsFor(folder.path / "scope.dump"));

    ASSERT_EQ(grab.exitCode, cli::kExitSuccess) << grab.err;
    // An exact match, so the grab may send this one command line and nothing before or after it.
    EXPECT_EQ(grab.report.received, grabtest::kDumpCommandLine);
    EXPECT_TRUE(grab.report.error.empty()) << grab.report.error;
    const auto expectedFile = testsupport::answerFile(list, kCatalog);
    EXPECT_EQ(testsupport::readAll(folder.path / "scope.dump"), bytesAsText(expectedFile));
    EXPECT_EQ(testsupport::readAll(folder.path / "scope.png"), renderedPicture(expectedFile, {}));
    // Standard output carries the saved paths, one to a line, the answer file first and its
    // picture second. Scripts can read it because nothing else is written there.
    EXPECT_EQ(grab.out, (folder.path / "scope.dump").string() + "\n" +
                            (folder.path / "scope.png").string() + "\n");
    // The full listing, not just a check that both files exist, so a leftover temporary file would
    // fail the test.
    EXPECT_EQ(testsupport::namesIn(folder.path),
              (std::vector<std::string>{"scope.dump", "scope.png"}));
}

// Chunks of 1, 7 and 13 bytes make the block header, the separator and the line end arrive in
// pieces, so the reader cannot count on one read holding a whole part. The pseudo-terminal cases
// send CR and LF through a terminal device, where a line setting that translates them would change
// the saved bytes. The last argument names the tests; GoogleTest needs those names unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, GoodGrab,
    testing::Values(GoodAnswer{"tcpSemicolon", Transport::Tcp, ";", "\n", 0},
                    GoodAnswer{"tcpLineFeed", Transport::Tcp, "\n", "\n", 0},
                    GoodAnswer{"tcpCrLf", Transport::Tcp, "\r\n", "\r\n", 0},
                    GoodAnswer{"tcpByteByByte", Transport::Tcp, ";", "\n", 1},
                    GoodAnswer{"tcpSmallChunks", Transport::Tcp, "\r\n", "\r\n", 7},
                    GoodAnswer{"ptySemicolon", Transport::PseudoTerminal, ";", "\n", 0},
                    GoodAnswer{"ptyCrLf", Transport::PseudoTerminal, "\r\n", "\r\n", 0},
                    GoodAnswer{"ptySmallChunks", Transport::PseudoTerminal, ";", "\r\n", 13}),
    [](const auto& info) { return info.param.name; });

TEST(Grab, WaitsForASlowInstrumentThatNeverPausesPastTheTimeout) {
    // Ten pauses of a third of the timeout: the whole answer takes over three timeouts, and
    // the grab still succeeds, because the timeout bounds silence, not the transfer.
    const testsupport::ScratchFolder folder;
    const auto list = grabtest::realisticList();
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(list, kCatalog);
    // Rounding up gives at most ten pieces: 1000 bytes make chunks of 101, nine full ones and a
    // last one of 91. The added 1 also keeps a tiny answer from yielding 0, which would mean a
    // single write.
    behaviour.chunkSize = behaviour.answer.size() / 10 + 1;
    behaviour.pause = 100ms;
    auto settings = settingsFor(folder.path / "slow.dump", kShortTimeout);
    // Drawing the picture would add to the time measured below and could hide a transfer that was
    // too quick to prove anything.
    settings.noRender = true;

    const auto started = std::chrono::steady_clock::now();
    const auto grab = grabFrom(Transport::Tcp, behaviour, settings);

    ASSERT_EQ(grab.exitCode, cli::kExitSuccess) << grab.err;
    // More than one timeout is enough to show that the limit does not cover the whole transfer.
    // The bound is kept low so that the exact pacing of the fake does not matter.
    EXPECT_GT(std::chrono::steady_clock::now() - started, kShortTimeout);
    EXPECT_EQ(testsupport::readAll(folder.path / "slow.dump"),
              bytesAsText(testsupport::answerFile(list, kCatalog)));
    EXPECT_EQ(testsupport::namesIn(folder.path), (std::vector<std::string>{"slow.dump"}));
}

TEST(Grab, ShowsProgressWhenAskedTo) {
    const testsupport::ScratchFolder folder;
    const auto list = grabtest::realisticList();
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(list, kCatalog);
    behaviour.chunkSize = 512;
    auto settings = settingsFor(folder.path / "scope.dump");
    settings.noRender = true;
    settings.progress = true;

    const auto grab = grabFrom(Transport::Tcp, behaviour, settings);

    ASSERT_EQ(grab.exitCode, cli::kExitSuccess) << grab.err;
    // Progress counts the bytes of the display list only, so the total is the list size without
    // the block header, separator and catalog.
    const std::string total = std::to_string(list.size());
    // The carriage return redraws the line in place, and the line feed comes with the final count,
    // so later messages start on a fresh line. Only this last state is checked, because the steps
    // before it depend on how the reads fall.
    EXPECT_NE(grab.err.find("\rreceiving the display list: " + total + " of " + total +
                            " bytes (100%)\n"),
              std::string::npos)
        << grab.err;
}

TEST(Grab, QuietWithoutProgress) {
    const testsupport::ScratchFolder folder;
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(grabtest::realisticList(), kCatalog);
    behaviour.chunkSize = 512;
    const auto grab = grabFrom(Transport::Tcp, behaviour, settingsFor(folder.path / "scope.dump"));
    ASSERT_EQ(grab.exitCode, cli::kExitSuccess) << grab.err;
    // The chunked answer gives progress plenty of chances to appear, yet the whole error stream
    // must stay empty unless the setting asks for it.
    EXPECT_EQ(grab.err, "");
}

TEST(Grab, HonoursThePictureOptionsAndNoRender) {
    const testsupport::ScratchFolder folder;
    const auto list = grabtest::realisticList();
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(list, kCatalog);

    auto settings = settingsFor(folder.path / "small.dump");
    settings.picture.side = 512;
    settings.picture.blackWhite = true;
    settings.picture.noTitle = true;
    // The format also decides the file extension, so the picture is expected as small.bmp.
    settings.picture.format = picture::Format::Bmp;
    const auto grab = grabFrom(Transport::Tcp, behaviour, settings);
    ASSERT_EQ(grab.exitCode, cli::kExitSuccess) << grab.err;
    // The same picture options go to the grab and to the expected rendering, so an option the grab
    // dropped on the way would show up as a difference in the file.
    EXPECT_EQ(testsupport::readAll(folder.path / "small.bmp"),
              renderedPicture(testsupport::answerFile(list, kCatalog), settings.picture));

    // The second grab shares the folder with the first. The listing at the end then shows that
    // noRender added one file and left the earlier two in place.
    auto bare = settingsFor(folder.path / "bare.dump");
    bare.noRender = true;
    const auto saveOnly = grabFrom(Transport::Tcp, behaviour, bare);
    ASSERT_EQ(saveOnly.exitCode, cli::kExitSuccess) << saveOnly.err;
    EXPECT_EQ(saveOnly.out, (folder.path / "bare.dump").string() + "\n");
    EXPECT_EQ(testsupport::namesIn(folder.path),
              (std::vector<std::string>{"bare.dump", "small.bmp", "small.dump"}));
}

// The picture of a grab names its answer file, the sources and the time the answer came in.
TEST(GrabMetadata, NamesTheAnswerFileTheSourcesAndTheTimeOfTheGrab) {
    const testsupport::ScratchFolder folder;
    const auto list = grabtest::realisticList();
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(list, kCatalog, ";", "\n");
    cli::GrabSettings settings = settingsFor(folder.path / "scope.dump");
    // Turns the text chunks back on, which settingsFor switches off for the comparisons of whole
    // pictures.
    settings.picture.noMetadata = false;
    // Cut to whole seconds because the stamp has no fraction: a grab made within the same second
    // would otherwise seem to lie before its own start.
    const auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const auto grab = grabFrom(Transport::Tcp, behaviour, settings);
    const auto after = std::chrono::system_clock::now();
    ASSERT_EQ(grab.exitCode, cli::kExitSuccess) << grab.err;

    const std::string picture = testsupport::readAll(folder.path / "scope.png");
    // A PNG text chunk holds its keyword, a zero byte and then the text. The explicit lengths are
    // needed because a string built from the literal alone would stop at that zero: Title is 5,
    // the zero 1 and scope.dump 10, which makes 16. Adjust the number whenever the text changes.
    const std::string title("Title\0scope.dump", 16);
    const std::string sources("Comment\0CH1, CH2, POD1", 22);
    EXPECT_NE(picture.find(title), std::string::npos);
    EXPECT_NE(picture.find(sources), std::string::npos);
    const std::string timeKey("Creation Time\0", 14);
    const std::size_t at = picture.find(timeKey);
    ASSERT_NE(at, std::string::npos);
    // Twenty characters is the length of YYYY-MM-DDThh:mm:ssZ. With fixed widths and the largest
    // unit first, comparing the strings as text also compares the times, which the next check
    // uses.
    const std::string stamp = picture.substr(at + timeKey.size(), 20);
    EXPECT_TRUE(stamp >= cli::rfc3339(before) && stamp <= cli::rfc3339(after)) << stamp;
}

TEST(Grab, SavesAnEmptyCatalogWhenTheInstrumentEndsTheLine) {
    const testsupport::ScratchFolder folder;
    const auto list = grabtest::realisticList();
    Behaviour behaviour;
    // The catalog is empty but its line end still arrives, and that is what separates this success
    // from the noCatalog failures below, where the stream stops right after the display list.
    behaviour.answer = grabtest::wireAnswer(list, "", ";", "\n");
    const auto grab = grabFrom(Transport::Tcp, behaviour, settingsFor(folder.path / "bare.dump"));
    ASSERT_EQ(grab.exitCode, cli::kExitSuccess) << grab.err;
    const auto expectedFile = testsupport::answerFile(list, "");
    EXPECT_EQ(testsupport::readAll(folder.path / "bare.dump"), bytesAsText(expectedFile));
    EXPECT_EQ(testsupport::readAll(folder.path / "bare.png"), renderedPicture(expectedFile, {}));
}

TEST(Grab, NumbersRepeatedGrabsUnderTheDefaultName) {
    const testsupport::ScratchFolder folder;
    // The current folder belongs to the whole process, so it has to be put back before the test
    // ends. That is why the loop uses EXPECT: an ASSERT would return early and leave later tests
    // in the scratch folder.
    const fs::path before = fs::current_path();
    fs::current_path(folder.path);
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(grabtest::realisticList(), kCatalog);
    std::vector<std::string> saved;
    for (int i = 0; i < 2; ++i) {
        const auto grab = grabFrom(Transport::Tcp, behaviour, settingsFor({}));
        EXPECT_EQ(grab.exitCode, cli::kExitSuccess) << grab.err;
        // The first line of the output is the answer file's path; the picture's path follows on
        // the second.
        saved.push_back(grab.out.substr(0, grab.out.find('\n')));
    }
    fs::current_path(before);

    ASSERT_EQ(saved.size(), 2u);
    // Both grabs may fall within the same second, so the names have to differ even when the clock
    // does not move between them.
    EXPECT_NE(saved[0], saved[1]);
    for (const auto& name : saved) {
        const fs::path path(name);
        EXPECT_TRUE(path.filename().string().starts_with("velumar-")) << name;
        EXPECT_EQ(path.extension(), ".dump") << name;
        EXPECT_TRUE(fs::exists(folder.path / path)) << name;
        EXPECT_TRUE(fs::exists(folder.path / fs::path(path).replace_extension(".png"))) << name;
    }
    // Two answer files and two pictures, so the second grab replaced nothing of the first.
    EXPECT_EQ(testsupport::namesIn(folder.path).size(), 4u);
}

struct FailedAnswer {
    std::string name;
    Transport transport;
    std::string stream;  // what the fake sends
    // How many bytes of the stream go out before the ending takes effect. With kShortHeader.size()
    // + 100 the header and 100 of the 300 list bytes arrive, which is the count the messages
    // quote.
    std::size_t sendOnly;
    Ending ending;
    std::string messagePart;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FailedAnswer& value, std::ostream* os) { *os << value.name; }

// A display list of 300 bytes and its wire forms, whole or in part.
const std::vector<std::uint8_t> kShortList = [] {
    testsupport::DumpWriter writer;
    writer.opening().origin(0x8800, 0x0800);
    while (writer.bytes.size() < 298) writer.pair(0xA0, 0x0A);
    // The loop fills the list up to 298 bytes and the end of the pass brings it to 300. The
    // messages expected below quote that total, so a change of length here has to be made there
    // too.
    writer.endOfPass();
    return writer.bytes;
}();
// Header and block are computed from the constants above them at program start. Within one source
// file that happens from top to bottom, so this order must stay.
const std::string kShortHeader = testsupport::blockHeader(kShortList.size());
const std::string kShortBlock = kShortHeader + bytesAsText(kShortList);
// Larger than any stream can be, so the cut never takes effect and the whole stream is sent.
constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();

class FailedGrab : public testing::TestWithParam<FailedAnswer> {};

// Whatever goes wrong, the outcome has the same shape: the failure exit code, a message saying how
// far the answer got, nothing on standard output and an empty folder. The short timeout matters to
// the text as well, since the silence messages quote its 300 ms.
TEST_P(FailedGrab, ExitsWithAMessageAndLeavesNoFile) {
    const auto& failed = GetParam();
    const testsupport::ScratchFolder folder;
    Behaviour behaviour;
    behaviour.answer.assign(failed.stream.begin(), failed.stream.end());
    behaviour.sendOnly = failed.sendOnly;
    behaviour.ending = failed.ending;

    const auto grab = grabFrom(failed.transport, behaviour,
                               settingsFor(folder.path / "scope.dump", kShortTimeout));

    EXPECT_EQ(grab.exitCode, cli::kExitFailure);
    // The command must have gone out in full, so that the failure comes from the answer and not
    // from the request.
    EXPECT_EQ(grab.report.received, grabtest::kDumpCommandLine);
    EXPECT_NE(grab.err.find(failed.messagePart), std::string::npos) << grab.err;
    EXPECT_EQ(grab.out, "");
    EXPECT_TRUE(testsupport::namesIn(folder.path).empty()) << "a file was left behind";
}

// The cases walk through the answer from before its first byte to the last line end. AwaitHangUp
// leaves the grab waiting in silence, while Close ends the connection, and the two must be told
// apart in the message. A header for 300 bytes takes at least five characters, so a cut after 3
// falls inside it. #9900000000 announces nine digits, 900000000 bytes, and is refused although no
// data follows. In lengthMismatch the catalog is counted as list data: abc;CH1 and the line feed
// make 8 of 300 bytes.
INSTANTIATE_TEST_SUITE_P(
    Answers, FailedGrab,
    testing::Values(
        FailedAnswer{"silentFromTheStart", Transport::Tcp, "", kAll, Ending::AwaitHangUp,
                     "the instrument sent nothing for 300 ms before the answer began"},
        FailedAnswer{"silentInsideTheBlock", Transport::Tcp, kShortBlock, kShortHeader.size() + 100,
                     Ending::AwaitHangUp, "sent nothing for 300 ms after 100 of 300 bytes"},
        FailedAnswer{"silentInsideTheBlockOnThePort", Transport::PseudoTerminal, kShortBlock,
                     kShortHeader.size() + 100, Ending::AwaitHangUp,
                     "sent nothing for 300 ms after 100 of 300 bytes"},
        FailedAnswer{"closedInsideTheBlock", Transport::Tcp, kShortBlock, kShortHeader.size() + 100,
                     Ending::Close, "closed the connection after 100 of 300 bytes"},
        FailedAnswer{"closedInsideTheHeader", Transport::Tcp, kShortBlock, 3, Ending::Close,
                     "closed the connection inside the block header"},
        FailedAnswer{"malformedHeader", Transport::Tcp,
                     "#3x00" + bytesAsText(kShortList) + ";CH1\n", kAll, Ending::AwaitHangUp,
                     "block header is malformed"},
        FailedAnswer{"indefiniteLength", Transport::Tcp, "#0" + bytesAsText(kShortList) + "\n",
                     kAll, Ending::AwaitHangUp, "indefinite length (#0)"},
        FailedAnswer{"indefiniteLengthOnThePort", Transport::PseudoTerminal,
                     "#0" + bytesAsText(kShortList) + "\n", kAll, Ending::AwaitHangUp,
                     "indefinite length (#0)"},
        FailedAnswer{"tooLarge", Transport::Tcp, "#9900000000", kAll, Ending::AwaitHangUp,
                     "more than the 64 MiB"},
        FailedAnswer{"lengthMismatch", Transport::Tcp, kShortHeader + "abc;CH1\n", kAll,
                     Ending::Close, "closed the connection after 8 of 300 bytes"},
        FailedAnswer{
            "noCatalogConnectionClosed", Transport::Tcp, kShortBlock, kAll, Ending::Close,
            "closed the connection after the display list, before the trace-source catalog"},
        FailedAnswer{"noCatalogSilence", Transport::Tcp, kShortBlock, kAll, Ending::AwaitHangUp,
                     "sent nothing for 300 ms after the display list, before the trace-source "
                     "catalog"},
        FailedAnswer{"catalogLineNeverEnds", Transport::Tcp, kShortBlock + "\nCH1,CH2", kAll,
                     Ending::Close, "inside the trace-source catalog, before its line end"}),
    [](const auto& info) { return info.param.name; });

TEST(Grab, TellsAPortWhoseOtherEndWentAwayAsClosed) {
    // The pause lets the first part be read: a pseudo-terminal whose master closes drops what
    // its other end has not read yet.
    const testsupport::ScratchFolder folder;
    Behaviour behaviour;
    behaviour.answer.assign(kShortBlock.begin(), kShortBlock.end());
    behaviour.chunkSize = 64;
    behaviour.pause = 100ms;
    // Two chunks of 64 bytes, header included, so the port goes away well inside the 300-byte
    // list.
    behaviour.sendOnly = 128;
    behaviour.ending = Ending::Close;

    // Two seconds leaves ample room beyond the 100 ms pauses, so the end of the port is noticed
    // before the silence limit could be blamed instead.
    const auto grab =
        grabFrom(Transport::PseudoTerminal, behaviour, settingsFor(folder.path / "scope.dump", 2s));

    EXPECT_EQ(grab.exitCode, cli::kExitFailure);
    // The message is matched only up to the byte count, because how much was read before the port
    // closed depends on timing.
    EXPECT_NE(grab.err.find("the instrument closed the connection after "), std::string::npos)
        << grab.err;
    EXPECT_TRUE(testsupport::namesIn(folder.path).empty());
}

TEST(Grab, ChecksTheOutputFolderBeforeTouchingTheInstrument) {
    const testsupport::ScratchFolder folder;
    auto settings = settingsFor(folder.path / "missing" / "scope.dump");
    // The address is well formed, so the run gets past the usage checks and the missing folder is
    // what stops it.
    settings.address = "127.0.0.1:9";  // never contacted
    std::ostringstream out, err;
    EXPECT_EQ(cli::runGrab(settings, out, err), cli::kExitFailure);
    // Compared whole: a connection attempt would have added a message of its own.
    EXPECT_EQ(err.str(), (folder.path / "missing").string() + ": no such folder\n");
}

struct Misuse {
    std::string name;
    std::string address;
    fs::path output;
    unsigned baud;
    std::string messagePart;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Misuse& value, std::ostream* os) { *os << value.name; }

class GrabMisuse : public testing::TestWithParam<Misuse> {};

// No fake runs here, so the refusal has to come from the settings alone. It ends with the usage
// exit code, unlike a missing folder or a broken answer, which end with the failure code.
TEST_P(GrabMisuse, IsAUsageError) {
    const auto& misuse = GetParam();
    cli::GrabSettings settings;
    settings.address = misuse.address;
    settings.output = misuse.output;
    settings.baud = misuse.baud;
    std::ostringstream out, err;
    EXPECT_EQ(cli::runGrab(settings, out, err), cli::kExitUsage);
    EXPECT_NE(err.str().find(misuse.messagePart), std::string::npos) << err.str();
}

// Each case has one fault and is otherwise usable; cases that are not about the speed pass the
// default baud so that it cannot be the reason. In pictureOverAnswer the answer file is scope.png,
// and the picture, a PNG by default, would get that same name. Port 99999 lies above the highest
// TCP port, 65535.
INSTANTIATE_TEST_SUITE_P(
    Settings, GrabMisuse,
    testing::Values(Misuse{"windowsPort", "COM3", {}, capture::kDefaultBaud, "Windows port name"},
                    Misuse{
                        "badPort", "127.0.0.1:99999", {}, capture::kDefaultBaud, "no usable port"},
                    Misuse{"oddBaud", "/dev/ttyACM0", {}, 12345, "--baud 12345"},
                    Misuse{"standardOutput", "127.0.0.1", "-", capture::kDefaultBaud,
                           "standard output cannot take it"},
                    Misuse{"pictureOverAnswer", "127.0.0.1", "scope.png", capture::kDefaultBaud,
                           "the picture would replace the answer file scope.png"},
                    Misuse{"webAddress",
                           "http://192.168.1.50/",
                           {},
                           capture::kDefaultBaud,
                           "give the instrument's host name or address, without http://"}),
    [](const auto& info) { return info.param.name; });

TEST(Grab, LeavesAnUnrelatedPictureOfTheNextFreeNameAlone) {
    const testsupport::ScratchFolder folder;
    std::ofstream(folder.path / "scope.dump") << "an earlier grab";
    std::ofstream(folder.path / "scope-1.png") << "not grab's";
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(kShortList, kCatalog);
    cli::GrabSettings settings = settingsFor({});
    // The template has no {n}, so a number is added only when the plain name is taken. scope fails
    // because scope.dump exists, scope-1 because its picture name is in use although scope-1.dump
    // is free, and scope-2 is the first name with both files free.
    settings.nameTemplate = (folder.path / "scope").string();

    const auto grab = grabFrom(Transport::Tcp, behaviour, settings);

    ASSERT_EQ(grab.exitCode, cli::kExitSuccess) << grab.err;
    EXPECT_EQ(grab.out, (folder.path / "scope-2.dump").string() + "\n" +
                            (folder.path / "scope-2.png").string() + "\n");
    // Both older files must keep their contents, which shows that neither half of a pair is
    // overwritten.
    EXPECT_EQ(testsupport::readAll(folder.path / "scope-1.png"), "not grab's");
    EXPECT_EQ(testsupport::readAll(folder.path / "scope.dump"), "an earlier grab");
}

TEST(GrabSeries, SavesEachCaptureUnderItsOwnName) {
    const testsupport::ScratchFolder folder;
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(kShortList, kCatalog);
    // Each capture opens its own connection, so the fake has to accept as many connections as the
    // series has captures.
    behaviour.connections = 3;
    cli::GrabSettings settings = settingsFor({});
    settings.nameTemplate = (folder.path / "bench-{n}").string();
    settings.count = 3;
    // Short, to keep the test quick. The wait of a second expected after failed captures is not
    // wanted here, where they succeed.
    settings.interval = 10ms;

    const auto grab = grabFrom(Transport::Tcp, behaviour, settings);

    ASSERT_EQ(grab.exitCode, cli::kExitSuccess) << grab.err;
    EXPECT_EQ(grab.report.served, 3u);
    // Paths are printed capture by capture, each answer file followed by its picture, with {n}
    // counting from 1.
    std::string expected;
    for (const char* n : {"1", "2", "3"}) {
        expected += (folder.path / ("bench-" + std::string(n) + ".dump")).string() + "\n" +
                    (folder.path / ("bench-" + std::string(n) + ".png")).string() + "\n";
    }
    EXPECT_EQ(grab.out, expected);
    const auto file = bytesAsText(testsupport::answerFile(kShortList, kCatalog));
    EXPECT_EQ(testsupport::readAll(folder.path / "bench-3.dump"), file);
    EXPECT_EQ(testsupport::namesIn(folder.path).size(), 6u);
}

TEST(GrabSeries, GoesOnAfterAFailedCaptureAndSaysHowManyFailed) {
    const testsupport::ScratchFolder folder;
    Behaviour behaviour;
    // Every answer is cut short: each capture fails the same way, and none stops the series.
    behaviour.answer = grabtest::wireAnswer(kShortList, kCatalog);
    // Fifty bytes end inside the 300-byte list. Closing there makes each capture fail quickly,
    // whereas silence would use up the timeout and stretch the time measured below without any
    // wait between captures.
    behaviour.sendOnly = 50;
    behaviour.ending = Ending::Close;
    behaviour.connections = 2;
    cli::GrabSettings settings = settingsFor({});
    settings.nameTemplate = (folder.path / "bench-{n}").string();
    settings.count = 2;

    const auto started = std::chrono::steady_clock::now();
    const auto grab = grabFrom(Transport::Tcp, behaviour, settings);
    const auto took = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(grab.exitCode, cli::kExitFailure);
    // Two connections served means that the second capture was really attempted after the first
    // had failed.
    EXPECT_EQ(grab.report.served, 2u);
    EXPECT_NE(grab.err.find("2 of 2 captures failed"), std::string::npos) << grab.err;
    EXPECT_TRUE(testsupport::namesIn(folder.path).empty());
    // Without --interval too: an instrument that failed is not called again at once, or a
    // series against one switched off would connect thousands of times a second.
    EXPECT_GE(took, 1s);
}

TEST(GrabSeries, StopsAtAFolderThatDoesNotExist) {
    const testsupport::ScratchFolder folder;
    cli::GrabSettings settings = settingsFor({});
    settings.address = "127.0.0.1:9";  // never contacted
    settings.nameTemplate = (folder.path / "missing" / "bench-{n}").string();
    // Three captures are asked for but the message counts 1 of 1: a missing folder would fail the
    // later ones the same way, so the series ends there and the summary counts only the captures
    // tried.
    settings.count = 3;
    std::ostringstream out, err;

    EXPECT_EQ(cli::runGrab(settings, out, err), cli::kExitFailure);
    EXPECT_EQ(err.str(),
              (folder.path / "missing").string() + ": no such folder\n1 of 1 capture failed\n");
    EXPECT_EQ(out.str(), "");
}

// The real program against the fake: the saved file is the fake's answer file byte for byte,
// and its picture is what `velumar render` makes of that answer file.
TEST(GrabProgram, SavesAndRendersWhatTheInstrumentSent) {
    const testsupport::ScratchFolder folder;
    const auto list = grabtest::realisticList();
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(list, kCatalog, "\r\n", "\r\n");
    behaviour.chunkSize = 4096;
    auto fake = grabtest::startFake(Transport::Tcp, behaviour);
    ASSERT_TRUE(fake);

    // Both program runs pass --no-metadata, because the text chunks hold the time and file name
    // and would make two equal pictures differ.
    const auto grab = grabtest::runProgram(
        VELUMAR_PROGRAM,
        {"grab", grabtest::addressOf(*fake), "-o", (folder.path / "grabbed.dump").string(),
         "--timeout", "5s", "--no-metadata"},
        kProgramBound);
    // Collected once the program has ended, when the exchange is over, and before the assertions,
    // since a failing ASSERT leaves the test at once.
    const auto report = grabtest::finishFake(*fake);
    ASSERT_FALSE(grab.timedOut);
    ASSERT_EQ(grab.exitCode, 0) << grab.errors;
    EXPECT_EQ(report.received, grabtest::kDumpCommandLine);
    // The program decides by itself whether to show progress. Here its error stream is captured
    // rather than shown on a terminal, so nothing may appear.
    EXPECT_EQ(grab.errors, "") << "quiet when standard error is no terminal";

    const fs::path sent = folder.path / "sent.dump";
    // Opened in binary mode so that the bytes are written unchanged; this file is both the render
    // input and the reference for the saved answer.
    std::ofstream(sent, std::ios::binary) << bytesAsText(testsupport::answerFile(list, kCatalog));
    const auto render = grabtest::runProgram(
        VELUMAR_PROGRAM,
        {"render", sent.string(), "-o", (folder.path / "rendered.png").string(), "--no-metadata"},
        kProgramBound);
    ASSERT_EQ(render.exitCode, 0) << render.errors;

    EXPECT_EQ(testsupport::readAll(folder.path / "grabbed.dump"), testsupport::readAll(sent));
    const std::string picture = testsupport::readAll(folder.path / "grabbed.png");
    // Without this check, two missing or empty pictures could compare as equal below.
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(picture, testsupport::readAll(folder.path / "rendered.png"));
}

// The first Ctrl-C ends the series at once, even inside a capture that trickles in: the
// captures saved before stay, the one coming in leaves nothing.
TEST(GrabProgram, StopsOnCtrlCInsideTheCaptureInProgress) {
    const testsupport::ScratchFolder folder;
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(kShortList, kCatalog);
    // Slow enough that the second capture is surely still coming in when Ctrl-C arrives.
    behaviour.chunkSize = 50;
    // The list alone needs six chunks of 50 bytes, so an answer takes about half a second or more.
    // That leaves time for the signal to land while the second one is still going out.
    behaviour.pause = 100ms;
    behaviour.connections = 2;
    // Declared before the fake, so it is destroyed after it: the callback holds a reference to the
    // promise and may run while the fake is alive.
    std::promise<void> secondAnswerStarted;
    behaviour.onAnswer = [&secondAnswerStarted](std::size_t connection) {
        // Connections count from 0, so 1 is the second capture. The test also keeps set_value to a
        // single call, as a promise throws when it is set twice.
        if (connection == 1) secondAnswerStarted.set_value();
    };
    auto fake = grabtest::startFake(Transport::Tcp, behaviour);
    ASSERT_TRUE(fake);

    // A count of 0 sets no limit, so the series goes on until Ctrl-C. The long timeout keeps the
    // pauses of the fake from ending a capture first.
    const auto grab =
        grabtest::runProgram(VELUMAR_PROGRAM,
                             {"grab", grabtest::addressOf(*fake), "--count", "0", "--name",
                              (folder.path / "bench-{n}").string(), "--timeout", "5s"},
                             kProgramBound, [&secondAnswerStarted](int child) {
                                 // The wait is bounded: if the second answer never starts, the
                                 // signal is still sent in the end and the checks below fail,
                                 // instead of the test hanging.
                                 secondAnswerStarted.get_future().wait_for(kProgramBound);
                                 ::kill(child, SIGINT);
                             });
    const auto report = grabtest::finishFake(*fake);

    ASSERT_FALSE(grab.timedOut);
    // Ctrl-C is the normal way to end an open series, so it counts as success, unlike the
    // interrupted single grab below, which exits with 130.
    EXPECT_EQ(grab.exitCode, 0) << grab.errors;
    EXPECT_EQ(report.served, 2u);
    EXPECT_NE(grab.errors.find("stopped by Ctrl-C after 1 capture; the one still coming in is "
                               "not saved"),
              std::string::npos)
        << grab.errors;
    EXPECT_EQ(report.error, "the client hung up while the answer was still going out")
        << "the capture ended before its answer did";
    const auto file = bytesAsText(testsupport::answerFile(kShortList, kCatalog));
    EXPECT_EQ(testsupport::readAll(folder.path / "bench-1.dump"), file) << "saved whole";
    // Nothing named bench-2 may remain, neither a finished file nor a partial one.
    EXPECT_EQ(testsupport::namesIn(folder.path),
              (std::vector<std::string>{"bench-1.dump", "bench-1.png"}));
}

TEST(GrabProgram, EndsOneGrabOnCtrlCAtOnceLeavingNoFile) {
    const testsupport::ScratchFolder folder;
    Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(kShortList, kCatalog);
    behaviour.chunkSize = 50;
    behaviour.pause = 100ms;
    std::promise<void> answerStarted;
    // The index is ignored because a single grab asks for one answer, so the promise is set once.
    behaviour.onAnswer = [&answerStarted](std::size_t) { answerStarted.set_value(); };
    auto fake = grabtest::startFake(Transport::Tcp, behaviour);
    ASSERT_TRUE(fake);

    const auto grab = grabtest::runProgram(
        VELUMAR_PROGRAM,
        {"grab", grabtest::addressOf(*fake), "-o", (folder.path / "one.dump").string()},
        kProgramBound, [&answerStarted](int child) {
            // Waiting for the answer to start makes the signal arrive during the transfer. Sent
            // too early, it could reach the program before it handles Ctrl-C and test something
            // else.
            answerStarted.get_future().wait_for(kProgramBound);
            ::kill(child, SIGINT);
        });
    grabtest::finishFake(*fake);

    ASSERT_FALSE(grab.timedOut);
    // SIGINT is signal 2, so 128 + 2 gives 130. No capture was completed, so success would mislead
    // a calling script.
    EXPECT_EQ(grab.exitCode, 130) << "128 + SIGINT, as a shell reports it";
    EXPECT_TRUE(testsupport::namesIn(folder.path).empty());
}

TEST(GrabProgram, FailsCleanlyOnSilence) {
    const testsupport::ScratchFolder folder;
    // A default Behaviour has no answer to send and leaves the connection open, so the program
    // meets silence and not a closed connection.
    auto fake = grabtest::startFake(Transport::Tcp, Behaviour{});
    ASSERT_TRUE(fake);
    const auto grab =
        grabtest::runProgram(VELUMAR_PROGRAM,
                             {"grab", grabtest::addressOf(*fake), "-o",
                              (folder.path / "x.dump").string(), "--timeout", "300ms"},
                             kProgramBound);
    grabtest::finishFake(*fake);
    ASSERT_FALSE(grab.timedOut);
    // A plain number instead of the constant, since this is the value a shell or script sees from
    // the real program.
    EXPECT_EQ(grab.exitCode, 1);
    EXPECT_NE(grab.errors.find("sent nothing for 300 ms before the answer began"),
              std::string::npos)
        << grab.errors;
    EXPECT_TRUE(testsupport::namesIn(folder.path).empty());
}

}  // namespace
