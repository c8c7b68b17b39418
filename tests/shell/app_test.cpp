// The shell wired to the headless platform: start-up, drops, the menu and shut-down, observed
// through what the platform was asked to do.
#include "shell/app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "picture/bmp_file.h"
#include "picture/png_file.h"
#include "screen/annotation.h"
#include "screen/drawing.h"
#include "screen/graticule.h"
#include "shell/context_menu.h"
#include "shell/launch.h"
#include "shell/platform/headless/headless.h"
#include "tests/shell/fixtures.h"
#include "tests/support/damage.h"
#include "tests/support/dump_writer.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using headless::Shown;
using screen::Colour;

// The start screen shows this same text with three spaces on either side, so a change here must be
// made in the list of start screen lines too.
const std::string kCommand = ":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?";

// A reference to the live record: it shows new values after every step. A value to be compared
// across a step has to be copied first, as the tests do with the picture shown.
const headless::HeadlessState& hs() { return headless::state(); }

// What the core makes of the same bytes with the same options: the picture a drop must show.
screen::ScreenImage expectedPicture(const std::vector<std::uint8_t>& bytes,
                                    const screen::RenderOptions& options) {
    // ASSERT cannot be used in a function that returns a value, so a failed render is reported by
    // EXPECT and an empty image is returned, which then differs from any real picture.
    answer::AnswerResult result = answer::renderAnswerFile(bytes, options);
    EXPECT_TRUE(result) << "the fixture must render";
    return result ? *result.image : screen::ScreenImage{};
}

// Exact equality with no tolerance. Two empty images count as equal, so tests first make sure that
// a picture is shown or that the expected one rendered.
bool samePixels(const screen::ScreenImage& a, const screen::ScreenImage& b) {
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

// Where the graticule of a size has its grey pixels, drawn on its own.
screen::PreviewImage graticuleAlone(screen::ScreenSize size, std::int32_t side) {
    screen::PreviewImage image = *screen::createPreviewImage(side);
    screen::Canvas canvas = screen::beginDrawing(image);
    screen::drawGraticule(canvas, size, true);
    screen::endDrawing(canvas);
    return image;
}

// Pixels that are not the graticule on the given background.
std::int64_t offGraticule(const screen::PreviewImage& image, screen::ScreenSize size,
                          Colour background) {
    const screen::PreviewImage grid = graticuleAlone(size, image.width);
    std::int64_t wrong = 0;
    for (std::int32_t y = 0; y < image.height; ++y)
        for (std::int32_t x = 0; x < image.width; ++x) {
            // Just the positions of the grey pixels are taken from the reference drawing, not its
            // background. The same reference therefore serves the black and the white mode, and a
            // result of 0 means that every pixel is right.
            const Colour want =
                grid.pixel(x, y) == screen::kGraticuleGrey ? screen::kGraticuleGrey : background;
            if (image.pixel(x, y) != want) ++wrong;
        }
    return wrong;
}

// Counts the bytes that do not have the form 10xxxxxx, the continuation bytes of UTF-8. "ü" is C3
// BC: C3 & C0 is C0 and counts, BC & C0 is 80 and does not, which makes one character. The input
// must be valid UTF-8.
std::int32_t codePointCount(const std::string& utf8) {
    std::int32_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// SetUp resets the platform but does not start the shell, so a test can set the DPI, the clipboard
// or the window's fate first and then call start(). TearDown shuts down even where a test has done
// so already or never started, so shutDown must accept being called at any of these points.
class Shell : public testing::Test {
  protected:
    void SetUp() override { headless::reset(); }
    void TearDown() override { shell::shutDown(); }

    // A failed ASSERT leaves this helper, not the test that called it, so the test goes on and its
    // later checks fail as well.
    void start() { ASSERT_TRUE(shell::startUp()); }

    fs::path answerFile(std::string_view name = "scope.dump") {
        return folder.write(name, shelltest::minimalAnswer());
    }

    // A picture on screen and on the clipboard, as after any good drop.
    void dropGoodFile() {
        // The check can follow at once because a drop is finished when dropFiles returns, unless
        // holdWork was called before.
        headless::dropFiles({answerFile("good.dump")});
        ASSERT_EQ(hs().shown, Shown::Picture);
    }

    // A new folder for each test, but shared by all passes of a loop inside one test, so files of
    // earlier passes are still there.
    testsupport::ScratchFolder folder;
};

// A drop is drawn off the window's thread: meanwhile the window answers and says what it
// draws, and a newer drop wins whichever of the two renders ends first.
TEST_F(Shell, ANewerDropWinsOverARenderStillRunning) {
    for (const bool olderEndsFirst : {true, false}) {
        SCOPED_TRACE(olderEndsFirst ? "the older render ends first" : "the newer ends first");
        headless::reset();
        start();
        // From here on the renders are collected in heldWork instead of running, which lets the
        // test choose the order in which they end.
        headless::holdWork();
        headless::dropFiles({answerFile("alt.dump")});
        EXPECT_EQ(hs().title, "Velumar – zeichne alt.dump …");
        headless::rightClickImageArea();
        EXPECT_EQ(hs().menuOpenings, 1) << "the window answers while it draws";
        headless::dropFiles({answerFile("neu.dump")});
        EXPECT_EQ(hs().title, "Velumar – zeichne neu.dump …");
        ASSERT_EQ(hs().heldWork.size(), 2u);

        // Work that has run leaves the list, so index 0 below is whichever render remains: after
        // running 0 (alt.dump) it is neu.dump, after running 1 (neu.dump) it is alt.dump.
        ASSERT_TRUE(headless::runHeldWork(olderEndsFirst ? 0 : 1));
        // A finished render reaches the window through the window's own task queue. Until those
        // tasks run, neither the title nor the picture can change.
        headless::runWindowTasks(std::chrono::milliseconds(0));
        // In the other order the newer picture is already on show at this point. The checks after
        // the second render then prove that the late older result adds no second show.
        if (olderEndsFirst) {
            EXPECT_EQ(hs().title, "Velumar – zeichne neu.dump …") << "the older result is dropped";
            EXPECT_EQ(hs().pictureShows, 0);
        }
        ASSERT_TRUE(headless::runHeldWork(0));
        headless::runWindowTasks(std::chrono::milliseconds(0));
        EXPECT_EQ(hs().title, "Velumar – neu.dump");
        EXPECT_EQ(hs().pictureShows, 1);
        // Both files hold the same bytes, so the pixels cannot tell which one won. The title above
        // and the name suggested for saving below are what identify the newer file.
        EXPECT_TRUE(samePixels(hs().picture, expectedPicture(shelltest::minimalAnswer(), {})));
        headless::pressShortcut(platform::Shortcut::CtrlS);  // the save dialog, cancelled
        ASSERT_EQ(hs().suggestedStems.size(), 1u);
        EXPECT_EQ(hs().suggestedStems.back(), "neu") << "the picture shown is the newer file's";
        shell::shutDown();
    }
}

// The close does not wait for a render: its result, whether it ends before the close (and
// waits in the queue) or after, reaches neither the closed window nor the next run's.
TEST_F(Shell, ARenderRunningAtTheCloseIsAbandoned) {
    for (const bool endsBeforeClose : {true, false}) {
        SCOPED_TRACE(endsBeforeClose ? "ends before the close" : "ends after the close");
        headless::reset();
        start();
        headless::holdWork();
        headless::dropFiles({answerFile("langsam.dump")});
        // The render has ended but no window task has run, so its result is still in the queue
        // when the shell closes.
        if (endsBeforeClose) {
            ASSERT_TRUE(headless::runHeldWork());
        }
        shell::shutDown();
        start();
        // Taken after the second start, so that the title this start sets is not mistaken for one
        // set by the abandoned render.
        const std::size_t titles = hs().titles.size();
        if (!endsBeforeClose) {
            ASSERT_TRUE(headless::runHeldWork());
        }
        // Gives a result of the closed run its chance to be delivered. Without this call the
        // checks below would pass even if such a result were accepted.
        headless::runWindowTasks(std::chrono::milliseconds(0));
        EXPECT_EQ(hs().titles.size(), titles);
        EXPECT_EQ(hs().pictureShows, 0);
        EXPECT_EQ(hs().title, "Velumar");
        shell::shutDown();
    }
}

TEST_F(Shell, StartUpOpensTheWindowMenuAndDropTarget) {
    start();
    EXPECT_TRUE(hs().windowOpen);
    EXPECT_EQ(hs().title, "Velumar");
    // The menu position in the right-click test is calculated from this same corner, so both
    // places must change together.
    EXPECT_EQ(hs().windowX, 5);
    EXPECT_EQ(hs().windowY, 5);
    EXPECT_EQ(hs().clientWidth, 1024);
    EXPECT_EQ(hs().clientHeight, 1024);
    EXPECT_TRUE(hs().imageAreaCreated);
    EXPECT_TRUE(hs().acceptsFiles);
    EXPECT_NE(hs().handlers.filesDropped, nullptr);
    EXPECT_NE(hs().handlers.imageAreaClicked, nullptr);
    EXPECT_NE(hs().handlers.menuChosen, nullptr);

    // The six options exactly as they always were, then the actions below a second line.
    struct Entry {
        std::int32_t number;  // -1: a separator line
        std::string text;
        bool checkable;
        platform::Shortcut shortcut;
    };
    using platform::Shortcut;
    // The numbers are what a choice reports and do not follow the order on screen: saving is
    // number 6 but stands below 8, 9 and 10. Other tests choose items by these numbers, so moving
    // an entry is harmless to them while renumbering is not.
    const std::vector<Entry> menu = {
        {0, "1024 x 1024 Pixel", true, Shortcut::None},
        {1, "768 x 768 Pixel", true, Shortcut::None},
        {2, "512 x 512 Pixel", true, Shortcut::None},
        {-1, "", false, Shortcut::None},
        {3, "Hameg-Titel", true, Shortcut::None},
        {4, "Schwarz/Weiß", true, Shortcut::None},
        {5, "in Zwischenablage kopieren", true, Shortcut::None},
        {-1, "", false, Shortcut::None},
        {8, "Vom Gerät holen", false, Shortcut::F5},
        {9, "Live", true, Shortcut::F6},
        {10, "Gerät…", false, Shortcut::None},
        {6, "Bild speichern unter…", false, Shortcut::CtrlS},
        {7, "Bild kopieren", false, Shortcut::CtrlC},
        {11, "Notiz…", false, Shortcut::None},
        {12, "Vergleichen mit…", false, Shortcut::None},
    };
    // Must hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(hs().menu.size(), menu.size());
    for (std::size_t i = 0; i < menu.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hs().menu[i].separator, menu[i].number == -1);
        EXPECT_EQ(hs().menu[i].number, menu[i].number);
        EXPECT_EQ(hs().menu[i].text, menu[i].text);
        EXPECT_EQ(hs().menu[i].checkable, menu[i].checkable);
        EXPECT_EQ(hs().menu[i].shortcut, menu[i].shortcut);
        // No entry is checked yet, although size, title and clipboard options are already in
        // force. The marks are set when the menu opens, as the right-click test shows.
        EXPECT_FALSE(hs().menu[i].checked);
    }
}

TEST_F(Shell, StartUpReplacesTheClipboardWithTheCommandText) {
    headless::putClipboardText("what another program copied");
    start();
    ASSERT_TRUE(hs().clipboardText);
    EXPECT_EQ(*hs().clipboardText, kCommand);
    // Pins the length of the constant itself, so an edit that adds or loses a character in both
    // the shell and kCommand is still noticed.
    EXPECT_EQ(hs().clipboardText->size(), 46u);
    EXPECT_FALSE(hs().clipboardPicture);
}

// A clipboard that another program holds must not stop the start: startUp still succeeds, the
// start screen is shown and the old text stays.
TEST_F(Shell, BusyClipboardAtStartIsSkippedSilently) {
    headless::putClipboardText("kept");
    headless::setClipboardAvailable(false);
    start();
    EXPECT_EQ(*hs().clipboardText, "kept");
    EXPECT_EQ(hs().shown, Shown::Preview);
}

// The old text must survive, so the window has to be open before the command text is copied.
// Shutting down after the failed start still gives exit code 0.
TEST_F(Shell, WindowThatCannotOpenEndsQuietlyWithZero) {
    headless::putClipboardText("kept");
    headless::setWindowCanOpen(false);
    EXPECT_FALSE(shell::startUp());
    EXPECT_EQ(*hs().clipboardText, "kept");
    EXPECT_EQ(hs().shown, Shown::Nothing);
    EXPECT_EQ(shell::shutDown(), 0);
}

struct DpiCase {
    std::int32_t dpiX;
    std::int32_t dpiY;
    std::int32_t unitsX;
    std::int32_t unitsY;
};

TEST_F(Shell, InnerAreaIs1024ScreenPixelsAtAnyDpi) {
    // Window units are pixels * 96 / DPI, rounded: 1024 * 96 / 120 is 819.2 and gives 819, 1024 *
    // 96 / 144 is 682.67 and gives 683, 1024 * 96 / 168 is 585.1 and gives 585.
    const DpiCase cases[] = {
        {96, 96, 1024, 1024}, {120, 120, 819, 819}, {144, 144, 683, 683},
        {168, 168, 585, 585}, {120, 144, 819, 683},  // width from the horizontal DPI, height from
                                                     // the vertical
    };
    for (const DpiCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpiX << " x " << c.dpiY << " dpi");
        headless::reset();
        // Has to come after reset() and before start(), since the DPI is read when the shell
        // starts.
        headless::setDpi(c.dpiX, c.dpiY);
        start();
        EXPECT_EQ(hs().clientPixels.width, 1024);
        EXPECT_EQ(hs().clientPixels.height, 1024);
        EXPECT_EQ(hs().clientWidth, c.unitsX);
        EXPECT_EQ(hs().clientHeight, c.unitsY);
        // Rounding to whole units loses a little on the way back: 819 units at 120 DPI are 1023.75
        // pixels and 683 units at 144 DPI are 1024.5. One pixel of tolerance covers both.
        EXPECT_NEAR(headless::clientWidthPixels(), 1024, 1);
        EXPECT_NEAR(headless::clientHeightPixels(), 1024, 1);
        shell::shutDown();
    }
}

struct RoomCase {
    const char* name;
    platform::PixelSize room;  // the largest inner area the work area holds
    std::int32_t side;
    std::int32_t item;  // the size item checked
};

TEST_F(Shell, StartsAtTheLargestSizeTheWorkAreaHolds) {
    // A size fits when both sides fit, so one pixel missing in either direction drops 1024 to 768,
    // and a height of 705 drops it to 512. An area of 400 x 300 holds none of the sizes and still
    // gets the smallest.
    const RoomCase cases[] = {
        {"1920 x 1080", {1915, 1045}, 1024, 0},
        {"exactly 1024", {1024, 1024}, 1024, 0},
        {"one pixel too narrow", {1023, 1045}, 768, 1},
        {"one pixel too low", {1361, 1023}, 768, 1},
        {"1366 x 768 laptop", {1361, 705}, 512, 2},
        {"exactly 768", {768, 768}, 768, 1},
        {"smaller than the smallest", {400, 300}, 512, 2},
    };
    for (const RoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        headless::setLargestInnerArea(c.room);
        start();
        EXPECT_EQ(hs().clientPixels.width, c.side);
        EXPECT_EQ(hs().clientPixels.height, c.side);
        ASSERT_EQ(hs().shown, Shown::Preview);
        EXPECT_EQ(hs().preview.width, c.side);
        EXPECT_EQ(hs().texts.size(), 5u) << "the start screen's lines";
        headless::rightClickImageArea();
        // One mark for each checkable entry in menu order: the three sizes, the title, black and
        // white, the clipboard copy and Live. The first six positions equal the item numbers,
        // which is why c.item can be used as the index.
        std::vector<bool> checks = {false, false, false, true, false, true, false};
        checks[static_cast<std::size_t>(c.item)] = true;
        EXPECT_EQ(hs().checksAtOpening, checks);
        // Shows that the size found at start is also the one pictures are drawn in, not just the
        // size of the window.
        headless::dropFiles({answerFile()});
        EXPECT_EQ(hs().picture.width, c.side);
        shell::shutDown();
    }
}

TEST_F(Shell, DpiIsReadOnceAtStart) {
    headless::setDpi(144, 144);
    start();
    headless::setDpi(96, 96);
    headless::chooseMenuItem(2);
    // 512 * 96 / 144 is 341.3, so 341 units. Had the DPI been read again after the change to 96,
    // the result would be 512.
    EXPECT_EQ(hs().clientWidth, 341);  // 512 pixels at 144 dpi
    EXPECT_EQ(hs().clientHeight, 341);
}

TEST_F(Shell, StartScreenIsFiveWhiteLinesOnBlackBandsOverTheGreyGraticule) {
    start();
    ASSERT_EQ(hs().shown, Shown::Preview);
    const screen::PreviewImage& screen = hs().preview;
    ASSERT_EQ(screen.width, 1024);
    ASSERT_EQ(screen.height, 1024);
    EXPECT_EQ(hs().imageAreaWidth, 1024);

    // The two empty values are the colours. They are not compared from this table; the loop below
    // checks every line against white on black.
    const std::vector<headless::TextCall> lines = {
        {50,
         200,
         "   Die Daten mit dem SCPI-Kommando einlesen - es wurde in die Zwischenablage kopiert:   ",
         {},
         {}},
        {50, 230, "   :SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?   ", {}, {}},
        {50, 280, "   Die Daten von dem 'Display Dump' per Drag & Drop anzeigen.   ", {}, {}},
        {50, 330, "   Das Bild wird jeweils in die Zwischenablage kopiert.   ", {}, {}},
        {50, 380, "   Rechtsklick für Optionen im Kontextmenü.   ", {}, {}},
    };
    ASSERT_EQ(hs().texts.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hs().texts[i].x, lines[i].x);
        EXPECT_EQ(hs().texts[i].y, lines[i].y);
        EXPECT_EQ(hs().texts[i].text, lines[i].text);
        EXPECT_EQ(hs().texts[i].fg, screen::kWhite);
        EXPECT_EQ(hs().texts[i].bg, screen::kBlack);
    }

    // Inside each band only the text's white and the band's black; outside, the graticule
    // exactly as it is drawn on its own.
    const screen::PreviewImage grid = graticuleAlone(screen::ScreenSize::Large, 1024);
    std::int64_t strayInBands = 0;
    std::int64_t strayOutside = 0;
    std::vector<std::int64_t> whitePerLine(lines.size(), 0);
    for (std::int32_t y = 0; y < 1024; ++y) {
        for (std::int32_t x = 0; x < 1024; ++x) {
            const Colour c = screen.pixel(x, y);
            std::optional<std::size_t> band;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // The width goes by characters, not bytes. The last line has 46 characters but 48
                // bytes because of its two "ü"; counting bytes would make the expected band 12
                // pixels too wide.
                const std::int32_t width = codePointCount(lines[i].text) * headless::kGlyphAdvance;
                // Left and top edges belong to the band, right and bottom edges do not. A band
                // from x = 50 with 46 cells of 6 pixels covers 50 to 325.
                if (x >= lines[i].x && x < lines[i].x + width && y >= lines[i].y &&
                    y < lines[i].y + headless::kLineHeight)
                    band = i;
            }
            // Inside a band just pure white and pure black are accepted, so smoothed glyph edges
            // or a grid line showing through would both count as stray.
            if (band) {
                if (c == screen::kWhite)
                    ++whitePerLine[*band];
                else if (c != screen::kBlack)
                    ++strayInBands;
            } else if (c != grid.pixel(x, y)) {
                ++strayOutside;
            }
        }
    }
    EXPECT_EQ(strayInBands, 0);
    EXPECT_EQ(strayOutside, 0);
    // Black bands without any text would pass the two checks above, so every line must also have
    // some white pixels.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_GT(whitePerLine[i], 0) << "line " << i;

    EXPECT_EQ(screen.pixel(11, 11), screen::kGraticuleGrey);  // the frame's corner
    // The first vertical grid line runs through every band; the band hides it.
    ASSERT_EQ(grid.pixel(111, 200), screen::kGraticuleGrey);
    EXPECT_EQ(screen.pixel(111, 200), screen::kBlack);
    // One row above the first band the same grid line is visible again, which fixes the upper edge
    // of the band at y = 200.
    EXPECT_EQ(screen.pixel(111, 199), screen::kGraticuleGrey);
    // The last band ends after its three trailing spaces: 46 cells of 6 pixels from x = 50.
    EXPECT_EQ(screen.pixel(50 + 46 * 6 - 1, 380), screen::kBlack);
    // x = 326 is the first pixel right of the last band, where the picture must again be what the
    // graticule has there.
    EXPECT_EQ(screen.pixel(50 + 46 * 6, 380), grid.pixel(50 + 46 * 6, 380));
}

TEST_F(Shell, GoodDropShowsThePictureAndCopiesItsDib) {
    start();
    const fs::path file = answerFile();
    headless::dropFiles({file});

    ASSERT_EQ(hs().shown, Shown::Picture);
    // The options as constructed must equal those the shell starts with: the large size, with
    // title, in colour. If one side's defaults change, this comparison fails.
    const screen::ScreenImage want =
        expectedPicture(shelltest::minimalAnswer(), screen::RenderOptions{});
    ASSERT_EQ(hs().picture.width, 1024);
    ASSERT_EQ(hs().picture.height, 1024);
    EXPECT_TRUE(samePixels(hs().picture, want));
    EXPECT_EQ(hs().imageAreaWidth, 1024);
    EXPECT_EQ(hs().imageAreaHeight, 1024);
    // The picture takes the place of the command text that start-up had put on the clipboard; the
    // two are not offered side by side.
    EXPECT_FALSE(hs().clipboardText);
    ASSERT_TRUE(hs().clipboardPicture);
    EXPECT_TRUE(samePixels(*hs().clipboardPicture, want));
    EXPECT_EQ(hs().copiedBeforeShown, 0) << "the picture is painted first, then copied";
}

TEST_F(Shell, NextDropReplacesPictureAndClipboard) {
    start();
    dropGoodFile();
    const screen::RenderOptions noTitle{.title = false};
    // The title is switched off between the drops because both files hold the same bytes. With
    // equal options the second picture could not be told from the first.
    headless::chooseMenuItem(3);
    headless::dropFiles({answerFile("again.dump")});
    EXPECT_EQ(hs().pictureShows, 2);
    const screen::ScreenImage want = expectedPicture(shelltest::minimalAnswer(), noTitle);
    EXPECT_TRUE(samePixels(hs().picture, want));
    ASSERT_TRUE(hs().clipboardPicture);
    EXPECT_TRUE(samePixels(*hs().clipboardPicture, want));
    EXPECT_EQ(hs().copiedBeforeShown, 0);
}

// The drop hands over its paths as a list: a line feed is a legal character of a Linux file
// name and says nothing about how many files were dropped.
TEST_F(Shell, OneFileWithALineFeedInItsNameRenders) {
    const fs::path file = folder.path / "two\nlines.dump";
    const std::vector<std::uint8_t> bytes = shelltest::minimalAnswer();
    // Opening an ofstream does not throw when the system refuses the name, so whether the file
    // exists decides if the test can go on. When it is skipped, TearDown shuts down a shell that
    // was not started.
    std::ofstream(file, std::ios::binary) << std::string(bytes.begin(), bytes.end());
    if (!fs::exists(file)) GTEST_SKIP() << "this file system has no such names (Windows)";
    start();
    headless::dropFiles({file});
    EXPECT_EQ(hs().shown, Shown::Picture);
}

// Rows for ordinary files give just the bytes. The other kinds leave them empty and let the switch
// in the test build the paths.
struct BadDrop {
    const char* name;
    std::vector<std::uint8_t> bytes;  // written to bad.dump unless the row says otherwise
    enum Kind { File, TwoFiles, Missing, Folder, NoFiles, Huge } kind = File;
};

// The two leading bytes put the header at offset 2. withHeader("#3900", 100) gives '#', a digit
// count of 3 and a length of 900, but just 100 bytes after it; "#10" announces one digit and the
// length 0, whatever follows.
std::vector<std::uint8_t> withHeader(std::string_view header, std::size_t listBytes) {
    std::vector<std::uint8_t> bytes = shelltest::bytesOf("\r\n");
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), listBytes, 0x00);
    return bytes;
}

TEST_F(Shell, BadDropChangesNeitherPictureNorClipboard) {
    const BadDrop cases[] = {
        {"empty file", {}},
        {"no header at offset 2", shelltest::bytesOf("\r\nXY0123456789")},
        {"digit count 0", withHeader("#0", 8)},
        {"block length 0", withHeader("#10", 8)},
        {"block longer than the file", withHeader("#3900", 100)},
        {"two files", {}, BadDrop::TwoFiles},
        {"missing file", {}, BadDrop::Missing},
        {"a folder", {}, BadDrop::Folder},
        {"no files", {}, BadDrop::NoFiles},
        {"2 GiB", {}, BadDrop::Huge},
    };
    for (const BadDrop& c : cases) {
        SCOPED_TRACE(c.name);
        headless::reset();
        start();
        // Every case starts from a good picture, so that there is something on screen and on the
        // clipboard for the bad drop to spoil.
        dropGoodFile();
        const screen::ScreenImage shown = hs().picture;
        const std::optional<screen::ScreenImage> copied = hs().clipboardPicture;
        // The number of writes is compared as well as the picture: copying the same picture again
        // would leave equal pixels and go unnoticed otherwise.
        const std::int32_t writes = hs().clipboardWrites;

        std::vector<fs::path> paths;
        switch (c.kind) {
            case BadDrop::File:
                paths = {folder.write("bad.dump", c.bytes)};
                break;
            case BadDrop::TwoFiles:
                paths = {answerFile("one.dump"), answerFile("two.dump")};
                break;
            case BadDrop::Missing:
                paths = {folder.path / "nowhere.dump"};
                break;
            case BadDrop::Folder:
                paths = {folder.path};
                break;
            case BadDrop::NoFiles:
                break;
            case BadDrop::Huge: {
                // The file begins with a valid answer, so its size is the one thing wrong with it.
                // 1 << 31 is 2147483648 bytes and would overflow a 32-bit int, hence the wider
                // type.
                const fs::path huge = folder.write("huge.dump", shelltest::minimalAnswer());
                fs::resize_file(huge, std::uintmax_t{1} << 31);  // sparse
                paths = {huge};
                break;
            }
        }
        headless::dropFiles(paths);

        EXPECT_EQ(hs().shown, Shown::Picture);
        EXPECT_TRUE(samePixels(hs().picture, shown));
        // The count stays at the one show of the good drop, which also rules out that the old
        // picture was drawn again.
        EXPECT_EQ(hs().pictureShows, 1);
        ASSERT_TRUE(hs().clipboardPicture);
        EXPECT_TRUE(samePixels(*hs().clipboardPicture, *copied));
        EXPECT_EQ(hs().clipboardWrites, writes);
        // Trying to read a file that is not there must not create it.
        EXPECT_FALSE(fs::exists(folder.path / "nowhere.dump"));
        shell::shutDown();
    }
}

TEST_F(Shell, BadDropRightAfterStartKeepsTheStartScreenAndCommandText) {
    start();
    headless::dropFiles({folder.write("empty.dump", {})});
    EXPECT_EQ(hs().shown, Shown::Preview);
    // The start screen is still the one drawn at start; a failed drop does not paint it a second
    // time.
    EXPECT_EQ(hs().previewShows, 1);
    EXPECT_EQ(*hs().clipboardText, kCommand);
}

TEST_F(Shell, ReadOnlyAnswerFileRenders) {
    start();
    const fs::path file = answerFile("read-only.dump");
    // Replaces all permission bits with read rights, so the drop works only if the file is opened
    // for reading alone.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    headless::dropFiles({file});
    EXPECT_EQ(hs().shown, Shown::Picture);
}

TEST_F(Shell, FileStillOpenInItsWriterRenders) {
    start();
    const fs::path file = answerFile("held.dump");
    // Append mode keeps the content; opening for plain output would empty the file before the
    // drop. The stream lives to the end of the test, so the file is still open while it is read.
    std::ofstream writer(file, std::ios::binary | std::ios::app);
    ASSERT_TRUE(writer.is_open());
    headless::dropFiles({file});
    EXPECT_EQ(hs().shown, Shown::Picture);
}

TEST_F(Shell, ListWithWrongOpeningShowsAndCopiesTheGraticuleOnly) {
    testsupport::DumpWriter w;
    w.pair(0x02, 0x00).pair(0x04, 0x00).endOfPass();
    const std::vector<std::uint8_t> bytes = testsupport::answerFile(w.bytes, "CH1");
    const answer::AnswerResult core = answer::renderAnswerFile(bytes, {});
    // Makes sure that the bytes really lead to this status. Unlike the bad drops above, such a
    // file still yields an image, and the shell has to treat it like any other picture.
    ASSERT_EQ(core.status, answer::AnswerStatus::WrongOpening);

    start();
    headless::dropFiles({folder.write("odd.dump", bytes)});
    ASSERT_EQ(hs().shown, Shown::Picture);
    EXPECT_TRUE(samePixels(hs().picture, *core.image));
    ASSERT_TRUE(hs().clipboardPicture);
    EXPECT_TRUE(samePixels(*hs().clipboardPicture, *core.image));
}

TEST_F(Shell, ClipboardOffShowsThePictureAndLeavesTheClipboard) {
    start();
    headless::chooseMenuItem(5);
    // Counted after the option is off, so the copy made at start is included and any later write
    // would raise the number.
    const std::int32_t writes = hs().clipboardWrites;
    headless::dropFiles({answerFile()});
    EXPECT_EQ(hs().shown, Shown::Picture);
    EXPECT_EQ(*hs().clipboardText, kCommand);
    EXPECT_EQ(hs().clipboardWrites, writes);

    // The second choice switches copying on again, and the drop after it replaces the command text
    // with the picture.
    headless::chooseMenuItem(5);
    headless::dropFiles({answerFile()});
    ASSERT_TRUE(hs().clipboardPicture);
    EXPECT_TRUE(samePixels(*hs().clipboardPicture, hs().picture));
}

TEST_F(Shell, BusyClipboardAtADropStillShowsThePicture) {
    start();
    headless::setClipboardAvailable(false);
    headless::dropFiles({answerFile()});
    EXPECT_EQ(hs().shown, Shown::Picture);
    // The picture could not be copied, so the clipboard still has what start-up put there. The
    // drop counts as good all the same.
    EXPECT_EQ(*hs().clipboardText, kCommand);
}

struct SizeCase {
    std::int32_t item;
    std::int32_t side;
    screen::ScreenSize size;
};

TEST_F(Shell, SizeChoiceResizesAndShowsTheEmptyGraticuleKeepingTheLastPicture) {
    // The last row chooses the size already in force. That too must replace the picture with the
    // empty graticule, so choosing a size is more than reacting to a change.
    const SizeCase cases[] = {{2, 512, screen::ScreenSize::Small},
                              {1, 768, screen::ScreenSize::Medium},
                              {0, 1024, screen::ScreenSize::Large}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.side);
        headless::reset();
        start();
        dropGoodFile();
        const std::optional<screen::ScreenImage> copied = hs().clipboardPicture;
        headless::chooseMenuItem(c.item);

        EXPECT_EQ(hs().clientWidth, c.side);
        EXPECT_EQ(hs().clientHeight, c.side);
        EXPECT_EQ(hs().imageAreaWidth, c.side);
        EXPECT_EQ(hs().imageAreaHeight, c.side);
        ASSERT_EQ(hs().shown, Shown::Preview);
        ASSERT_EQ(hs().preview.width, c.side);
        // A result of 0 also proves that the start screen's white text is not drawn again with the
        // new size.
        EXPECT_EQ(offGraticule(hs().preview, c.size, screen::kBlack), 0);
        ASSERT_TRUE(hs().clipboardPicture);  // the clipboard keeps the last picture
        EXPECT_TRUE(samePixels(*hs().clipboardPicture, *copied));
        shell::shutDown();
    }
}

TEST_F(Shell, NextDropRendersAtTheChosenSize) {
    start();
    headless::chooseMenuItem(1);
    headless::dropFiles({answerFile()});
    ASSERT_EQ(hs().shown, Shown::Picture);
    // Rendered anew at 768 rather than scaled from the large picture: the expected pixels come
    // from the core with the medium size.
    const screen::ScreenImage want =
        expectedPicture(shelltest::minimalAnswer(), {.size = screen::ScreenSize::Medium});
    EXPECT_EQ(hs().picture.width, 768);
    EXPECT_TRUE(samePixels(hs().picture, want));
    EXPECT_EQ(hs().imageAreaWidth, 768);
}

TEST_F(Shell, TitleToggleActsAtTheNextDropOnly) {
    const screen::ScreenImage withTitle = expectedPicture(shelltest::minimalAnswer(), {});
    const screen::ScreenImage without =
        expectedPicture(shelltest::minimalAnswer(), {.title = false});
    ASSERT_FALSE(samePixels(withTitle, without)) << "the title must show in the fixture";

    start();
    dropGoodFile();
    headless::chooseMenuItem(3);
    EXPECT_EQ(hs().shown, Shown::Picture);
    // Neither count moves: unlike a size or a black and white choice, the title option neither
    // redraws the picture nor shows the empty graticule.
    EXPECT_EQ(hs().pictureShows, 1);
    EXPECT_EQ(hs().previewShows, 1);
    EXPECT_TRUE(samePixels(hs().picture, withTitle));

    headless::dropFiles({answerFile()});
    EXPECT_TRUE(samePixels(hs().picture, without));
}

// The note and labels of "Notiz…" go on every picture that follows, drawn as the command line
// draws them, until an empty dialog clears them; the title says meanwhile that a note is on.
TEST_F(Shell, NoteFromTheMenuIsOnEveryPictureThatFollowsUntilCleared) {
    screen::Annotation annotation;
    // The dialog below returns the second line with spaces around it and the label text with one
    // in front. This expectation has none, so surrounding spaces must be removed before drawing.
    annotation.note = {U"Messpunkt TP3 – ±5 V", U"nach dem Umbau"};
    annotation.labels = {{"CH1", U"Eingang"}, {"CH2", U"U out"}};
    const screen::ScreenImage noted =
        expectedPicture(shelltest::minimalAnswer(), {.annotation = &annotation});
    const screen::ScreenImage plain = expectedPicture(shelltest::minimalAnswer(), {});
    ASSERT_FALSE(samePixels(noted, plain)) << "the note must show in the picture";

    start();
    dropGoodFile();
    // The answer is queued before the menu item is chosen, because the dialog takes it at the
    // moment it opens. The three texts are the two note lines and the labels.
    headless::answerTexts(std::vector<std::string>{"Messpunkt TP3 – ±5 V", " nach dem Umbau ",
                                                   "CH1=Eingang, CH2= U out"});
    headless::chooseMenuItem(shell::ItemNote);
    ASSERT_EQ(hs().textsPrompts.size(), 1u);
    EXPECT_EQ(hs().textsPrompts[0].size(), 3u);
    EXPECT_EQ(hs().title, "Velumar – good.dump – mit Notiz");
    EXPECT_TRUE(samePixels(hs().picture, plain)) << "the picture shown stays as it was drawn";

    // The screen shows no trace to stand a label at: the title says so, the note is drawn.
    headless::dropFiles({answerFile("next.dump")});
    EXPECT_EQ(hs().title,
              "Velumar – next.dump – mit Notiz – keine Spur von CH1, CH2 zum Beschriften");
    EXPECT_TRUE(samePixels(hs().picture, noted));
    ASSERT_TRUE(hs().clipboardPicture.has_value());
    EXPECT_TRUE(samePixels(*hs().clipboardPicture, noted));
    headless::dropFiles({answerFile("third.dump")});
    EXPECT_TRUE(samePixels(hs().picture, noted)) << "the note stays for the next pictures";

    // The dialog opens with the note in force; emptied, it clears the note.
    headless::answerTexts(std::vector<std::string>{"", "", ""});
    headless::chooseMenuItem(shell::ItemNote);
    ASSERT_EQ(hs().textsPrompts.size(), 2u);
    ASSERT_EQ(hs().textsPrompts[1].size(), 3u);
    // A prompt holds the field's caption, a '|' and its content. Comparing the end leaves the
    // caption free and shows that the typed text comes back unchanged, the spaces of the second
    // line included.
    EXPECT_TRUE(hs().textsPrompts[1][0].ends_with("|Messpunkt TP3 – ±5 V"));
    EXPECT_TRUE(hs().textsPrompts[1][1].ends_with("| nach dem Umbau "));
    EXPECT_TRUE(hs().textsPrompts[1][2].ends_with("|CH1=Eingang, CH2= U out"));
    EXPECT_EQ(hs().title, "Velumar – third.dump");
    // The picture equals the plain one again, so clearing removed the labels too and not just the
    // two lines of the note.
    headless::dropFiles({answerFile()});
    EXPECT_TRUE(samePixels(hs().picture, plain));
    EXPECT_EQ(hs().title, "Velumar – scope.dump");

    // No answer is queued at this point, which the headless platform treats as a dialog that was
    // cancelled.
    headless::chooseMenuItem(shell::ItemNote);  // cancelled: nothing changes
    EXPECT_EQ(hs().title, "Velumar – scope.dump");
}

// A label whose source draws a trace stands at it without a word; one whose source draws none
// is named in the title.
TEST_F(Shell, ALabelWithoutItsTraceIsNamedInTheTitle) {
    start();
    headless::answerTexts(std::vector<std::string>{"", "", "CH1=Eingang"});
    headless::chooseMenuItem(shell::ItemNote);
    headless::dropFiles({folder.write("kurve.dump", shelltest::curveAnswer(0x60))});
    EXPECT_EQ(hs().title, "Velumar – kurve.dump – mit Notiz");
    // CH1 has a trace in this file, CH2 and MA1 have none, so the title below must name these two
    // and leave CH1 out.
    headless::answerTexts(std::vector<std::string>{"", "", "CH1=Eingang, CH2=U out, MA1=Summe"});
    headless::chooseMenuItem(shell::ItemNote);
    headless::dropFiles({folder.write("kurve.dump", shelltest::curveAnswer(0x60))});
    EXPECT_EQ(hs().title, "Velumar – kurve.dump – mit Notiz – keine Spur von CH2, MA1 zum "
                          "Beschriften");
}

// A note the font cannot draw, or a label without its source, is refused in the title and the
// note in force stays.
TEST_F(Shell, NoteTheFontCannotDrawIsRefusedAndTheOldNoteStays) {
    screen::Annotation annotation;
    // The expected picture holds just the first, accepted note. It is compared after three
    // refusals, so none of them may leave a part behind.
    annotation.note = {U"vorher"};
    const screen::ScreenImage noted =
        expectedPicture(shelltest::minimalAnswer(), {.annotation = &annotation});

    start();
    headless::answerTexts(std::vector<std::string>{"vorher", "", ""});
    headless::chooseMenuItem(shell::ItemNote);
    EXPECT_EQ(hs().title, "Velumar – mit Notiz");

    // The title quotes the character the font lacks, not the whole line, so the user can see what
    // to change.
    headless::answerTexts(std::vector<std::string>{"5 €", "", ""});
    headless::chooseMenuItem(shell::ItemNote);
    EXPECT_EQ(hs().title,
              "Velumar – mit Notiz – Notiz nicht übernommen: „€“ fehlt in der Schrift");
    // The first line, "neu", would be fine by itself. The label without '=' makes the whole input
    // fail, and the old note must stay complete.
    headless::answerTexts(std::vector<std::string>{"neu", "", "Eingang"});
    headless::chooseMenuItem(shell::ItemNote);
    EXPECT_EQ(hs().title,
              "Velumar – mit Notiz – Notiz nicht übernommen: „Eingang“ ohne Quelle, etwa "
              "CH1=Eingang");
    // 41 characters, one more than a line may have.
    headless::answerTexts(std::vector<std::string>{std::string(41, 'x'), "", ""});
    headless::chooseMenuItem(shell::ItemNote);
    EXPECT_EQ(hs().title, "Velumar – mit Notiz – Notiz nicht übernommen: Zeile länger als 40 "
                          "Zeichen");

    dropGoodFile();
    EXPECT_TRUE(samePixels(hs().picture, noted));
    EXPECT_EQ(hs().title, "Velumar – good.dump – mit Notiz");
}

// "Vergleichen mit…" lays the chosen file over the picture shown, drawn again at once, on
// screen and on the clipboard; a second choice adds a second overlay; a plain drop ends it.
TEST_F(Shell, CompareLaysTheChosenFileOverThePictureUntilThePlainDrop) {
    // Two different curves, so that an overlay of one file cannot pass for the other. The ASSERTs
    // below confirm that plain, one and two overlays give three different pictures.
    const std::vector<std::uint8_t> before = shelltest::curveAnswer(0x60);
    const std::vector<std::uint8_t> after = shelltest::curveAnswer(0xA0);
    const screen::ScreenImage plain = expectedPicture(shelltest::minimalAnswer(), {});
    const screen::ScreenImage one =
        shelltest::comparedPicture(shelltest::minimalAnswer(), U"good.dump", {before}, {U"vorher.dump"});
    const screen::ScreenImage two = shelltest::comparedPicture(
        shelltest::minimalAnswer(), U"good.dump", {before, after}, {U"vorher.dump", U"nach.dump"});
    ASSERT_FALSE(samePixels(one, plain));
    ASSERT_FALSE(samePixels(two, one));

    start();
    dropGoodFile();
    headless::answerOpen(folder.write("vorher.dump", before));
    headless::chooseMenuItem(shell::ItemCompare);
    // Choosing the item starts the drawing but does not wait for it, so the work must be finished
    // before title and picture are checked.
    headless::settleWork();
    ASSERT_EQ(hs().openTitles, std::vector<std::string>{"Vergleichen mit"});
    EXPECT_EQ(hs().openFolders.back(), folder.path) << "the last file's folder";
    EXPECT_EQ(hs().title, "Velumar – good.dump – mit Vergleich");
    EXPECT_TRUE(samePixels(hs().picture, one));
    ASSERT_TRUE(hs().clipboardPicture.has_value());
    EXPECT_TRUE(samePixels(*hs().clipboardPicture, one));

    headless::answerOpen(folder.write("nach.dump", after));
    headless::chooseMenuItem(shell::ItemCompare);
    headless::settleWork();
    // The second file is added to the first. Had it replaced it, the picture would show one
    // overlay instead of two.
    EXPECT_TRUE(samePixels(hs().picture, two));

    // With no file queued the open dialog counts as cancelled, and the two overlays must stay.
    headless::chooseMenuItem(shell::ItemCompare);  // cancelled: nothing changes
    EXPECT_TRUE(samePixels(hs().picture, two));
    EXPECT_EQ(hs().title, "Velumar – good.dump – mit Vergleich");

    headless::dropFiles({answerFile("next.dump")});
    EXPECT_EQ(hs().title, "Velumar – next.dump");
    // The new file holds the same bytes as the first one, so equality with the plain picture means
    // that both overlays are gone.
    EXPECT_TRUE(samePixels(hs().picture, plain));
}

// A drop with Shift held lays each of its files over the picture shown, in their order, beside
// the note in force; the saved vector files and their text carry the same.
TEST_F(Shell, ShiftDropLaysEveryDroppedFileOverThePictureWithTheNote) {
    const std::vector<std::uint8_t> before = shelltest::curveAnswer(0x60);
    const std::vector<std::uint8_t> after = shelltest::curveAnswer(0xA0);
    screen::Annotation note;
    note.note = {U"Platine 3"};
    const screen::ScreenImage both =
        shelltest::comparedPicture(shelltest::minimalAnswer(), U"good.dump", {before, after},
                        {U"vorher.dump", U"nach.dump"}, note);

    start();
    // Set before the drop, so the note is already in the first picture and has to survive when the
    // overlays are drawn into it.
    headless::answerTexts(std::vector<std::string>{"Platine 3", "", ""});
    headless::chooseMenuItem(shell::ItemNote);
    dropGoodFile();
    // Several files are allowed in this mode, whereas a plain drop of two is refused. The order of
    // the list is the order in which they are laid over.
    headless::dropFiles({folder.write("vorher.dump", before), folder.write("nach.dump", after)},
                        platform::DropMode::Compare);
    EXPECT_EQ(hs().title, "Velumar – good.dump – mit Notiz – mit Vergleich");
    EXPECT_TRUE(samePixels(hs().picture, both));
    // The clipboard also gets the picture as SVG text. Its bytes are made into a string here so
    // that the note can be searched in it.
    const std::string svg(hs().clipboardVector.begin(), hs().clipboardVector.end());
    EXPECT_NE(svg.find("<dc:description>Platine 3</dc:description>"), std::string::npos) << svg;
    // The PNG saved of it keeps the note as text, so that a search finds it.
    headless::answerSave(platform::SaveTarget{folder.path / "verglichen.png", 0});
    headless::pressShortcut(platform::Shortcut::CtrlS);
    const std::string png = testsupport::readAll(folder.path / "verglichen.png");
    // The explicit length is needed because the text contains a zero byte: 11 characters of
    // "tEXtComment", the zero and 9 of "Platine 3" make 21. Without it the string would end at the
    // zero and the note itself would not be looked for.
    EXPECT_NE(png.find(std::string("tEXtComment\0Platine 3", 21)), std::string::npos);
}

// A file that cannot be laid over is named with the reason and leaves the picture and the
// overlays as they were; with no picture on show there is nothing to compare with.
TEST_F(Shell, CompareRefusesAFileWithoutAScreenAndKeepsThePicture) {
    start();
    // Right after the start the preview is on show, which is not a picture to compare with. The
    // file is good, so the refusal comes from the missing picture alone.
    headless::dropFiles({answerFile("b.dump")}, platform::DropMode::Compare);
    EXPECT_EQ(hs().title, "Velumar – kein Bild zum Vergleichen");
    headless::chooseMenuItem(shell::ItemCompare);
    EXPECT_EQ(hs().title, "Velumar – kein Bild zum Vergleichen");
    EXPECT_TRUE(hs().openTitles.empty()) << "no dialog without a picture";

    dropGoodFile();
    // A copy made before the refusals, because the record's picture would change along with a
    // wrong redraw.
    const screen::ScreenImage shown = hs().picture;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* title;
    } cases[] = {
        {"notes.txt", shelltest::bytesOf("Messung vom Montag\r\n"),
         "Velumar – good.dump – notes.txt: Textdatei, keine Antwortdatei"},
        {"leer.dump", {}, "Velumar – good.dump – leer.dump: leere Datei"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        // The cases run one after the other without a restart, so the title must replace the
        // reason of the file before and not add to it.
        headless::dropFiles({folder.write(refused.name, refused.bytes)},
                            platform::DropMode::Compare);
        EXPECT_EQ(hs().title, refused.title);
        EXPECT_TRUE(samePixels(hs().picture, shown));
    }
    headless::dropFiles({folder.path / "fehlt.dump"}, platform::DropMode::Compare);
    // Just the start is compared, up to the file name and the colon; the reason after it is not
    // fixed by this test.
    EXPECT_TRUE(hs().title.starts_with("Velumar – good.dump – fehlt.dump: ")) << hs().title;
    EXPECT_TRUE(samePixels(hs().picture, shown));
}

TEST_F(Shell, BlackWhiteToggleShowsTheEmptyGraticuleOfItsModeAndRendersInIt) {
    start();
    // The small size is chosen first to show that switching to black and white keeps it instead of
    // going back to 1024.
    headless::chooseMenuItem(2);
    headless::chooseMenuItem(4);
    ASSERT_EQ(hs().shown, Shown::Preview);
    EXPECT_EQ(hs().preview.width, 512);
    EXPECT_EQ(hs().clientWidth, 512);
    // On white the graticule keeps its grey, so the same check works with the other background.
    EXPECT_EQ(offGraticule(hs().preview, screen::ScreenSize::Small, screen::kWhite), 0);

    headless::dropFiles({answerFile()});
    const screen::RenderOptions bw{.size = screen::ScreenSize::Small, .blackWhite = true};
    EXPECT_TRUE(samePixels(hs().picture, expectedPicture(shelltest::minimalAnswer(), bw)));

    headless::chooseMenuItem(4);
    ASSERT_EQ(hs().shown, Shown::Preview);
    EXPECT_EQ(offGraticule(hs().preview, screen::ScreenSize::Small, screen::kBlack), 0);
}

TEST_F(Shell, RightClickOpensTheMenuWithCheckMarksFromTheOptions) {
    start();
    headless::rightClickImageArea(300, 200);
    EXPECT_EQ(hs().menuOpenings, 1);
    EXPECT_EQ(hs().checksAtOpening,
              (std::vector<bool>{true, false, false, true, false, true, false}));
    // The window's corner at 5 plus the click position less 1: a click at (300, 200) opens the
    // menu at (304, 204).
    EXPECT_EQ(hs().menuX, 5 + 300 - 1);
    EXPECT_EQ(hs().menuY, 5 + 200 - 1);

    // Chooses the medium size and flips title, black and white and clipboard. The marks move from
    // {0, 3, 5} to {1, 4}, so the sizes exclude each other while the rest switch singly.
    for (const std::int32_t item : {1, 3, 4, 5}) headless::chooseMenuItem(item);
    headless::rightClickImageArea();
    EXPECT_EQ(hs().menuOpenings, 2);
    EXPECT_EQ(hs().checksAtOpening,
              (std::vector<bool>{false, true, false, false, true, false, false}));
}

TEST_F(Shell, LeftClickAndUnknownItemsChangeNothing) {
    start();
    headless::leftClickImageArea();
    EXPECT_EQ(hs().menuOpenings, 0);
    // Number 6 is the save action. With no picture to save it must leave the options and the start
    // screen alone, just like the numbers that are not in the menu.
    for (const std::int32_t item : {-1, 6, 99}) headless::chooseMenuItem(item);
    EXPECT_EQ(hs().previewShows, 1);
    EXPECT_EQ(hs().clientWidth, 1024);
    headless::rightClickImageArea();
    EXPECT_EQ(hs().checksAtOpening,
              (std::vector<bool>{true, false, false, true, false, true, false}));
}

TEST_F(Shell, EventLoopRunsUntilTheCloseRequest) {
    start();
    const fs::path file = answerFile();
    // The three tasks are queued in advance because runEventLoop does not return until the close
    // request. They run in this order, so the drop is handled before the close.
    headless::post([file] { headless::dropFiles({file}); });
    headless::post([] { headless::requestClose(); });
    headless::post([] { headless::chooseMenuItem(2); });
    shell::runEventLoop();
    EXPECT_EQ(hs().shown, Shown::Picture);
    EXPECT_EQ(hs().clientWidth, 1024);  // the choice after the close request never ran
    // TearDown calls shutDown once more after this; here its result and what it leaves in the
    // platform's record are checked.
    EXPECT_EQ(shell::shutDown(), 0);
    EXPECT_TRUE(hs().stopped);
    EXPECT_FALSE(hs().windowOpen);
}

TEST_F(Shell, EveryRunStartsFromTheInitialOptions) {
    start();
    headless::chooseMenuItem(2);
    headless::chooseMenuItem(3);
    shell::shutDown();
    // Clears the platform's record. The options belong to the shell, so the marks checked below
    // can be back at their first state only if the shell sets them again itself.
    headless::reset();
    start();
    headless::rightClickImageArea();
    EXPECT_EQ(hs().checksAtOpening,
              (std::vector<bool>{true, false, false, true, false, true, false}));
    EXPECT_EQ(hs().clientWidth, 1024);
}

}  // namespace

namespace {

namespace fs = std::filesystem;
using headless::Shown;

const headless::HeadlessState& state() { return headless::state(); }

// Starts the shell in SetUp, so the tests begin with the start screen and the command text on the
// clipboard. A test that needs a fresh record in a loop resets and starts again itself.
class ShellFeedback : public testing::Test {
  protected:
    void SetUp() override {
        headless::reset();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a shell
        // that did not start.
        ASSERT_TRUE(shell::startUp());
    }
    void TearDown() override { shell::shutDown(); }

    fs::path good(std::string_view name = "scope.dump") {
        return folder.write(name, shelltest::minimalAnswer());
    }

    testsupport::ScratchFolder folder;
};

struct TitleCase {
    const char* name;
    // A function instead of a list of paths, because the files have to be written into the
    // fixture's folder during the run and after the good drop.
    std::function<std::vector<fs::path>(testsupport::ScratchFolder&)> drop;
    std::string title;
    bool pictureChanges;
};

// After a good drop of scope.dump, each further drop: what the title says, and whether the
// picture is a new one. A drop that gives none keeps the picture and says why.
TEST_F(ShellFeedback, TitleNamesTheFileShownAndWhyADropGaveNoPicture) {
    // The eight bytes of the PNG signature and two more. It is no complete picture, so the title's
    // "PNG-Bild" must come from the signature.
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0};
    testsupport::DumpWriter wrong;
    wrong.pair(0x02, 0x00).pair(0x04, 0x00).endOfPass();
    const std::vector<std::uint8_t> wrongOpening = testsupport::answerFile(wrong.bytes, "CH1");
    const TitleCase cases[] = {
        {"a second good file",
         [](auto& f) {
             return std::vector<fs::path>{f.write("zwei.dump", shelltest::minimalAnswer())};
         },
         "Velumar – zwei.dump", true},
        {"an empty file", [](auto& f) { return std::vector<fs::path>{f.write("leer.dump", {})}; },
         "Velumar – scope.dump – leer.dump: leere Datei", false},
        {"a PNG picture",
         [&png](auto& f) { return std::vector<fs::path>{f.write("bild.png", png)}; },
         "Velumar – scope.dump – bild.png: PNG-Bild, keine Antwortdatei", false},
        {"a missing file", [](auto& f) { return std::vector<fs::path>{f.path / "weg.dump"}; },
         "Velumar – scope.dump – weg.dump: nicht gefunden", false},
        {"a folder",
         [](auto& f) {
             fs::create_directory(f.path / "Ordner");
             return std::vector<fs::path>{f.path / "Ordner"};
         },
         "Velumar – scope.dump – Ordner: ein Ordner, keine Datei", false},
        {"two files",
         [](auto& f) {
             return std::vector<fs::path>{f.write("a.dump", shelltest::minimalAnswer()),
                                          f.write("b.dump", shelltest::minimalAnswer())};
         },
         "Velumar – scope.dump – mehrere Dateien – nur eine auf einmal", false},
        {"a list with another opening",
         [&wrongOpening](auto& f) {
             return std::vector<fs::path>{f.write("odd.dump", wrongOpening)};
         },
         "Velumar – odd.dump – falscher Listenanfang", true},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes pictureShows start at 0 for the case, so the good drop brings it to 1 and a
        // further picture to 2.
        headless::reset();
        ASSERT_TRUE(shell::startUp());
        EXPECT_EQ(state().title, "Velumar");
        headless::dropFiles({good()});
        ASSERT_EQ(state().title, "Velumar – scope.dump");
        const screen::ScreenImage before = state().picture;
        headless::dropFiles(c.drop(folder));
        EXPECT_EQ(state().title, c.title);
        // The list with another opening counts as a new picture although its title gives a
        // problem, so a reason in the title does not by itself mean that the old picture stayed.
        EXPECT_EQ(state().pictureShows, c.pictureChanges ? 2 : 1);
        EXPECT_EQ(state().shown, Shown::Picture);
        if (!c.pictureChanges) {
            EXPECT_TRUE(samePixels(state().picture, before));
        }
        shell::shutDown();
    }
}

TEST_F(ShellFeedback, DropThatGivesNoPictureRightAfterStartNamesOnlyWhy) {
    // With no picture on show the title has no file to name first, so the reason stands directly
    // after the program's name.
    headless::dropFiles({folder.write("leer.dump", {})});
    EXPECT_EQ(state().title, "Velumar – leer.dump: leere Datei");
    EXPECT_EQ(state().shown, Shown::Preview);
}

// Damage a terminal program did is undone however much the file grew: a long list saved as
// UTF-8 grows far past the first read, and restoring needs every byte.
TEST_F(ShellFeedback, RestorableDropIsShownAsTheInstrumentSentItHoweverMuchItGrew) {
    const testsupport::ByteVector shortList = testsupport::realisticCapture(2, 1000);
    const testsupport::ByteVector longList = testsupport::realisticCapture(4, 60000);
    const struct {
        const char* file;
        testsupport::ByteVector original;
        testsupport::ByteVector damaged;
        std::string title;
    } cases[] = {
        {"kurz.dump", shortList, testsupport::addCarriageReturns(shortList),
         "Velumar – kurz.dump – Zeilenenden als CR LF gespeichert, wiederhergestellt"},
        {"lang.dump", longList, testsupport::latin1AsUtf8(longList),
         "Velumar – lang.dump – als UTF-8 umkodiert, wiederhergestellt"},
    };
    // Guards the fixture: if the long capture grew by 65536 bytes or less, the second case would
    // no longer test a file whose end lies beyond the first read.
    ASSERT_GT(cases[1].damaged.size(), cases[1].original.size() + 64 * 1024)
        << "the long file must grow past the first read";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        headless::dropFiles({folder.write(c.file, c.damaged)});
        EXPECT_EQ(state().title, c.title);
        ASSERT_EQ(state().shown, Shown::Picture);
        // Compared with the picture of the undamaged capture, so the repair must give back what is
        // drawn exactly, not just something that renders.
        EXPECT_TRUE(
            samePixels(state().picture, expectedPicture(c.original, screen::RenderOptions{})));
    }
}

TEST_F(ShellFeedback, SizeChangeShowsTheGraticuleAndTheTitleForgetsTheFile) {
    headless::dropFiles({good()});
    headless::chooseMenuItem(1);
    // The picture is no longer on show, so its name goes too. A title toggle keeps both, as the
    // tests of the options show.
    EXPECT_EQ(state().title, "Velumar");
}

// "Bild kopieren" copies the picture shown now, whatever the clipboard option says; the key
// works without the menu.
TEST_F(ShellFeedback, CopyNowCopiesThePictureShownWhateverTheOption) {
    headless::dropFiles({good()});
    const screen::ScreenImage shown = state().picture;
    headless::chooseMenuItem(5);  // the clipboard option off
    // The drop has already copied the picture. Other text is put in its place so that the key
    // press has something to replace; without it the check would pass even if the key did nothing.
    headless::putClipboardText("another program");
    headless::pressShortcut(platform::Shortcut::CtrlC);
    ASSERT_TRUE(state().clipboardPicture);
    EXPECT_TRUE(samePixels(*state().clipboardPicture, shown));
    EXPECT_EQ(state().title, "Velumar – scope.dump – Bild kopiert");

    headless::putClipboardText("another program");
    // The menu entry must do the same as the key. The text put back just before keeps the first
    // copy from being taken for this one.
    headless::chooseMenuItem(7);
    ASSERT_TRUE(state().clipboardPicture);
    EXPECT_TRUE(samePixels(*state().clipboardPicture, shown));
}

TEST_F(ShellFeedback, CopyNowWithoutAPictureOrWithABusyClipboardSaysSo) {
    headless::pressShortcut(platform::Shortcut::CtrlC);
    // Nothing was copied, so the command text from the start is still there.
    EXPECT_EQ(*state().clipboardText, kCommand);
    EXPECT_EQ(state().title, "Velumar – kein Bild zum Kopieren");

    headless::dropFiles({good()});
    // A picture was shown and copied before, but the size choice has replaced it with the
    // graticule. What can be copied is what is on show now, not the last picture drawn.
    headless::chooseMenuItem(2);  // the empty graticule: no picture shown now
    headless::putClipboardText("another program");
    headless::pressShortcut(platform::Shortcut::CtrlC);
    EXPECT_EQ(*state().clipboardText, "another program");
    EXPECT_EQ(state().title, "Velumar – kein Bild zum Kopieren");

    headless::dropFiles({good()});
    // Made busy after the drop, so that the drop's own copy works and the message in the title
    // belongs to the key press.
    headless::setClipboardAvailable(false);
    headless::pressShortcut(platform::Shortcut::CtrlC);
    EXPECT_EQ(state().title, "Velumar – scope.dump – Zwischenablage belegt, nicht kopiert");
}

// Does not start the shell: runApplication goes through start, event loop and shut-down by itself,
// so there is nothing left for a TearDown.
class ShellProgram : public testing::Test {
  protected:
    void SetUp() override { headless::reset(); }
    testsupport::ScratchFolder folder;
};

TEST_F(ShellProgram, HelpVersionAndUsageErrorsPrintAndOpenNoWindow) {
    EXPECT_EQ(shell::runApplication("velumar-gui", {"--help"}), 0);
    EXPECT_EQ(state().terminalOut, shell::helpText("velumar-gui"));
    // These calls must end before the platform is started, so that they also work where no display
    // is available.
    EXPECT_FALSE(state().started);

    // Also empties the recorded terminal output, so the version text is compared by itself and not
    // after the help text.
    headless::reset();
    EXPECT_EQ(shell::runApplication("velumar-gui", {"--version"}), 0);
    EXPECT_EQ(state().terminalOut, shell::versionText("velumar-gui"));
    EXPECT_FALSE(state().started);

    headless::reset();
    // A usage error returns 2 and writes to the error output, leaving the normal output empty. A
    // platform that cannot be reached returns 1, as the next test shows.
    EXPECT_EQ(shell::runApplication("velumar-gui", {"--colour"}), 2);
    EXPECT_EQ(state().terminalErr, "velumar-gui: unknown option '--colour'; see --help\n");
    EXPECT_TRUE(state().terminalOut.empty());
    EXPECT_FALSE(state().started);
}

TEST_F(ShellProgram, NoDisplaySaysSoAndExitsWithOne) {
    headless::setPlatformProblem("no display could be reached: DISPLAY is not set");
    EXPECT_EQ(shell::runApplication("velumar-gui", {}), 1);
    EXPECT_EQ(state().terminalErr,
              "velumar-gui: no display could be reached: DISPLAY is not set\n");
    EXPECT_FALSE(state().windowOpen);
}

TEST_F(ShellProgram, FileArgumentShowsAtStartAsIfDropped) {
    const fs::path file = folder.write("scope.dump", shelltest::minimalAnswer());
    // Queued before the program runs, because runApplication does not return until its event loop
    // ends. The file is still shown, so it is drawn even though the close request is already
    // waiting.
    headless::post([] { headless::requestClose(); });
    // The loop ends at the close request; what the window showed is kept by the platform's
    // record until the next start.
    EXPECT_EQ(shell::runApplication("velumar-gui", {file}), 0);
    EXPECT_EQ(state().pictureShows, 1);
    EXPECT_TRUE(samePixels(state().picture, expectedPicture(shelltest::minimalAnswer(), {})));
    EXPECT_TRUE(state().clipboardPicture);
    // Read from the list of titles because the window is closed by now; its last entry is what the
    // window said at the end.
    EXPECT_EQ(state().titles.back(), "Velumar – scope.dump");
}

TEST_F(ShellProgram, SeveralFileArgumentsShowNothingAndSayWhy) {
    const fs::path a = folder.write("a.dump", shelltest::minimalAnswer());
    const fs::path b = folder.write("b.dump", shelltest::minimalAnswer());
    headless::post([] { headless::requestClose(); });
    // Two files are no usage error: the window opens, says why it shows nothing, and the exit code
    // is 0, just as after a drop of two files.
    EXPECT_EQ(shell::runApplication("velumar-gui", {a, b}), 0);
    EXPECT_EQ(state().pictureShows, 0);
    EXPECT_EQ(state().titles.back(), "Velumar – mehrere Dateien – nur eine auf einmal");
}

}  // namespace

namespace {

class ShellSave : public testing::Test {
  protected:
    void SetUp() override {
        headless::reset();
        // Set before the start and inside the scratch folder. The directory is named but not
        // created, and the folder listings below also expect that no save makes it.
        headless::setDocumentsFolder(folder.path / "Dokumente");
        ASSERT_TRUE(shell::startUp());
    }
    void TearDown() override { shell::shutDown(); }

    testsupport::ScratchFolder folder;
};

// format is the place in the list the dialog offers: 0 PNG, 1 BMP, 2 SVG. encode gives the bytes
// the saved file must hold for the picture shown.
struct SaveCase {
    const char* name;
    std::size_t format;
    const char* file;
    std::function<std::vector<std::uint8_t>(const screen::ScreenImage&)> encode;
};

TEST_F(ShellSave, WritesThePictureShownInTheFormatChosen) {
    const SaveCase cases[] = {
        {"PNG, the default", 0, "scope.png",
         [](const screen::ScreenImage& p) { return picture::encodePng(p); }},
        {"BMP", 1, "scope.bmp", [](const screen::ScreenImage& p) { return picture::encodeBmp(p); }},
        // Drawn again as vectors from the answer file, with the options of the picture.
        {"SVG", 2, "scope.svg",
         [](const screen::ScreenImage&) {
             // Ignores the pixels it is given and draws from the answer's bytes, since a vector
             // file cannot be made from the picture. The name passed along must be that of the
             // dropped file, or the two texts differ.
             const std::vector<std::uint8_t> file = shelltest::minimalAnswer();
             const std::string svg =
                 answer::renderAnswerFileSvg(file, static_cast<std::int64_t>(file.size()), {},
                                             {"scope.dump", ""})
                     .svg;
             return std::vector<std::uint8_t>(svg.begin(), svg.end());
         }},
    };
    headless::dropFiles({folder.write("scope.dump", shelltest::minimalAnswer())});
    const screen::ScreenImage shown = headless::state().picture;
    // All the saves come from one drop, so a save must leave the picture and its file in place for
    // the next one. The title then names the latest file and not the earlier ones.
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = folder.path / c.file;
        headless::answerSave(platform::SaveTarget{target, c.format});
        headless::pressShortcut(platform::Shortcut::CtrlS);
        EXPECT_EQ(headless::state().saveFolders.back(), folder.path) << "the dropped file's folder";
        EXPECT_EQ(headless::state().suggestedStems.back(), "scope");
        EXPECT_EQ(headless::state().offeredFormats.back(),
                  (std::vector<std::string>{"PNG-Bild|png", "BMP-Bild|bmp", "SVG-Grafik|svg",
                                            "PDF-Dokument|pdf"}));
        // An encoder that failed with an empty result would match an empty file on disk, so this
        // is ruled out before the comparison.
        ASSERT_FALSE(c.encode(shown).empty());
        EXPECT_EQ(testsupport::readBytes(target), c.encode(shown));
        EXPECT_EQ(headless::state().title,
                  "Velumar – scope.dump – gespeichert als " + std::string(c.file));
    }
    // The full listing also shows that a save leaves no temporary file behind.
    EXPECT_EQ(testsupport::namesIn(folder.path),
              (std::vector<std::string>{"scope.bmp", "scope.dump", "scope.png", "scope.svg"}));
}

// The file of each offered format, in their order, as the window writes it for the picture of
// minimalAnswer() dropped as scope.dump.
std::vector<std::uint8_t> expectedFile(std::size_t format, const screen::ScreenImage& shown) {
    const std::vector<std::uint8_t> answer = shelltest::minimalAnswer();
    switch (format) {
        case 0:
            return picture::encodePng(shown);
        case 1:
            return picture::encodeBmp(shown);
        // Stands for the SVG, index 2. The PDF offered at index 3 would end up here as well, so a
        // case for it needs a branch of its own first.
        default: {
            const std::string svg =
                answer::renderAnswerFileSvg(answer, static_cast<std::int64_t>(answer.size()), {},
                                            {"scope.dump", ""})
                    .svg;
            return {svg.begin(), svg.end()};
        }
    }
}

struct TypedCase {
    const char* typed;    // the name as the dialog gives it back
    std::size_t chosen;   // the file type left chosen in the dialog
    const char* written;  // the file that comes out
    std::size_t format;   // what it holds
};

// The name typed decides, as -o does on the command line; a name whose extension is no
// format's keeps it and says the format after it, so it never replaces an answer file.
TEST_F(ShellSave, ExtensionTypedDecidesTheFormat) {
    // A known extension outweighs the chosen type: messung.png with SVG chosen is written as PNG,
    // and capitals count the same. ".txt" is no format, so with BMP chosen the name becomes
    // messung.txt.bmp. Typing the dropped file's own name gives scope.dump.png, which leaves
    // scope.dump alone.
    const TypedCase cases[] = {
        {"messung.svg", 0, "messung.svg", 2},
        {"messung.bmp", 0, "messung.bmp", 1},
        {"messung.png", 2, "messung.png", 0},
        // Another stem: on Windows Messung.SVG is the messung.svg written above.
        {"Bericht.SVG", 1, "Bericht.SVG", 2},
        {"messung.txt", 1, "messung.txt.bmp", 1},
        {"scope.dump", 0, "scope.dump.png", 0},
    };
    const fs::path dropped = folder.write("scope.dump", shelltest::minimalAnswer());
    headless::dropFiles({dropped});
    const screen::ScreenImage shown = headless::state().picture;
    // Collects the names that should be in the folder, beginning with the dropped file. They are
    // sorted before the comparison because the listing comes sorted.
    std::vector<std::string> names{"scope.dump"};
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        headless::answerSave(platform::SaveTarget{folder.path / c.typed, c.chosen});
        headless::pressShortcut(platform::Shortcut::CtrlS);
        const std::vector<std::uint8_t> want = expectedFile(c.format, shown);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(testsupport::readBytes(folder.path / c.written), want);
        EXPECT_EQ(headless::state().title,
                  "Velumar – scope.dump – gespeichert als " + std::string(c.written));
        names.emplace_back(c.written);
    }
    // The dropped file is read again to show that the save under its own name did not touch it.
    EXPECT_EQ(testsupport::readBytes(dropped), shelltest::minimalAnswer());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(testsupport::namesIn(folder.path), names);
}

TEST_F(ShellSave, CancelledWritesNothingAndSaysNothing) {
    headless::dropFiles({folder.write("scope.dump", shelltest::minimalAnswer())});
    // No target is queued, so the dialog counts as cancelled. The one suggested name proves that
    // it did open, which separates this case from having nothing to save.
    headless::chooseMenuItem(6);
    EXPECT_EQ(headless::state().suggestedStems.size(), 1u);
    EXPECT_EQ(testsupport::namesIn(folder.path), (std::vector<std::string>{"scope.dump"}));
    EXPECT_EQ(headless::state().title, "Velumar – scope.dump");
}

TEST_F(ShellSave, NothingShownAsksNoNameAndSaysSo) {
    headless::pressShortcut(platform::Shortcut::CtrlS);
    // The dialog suggests a name whenever it opens, so an empty list means that the user was not
    // asked at all.
    EXPECT_TRUE(headless::state().suggestedStems.empty());
    EXPECT_EQ(headless::state().title, "Velumar – kein Bild zum Speichern");
}

TEST_F(ShellSave, FolderThatIsGoneSaysSoAndLeavesNothing) {
    headless::dropFiles({folder.write("scope.dump", shelltest::minimalAnswer())});
    // The folder "weg" does not exist, and saving must not create it. The listing below would show
    // both a new folder and a half-written file.
    headless::answerSave(platform::SaveTarget{folder.path / "weg" / "scope.png", 0});
    headless::pressShortcut(platform::Shortcut::CtrlS);
    EXPECT_EQ(headless::state().title, "Velumar – scope.dump – nicht gespeichert: Ordner fehlt");
    EXPECT_EQ(testsupport::namesIn(folder.path), (std::vector<std::string>{"scope.dump"}));
}

}  // namespace
