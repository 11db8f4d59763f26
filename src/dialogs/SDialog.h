#pragma once
// The find dialog of the notes editor: scans the note collection in its own order for a text
// or any of its words and marks the hits' rows in the editor.
#include "tvMainPanel.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>
#include <functional>

class MLanguage;
class MVARS;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TNote;
class TNotesEditorF;

class TSearch : public QDialog, public tvPanelWindow {
    Q_OBJECT
public:
    static constexpr int32_t HelpContextId = 1;
    static constexpr const char* NoHit = "-1";

    explicit TSearch(TNotesEditorF* owner);

    void ApplyLanguage() override;
    QWidget* Widget() override { return this; }

    void FormShow();
    void Edit1Change();
    void Button3Click(); // Find
    void Button1Click(); // Find Next
    void Button4Click(); // Select All
    void InitHelpContexts();
    void SplitSearchWords();
    void FindNextNote(bool movingMark);
    // The one upper-casing of search texts and note texts.
    static QString Upper(const QString& text);
    // A note text as far as it is searched: up to its first NUL.
    static QString Searched(const QString& text);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button2 = nullptr;

    MVARS* Vars = nullptr;
    MLanguage* Language = nullptr;
    TNote* Notes = nullptr;
    int32_t LastIndex = 0;
    int32_t TrashMode = 0;
    QByteArray LastUID = NoHit;
    bool WordsDirty = false;
    QStringList Words;

    // The end of a scan: a beep and a message. Tests count them.
    std::function<void()> Beep;
    std::function<void(const QString& title, const QString& text)> EndMessage;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The words as they are compared, made with the list.
    QStringList UpperWords;
    QString Caption(int n) const;
    QString DialogText(int n) const;
    QString Hint(int n) const;
    void FormClose();

    TNotesEditorF* Editor;
    bool ShowDone = false;
    bool CloseDone = false;
};
