// A plain Qt program that maps N frameless tool windows of 200 x 150 spread over the screen,
// one after another as the program's walks do, then waits to be ended:
//   tv-e2e-mapwindows N [activate]
// The floor the many-notes measurement compares the program with.
#include <QApplication>
#include <QWidget>

#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("tv-e2e-mapwindows");
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 0;
    const bool activate = argc > 2 && QByteArray(argv[2]) == "activate";
    std::vector<std::unique_ptr<QWidget>> windows;
    for (int n = 0; n < count; ++n) {
        auto w = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        w->setGeometry((n * 37) % 1600, 40 + (n * 53) % 800, 200, 150);
        w->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
        w->show();
        if (activate) w->activateWindow();
        QCoreApplication::processEvents();
        windows.push_back(std::move(w));
    }
    return app.exec();
}
