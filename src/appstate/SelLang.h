#pragma once
// The first-start language dialog, the start counter and starting with the session.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <cstdint>

class MLanguage;
class MVARS;
class QLabel;
class QListWidget;
class QPushButton;
class tvTVRegistry;

// The program's key of the user's store and the start counter in it.
inline constexpr const char* ProgramRegistryKey = "Software\\Tolvane Soft\\Tolvane Notes";
inline constexpr const char* RunCounterValue = "IsFirst";
// The autostart entry's file name in the user's autostart folder.
inline constexpr const char* AutostartEntryName = "tolvane-notes.desktop";

// 0 on the user's first start, then the new count 1, 2, ...; -1 when the store cannot be
// read or written.
int32_t UpdateRunCounter();
int32_t UpdateRunCounter(tvTVRegistry& registry);

// Writes (on) or removes (off) the autostart entry of the running program; failures are
// swallowed. The second form names the program file.
void SetRunAtStartup(bool on);
void SetRunAtStartup(bool on, const QString& programPath);
// The entry's Exec value for a program file: the path in double quotes, escaped as desktop
// entries require.
QString AutostartExecValue(const QString& programPath);

// The display names of the languages from the Captions list, sorted as a sorted list box
// sorts them: by text, without regard to case.
QStringList SortedLanguageNames(const QStringList& captions);

class TLangF : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 282, ClientHeight = 289;
    static constexpr int HelpContext = 1;

    explicit TLangF(QWidget* owner = nullptr);
    ~TLangF() override;

    void ApplyLanguage();
    void InitHelpContexts();
    // The display name of the selected language; empty when none is selected.
    QString SelectedLanguage() const;

    MVARS* Vars = nullptr;
    MLanguage* Language = nullptr;

    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Button1;
    QPushButton* Button2;

public slots:
    void FormShow();
    void FormActivate();
    void FormClose();
    void ListBox1DblClick();
    bool FormHelp();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    // Whether this showing raised the open-dialog count, so that closing lowers it once.
    bool Counted = false;
    int32_t FormHelpContext = HelpContext;
    QString FormHelpFile = QStringLiteral("Help.hlp");
};
