#include "SoundService.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>
#include <atomic>

namespace {

std::atomic<SoundService*> Redirection{nullptr};

class SilentSoundService : public SoundService {
public:
    bool Play(const QString&) override { return false; }
    void Stop() override {}
};

} // namespace

SoundService& SoundService::Current()
{
    if (SoundService* service = Redirection.load()) return *service;
    if (QStandardPaths::isTestModeEnabled()) {
        static SilentSoundService silent;
        return silent;
    }
    static QtSoundService qt;
    return qt;
}

void SoundService::Redirect(SoundService* service) { Redirection.store(service); }

QtSoundService::QtSoundService() = default;
QtSoundService::~QtSoundService() = default;

bool QtSoundService::Play(const QString& file)
{
    Stop();
    if (file.isEmpty() || !QFileInfo(file).isFile()) return false;
    if (!Effect) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return false;
        Effect = std::make_unique<QSoundEffect>();
        // The player is a static's; its effect must not outlive the application's audio.
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { Effect.reset(); });
    }
    Effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    // A file that does not decode, or a machine without audio, ends in QSoundEffect's error
    // state and plays nothing; that is all the caller is owed.
    Effect->play();
    return true;
}

void QtSoundService::Stop()
{
    if (Effect) Effect->stop();
}
