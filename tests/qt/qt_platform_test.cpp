// The Qt program in process: the real shell over the real Qt platform, driven by synthesized
// events on Qt's offscreen platform (or any other the environment names).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "answer/render_answer.h"
#include "screen/drawing.h"
#include "screen/graticule.h"
#include "shell/app.h"
#include "shell/context_menu.h"
#include "shell/platform/platform.h"
#include "tests/shell/fixtures.h"
#include "tests/support/dump_writer.h"
#include "tests/support/scratch_folder.h"

namespace {

const QString kCommand = QStringLiteral(":SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?");
constexpr int kPollMs = 5000;  // the longest any bounded wait here may take

QWidget* mainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle().startsWith(QStringLiteral("Velumar"))) return widget;
    return nullptr;
}

QLabel* imageArea() { return mainWindow()->findChild<QLabel*>(); }
qreal ratio() { return mainWindow()->devicePixelRatioF(); }
int devicePixels(int units) { return static_cast<int>(std::lround(units * ratio())); }
QImage grabArea() { return imageArea()->grab().toImage(); }

screen::Colour colourAt(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
            static_cast<std::uint8_t>(qBlue(rgb))};
}

screen::PreviewImage graticuleAlone(screen::ScreenSize size, std::int32_t side) {
    screen::PreviewImage image = *screen::createPreviewImage(side);
    screen::Canvas canvas = screen::beginDrawing(image);
    screen::drawGraticule(canvas, size, true);
    screen::endDrawing(canvas);
    return image;
}

screen::ScreenImage expectedPicture(const std::vector<std::uint8_t>& bytes,
                                    const screen::RenderOptions& options = {}) {
    answer::AnswerResult result = answer::renderAnswerFile(bytes, options);
    EXPECT_TRUE(result);
    return result ? *result.image : screen::ScreenImage{};
}

// Pixels of the grab that differ from the picture, over the picture's size.
std::int64_t differences(const QImage& grab, const screen::ScreenImage& picture) {
    if (grab.width() < picture.width || grab.height() < picture.height) return -1;
    std::int64_t wrong = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (colourAt(grab, x, y) != picture.pixel(x, y)) ++wrong;
    return wrong;
}

// Runs what to do with the context menu as soon as it is open; QMenu::exec blocks the caller
// of the click, so this has to be armed before it. Gives up (closing any popup) after kPollMs.
void whenMenuOpens(std::function<void(QMenu*)> what) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    constexpr int kStepMs = 10;
    QObject::connect(timer, &QTimer::timeout, [timer, waited, what] {
        QWidget* popup = QApplication::activePopupWidget();
        auto* menu = qobject_cast<QMenu*>(popup);
        if (menu != nullptr && menu->isVisible()) {
            timer->stop();
            timer->deleteLater();
            what(menu);
        } else if ((*waited += kStepMs) > kPollMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the context menu did not open";
            if (popup != nullptr) popup->close();
        }
    });
    timer->start(kStepMs);
}

QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

class QtShell : public testing::Test {
  protected:
    void SetUp() override {
        QGuiApplication::clipboard()->setText(QStringLiteral("what another program copied"));
        ASSERT_TRUE(shell::startUp());
        ASSERT_NE(mainWindow(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow(), kPollMs));
    }
    void TearDown() override {
        shell::shutDown();
        EXPECT_EQ(mainWindow(), nullptr);
    }

    std::string answerPath() {
        return folder.write("scope.dump", shelltest::minimalAnswer()).string();
    }

    // As a window system delivers it: the drop goes to the widget that accepted the drag.
    void drop(QMimeData& data, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data,
                              Qt::LeftButton, keys);
        QApplication::sendEvent(imageArea(), &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                         keys);
        QApplication::sendEvent(imageArea(), &event);
        // The picture is drawn on a worker; the window's loop hands it over.
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return !mainWindow()->windowTitle().contains(QStringLiteral("zeichne")); },
            kPollMs));
    }

    void dropAnswer() {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(answerPath()))});
        drop(data);
    }

    testsupport::ScratchFolder folder;
};

TEST_F(QtShell, ScaleFactorOfTheEnvironmentIsInForce) {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    EXPECT_DOUBLE_EQ(ratio(), factor.isEmpty() ? 1.0 : factor.toDouble());
}

TEST_F(QtShell, FixedWindowAtFiveFiveWithInnerArea1024DevicePixels) {
    QWidget* window = mainWindow();
    EXPECT_EQ(window->pos(), QPoint(5, 5));
    EXPECT_NEAR(devicePixels(window->width()), 1024, 1);
    EXPECT_NEAR(devicePixels(window->height()), 1024, 1);
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(imageArea()->pos(), QPoint(0, 0));
    EXPECT_NEAR(devicePixels(imageArea()->width()), 1024, 1);
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    const QImage grab = grabArea();
    EXPECT_NEAR(grab.width(), 1024, 1);
    EXPECT_NEAR(grab.height(), 1024, 1);
}

TEST_F(QtShell, ClipboardHoldsTheCommandText) {
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kCommand);
}

TEST_F(QtShell, StartScreenBandsHideTheGreyGraticule) {
    const QImage grab = grabArea();
    ASSERT_GE(grab.width(), 1024);
    ASSERT_GE(grab.height(), 1024);
    const screen::PreviewImage grid = graticuleAlone(screen::ScreenSize::Large, 1024);
    EXPECT_EQ(colourAt(grab, 11, 11), screen::kGraticuleGrey);

    // The cells as Qt sets the lines in the application's font on an image.
    QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(QApplication::font(), &device);
    const std::vector<std::pair<QPoint, QString>> lines = {
        {{50, 200},
         QStringLiteral("   Die Daten mit dem SCPI-Kommando einlesen - es wurde in die "
                        "Zwischenablage kopiert:   ")},
        {{50, 230}, QStringLiteral("   :SERV:MODE WEN;:DISP:DUMP? ALL;:TRAC:SOUR:CAT?   ")},
        {{50, 280},
         QStringLiteral("   Die Daten von dem 'Display Dump' per Drag & Drop anzeigen.   ")},
        {{50, 330}, QStringLiteral("   Das Bild wird jeweils in die Zwischenablage kopiert.   ")},
        {{50, 380}, QString::fromUtf8("   Rechtsklick für Optionen im Kontextmenü.   ")},
    };
    const int spaces = metrics.horizontalAdvance(QStringLiteral("   "));
    std::vector<QRect> cells;
    for (const auto& [at, text] : lines)
        cells.emplace_back(at, QSize(metrics.horizontalAdvance(text), metrics.height()));

    std::int64_t outsideChanged = 0;
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x) {
            bool inCell = false;
            for (const QRect& cell : cells) inCell = inCell || cell.contains(x, y);
            if (!inCell && colourAt(grab, x, y) != grid.pixel(x, y)) ++outsideChanged;
        }
    EXPECT_EQ(outsideChanged, 0);

    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect& cell = cells[i];
        std::int64_t notBlackUnderSpaces = 0;
        std::int64_t white = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const screen::Colour c = colourAt(grab, x, y);
                const bool underSpaces = x < cell.left() + spaces || x > cell.right() - spaces;
                if (underSpaces && c != screen::kBlack) ++notBlackUnderSpaces;
                if (c == screen::kWhite) ++white;
            }
        EXPECT_EQ(notBlackUnderSpaces, 0);
        EXPECT_GT(white, 0);
    }
    // The grid line on row 211 runs under the first line's leading spaces.
    ASSERT_GT(cells[0].bottom(), 211) << "the font is too small to cover a grid line";
    ASSERT_EQ(grid.pixel(52, 211), screen::kGraticuleGrey);
    EXPECT_EQ(colourAt(grab, 52, 211), screen::kBlack);
}

struct DragCase {
    const char* name;
    std::function<void(QMimeData&, const QString& file)> fill;
    bool accepted;
};

TEST_F(QtShell, DragEnterAcceptsLocalFilesOnlyAsCopy) {
    const QString file = QString::fromStdString(answerPath());
    const DragCase cases[] = {
        {"one local file",
         [](QMimeData& d, const QString& f) { d.setUrls({QUrl::fromLocalFile(f)}); }, true},
        {"two local files",
         [](QMimeData& d, const QString& f) {
             d.setUrls({QUrl::fromLocalFile(f), QUrl::fromLocalFile(f)});
         },
         true},
        {"text", [](QMimeData& d, const QString& f) { d.setText(f); }, false},
        {"empty address list", [](QMimeData& d, const QString&) { d.setUrls({}); }, false},
        {"remote address",
         [](QMimeData& d, const QString&) { d.setUrls({QUrl("https://example.org/a.dump")}); },
         false},
        {"local and remote",
         [](QMimeData& d, const QString& f) {
             d.setUrls({QUrl::fromLocalFile(f), QUrl("https://example.org/a")});
         },
         false},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        c.fill(data, file);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data,
                              Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(imageArea(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        }
        QDragMoveEvent move(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(imageArea(), &move);
        EXPECT_EQ(move.isAccepted(), c.accepted);
    }
}

TEST_F(QtShell, DragWithoutTheCopyActionIsRefused) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(answerPath()))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(imageArea(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(QtShell, DropShowsThePictureOneToOneAndCopiesIt) {
    dropAnswer();
    const screen::ScreenImage want = expectedPicture(shelltest::minimalAnswer());
    EXPECT_NEAR(devicePixels(imageArea()->width()), 1024, 1);
    EXPECT_EQ(differences(grabArea(), want), 0);

    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(1024, 1024));
    EXPECT_EQ(differences(copied, want), 0);
}

// The image area shows its own copy: what happens to the pixels it was handed afterwards
// cannot reach the screen.
TEST_F(QtShell, ImageAreaShowsItsOwnCopyOfThePicture) {
    screen::ScreenImage picture = expectedPicture(shelltest::minimalAnswer());
    platform::showPicture(picture);
    const QImage shown = grabArea();
    ASSERT_EQ(differences(shown, picture), 0);
    std::fill(picture.rgb.begin(), picture.rgb.end(), std::uint8_t{0x5A});
    imageArea()->repaint();
    EXPECT_EQ(grabArea(), shown);
    picture = screen::ScreenImage{};
    imageArea()->repaint();
    EXPECT_EQ(grabArea(), shown);
}

TEST_F(QtShell, ClipboardPictureIsACopyOfEveryPixel) {
    screen::ScreenImage picture = expectedPicture(shelltest::minimalAnswer());
    // Every byte value in every channel, so a swapped or dropped channel shows.
    for (std::size_t i = 0; i < picture.rgb.size(); ++i)
        picture.rgb[i] = static_cast<std::uint8_t>(i * 7 + i / 3);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    std::vector<platform::VectorForm> asked;
    ASSERT_TRUE(platform::placeClipboardPicture(picture, [&](platform::VectorForm form) {
        asked.push_back(form);
        return std::vector<std::uint8_t>(svg.begin(), svg.end());
    }));
    const screen::ScreenImage want = picture;
    std::fill(picture.rgb.begin(), picture.rgb.end(), std::uint8_t{0});
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(want.width, want.height));
    EXPECT_EQ(differences(copied, want), 0);
    EXPECT_EQ(asked, std::vector<platform::VectorForm>{platform::VectorForm::Svg});
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(QStringLiteral("image/svg+xml")).toStdString(), svg);

    // No vector form: the image alone.
    ASSERT_TRUE(platform::placeClipboardPicture(
        want, [](platform::VectorForm) { return std::vector<std::uint8_t>{}; }));
    EXPECT_FALSE(
        QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/svg+xml")));
    EXPECT_EQ(differences(QGuiApplication::clipboard()->image(), want), 0);
}

TEST_F(QtShell, DropOfTextOrTwoFilesChangesNothing) {
    const QImage before = grabArea();
    QMimeData text;
    text.setText(QString::fromStdString(answerPath()));
    drop(text);
    QMimeData two;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(answerPath()));
    two.setUrls({url, url});
    drop(two);
    EXPECT_EQ(grabArea(), before);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kCommand);
}

TEST_F(QtShell, RightClickMenuShowsCheckMarksAndPicksASize) {
    // Each entry as its text, "-" for a separator line, with "+" when it can be checked and
    // "x" when it is.
    std::vector<QString> seen;
    whenMenuOpens([&](QMenu* menu) {
        for (QAction* action : menu->actions())
            seen.push_back(action->isSeparator()
                               ? QStringLiteral("-")
                               : action->text() + (action->isCheckable() ? "+" : "") +
                                     (action->isChecked() ? "x" : ""));
        QAction* small = actionNamed(menu, QStringLiteral("512 x 512 Pixel"));
        if (small == nullptr) {
            ADD_FAILURE() << "no size item";
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(small).center());
    });
    QTest::mouseClick(imageArea(), Qt::RightButton, {}, QPoint(100, 100));

    const std::vector<QString> want = {
        QStringLiteral("1024 x 1024 Pixel+x"),
        QStringLiteral("768 x 768 Pixel+"),
        QStringLiteral("512 x 512 Pixel+"),
        QStringLiteral("-"),
        QStringLiteral("Hameg-Titel+x"),
        QString::fromUtf8("Schwarz/Weiß+"),
        QStringLiteral("in Zwischenablage kopieren+x"),
        QStringLiteral("-"),
        QString::fromUtf8("Vom Gerät holen\tF5"),
        QStringLiteral("Live\tF6+"),
        QString::fromUtf8("Gerät…"),
        QString::fromUtf8("Bild speichern unter…\tStrg+S"),
        QStringLiteral("Bild kopieren\tStrg+C"),
        QString::fromUtf8("Notiz…"),
        QString::fromUtf8("Vergleichen mit…"),
    };
    EXPECT_EQ(seen, want);

    QWidget* window = mainWindow();
    EXPECT_TRUE(QTest::qWaitFor(
        [window] { return std::abs(devicePixels(window->width()) - 512) <= 1; }, kPollMs));
    EXPECT_NEAR(devicePixels(window->height()), 512, 1);
    const QImage grab = grabArea();
    ASSERT_GE(grab.width(), 511);
    EXPECT_EQ(colourAt(grab, 5, 5), screen::kGraticuleGrey);  // the Small frame's corner
    EXPECT_EQ(colourAt(grab, 6, 6), screen::kBlack);
}

TEST_F(QtShell, EscapeDismissesTheMenuAndNothingChanges) {
    dropAnswer();
    const QImage before = grabArea();
    bool opened = false;
    whenMenuOpens([&](QMenu* menu) {
        opened = true;
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::mouseClick(imageArea(), Qt::RightButton, {}, QPoint(200, 150));
    EXPECT_TRUE(opened);
    QCoreApplication::processEvents();  // a choice, had there been one, would arrive now
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_NEAR(devicePixels(mainWindow()->width()), 1024, 1);
    EXPECT_EQ(grabArea(), before);
}

TEST_F(QtShell, ReleaseThatEndsARightDoubleClickOpensNoMenu) {
    // The menu is modal: each one that opens is counted and closed at once, so a second one
    // could not hang the test.
    int opened = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible()) return;
        ++opened;
        menu->close();
    });
    closer.start(10);
    // A right double click as the window system delivers it: press, release, double click
    // (in place of the second press), release.
    const QPoint at(100, 100);
    QTest::mouseClick(imageArea(), Qt::RightButton, {}, at);
    QTest::mouseDClick(imageArea(), Qt::RightButton, {}, at);
    QTest::mouseRelease(imageArea(), Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    closer.stop();
    EXPECT_EQ(opened, 1)
        << "the first release is a right click, the one ending the double click none";
}

// The menu opens under the pointer at the first release of a right double click; the second
// press and release land on the first item there and must pick nothing.
TEST_F(QtShell, SecondClickOfARightDoubleClickPicksNoItem) {
    dropAnswer();
    const QImage before = grabArea();
    const QPoint at(100, 100);
    QCursor::setPos(imageArea()->mapToGlobal(at));
    bool underFirstItem = false;
    bool stillOpen = false;
    whenMenuOpens([&](QMenu* menu) {
        const QPoint pointer = menu->mapFromGlobal(QCursor::pos());
        underFirstItem = menu->actionGeometry(menu->actions().front()).contains(pointer);
        // A hand on a mouse trembles by a pixel between the clicks; Qt's menu already takes a
        // release with no motion since it opened for no pick, so the motion is what matters.
        for (int k = 0; k < 8; ++k) {
            const QPointF local = pointer + QPoint(k % 2, 0);
            QMouseEvent move(QEvent::MouseMove, local, menu->mapToGlobal(local), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(menu, &move);
        }
        const QPointF local = pointer;
        QMouseEvent press(QEvent::MouseButtonPress, local, menu->mapToGlobal(local),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, menu->mapToGlobal(local),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(menu, &release);
        stillOpen = menu->isVisible();
        if (stillOpen) QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::mouseClick(imageArea(), Qt::RightButton, {}, at);
    QCoreApplication::processEvents();  // a pick would arrive now
    EXPECT_TRUE(underFirstItem) << "the second click must land where the first item is";
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(grabArea(), before) << "\"1024 x 1024 Pixel\" was picked: the empty graticule shows";
}

// The keys work in the window without the menu.
TEST_F(QtShell, CtrlCCopiesThePictureShown) {
    dropAnswer();
    QGuiApplication::clipboard()->setText(QStringLiteral("another program"));
    QApplication::setActiveWindow(mainWindow());
    QTest::keyClick(mainWindow(), Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(1024, 1024));
    EXPECT_EQ(differences(copied, expectedPicture(shelltest::minimalAnswer())), 0);
    EXPECT_EQ(mainWindow()->windowTitle(),
              QString::fromUtf8("Velumar – scope.dump – Bild kopiert"));
}

// Runs what with the dialog of that type once open() has opened it; open blocks in the
// dialog's exec, so this is armed before. False when no such dialog opened.
template <typename Dialog>
bool answerDialog(const std::function<void()>& open, const std::function<void(Dialog*)>& what) {
    bool answered = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<Dialog*>(widget);
            if (dialog == nullptr || !dialog->isVisible() || answered) continue;
            answered = true;
            what(dialog);
        }
    });
    timer.start(10);
    open();
    timer.stop();
    return answered;
}

void pressCtrlS() {
    QApplication::setActiveWindow(mainWindow());
    QTest::keyClick(mainWindow(), Qt::Key_S, Qt::ControlModifier);
}

// As the save button does, without the dialog's own look at the folder, which runs on a thread
// of its own and may come late on a busy machine.
void acceptDialog(QDialog* dialog) { dialog->done(QDialog::Accepted); }

// The texts of the dialog's buttons as shown, without the marks of their keys, in order.
QStringList buttonTexts(const QDialog* dialog) {
    QStringList texts;
    for (const QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
        for (const QAbstractButton* button : box->buttons())
            texts << button->text().remove(QLatin1Char('&'));
    texts.sort();
    return texts;
}

// The dialog opens in the dropped file's folder with its stem as a PNG; saving as suggested.
TEST_F(QtShell, CtrlSSavesThePictureAsPngByDefault) {
    dropAnswer();
    QString suggested;
    ASSERT_TRUE(answerDialog<QFileDialog>(pressCtrlS, [&](QFileDialog* dialog) {
        suggested = dialog->selectedFiles().value(0);
        acceptDialog(dialog);
    })) << "no save dialog";
    const QString want = QString::fromStdU16String((folder.path / "scope.png").u16string());
    EXPECT_EQ(suggested, want);
    const QImage saved(want, "PNG");
    ASSERT_EQ(saved.size(), QSize(1024, 1024));
    EXPECT_EQ(differences(saved, expectedPicture(shelltest::minimalAnswer())), 0);
    EXPECT_EQ(mainWindow()->windowTitle(),
              QString::fromUtf8("Velumar – scope.dump – gespeichert als scope.png"));
}

// The type left at PNG, the name typed says SVG: the file is what its name says.
TEST_F(QtShell, NameTypedInTheSaveDialogDecidesTheFormat) {
    dropAnswer();
    ASSERT_TRUE(answerDialog<QFileDialog>(pressCtrlS, [](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr) {
            ADD_FAILURE() << "no name field in the save dialog";
            dialog->reject();
            return;
        }
        name->clear();
        QTest::keyClicks(name, QStringLiteral("messung.svg"));
        acceptDialog(dialog);
    })) << "no save dialog";
    const std::vector<std::uint8_t> answer = shelltest::minimalAnswer();
    const std::string svg =
        answer::renderAnswerFileSvg(answer, static_cast<std::int64_t>(answer.size()), {},
                                    {"scope.dump", ""})
            .svg;
    EXPECT_EQ(testsupport::readBytes(folder.path / "messung.svg"),
              std::vector<std::uint8_t>(svg.begin(), svg.end()));
    EXPECT_EQ(testsupport::namesIn(folder.path),
              (std::vector<std::string>{"messung.svg", "scope.dump"}));
    EXPECT_EQ(mainWindow()->windowTitle(),
              QString::fromUtf8("Velumar – scope.dump – gespeichert als messung.svg"));
}

// Qt's dialogs speak the window's language, not Qt's English.
TEST_F(QtShell, DialogsShowGermanButtons) {
    dropAnswer();
    QStringList saveButtons;
    QString nameLabel;
    ASSERT_TRUE(answerDialog<QFileDialog>(pressCtrlS, [&](QFileDialog* dialog) {
        saveButtons = buttonTexts(dialog);
        nameLabel = dialog->labelText(QFileDialog::FileName);
        dialog->reject();
    })) << "no save dialog";
    EXPECT_EQ(saveButtons, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Speichern")}));
    EXPECT_EQ(nameLabel.remove(QLatin1Char('&')), QStringLiteral("Dateiname:"));

    QStringList addressButtons;
    ASSERT_TRUE(answerDialog<QDialog>([] { shell::onMenuChosen(shell::ItemInstrument); },
                                      [&](QDialog* dialog) {
                                          addressButtons = buttonTexts(dialog);
                                          dialog->reject();
                                      }))
        << "no address dialog";
    EXPECT_EQ(addressButtons, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("OK")}));
}

// The instrument dialog: the address field with the ports beside it, and the check button that
// says in the dialog what it found; cancelled, it keeps nothing.
TEST_F(QtShell, InstrumentDialogChecksTheAddressInTheDialog) {
    QString found;
    bool hasPorts = false;
    const bool opened = answerDialog<QDialog>(
        [] { shell::onMenuChosen(shell::ItemInstrument); },
        [&](QDialog* dialog) {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("address"));
            auto* check = dialog->findChild<QAbstractButton*>(QStringLiteral("check"));
            auto* result = dialog->findChild<QLabel*>(QStringLiteral("checkResult"));
            hasPorts = dialog->findChild<QWidget*>(QStringLiteral("ports")) != nullptr;
            if (field == nullptr || check == nullptr || result == nullptr) {
                dialog->reject();
                return;
            }
            EXPECT_EQ(check->text(), QStringLiteral("Prüfen"));
            field->setText(QStringLiteral("http://scope/"));
            check->click();
            found = result->text();
            dialog->reject();
        });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(hasPorts);
    EXPECT_EQ(found, QStringLiteral("Adresse ungültig"));
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("Velumar")) << "cancelled: no change";
}

// The note dialog: two lines and the labels, each field under its prompt; accepted, the title
// says that a note is on.
TEST_F(QtShell, NoteDialogTakesTheNoteAndTheTitleSaysSo) {
    int fields = 0;
    const bool opened = answerDialog<QDialog>(
        [] { shell::onMenuChosen(shell::ItemNote); },
        [&](QDialog* dialog) {
            fields = static_cast<int>(dialog->findChildren<QLineEdit*>().size());
            auto* first = dialog->findChild<QLineEdit*>(QStringLiteral("field0"));
            auto* labels = dialog->findChild<QLineEdit*>(QStringLiteral("field2"));
            if (first == nullptr || labels == nullptr) {
                dialog->reject();
                return;
            }
            first->setText(QString::fromUtf8("Messpunkt TP3"));
            labels->setText(QStringLiteral("CH1=Eingang, CH2=U out"));
            dialog->accept();
        });
    ASSERT_TRUE(opened);
    EXPECT_EQ(fields, 3);
    EXPECT_EQ(mainWindow()->windowTitle(), QString::fromUtf8("Velumar – mit Notiz"));
}

// A drop with Shift held lays the file over the picture shown, and "Vergleichen mit…" lays the
// file its open dialog picks: the window shows each comparison as the command line draws it.
TEST_F(QtShell, ShiftDropAndTheOpenDialogLayFilesOverThePicture) {
    const std::vector<std::uint8_t> before = shelltest::curveAnswer(0x60);
    const std::vector<std::uint8_t> after = shelltest::curveAnswer(0xA0);
    const std::filesystem::path beforePath = folder.write("vorher.dump", before);
    const std::filesystem::path afterPath = folder.write("nach.dump", after);
    dropAnswer();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdU16String(beforePath.u16string()))});
    drop(data, Qt::ShiftModifier);
    EXPECT_EQ(mainWindow()->windowTitle(), QString::fromUtf8("Velumar – scope.dump – mit Vergleich"));
    EXPECT_EQ(differences(grabArea(), shelltest::comparedPicture(shelltest::minimalAnswer(),
                                                                 U"scope.dump", {before},
                                                                 {U"vorher.dump"})),
              0);

    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QString title;
    ASSERT_TRUE(answerDialog<QFileDialog>([] { shell::onMenuChosen(shell::ItemCompare); },
                                          [&](QFileDialog* dialog) {
                                              mode = dialog->fileMode();
                                              title = dialog->windowTitle();
                                              dialog->selectFile(QString::fromStdU16String(
                                                  afterPath.u16string()));
                                              acceptDialog(dialog);
                                          }))
        << "no open dialog";
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(title, QStringLiteral("Vergleichen mit"));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return !mainWindow()->windowTitle().contains(QStringLiteral("zeichne")); }, kPollMs));
    EXPECT_EQ(differences(grabArea(), shelltest::comparedPicture(
                                          shelltest::minimalAnswer(), U"scope.dump",
                                          {before, after}, {U"vorher.dump", U"nach.dump"})),
              0);
}

// Esc in the window cancels a capture at once, whatever the address does meanwhile.
TEST_F(QtShell, EscapeCancelsACaptureAtOnce) {
    // TEST-NET-1: no host answers there, so the capture would wait for its whole timeout.
    shell::shutDown();
    ASSERT_TRUE(shell::startUp(nullptr, "192.0.2.1"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow(), kPollMs));
    QApplication::setActiveWindow(mainWindow());
    QTest::keyClick(mainWindow(), Qt::Key_F5);
    EXPECT_TRUE(mainWindow()->windowTitle().contains(QStringLiteral("hole Bild von 192.0.2.1")));
    QTest::keyClick(mainWindow(), Qt::Key_Escape);
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("Velumar – Holen abgebrochen"));
}

TEST_F(QtShell, LeftClickOpensNoMenu) {
    QTest::mouseClick(imageArea(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(QtShell, ClipboardItemOffLeavesTheClipboardAtTheNextDrop) {
    whenMenuOpens([](QMenu* menu) {
        QAction* copy = actionNamed(menu, QStringLiteral("in Zwischenablage kopieren"));
        if (copy == nullptr) {
            ADD_FAILURE() << "no clipboard item";
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
    });
    QTest::mouseClick(imageArea(), Qt::RightButton, {}, QPoint(100, 100));
    // The pick waits in the queue, as it would before the user's next click.
    QCoreApplication::processEvents();
    bool checkedAfter = true;
    whenMenuOpens([&](QMenu* menu) {
        const QAction* copy = actionNamed(menu, QStringLiteral("in Zwischenablage kopieren"));
        checkedAfter = copy == nullptr || copy->isChecked();
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    QTest::mouseClick(imageArea(), Qt::RightButton, {}, QPoint(100, 100));
    EXPECT_FALSE(checkedAfter);

    dropAnswer();
    EXPECT_EQ(differences(grabArea(), expectedPicture(shelltest::minimalAnswer())), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kCommand);
}

TEST_F(QtShell, CloseRequestEndsTheEventLoop) {
    QTimer::singleShot(0, mainWindow(), [] { mainWindow()->close(); });
    bool gaveUp = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&gaveUp] {
        gaveUp = true;
        QCoreApplication::quit();
    });
    guard.start(kPollMs);
    shell::runEventLoop();
    EXPECT_FALSE(gaveUp);
    ASSERT_NE(mainWindow(), nullptr);  // closed, not yet destroyed: shut-down does that
    EXPECT_FALSE(mainWindow()->isVisible());
    EXPECT_EQ(shell::shutDown(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const std::string scaleOption = "--scale-factor=";
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind(scaleOption, 0) == 0)
            qputenv("QT_SCALE_FACTOR", QByteArray(argv[i] + scaleOption.size()));
    // Qt's file dialog keeps its history in the user's configuration: the tests keep theirs in
    // a folder of their own.
    const testsupport::ScratchFolder configuration;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configuration.path.string()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", VELUMAR_OFFSCREEN_PLATFORM);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
