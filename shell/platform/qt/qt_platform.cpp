// The platform on Qt 6 widgets: the Linux desktop program velumar-gui.
//   does: a fixed-size window at (5, 5); an image area that shows a picture one screen pixel per
//         picture pixel at any scale factor; drops of local files with the copy action; a popup
//         menu with check marks whose items' keys work in the whole window; the clipboard
//         (text, and the picture as an image and an SVG document)
//   does not: accept text, remote addresses or any other dragged data; let the user resize the
//             window; run a handler while another one runs
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStyle>
#include <QStringList>
#include <QStyleHints>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <thread>

#include "shell/platform/platform.h"
#include "shell/platform/qt/x_display.h"

namespace {

constexpr int kWindowX = 5;
constexpr int kWindowY = 5;

// The image area. Subclassed because Qt delivers drags, drops, mouse releases and painting only
// through virtual functions of the widget.
class ImageArea final : public QLabel {
  public:
    explicit ImageArea(QWidget* parent) : QLabel(parent) {}

  protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The menu opens on the release of a right click, under the pointer. When that click was the
// first of a double click, the second press and release land on the item under the pointer and
// would pick it; they are swallowed instead. A filter, because QMenu reads the mouse only
// through its own virtual functions.
class SecondClickFilter final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void menuOpened(QPoint at);

  private:
    QElapsedTimer opened_;
    QPoint openedAt_;
    bool swallowRelease_ = false;
};

struct QtState {
    QApplication* ownApplication = nullptr;  // made here unless the program (a test) has one
    QTranslator* qtTexts = nullptr;          // Qt's own dialogs in German, when installed
    qreal pixelRatio = 1.0;                  // device pixels per Qt unit, read once at start

    QWidget* window = nullptr;
    ImageArea* imageArea = nullptr;                  // child of the window
    QMenu* menu = nullptr;                           // child of the window
    SecondClickFilter* secondClickFilter = nullptr;  // child of the menu
    std::map<int, QAction*> actions;

    QImage shown;  // the image area's own copy

    platform::Handlers handlers;
    bool rightDoubleClickPending = false;  // the next right release ends a double click
};

QtState s;

// QApplication needs an argc and argv that outlive it.
int applicationArgc = 1;
char applicationName[] = "velumar-gui";
char* applicationArgv[] = {applicationName, nullptr};

QString fromUtf8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The one place a screen picture becomes a Qt image: a view over its rows, then one copy, so
// neither the image area nor the clipboard holds on to the shell's pixels.
QImage imageOf(const screen::ScreenImage& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() <
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3)
        return {};
    const QImage view(picture.rgb.data(), picture.width, picture.height, picture.width * 3,
                      QImage::Format_RGB888);
    return view.copy();
}

void chooseItem(int number) {
    if (s.handlers.menuChosen != nullptr) s.handlers.menuChosen(number);
}

// Qt aborts the process when its platform cannot reach a display, with a message about
// reinstalling; so the X display is tried here first and the program says what is wrong.
// "" when Qt may go ahead: a platform without a display (offscreen) was asked for, a Wayland
// display is named, or the X display answers.
std::string displayProblem() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return "";
    const QByteArray x = qgetenv("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (x.isEmpty()) {
        if (wayland) return "";
        return "no display could be reached: DISPLAY is not set";
    }
    if (wayland && !platform.startsWith("xcb")) return "";
    if (xDisplayAnswers()) return "";
    return "no display could be reached at DISPLAY=" + x.toStdString();
}

// An oscilloscope screen: dark glass, a grid, one yellow trace.
QImage iconImage(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal edge = side / 16.0;
    const QRectF glass(edge, edge, side - 2 * edge, side - 2 * edge);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), edge));
    painter.setBrush(QColor(0x10, 0x18, 0x20));
    painter.drawRoundedRect(glass, 2 * edge, 2 * edge);
    painter.setPen(QPen(QColor(0x50, 0x60, 0x60), std::max(1.0, side / 48.0)));
    for (int k = 1; k < 4; ++k) {
        const qreal at = glass.left() + glass.width() * k / 4;
        painter.drawLine(QPointF(at, glass.top()), QPointF(at, glass.bottom()));
        const qreal row = glass.top() + glass.height() * k / 4;
        painter.drawLine(QPointF(glass.left(), row), QPointF(glass.right(), row));
    }
    QPainterPath trace;
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i) {
        const qreal t = static_cast<qreal>(i) / kSteps;
        const QPointF point(
            glass.left() + t * glass.width(),
            glass.center().y() - std::sin(t * 2 * std::numbers::pi) * glass.height() / 3);
        if (i == 0)
            trace.moveTo(point);
        else
            trace.lineTo(point);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xFF, 0xFF, 0x00), std::max(1.0, side / 16.0)));
    painter.drawPath(trace);
    return image;
}

QIcon applicationIcon() {
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(iconImage(side)));
    return icon;
}

// A picture of p pixels covers p / ratio Qt units; the area takes that size.
int toUnits(int pixels) { return static_cast<int>(std::lround(pixels / s.pixelRatio)); }

void takeShownSize() {
    s.shown.setDevicePixelRatio(s.pixelRatio);
    s.imageArea->resize(toUnits(s.shown.width()), toUnits(s.shown.height()));
    s.imageArea->update();
}

bool offersLocalFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return false;
    const QList<QUrl> urls = data->urls();
    // A drag source that went away early leaves an empty list behind.
    if (urls.isEmpty()) return false;
    return std::all_of(urls.begin(), urls.end(), [](const QUrl& url) {
        return url.isLocalFile() && !url.toLocalFile().isEmpty();
    });
}

bool acceptAsCopy(QDropEvent* event) {
    if (!offersLocalFiles(event->mimeData()) || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void ImageArea::paintEvent(QPaintEvent*) {
    if (s.shown.isNull()) return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), s.shown);
}

void ImageArea::dragEnterEvent(QDragEnterEvent* event) { acceptAsCopy(event); }
void ImageArea::dragMoveEvent(QDragMoveEvent* event) { acceptAsCopy(event); }

void ImageArea::dropEvent(QDropEvent* event) {
    if (!acceptAsCopy(event)) return;
    std::vector<std::filesystem::path> paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.emplace_back(url.toLocalFile().toStdU16String());
    const platform::DropMode mode = event->modifiers().testFlag(Qt::ShiftModifier)
                                        ? platform::DropMode::Compare
                                        : platform::DropMode::Open;
    if (s.handlers.filesDropped != nullptr) s.handlers.filesDropped(paths, mode);
}

void ImageArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) s.rightDoubleClickPending = true;
}

void ImageArea::mouseReleaseEvent(QMouseEvent* event) {
    const bool right = event->button() == Qt::RightButton;
    // The release that ends a right double click is no right click.
    if (right && s.rightDoubleClickPending) {
        s.rightDoubleClickPending = false;
        return;
    }
    if (right || event->button() == Qt::LeftButton)
        if (s.handlers.imageAreaClicked != nullptr)
            s.handlers.imageAreaClicked(right ? platform::MouseButton::Right
                                              : platform::MouseButton::Left);
}

void SecondClickFilter::menuOpened(QPoint at) {
    opened_.start();
    openedAt_ = at;
    swallowRelease_ = false;
}

bool SecondClickFilter::eventFilter(QObject*, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QStyleHints* hints = QGuiApplication::styleHints();
        const bool soon =
            opened_.isValid() && opened_.elapsed() < hints->mouseDoubleClickInterval();
        const bool near = (mouse->globalPosition().toPoint() - openedAt_).manhattanLength() <=
                          hints->mouseDoubleClickDistance();
        swallowRelease_ = soon && near;
        return swallowRelease_;
    }
    if (type == QEvent::MouseButtonRelease && swallowRelease_) {
        swallowRelease_ = false;
        return true;
    }
    return false;
}

QMenu* contextMenu() {
    if (s.menu == nullptr) {
        s.menu = new QMenu(s.window);
        s.secondClickFilter = new SecondClickFilter;
        s.secondClickFilter->setParent(s.menu);
        s.menu->installEventFilter(s.secondClickFilter);
    }
    return s.menu;
}

QKeySequence keyOf(platform::Shortcut shortcut) {
    switch (shortcut) {
        case platform::Shortcut::CtrlC:
            return QKeySequence(Qt::CTRL | Qt::Key_C);
        case platform::Shortcut::CtrlS:
            return QKeySequence(Qt::CTRL | Qt::Key_S);
        case platform::Shortcut::F5:
            return QKeySequence(Qt::Key_F5);
        case platform::Shortcut::F6:
            return QKeySequence(Qt::Key_F6);
        case platform::Shortcut::None:
            break;
    }
    return {};
}

QClipboard* clipboard() { return QGuiApplication::clipboard(); }

// The window speaks German whatever the desktop's language, so Qt's file and input dialogs
// do too: their buttons and labels from Qt's own translations. Without them installed the
// dialogs keep Qt's English.
void installGermanQtTexts() {
    auto* texts = new QTranslator;
    if (!texts->load(QStringLiteral("qtbase_de"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return;
    }
    QCoreApplication::installTranslator(texts);
    s.qtTexts = texts;
}

}  // namespace

namespace platform {

std::string startPlatform() {
    if (QCoreApplication::instance() == nullptr) {
        if (std::string problem = displayProblem(); !problem.empty()) return problem;
        s.ownApplication = new QApplication(applicationArgc, applicationArgv);
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return "no display could be reached: the display has no screen";
    // Qt scales its units by the device pixel ratio; sizes from the shell are divided by it.
    s.pixelRatio = screen->devicePixelRatio();
    QApplication::setWindowIcon(applicationIcon());
    installGermanQtTexts();
    return "";
}

void writeToTerminal(std::string_view utf8, bool isError) {
    std::FILE* stream = isError ? stderr : stdout;
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
}

void stopPlatform() {
    delete s.window;  // with it the image area and the menu
    if (s.qtTexts != nullptr) QCoreApplication::removeTranslator(s.qtTexts);
    delete s.qtTexts;
    QApplication* application = s.ownApplication;
    s = QtState{};
    delete application;
}

// Qt learns the frame only once a window manager has decorated a window, so the title bar is
// taken from the style, as wide as its height on the frame's sides.
PixelSize largestInnerArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect work = screen->availableGeometry();
    const int titleBar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int border = QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const auto pixels = [](int units) {
        return static_cast<int>(std::floor(units * s.pixelRatio));
    };
    return PixelSize{pixels(work.right() + 1 - kWindowX - 2 * border),
                     pixels(work.bottom() + 1 - kWindowY - titleBar - border)};
}

bool openMainWindow(std::string_view title, int width, int height) {
    s.window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    s.window->setWindowTitle(fromUtf8(title));
    s.window->setCursor(Qt::ArrowCursor);
    s.window->setFixedSize(toUnits(width), toUnits(height));
    s.window->move(kWindowX, kWindowY);
    // Esc as a key of the window: a menu or dialog open takes it first, for itself.
    auto* escape = new QAction(s.window);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(escape, &QAction::triggered, escape, [] {
        if (s.handlers.escapePressed != nullptr) s.handlers.escapePressed();
    });
    s.window->addAction(escape);
    s.window->show();
    return true;
}

void setWindowTitle(std::string_view title) {
    if (s.window != nullptr) s.window->setWindowTitle(fromUtf8(title));
}

void setClientSize(int width, int height) {
    s.window->setFixedSize(toUnits(width), toUnits(height));
}

void createImageArea(int width, int height) {
    s.imageArea = new ImageArea(s.window);
    s.imageArea->setContextMenuPolicy(Qt::PreventContextMenu);
    s.imageArea->setGeometry(0, 0, toUnits(width), toUnits(height));
    s.imageArea->show();
}

void resizeImageArea(int width, int height) {
    s.imageArea->resize(toUnits(width), toUnits(height));
}

// Painted before it returns, so that a slower step after it (the clipboard) does not keep
// the picture from the screen.
void showPicture(const screen::ScreenImage& picture) {
    s.shown = imageOf(picture);
    takeShownSize();
    s.imageArea->repaint();
}

void showPreview(const screen::PreviewImage& preview) {
    const QImage view(preview.rgba.data(), preview.width, preview.height, preview.width * 4,
                      QImage::Format_RGBA8888);
    // A preview is always opaque, so the copy drops the alpha channel.
    s.shown = view.convertToFormat(QImage::Format_RGB32);
    takeShownSize();
}

// The label after a tab is the menu's shortcut column. The key itself is a second action on
// the window, so that it works while the menu is closed and its label stays the German one.
void addMenuItem(int number, std::string_view text, bool checkable, Shortcut shortcut) {
    QString label = fromUtf8(text);
    if (shortcut != Shortcut::None) label += QLatin1Char('\t') + fromUtf8(shortcutLabel(shortcut));
    QAction* action = contextMenu()->addAction(label);
    action->setCheckable(checkable);
    action->setData(number);
    s.actions[number] = action;
    if (shortcut == Shortcut::None) return;
    auto* key = new QAction(s.window);
    key->setShortcut(keyOf(shortcut));
    key->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(key, &QAction::triggered, key, [number] { chooseItem(number); });
    s.window->addAction(key);
}

void addMenuSeparator() { contextMenu()->addSeparator(); }

void checkMenuItem(int number, bool checked) {
    const auto found = s.actions.find(number);
    if (found != s.actions.end()) found->second->setChecked(checked);
}

void openContextMenuAtPointer() {
    s.window->raise();
    s.window->activateWindow();
    const QPoint pointer = QCursor::pos();
    QMenu* menu = contextMenu();
    s.secondClickFilter->menuOpened(pointer);
    QAction* picked = menu->exec(pointer - QPoint(1, 1));
    if (picked == nullptr) return;  // dismissed
    const int number = picked->data().toInt();
    // The pick arrives as an event of its own once the menu has closed and this handler has
    // returned, like a menu command in the window's queue.
    QMetaObject::invokeMethod(
        s.window, [number] { chooseItem(number); }, Qt::QueuedConnection);
}

void acceptFileDrops() { s.imageArea->setAcceptDrops(true); }

void bindHandlers(const Handlers& handlers) { s.handlers = handlers; }

// The close request hides the last window, which ends the loop; the window itself goes only
// in stopPlatform.
void runEventLoop() {
    if (s.window != nullptr) QApplication::exec();
}

std::optional<SaveTarget> askSaveTarget(const std::filesystem::path& folder,
                                        std::string_view suggestedStem,
                                        const std::vector<SaveFormat>& formats) {
    if (formats.empty()) return std::nullopt;
    QStringList filters;
    for (const SaveFormat& format : formats)
        filters << fromUtf8(format.label) + " (*." + fromUtf8(format.extension) + ")";
    const QString start = QString::fromStdU16String((folder / "").u16string()) +
                          fromUtf8(suggestedStem) + "." + fromUtf8(formats.front().extension);
    QFileDialog dialog(s.window, QStringLiteral("Bild speichern unter"), start,
                       filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(fromUtf8(formats.front().extension));
    // The suffix follows the file type the user picks.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &filters, &formats](const QString& filter) {
                         const auto index = static_cast<std::size_t>(filters.indexOf(filter));
                         if (index < formats.size())
                             dialog.setDefaultSuffix(fromUtf8(formats[index].extension));
                     });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const auto chosen = static_cast<std::size_t>(filters.indexOf(dialog.selectedNameFilter()));
    return SaveTarget{std::filesystem::path(dialog.selectedFiles().front().toStdU16String()),
                      chosen < formats.size() ? chosen : 0};
}

std::optional<std::filesystem::path> askOpenFile(std::string_view title,
                                                 const std::filesystem::path& folder) {
    QFileDialog dialog(s.window, fromUtf8(title), QString::fromStdU16String(folder.u16string()));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdU16String());
}

std::optional<std::string> askText(std::string_view title, std::string_view prompt,
                                   std::string_view initial) {
    bool accepted = false;
    const QString text = QInputDialog::getText(s.window, fromUtf8(title), fromUtf8(prompt),
                                               QLineEdit::Normal, fromUtf8(initial), &accepted);
    if (!accepted) return std::nullopt;
    return text.toStdString();
}

namespace {

// OK and Abbrechen at the dialog's foot, which accept and reject it.
void addOkAndCancel(QDialog& dialog, QVBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
}

}  // namespace

// Each field under its prompt, named "field0", "field1", ... for the tests.
std::optional<std::vector<std::string>> askTexts(std::string_view title,
                                                 const std::vector<TextField>& fields) {
    QDialog dialog(s.window);
    dialog.setWindowTitle(fromUtf8(title));
    auto* layout = new QVBoxLayout(&dialog);
    std::vector<QLineEdit*> edits;
    for (const TextField& field : fields) {
        layout->addWidget(new QLabel(fromUtf8(field.prompt)));
        auto* edit = new QLineEdit(fromUtf8(field.initial));
        edit->setObjectName(QStringLiteral("field") + QString::number(edits.size()));
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 44);
        layout->addWidget(edit);
        edits.push_back(edit);
    }
    addOkAndCancel(dialog, layout);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> texts;
    for (const QLineEdit* edit : edits) texts.push_back(edit->text().toStdString());
    return texts;
}

// The field and the list side by side under the prompt, the check button and what it found
// below them. The objects are named for the tests, which find them by name.
std::optional<std::string> askAddress(const AddressDialog& spec) {
    QDialog dialog(s.window);
    dialog.setWindowTitle(fromUtf8(spec.title));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(fromUtf8(spec.prompt)));
    auto* row = new QHBoxLayout;
    auto* field = new QLineEdit(fromUtf8(spec.initial));
    field->setObjectName(QStringLiteral("address"));
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * 32);
    auto* choices = new QComboBox;
    choices->setObjectName(QStringLiteral("ports"));
    for (const AddressChoice& choice : spec.choices)
        choices->addItem(fromUtf8(choice.label), fromUtf8(choice.address));
    choices->setPlaceholderText(fromUtf8(spec.choicesPlaceholder));
    choices->setCurrentIndex(-1);
    choices->setEnabled(!spec.choices.empty());
    QObject::connect(choices, &QComboBox::activated, field, [choices, field](int index) {
        field->setText(choices->itemData(index).toString());
    });
    row->addWidget(field, 1);
    row->addWidget(choices);
    layout->addLayout(row);
    auto* checkRow = new QHBoxLayout;
    auto* check = new QPushButton(fromUtf8(spec.checkLabel));
    check->setObjectName(QStringLiteral("check"));
    check->setAutoDefault(false);
    auto* found = new QLabel;
    found->setObjectName(QStringLiteral("checkResult"));
    found->setWordWrap(true);
    found->setTextFormat(Qt::PlainText);
    QObject::connect(check, &QPushButton::clicked, found, [&spec, field, found] {
        if (!spec.check) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        found->setText(fromUtf8(spec.check(field->text().toStdString())));
        QApplication::restoreOverrideCursor();
    });
    checkRow->addWidget(check);
    checkRow->addWidget(found, 1);
    layout->addLayout(checkRow);
    addOkAndCancel(dialog, layout);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return field->text().toStdString();
}

std::filesystem::path documentsFolder() {
    return std::filesystem::path(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdU16String());
}

std::string readSetting(std::string_view key) {
    const QSettings settings(QStringLiteral("Velumar"), QStringLiteral("velumar-gui"));
    return settings.value(fromUtf8(key)).toString().toStdString();
}

void writeSetting(std::string_view key, std::string_view value) {
    QSettings settings(QStringLiteral("Velumar"), QStringLiteral("velumar-gui"));
    settings.setValue(fromUtf8(key), fromUtf8(value));
}

// A queued call to the application object runs in its thread, the window's.
void runOnWindowThread(std::function<void()> task) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

void runAfter(std::chrono::milliseconds delay, std::function<void()> task) {
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(task));
}

void runOnWorker(std::function<void()> work) { std::thread(std::move(work)).detach(); }

bool placeClipboardText(std::string_view utf8) {
    clipboard()->clear();
    clipboard()->setText(fromUtf8(utf8));
    return true;
}

// The image as Qt offers any image (image/png and the other raster types), and beside it the
// SVG document for the programs that paste vectors.
bool placeClipboardPicture(const screen::ScreenImage& picture, const DrawVectorForm& vector) {
    const QImage image = imageOf(picture);
    if (image.isNull()) return false;
    auto* data = new QMimeData;
    data->setImageData(image);
    const std::vector<std::uint8_t> svg = vector(VectorForm::Svg);
    if (!svg.empty())
        data->setData(QStringLiteral("image/svg+xml"),
                      QByteArray(reinterpret_cast<const char*>(svg.data()),
                                 static_cast<qsizetype>(svg.size())));
    clipboard()->setMimeData(data);  // which takes it
    return true;
}

void drawText(screen::Canvas& canvas, int x, int y, std::string_view utf8, screen::Colour fg,
              screen::Colour bg) {
    if (!screen::drawingStarted(canvas) || utf8.empty()) return;
    QImage target(canvas.pixels, canvas.width, canvas.height, canvas.width * canvas.bytesPerPixel,
                  canvas.bytesPerPixel == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const QString text = fromUtf8(utf8);
    const QFont font = QApplication::font();
    const QFontMetrics metrics(font, &target);
    const QRect cell(x, y, metrics.horizontalAdvance(text), metrics.height());
    QPainter painter(&target);
    painter.setFont(font);
    // The band is exactly the cell: no ink strays outside it.
    painter.setClipRect(cell);
    painter.fillRect(cell, QColor(bg.r, bg.g, bg.b));
    painter.setPen(QColor(fg.r, fg.g, fg.b));
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

}  // namespace platform
