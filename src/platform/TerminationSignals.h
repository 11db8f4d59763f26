#pragma once
// SIGTERM, SIGINT and SIGHUP turned into a queued Qt signal on the GUI thread: the handler
// only writes the signal number into a socket pair that the event loop watches.
#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object per process. The handlers stay until it is destroyed.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    bool IsInstalled() const { return Installed; }

signals:
    void Received(int signalNumber);

private:
    void ReadPending();

    QSocketNotifier* Notifier = nullptr;
    bool Installed = false;
};
