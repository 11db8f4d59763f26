// A screenshot of part of the X screen: prints how many colours it holds, and saves it as PNG
// when a file is given.   tv-e2e-grab X Y WIDTH HEIGHT [FILE.png]
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT [FILE.png]\n", argv[0]);
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 1;
    const QImage image = screen->grabWindow(0, atoi(argv[1]), atoi(argv[2]), atoi(argv[3]), atoi(argv[4]))
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (argc > 5 && !image.save(QString::fromLocal8Bit(argv[5]))) return 1;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    std::printf("%lld\n", static_cast<long long>(colours.size()));
    return 0;
}
