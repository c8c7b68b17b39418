// Captures from the window against a stand-in instrument on loopback: the picture on screen
// and on the clipboard, the answer file kept, the address kept between runs, Live, and what
// the title says when it goes wrong.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "shell/app.h"
#include "shell/captured_file.h"
#include "shell/platform/headless/headless.h"
#include "tests/capture/fake_instrument.h"
#include "tests/support/damage.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const headless::HeadlessState& state() { return headless::state(); }

bool samePixels(const screen::ScreenImage& a, const screen::ScreenImage& b) {
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

bool capturing() { return state().title.find("hole Bild von") != std::string::npos; }

// Hands the worker's progress and result to the window until the capture has ended.
void awaitCapture() {
    for (int i = 0; i < 200 && (headless::runWindowTasks(50ms) || capturing());) ++i;
}

std::vector<fs::path> answerFilesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            found.push_back(entry.path());
    return found;
}

class ShellCapture : public testing::Test {
  protected:
    void SetUp() override {
        headless::reset();
        headless::setDocumentsFolder(folder.path);
    }
    void TearDown() override { shell::shutDown(); }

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
    EXPECT_EQ(state().titles.back(),
              "Velumar – hole Bild von " + grabtest::addressOf(*instrument) + " …");
    awaitCapture();
    EXPECT_TRUE(grabtest::finishFake(*instrument).answered);

    const std::vector<fs::path> kept = answerFilesIn(captures());
    ASSERT_EQ(kept.size(), 1u);
    const std::string name = kept.front().filename().string();
    EXPECT_EQ(name.rfind("velumar-", 0), 0u);
    EXPECT_EQ(kept.front().extension(), ".dump");
    EXPECT_EQ(state().title, "Velumar – " + name);

    const std::vector<std::uint8_t> bytes = testsupport::readBytes(kept.front());
    const answer::AnswerResult want = answer::renderAnswerFile(bytes, screen::RenderOptions{});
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
    EXPECT_EQ(state().shown, headless::Shown::Preview);
    EXPECT_TRUE(answerFilesIn(captures()).empty());
}

TEST_F(ShellCapture, AFailedCaptureTitleSaysWhyInGerman) {
    const grabtest::ClosedPort closed;
    const std::string closedPort = "127.0.0.1:" + std::to_string(closed.port);
    grabtest::Behaviour tooLong;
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

    headless::answerText("COM3 oder so");
    headless::chooseMenuItem(10);
    EXPECT_EQ(state().title.rfind("Velumar – Gerät: ", 0), 0u);
    EXPECT_TRUE(state().settings.empty()) << "an address that is none is not kept";

    auto instrument = fake();
    headless::answerText(grabtest::addressOf(*instrument));
    headless::chooseMenuItem(10);
    EXPECT_EQ(state().settings.at("instrument"), grabtest::addressOf(*instrument));
    shell::shutDown();

    ASSERT_TRUE(shell::startUp());  // the next run, with the settings kept
    headless::pressShortcut(platform::Shortcut::F5);
    awaitCapture();
    EXPECT_TRUE(grabtest::finishFake(*instrument).answered);
    EXPECT_EQ(state().shown, headless::Shown::Picture);
    EXPECT_EQ(state().textPrompts.size(), 3u) << "no dialog when an address is kept";
}

TEST_F(ShellCapture, InstrumentOptionWinsForOneRunAndIsNotKept) {
    auto instrument = fake();
    headless::putSetting("instrument", "192.0.2.1");
    ASSERT_TRUE(shell::startUp(nullptr, grabtest::addressOf(*instrument)));
    headless::pressShortcut(platform::Shortcut::F5);
    awaitCapture();
    EXPECT_TRUE(grabtest::finishFake(*instrument).answered);
    EXPECT_EQ(state().settings.at("instrument"), "192.0.2.1");
}

TEST_F(ShellCapture, LiveCapturesAgainUntilTurnedOffAndItsItemIsChecked) {
    auto instrument = fake(2);
    ASSERT_TRUE(shell::startUp(nullptr, grabtest::addressOf(*instrument)));
    headless::pressShortcut(platform::Shortcut::F6);
    awaitCapture();
    ASSERT_EQ(state().delays.size(), 1u) << "the next capture is due";
    EXPECT_LE(state().delays.back(), 2000ms);
    headless::rightClickImageArea();
    EXPECT_EQ(state().checksAtOpening.back(), true) << "Live is checked while on";
    ASSERT_TRUE(headless::fireTimer());
    awaitCapture();
    EXPECT_EQ(state().pictureShows, 2);
    EXPECT_EQ(answerFilesIn(captures()).size(), 2u) << "every capture keeps its answer file";
    EXPECT_EQ(state().delays.size(), 2u);

    headless::pressShortcut(platform::Shortcut::F6);
    const std::string liveOff = " – Live aus";
    EXPECT_EQ(state().title.substr(state().title.size() - liveOff.size()), liveOff);
    ASSERT_TRUE(headless::fireTimer());  // the one due runs, and starts nothing
    EXPECT_FALSE(capturing());
    EXPECT_EQ(grabtest::finishFake(*instrument).served, 2u);
}

TEST_F(ShellCapture, LiveStopsAtTheFirstFailure) {
    auto instrument = fake();
    ASSERT_TRUE(shell::startUp(nullptr, grabtest::addressOf(*instrument)));
    headless::pressShortcut(platform::Shortcut::F6);
    awaitCapture();
    grabtest::finishFake(*instrument);
    instrument.reset();
    ASSERT_TRUE(headless::fireTimer());
    awaitCapture();
    EXPECT_NE(state().title.find("Holen fehlgeschlagen"), std::string::npos);
    EXPECT_EQ(state().delays.size(), 1u) << "no further capture is due";
    headless::rightClickImageArea();
    EXPECT_EQ(state().checksAtOpening.back(), false);
}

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
    const shell::SavedCapture a = shell::saveCapture(first, folder.path / "neu", "velumar-x");
    const shell::SavedCapture b = shell::saveCapture(second, folder.path / "neu", "velumar-x");
    EXPECT_EQ(a.path, folder.path / "neu" / "velumar-x.dump");
    EXPECT_EQ(b.path, folder.path / "neu" / "velumar-x-1.dump");
    EXPECT_EQ(testsupport::readBytes(a.path), first);
    EXPECT_EQ(testsupport::readBytes(b.path), second);
    EXPECT_EQ(testsupport::namesIn(folder.path / "neu"),
              (std::vector<std::string>{"velumar-x-1.dump", "velumar-x.dump"}));
}

}  // namespace
