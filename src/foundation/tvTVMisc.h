#pragma once
// File-name, special-folder, folder-browser and timing operations. None of them keeps state
// of its own; the desktop services they reach are handed in.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class tvTVRegistry;
class FolderBrowser;
class WaitableTimer;

class tvTVMisc {
public:
    // Shell folder ids the program asks for.
    static constexpr int32_t CSIDL_PERSONAL = 0x05;
    static constexpr int32_t CSIDL_COMMON_APPDATA = 0x23;
    static constexpr int32_t MaxUniqueNumber = 9999;

    // Without a registry wrapper the instance makes and owns one.
    explicit tvTVMisc(tvTVRegistry* registry = nullptr);
    ~tvTVMisc();
    tvTVMisc(const tvTVMisc&) = delete;
    tvTVMisc& operator=(const tvTVMisc&) = delete;

    tvTVRegistry* GetRegistry() const { return Registry; }
    // The folder chooser; the window library provides tvFolderBrowserDialog. Not owned;
    // without one the browser answers false.
    void SetFolderBrowser(FolderBrowser* browser) { Browser = browser; }
    // The timer of Delay; not owned. Without one a LinuxWaitableTimer of its own is used.
    void SetDelayTimer(WaitableTimer* timer) { Timer = timer; }

    int32_t MakeNumberedFileName(int32_t number, const QString& path, QString& out) const;
    int32_t GetSpecialFolderPath(int32_t folderId, QString& out) const;
    int32_t QuerySpecialFolderPath(int32_t folderId, QString& out) const;
    int32_t MakeUniqueFileName(const QString& path, const QString& targetFolder, QString& out) const;
    // 8-bit text is UTF-8 here.
    bool BrowseForFolderA(const QByteArray& title, const QByteArray& initialFolder, QByteArray& out);
    bool BrowseForFolder(const QString& title, const QString& initialFolder, QString& out);
    QByteArray IncludeTrailingBackslashA(const QByteArray& text) const;
    // The separator is "/" here.
    QString IncludeTrailingBackslash(const QString& text) const;
    // Blocks for n x 100 microseconds without processing events.
    void Delay(int64_t n);
    bool IsOsVersion6OrLater() const;
    QString SubString(const QString& text, int32_t start, int32_t count) const;

private:
    tvTVRegistry* Registry;
    std::unique_ptr<tvTVRegistry> OwnRegistry;
    FolderBrowser* Browser = nullptr;
    WaitableTimer* Timer = nullptr;
    std::unique_ptr<WaitableTimer> OwnTimer;
};
