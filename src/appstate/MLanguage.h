#pragma once
// The program's user-interface texts: three lists read by fixed item numbers, filled from the
// built-in English table or from a language file of the "Lang" folder.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

class MVARS;

class MLanguage {
public:
    // Items of each list in the built-in table; an accepted file is padded up to these so
    // that every fixed item number reads a text.
    static constexpr qsizetype BuiltInDialogsCount = 104;
    static constexpr qsizetype BuiltInCaptionsCount = 600;
    static constexpr qsizetype BuiltInTextsAndHintsCount = 110;
    // A file asking for more items in one list is refused before anything is read into it.
    static constexpr int32_t MaxItemCount = 10000;

    static constexpr const char* ProgramName = "Tolvane Notes";
    static constexpr int32_t FileVersion = 1;
    static constexpr const char* EnglishName = "English";
    static constexpr const char* EnglishFile = "English.txt";
    static constexpr const char* UnknownLanguage = "???";

    // The first Captions item of the message-box button texts (Ok, Cancel, Close, Yes, No,
    // Yes To All, No To All).
    static constexpr qsizetype ButtonCaptionsFirst = 426;
    static constexpr qsizetype ButtonCaptionsCount = 7;

    struct LanguageEntry {
        const char* DisplayName; // UTF-8
        const char* FileName;    // nullptr: the built-in texts
        qsizetype CaptionsItem;
    };
    // The languages known by display name, in lookup order.
    static std::span<const LanguageEntry> LanguageTable();
    // The file of a display name; empty when the name is unknown or is English.
    static QByteArray FileForDisplayName(const QByteArray& displayName);

    MLanguage();
    ~MLanguage();
    MLanguage(const MLanguage&) = delete;
    MLanguage& operator=(const MLanguage&) = delete;

    void LoadBuiltIn();
    // fileName is relative to the Lang folder. 0 accepted and the lists refilled, -1 refused
    // (the lists are then unchanged).
    int32_t LoadFromFile(const QByteArray& fileName);
    int32_t LoadByFileName(const QByteArray& fileName);
    int32_t SelectLanguage(const QByteArray& displayName);

    // Item n of one of the lists of `language`; empty without a language or such an item.
    static QString Item(const MLanguage* language, const QStringList MLanguage::*list, int n);

    MVARS* Vars = nullptr;
    QByteArray Name;
    QStringList Dialogs;
    QStringList Captions;
    QStringList TextsAndHints;

private:
    // Every open window takes its texts again; the folder wizard only when asked.
    void ReapplyToOpenWindows(bool includeFolderWizard);
    QString LangFolder() const;
};
