#pragma once
// Sound files played the way the program always played them: one at a time, started
// without waiting, a new one stopping the last.
#include <QString>
#include <memory>
#include <vector>

class QSoundEffect;

class SoundService {
public:
    virtual ~SoundService() = default;
    // Starts the file and returns at once; whatever played before stops. False when the
    // file cannot be played; that is never an error for the caller.
    virtual bool Play(const QString& file) = 0;
    virtual void Stop() = 0;

    // The redirection when one is set; else Qt Multimedia, except under Qt's test mode,
    // where nothing is ever played.
    static SoundService& Current();
    // Not owned; nullptr ends the redirection.
    static void Redirect(SoundService* service);
};

// WAV files through QSoundEffect, made on the first sound; no audio device means silence.
class QtSoundService : public SoundService {
public:
    QtSoundService();
    ~QtSoundService() override;
    bool Play(const QString& file) override;
    void Stop() override;

private:
    std::unique_ptr<QSoundEffect> Effect;
};

// Records what would have played.
class FakeSoundService : public SoundService {
public:
    bool Play(const QString& file) override
    {
        Played.push_back(file);
        return Answer;
    }
    void Stop() override { ++Stops; }
    bool Answer = true;
    std::vector<QString> Played;
    int Stops = 0;
};

class ScopedSoundService {
public:
    explicit ScopedSoundService(SoundService* service) { SoundService::Redirect(service); }
    ~ScopedSoundService() { SoundService::Redirect(nullptr); }
    ScopedSoundService(const ScopedSoundService&) = delete;
    ScopedSoundService& operator=(const ScopedSoundService&) = delete;
};
