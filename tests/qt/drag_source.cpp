// Test helper: a small window that starts a real drag when a mouse button goes down on it, of
// one local file or of plain text, and prints the action the drop target chose ("action 1" is
// copy, "action 0" a refusal), and on standard error each action the target offers while the
// drag goes on ("offered 1"). It stays until it is terminated, because the target fetches the
// dragged data from it after the drop.
//   velumar_drag_source X Y --file PATH | --text TEXT
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

QString dragFile;
QString dragText;

// Subclassed because a widget hears of a mouse press only through this virtual function.
class DragSource final : public QWidget {
  protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* data = new QMimeData;
        if (!dragFile.isEmpty()) data->setUrls({QUrl::fromLocalFile(dragFile)});
        if (!dragText.isEmpty()) data->setText(dragText);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // What the target under the pointer offers, on standard error: a test releases the
        // button only once the target has said it takes the drop.
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction offered) {
            std::fprintf(stderr, "offered %d\n", static_cast<int>(offered));
            std::fflush(stderr);
        });
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
        std::printf("action %d\n", static_cast<int>(action));
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 5 || (std::strcmp(argv[3], "--file") != 0 && std::strcmp(argv[3], "--text") != 0)) {
        std::fprintf(stderr, "usage: velumar_drag_source X Y --file PATH | --text TEXT\n");
        return 2;
    }
    (std::strcmp(argv[3], "--file") == 0 ? dragFile : dragText) = QString::fromLocal8Bit(argv[4]);
    DragSource window;
    window.setWindowTitle(QStringLiteral("velumar-drag-source"));
    window.setGeometry(std::atoi(argv[1]), std::atoi(argv[2]), 150, 150);
    window.show();
    return application.exec();
}
