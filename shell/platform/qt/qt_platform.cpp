// The platform on Qt 6 widgets: the Linux desktop program velumar-gui.
//   does: a fixed-size window at (5, 5); an image area that shows a picture one screen pixel per
//         picture pixel at any scale factor; drops of local files with the copy action; a popup
//         menu with check marks; the clipboard (text, and the picture as an image)
//   does not: accept text, remote addresses or any other dragged data; let the user resize the
//             window; run a handler while another one runs
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QColor>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "shell/platform/platform.h"

namespace {

constexpr int kWindowX = 5;
constexpr int kWindowY = 5;
constexpr int kUnitsPerInch = 96;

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

struct QtState {
    QApplication* ownApplication = nullptr;  // made here unless the program (a test) has one
    qreal pixelRatio = 1.0;                  // device pixels per Qt unit, read once at start
    int dpiX = kUnitsPerInch;
    int dpiY = kUnitsPerInch;

    QWidget* window = nullptr;
    ImageArea* imageArea = nullptr;  // child of the window
    QMenu* menu = nullptr;           // child of the window
    std::map<int, QAction*> actions;

    // A preview: the area's own copy. A screen picture: a view over the shell's pixels, which
    // the shell keeps alive while it is shown.
    QImage shown;

    platform::Handler filesDropped = nullptr;
    platform::Handler imageAreaEvent = nullptr;
    platform::Handler menuChoice = nullptr;

    std::vector<std::filesystem::path> droppedPaths;
    bool rightClick = false;
    bool rightDoubleClickPending = false;  // the next right release ends a double click
    int chosenItem = -1;
};

QtState s;

// QApplication needs an argc and argv that outlive it.
int applicationArgc = 1;
char applicationName[] = "velumar-gui";
char* applicationArgv[] = {applicationName, nullptr};

void run(platform::Handler handler) {
    if (handler != nullptr) handler();
}

// Without a display Qt ends the process with an error of its own; the program instead ends
// quietly, like any other start that cannot open its window.
bool displayReachable() {
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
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
    for (const QUrl& url : event->mimeData()->urls())
        s.droppedPaths.emplace_back(url.toLocalFile().toStdU16String());
    run(s.filesDropped);
    s.droppedPaths.clear();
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
    s.rightClick = right;
    run(s.imageAreaEvent);
    s.rightClick = false;
}

QMenu* contextMenu() {
    if (s.menu == nullptr) s.menu = new QMenu(s.window);
    return s.menu;
}

QClipboard* clipboard() { return QGuiApplication::clipboard(); }

}  // namespace

namespace platform {

bool startPlatform() {
    if (QCoreApplication::instance() == nullptr) {
        if (!displayReachable()) return false;
        s.ownApplication = new QApplication(applicationArgc, applicationArgv);
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return false;
    // Qt scales its units by the device pixel ratio, so that ratio times 96 is the DPI the
    // shell's pixels-to-units rule needs.
    s.pixelRatio = screen->devicePixelRatio();
    s.dpiX = s.dpiY = static_cast<int>(std::lround(kUnitsPerInch * s.pixelRatio));
    QApplication::setWindowIcon(applicationIcon());
    return true;
}

void stopPlatform() {
    delete s.window;  // with it the image area and the menu
    QApplication* application = s.ownApplication;
    s = QtState{};
    delete application;
}

int logicalDpiX() { return s.dpiX; }
int logicalDpiY() { return s.dpiY; }

bool openMainWindow(const char* title, int width, int height) {
    s.window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    s.window->setWindowTitle(QString::fromUtf8(title));
    s.window->setCursor(Qt::ArrowCursor);
    s.window->setFixedSize(width, height);
    s.window->move(kWindowX, kWindowY);
    s.window->show();
    return true;
}

void setClientSize(int width, int height) { s.window->setFixedSize(width, height); }

void createImageArea(int width, int height) {
    s.imageArea = new ImageArea(s.window);
    s.imageArea->setContextMenuPolicy(Qt::PreventContextMenu);
    s.imageArea->setGeometry(0, 0, width, height);
    s.imageArea->show();
}

void resizeImageArea(int width, int height) { s.imageArea->resize(width, height); }

void showPicture(const screen::ScreenImage& picture) {
    // No copy: the image wraps the shell's pixels.
    s.shown = QImage(picture.rgb.data(), picture.width, picture.height, picture.width * 3,
                     QImage::Format_RGB888);
    takeShownSize();
}

void showPreview(const screen::PreviewImage& preview) {
    const QImage view(preview.rgba.data(), preview.width, preview.height, preview.width * 4,
                      QImage::Format_RGBA8888);
    // A preview is always opaque, so the copy drops the alpha channel.
    s.shown = view.convertToFormat(QImage::Format_RGB32);
    takeShownSize();
}

void addMenuItem(int number, const char* text) {
    QAction* action = contextMenu()->addAction(QString::fromUtf8(text));
    action->setCheckable(true);
    action->setData(number);
    s.actions[number] = action;
}

void addMenuSeparator() { contextMenu()->addSeparator(); }

void checkMenuItem(int number, bool checked) {
    const auto found = s.actions.find(number);
    if (found != s.actions.end()) found->second->setChecked(checked);
}

void openContextMenuAtPointer() {
    s.window->raise();
    s.window->activateWindow();
    QAction* picked = contextMenu()->exec(QCursor::pos() - QPoint(1, 1));
    if (picked == nullptr) return;  // dismissed
    const int number = picked->data().toInt();
    // The pick arrives as an event of its own once the menu has closed and this handler has
    // returned, like a menu command in the window's queue.
    QMetaObject::invokeMethod(
        s.window,
        [number] {
            s.chosenItem = number;
            run(s.menuChoice);
            s.chosenItem = -1;
        },
        Qt::QueuedConnection);
}

void acceptFileDrops() { s.imageArea->setAcceptDrops(true); }

void bindHandlers(Handler filesDropped, Handler imageAreaEvent, Handler menuChoice) {
    s.filesDropped = filesDropped;
    s.imageAreaEvent = imageAreaEvent;
    s.menuChoice = menuChoice;
}

// The close request hides the last window, which ends the loop; the window itself goes only
// in stopPlatform.
void runEventLoop() {
    if (s.window != nullptr) QApplication::exec();
}

std::vector<std::filesystem::path> droppedPaths() { return s.droppedPaths; }
bool isRightClick() { return s.rightClick; }
int chosenMenuItem() { return s.chosenItem; }

bool placeClipboardText(std::string_view utf8) {
    clipboard()->clear();
    clipboard()->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    return true;
}

// Qt takes a clipboard picture as an image; a BMP file is the packed DIB behind a 14-byte
// file header, which Qt reads back without loss.
bool placeClipboardDib(std::span<const std::uint8_t> packedDib) {
    constexpr std::uint32_t kFileHeaderSize = 14;
    if (packedDib.size() < 4) return false;
    const std::uint32_t infoHeaderSize = packedDib[0] | packedDib[1] << 8 | packedDib[2] << 16 |
                                         static_cast<std::uint32_t>(packedDib[3]) << 24;
    QByteArray file;
    const auto putU32 = [&file](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) file.append(static_cast<char>(value >> shift));
    };
    file.append("BM", 2);
    putU32(kFileHeaderSize + static_cast<std::uint32_t>(packedDib.size()));
    putU32(0);                                 // two reserved words
    putU32(kFileHeaderSize + infoHeaderSize);  // no colour table at 24 bits
    file.append(reinterpret_cast<const char*>(packedDib.data()),
                static_cast<qsizetype>(packedDib.size()));
    const QImage image = QImage::fromData(file, "BMP");
    if (image.isNull()) return false;
    clipboard()->clear();
    clipboard()->setImage(image.convertToFormat(QImage::Format_RGB888));
    return true;
}

void drawText(screen::Canvas& canvas, int x, int y, std::string_view utf8, screen::Colour fg,
              screen::Colour bg) {
    if (!screen::drawingStarted(canvas) || utf8.empty()) return;
    QImage target(canvas.pixels, canvas.width, canvas.height, canvas.width * canvas.bytesPerPixel,
                  canvas.bytesPerPixel == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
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
