// Captures from the window against a stand-in instrument on loopback: the picture on screen
// and on the clipboard, the answer file kept, the address kept between runs, Live, and what
// the title says when it goes wrong.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "shell/app.h"
#include "shell/captured_file.h"
#include "shell/platform/headless/headless.h"
#include "capture/capture.h"
#include "tests/capture/fake_instrument.h"
#include "tests/capture/port_tree.h"
#include "tests/support/damage.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The reference stays valid while the tests drive the window, so each call reads the state as it
// is at that moment.
const headless::HeadlessState& state() { return headless::state(); }

// The size is compared as well as the bytes, since a 2 by 3 and a 3 by 2 picture hold equally many
// and could otherwise pass as equal.
bool samePixels(const screen::ScreenImage& a, const screen::ScreenImage& b) {
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

// Judged by the window title alone, so a test's idea of a running capture hangs on this wording,
// the same that the F5 test expects in full.
bool capturing() { return state().title.find("hole Bild von") != std::string::npos; }

// Hands the worker's progress and result to the window until the capture has ended.
void awaitCapture() {
    // The window's tasks run first in each round, and the title counts only when that call reports
    // nothing. The loop therefore goes on through a quiet spell while a capture still runs, and
    // through leftover tasks once the title has changed. 200 rounds of 50 ms, about 10 s, bound
    // the wait, so a capture that never ends fails the expectations that follow instead of hanging
    // the test.
    for (int i = 0; i < 200 && (headless::runWindowTasks(50ms) || capturing());) ++i;
}

// A folder that does not exist counts as empty, so a test can ask for "no files" even when no
// capture has created it. The order is whatever the directory gives, which is why callers check
// for exactly one file before taking the front.
std::vector<fs::path> answerFilesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            found.push_back(entry.path());
    return found;
}

// Each test gets a fresh headless state and its own documents folder. Tests that loop over several
// starts repeat the steps of SetUp and the shutdown themselves, because the fixture does them only
// once per test.
class ShellCapture : public testing::Test {
  protected:
    void SetUp() override {
        headless::reset();
        headless::setDocumentsFolder(folder.path);
    }
    // Runs after a failed ASSERT too, and before the scratch folder member is destroyed. Some
    // tests have already shut the shell down by then, so a second call has to be harmless.
    void TearDown() override { shell::shutDown(); }

    // Live opens one connection per frame, so a test passes as many connections as it expects
    // frames. Without answers the fake sends none of the answer's bytes and closes, which the
    // window reports as a connection cut early.
    std::unique_ptr<grabtest::FakeInstrument> fake(std::size_t connections = 1,
                                                   bool answers = true) {
        grabtest::Behaviour behaviour;
        behaviour.answer = grabtest::wireAnswer(grabtest::realisticList(), "CH1,CH2,POD1");
        behaviour.connections = connections;
        if (!answers) {
            behaviour.sendOnly = 0;
            behaviour.ending = grabtest::Ending::Close;
        }
        return grabtest::startFake(grabtest::Transport::Tcp, behaviour);
    }

    fs::path captures() const { return folder.path / "Velumar"; }

    testsupport::ScratchFolder folder;
};

TEST_F(ShellCapture, F5ShowsTheCaptureCopiesItAndKeepsTheAnswerFile) {
    auto instrument = fake();
    ASSERT_TRUE(shell::startUp(nullptr, grabtest::addressOf(*instrument)));
    headless::pressShortcut(platform::Shortcut::F5);
    // Checked before any window task is run, so this title comes from the key press itself and not
    // from the worker.
    EXPECT_EQ(state().titles.back(),
              "Velumar – hole Bild von " + grabtest::addressOf(*instrument) + " …");
    awaitCapture();
    EXPECT_TRUE(grabtest::finishFake(*instrument).answered);

    // One capture leaves exactly one file; its name is then needed for the title.
    const std::vector<fs::path> kept = answerFilesIn(captures());
    ASSERT_EQ(kept.size(), 1u);
    const std::string name = kept.front().filename().string();
    EXPECT_EQ(name.rfind("velumar-", 0), 0u);
    EXPECT_EQ(kept.front().extension(), ".dump");
    EXPECT_EQ(state().title, "Velumar – " + name);

    // The kept file is rendered again here, apart from the window, with default options. Comparing
    // both the shown and the copied picture with it ties all three to the same answer bytes.
    const std::vector<std::uint8_t> bytes = testsupport::readBytes(kept.front());
    const answer::AnswerResult want = answer::renderAnswerFile(bytes, screen::RenderOptions{});
    // An ASSERT, as the image is dereferenced below.
    ASSERT_EQ(want.status, answer::AnswerStatus::Sound);
    ASSERT_EQ(state().shown, headless::Shown::Picture);
    EXPECT_TRUE(samePixels(state().picture, *want.image));
    ASSERT_TRUE(state().clipboardPicture);
    EXPECT_TRUE(samePixels(*state().clipboardPicture, *want.image));
}

TEST_F(ShellCapture, AFailedCaptureSaysWhyAndKeepsThePicture) {
    auto instrument = fake(1, false);  // it takes the command and hangs up
    const std::string address = grabtest::addressOf(*instrument);
    ASSERT_TRUE(shell::startUp(nullptr, address));
    headless::pressShortcut(platform::Shortcut::F5);
    awaitCapture();
    EXPECT_EQ(state().title,
              "Velumar – Holen fehlgeschlagen: Verbindung vorzeitig getrennt (" + address + ")");
    // The preview was on screen before the capture, and a failure leaves it there.
    EXPECT_EQ(state().shown, headless::Shown::Preview);
    EXPECT_TRUE(answerFilesIn(captures()).empty());
}

TEST_F(ShellCapture, AFailedCaptureTitleSaysWhyInGerman) {
    const grabtest::ClosedPort closed;
    const std::string closedPort = "127.0.0.1:" + std::to_string(closed.port);
    grabtest::Behaviour tooLong;
    // A block header: the 9 says that nine digits follow, and these announce 100000000 bytes. No
    // data comes after it, so the capture has to refuse on the announced length alone.
    tooLong.answer = testsupport::bytesOf("#9100000000");
    auto oversized = grabtest::startFake(grabtest::Transport::Tcp, tooLong);
    ASSERT_TRUE(oversized);
    const std::string oversizedAddress = grabtest::addressOf(*oversized);
    const struct {
        std::string address;
        std::string why;
    } cases[] = {
        {closedPort, "Verbindung abgelehnt"},
        {oversizedAddress, "Antwort zu groß"},
        {"http://scope/", "Adresse ungültig"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // Every case is a run of its own, so no title or picture from the case before can satisfy
        // its checks.
        headless::reset();
        headless::setDocumentsFolder(folder.path);
        ASSERT_TRUE(shell::startUp(nullptr, c.address));
        headless::pressShortcut(platform::Shortcut::F5);
        awaitCapture();
        EXPECT_EQ(state().title,
                  "Velumar – Holen fehlgeschlagen: " + c.why + " (" + c.address + ")");
        EXPECT_EQ(state().shown, headless::Shown::Preview);
        shell::shutDown();
    }
    grabtest::finishFake(*oversized);
}

TEST_F(ShellCapture, AddressIsAskedForKeptAndUsedInTheNextRun) {
    ASSERT_TRUE(shell::startUp());
    headless::pressShortcut(platform::Shortcut::F5);  // no address yet: the dialog, cancelled
    EXPECT_EQ(state().textPrompts.size(), 1u);
    EXPECT_EQ(state().title, "Velumar – kein Gerät gewählt");

    // The answer is laid ready first, because choosing item 10 opens the address dialog and takes
    // it at once.
    headless::answerText("COM3 oder so");
    headless::chooseMenuItem(10);
    // Only the beginning of the title is compared; the rest is left open.
    EXPECT_EQ(state().title.rfind("Velumar – Gerät: ", 0), 0u);
    EXPECT_TRUE(state().settings.empty()) << "an address that is none is not kept";

    auto instrument = fake();
    headless::answerText(grabtest::addressOf(*instrument));
    headless::chooseMenuItem(10);
    EXPECT_EQ(state().settings.at("instrument"), grabtest::addressOf(*instrument));
    // No reset between the two runs: the settings have to outlive the shutdown, and the count of
    // prompts goes on as well.
    shell::shutDown();

    ASSERT_TRUE(shell::startUp());  // the next run, with the settings kept
    headless::pressShortcut(platform::Shortcut::F5);
    awaitCapture();
    EXPECT_TRUE(grabtest::finishFake(*instrument).answered);
    EXPECT_EQ(state().shown, headless::Shown::Picture);
    // One prompt from the first F5 and two from the menu make 3; a fourth would mean that the
    // second run had asked again.
    EXPECT_EQ(state().textPrompts.size(), 3u) << "no dialog when an address is kept";
}

TEST_F(ShellCapture, InstrumentOptionWinsForOneRunAndIsNotKept) {
    auto instrument = fake();
    // The kept address lies in a range reserved for documentation, so the capture can succeed only
    // if the option is used in its place.
    headless::putSetting("instrument", "192.0.2.1");
    ASSERT_TRUE(shell::startUp(nullptr, grabtest::addressOf(*instrument)));
    headless::pressShortcut(platform::Shortcut::F5);
    awaitCapture();
    EXPECT_TRUE(grabtest::finishFake(*instrument).answered);
    EXPECT_EQ(state().settings.at("instrument"), "192.0.2.1");
}

TEST_F(ShellCapture, LiveCapturesAgainUntilTurnedOffAndItsItemIsChecked) {
    // Two connections for the two frames taken below.
    auto instrument = fake(2);
    ASSERT_TRUE(shell::startUp(nullptr, grabtest::addressOf(*instrument)));
    headless::pressShortcut(platform::Shortcut::F6);
    awaitCapture();
    // One delay is recorded for each capture that Live schedules, so the count tells how many
    // follow-ups were asked for.
    ASSERT_EQ(state().delays.size(), 1u) << "the next capture is due";
    EXPECT_LE(state().delays.back(), 2000ms);
    headless::rightClickImageArea();
    EXPECT_EQ(state().checksAtOpening.back(), true) << "Live is checked while on";
    // Fires the pending timer by hand, which spares the test the real wait of up to two seconds.
    ASSERT_TRUE(headless::fireTimer());
    awaitCapture();
    EXPECT_EQ(state().pictureShows, 2);
    // No file name in the title, since a Live frame is not written while Live runs.
    EXPECT_EQ(state().title, "Velumar – Aufnahme");
    EXPECT_TRUE(answerFilesIn(captures()).empty()) << "Live keeps no file per frame";
    EXPECT_EQ(state().delays.size(), 2u);

    headless::pressShortcut(platform::Shortcut::F6);
    // Read without running window tasks: the key press that ends Live writes the file itself.
    const std::vector<fs::path> kept = answerFilesIn(captures());
    ASSERT_EQ(kept.size(), 1u) << "only the frame shown when Live stops";
    EXPECT_EQ(state().title, "Velumar – " + kept.front().filename().string() + " – Live aus");
    const answer::AnswerResult frame =
        answer::renderAnswerFile(testsupport::readBytes(kept.front()), screen::RenderOptions{});
    ASSERT_TRUE(frame);
    // The file written at the stop must belong to the frame on screen, not to an earlier one.
    EXPECT_TRUE(samePixels(state().picture, *frame.image));
    ASSERT_TRUE(headless::fireTimer());  // the one due runs, and starts nothing
    EXPECT_FALSE(capturing());
    EXPECT_EQ(grabtest::finishFake(*instrument).served, 2u);
}

// Esc, or F5 again, ends a capture at once; what the capture still hands over when its
// thread notices is dropped. A Live run cancelled so keeps the frame it showed.
TEST_F(ShellCapture, EscapeOrF5AgainCancelsACaptureAtOnce) {
    const std::function<void()> cancels[] = {
        [] { headless::pressEscape(); },
        [] { headless::pressShortcut(platform::Shortcut::F5); },
    };
    for (const auto& cancel : cancels) {
        headless::reset();
        headless::setDocumentsFolder(folder.path);
        grabtest::Behaviour silent;  // takes the command and keeps still
        auto instrument = grabtest::startFake(grabtest::Transport::Tcp, silent);
        ASSERT_TRUE(shell::startUp(nullptr, grabtest::addressOf(*instrument)));
        headless::pressShortcut(platform::Shortcut::F5);
        // Has to hold before cancelling, for F5 with no capture running would start one instead of
        // ending it.
        ASSERT_TRUE(capturing());
        cancel();
        EXPECT_EQ(state().title, "Velumar – Holen abgebrochen");
        // The capture's thread sees the stop within a glance and hands over its end.
        EXPECT_TRUE(headless::runWindowTasks(capture::kDefaultTimeout));
        // The end handed over late must not replace the title, for instance with a failure
        // message.
        EXPECT_EQ(state().title, "Velumar – Holen abgebrochen");
        EXPECT_TRUE(answerFilesIn(captures()).empty());
        grabtest::finishFake(*instrument);
        shell::shutDown();
    }
}

TEST_F(ShellCapture, CancellingLiveKeepsTheFrameShown) {
    grabtest::Behaviour behaviour;
    behaviour.answer = grabtest::wireAnswer(grabtest::realisticList(), "CH1,CH2,POD1");
    behaviour.connections = 2;
    // The second capture does not end on its own: its answer is held back until the end.
    auto release = std::make_shared<std::promise<void>>();
    // A shared future because the handler is stored as a copyable function, which a plain future,
    // being movable only, would not allow.
    std::shared_future<void> released = release->get_future().share();
    // Connections count from 0, so the first frame is answered at once and only the second waits.
    behaviour.onAnswer = [released](std::size_t connection) {
        if (connection == 1) released.wait();
    };
    auto instrument = grabtest::startFake(grabtest::Transport::Tcp, behaviour);
    ASSERT_TRUE(shell::startUp(nullptr, grabtest::addressOf(*instrument)));
    headless::pressShortcut(platform::Shortcut::F6);
    awaitCapture();
    ASSERT_EQ(state().title, "Velumar – Aufnahme");
    headless::pressEscape();
    EXPECT_EQ(state().title, "Velumar – Aufnahme") << "no capture runs: nothing to cancel";
    // That the timer still fires and starts a capture shows that the Esc before it left Live on.
    ASSERT_TRUE(headless::fireTimer());
    ASSERT_TRUE(capturing());
    headless::pressEscape();
    // The frame kept is the first one, as the second answer is still held back here.
    const std::vector<fs::path> kept = answerFilesIn(captures());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(state().title,
              "Velumar – " + kept.front().filename().string() + " – Holen abgebrochen");
    headless::rightClickImageArea();
    EXPECT_EQ(state().checksAtOpening.back(), false) << "Live is off";
    // Let go before the fake is finished, since its handler is still waiting on this. The late
    // answer must then add no second file.
    release->set_value();
    awaitCapture();
    EXPECT_EQ(answerFilesIn(captures()).size(), 1u);
    grabtest::finishFake(*instrument);
}

// The address dialog offers the serial ports found and checks what the field names.
TEST_F(ShellCapture, InstrumentDialogOffersThePortsAndChecksTheAddress) {
    testsupport::ScratchFolder root;
    // Builds a made-up device tree with one USB serial port; the environment variable set next
    // points the port search at it.
    porttest::addUsbSerialPort(root.path, {"ttyUSB0", "1-2", "0403", "ed72", "HAMEG",
                                           "HO720 Interface", "017654321", ""});
    ::setenv("VELUMAR_PORTS_ROOT", root.path.c_str(), 1);
    auto instrument = fake();
    grabtest::Behaviour otherMaker;
    // Maker, model, serial number and firmware, separated by commas. The serial number 0 does not
    // appear in the text expected below.
    otherMaker.identity = "ACME,SCOPE9,0,1.0\n";
    auto other = grabtest::startFake(grabtest::Transport::Tcp, otherMaker);
    const grabtest::ClosedPort closed;
    ASSERT_TRUE(shell::startUp());
    // The four checks are queued before the dialog opens, and their results are expected in the
    // same order.
    headless::pressCheck(grabtest::addressOf(*instrument));
    headless::pressCheck(grabtest::addressOf(*other));
    headless::pressCheck("127.0.0.1:" + std::to_string(closed.port));
    headless::pressCheck("http://scope/");
    // No value stands for cancelling the dialog, so even the addresses that passed the check are
    // not kept.
    headless::answerText(std::nullopt);
    headless::chooseMenuItem(10);
    ::unsetenv("VELUMAR_PORTS_ROOT");

    ASSERT_EQ(state().offeredAddresses.size(), 1u);
    ASSERT_EQ(state().offeredAddresses.front().size(), 1u);
    const std::string device = (root.path / "dev" / "ttyUSB0").string();
    // The address to use stands before the bar, the label shown to the user after it.
    EXPECT_EQ(state().offeredAddresses.front().front(),
              device + "|" + device + " – HAMEG HO720 Interface");
    EXPECT_EQ(state().checksShown,
              (std::vector<std::string>{
                  "HAMEG HMO1024, Seriennummer 012345678, Firmware 04.530",
                  "ACME SCOPE9, Firmware 1.0 – kein Hameg-Gerät, das Holen geht vielleicht trotzdem",
                  "Verbindung abgelehnt", "Adresse ungültig"}));
    EXPECT_TRUE(state().settings.empty()) << "cancelled: nothing kept";
    grabtest::finishFake(*other);
}

TEST_F(ShellCapture, LiveStopsAtTheFirstFailure) {
    auto instrument = fake();
    ASSERT_TRUE(shell::startUp(nullptr, grabtest::addressOf(*instrument)));
    headless::pressShortcut(platform::Shortcut::F6);
    awaitCapture();
    // The fake is finished and destroyed after its one frame, so the next capture finds nobody to
    // answer.
    grabtest::finishFake(*instrument);
    instrument.reset();
    ASSERT_TRUE(headless::fireTimer());
    awaitCapture();
    EXPECT_NE(state().title.find("Holen fehlgeschlagen"), std::string::npos);
    // The one delay dates from the first, successful frame; the failure adds none.
    EXPECT_EQ(state().delays.size(), 1u) << "no further capture is due";
    headless::rightClickImageArea();
    EXPECT_EQ(state().checksAtOpening.back(), false);
}

// The delay is 2000 ms less the time the capture took, and never below zero: 500 ms leave 1500 ms,
// while 9000 ms give 0 and not -7000.
TEST(LiveDelay, TheRestOfTwoSecondsSinceTheLastCaptureBegan) {
    const std::pair<std::chrono::milliseconds, std::chrono::milliseconds> cases[] = {
        {0ms, 2000ms}, {500ms, 1500ms}, {1999ms, 1ms}, {2000ms, 0ms}, {9000ms, 0ms},
    };
    for (const auto& [took, delay] : cases) EXPECT_EQ(shell::liveDelay(took), delay);
}

TEST(SaveCapture, NeverOverAnotherFile) {
    testsupport::ScratchFolder folder;
    const std::vector<std::uint8_t> first = {1, 2, 3};
    const std::vector<std::uint8_t> second = {4, 5};
    // The folder "neu" does not exist yet, so saving has to create it.
    const shell::SavedCapture a = shell::saveCapture(first, folder.path / "neu", "velumar-x");
    const shell::SavedCapture b = shell::saveCapture(second, folder.path / "neu", "velumar-x");
    EXPECT_EQ(a.path, folder.path / "neu" / "velumar-x.dump");
    // The same name again gets "-1" before the extension, and the first file keeps its bytes.
    EXPECT_EQ(b.path, folder.path / "neu" / "velumar-x-1.dump");
    EXPECT_EQ(testsupport::readBytes(a.path), first);
    EXPECT_EQ(testsupport::readBytes(b.path), second);
    // The full listing also shows that nothing else is left behind. The numbered name comes first
    // because "-" sorts before ".".
    EXPECT_EQ(testsupport::namesIn(folder.path / "neu"),
              (std::vector<std::string>{"velumar-x-1.dump", "velumar-x.dump"}));
}

}  // namespace
