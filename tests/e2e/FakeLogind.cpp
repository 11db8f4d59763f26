// A stand-in for logind on a private bus: it owns org.freedesktop.login1 and writes one line
// per power request ("PowerOff false", "Reboot true") to the file it is given, turning
// nothing off. It serves the bus named by DBUS_SYSTEM_BUS_ADDRESS and says "ready" on
// standard output once the name is its own.
//   tv-e2e-logind LOGFILE
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <cstdio>

class FakeManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit FakeManager(const QString& log) : Log(log) {}

public slots:
    void PowerOff(bool interactive) { Write("PowerOff", interactive); }
    void Reboot(bool interactive) { Write("Reboot", interactive); }

private:
    void Write(const char* what, bool interactive)
    {
        QFile file(Log);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
        file.write(QByteArray(what) + (interactive ? " true\n" : " false\n"));
    }
    QString Log;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray address = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (argc != 2 || address.isEmpty()) {
        std::fprintf(stderr, "usage: DBUS_SYSTEM_BUS_ADDRESS=... tv-e2e-logind LOGFILE\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("fake-system"));
    FakeManager manager(QString::fromLocal8Bit(argv[1]));
    if (!bus.isConnected() || !bus.registerObject("/org/freedesktop/login1", &manager, QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.login1")) {
        std::fprintf(stderr, "tv-e2e-logind: the bus refused\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "FakeLogind.moc"
