#pragma once
// The print-parts dialog: which parts of a note are printed and in which order. The choice
// is kept in the user-interface state store, also when the dialog is cancelled.
#include "tvPrintForms.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

class MLanguage;
class MVARS;
class QLabel;
class QListWidget;
class QPushButton;
class TNote;
class QWidget;

class TPrintForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 391, ClientHeight = 159;
    static constexpr int ItemHeight = 13;
    static constexpr const char* FontName = "Tahoma";
    static constexpr int FontPoints = 8;

    explicit TPrintForm(QWidget* owner);
    ~TPrintForm() override;

    MVARS* Vars = nullptr;
    MLanguage* Language = nullptr;

    // The parts in list order as the dialog closed; empty before.
    std::vector<mPrintPart> Parts() const;

    void ApplyLanguage();
    void UpdateButtons();
    void LoadParts();
    void SaveParts();
    void FreeParts();

    QLabel* Label1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // The store's keys of each kind, header to modification date.
    static const char* PositionKey(int32_t kind);
    static const char* SelectionKey(int32_t kind);

public slots:
    void FormShow();
    void CheckListBox1Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // The item's record: one per kind, owned here while the dialog lives.
    mPrintPart* RecordOf(int row) const;
    void MoveSelected(int by);

    std::vector<std::unique_ptr<mPrintPart>> Records;
    std::vector<mPrintPart*> PartList;
    bool Loaded = false;
};

// Makes the dialog for the panel and the notes editor.
class tvPrintFormMaker : public tvPrintFormFactory {
public:
    std::unique_ptr<tvPrintFormView> CreatePrintForm(QWidget* owner, MVARS* vars, MLanguage* language) override;
};

// The notes editor's Save and Print. Both take the UIDs of the chosen rows in list order and
// read each note from the collection just before its output; notes no longer there are
// skipped. Print with `checkedRows` makes one job of all notes, else one job per note.
void SaveNotesAsText(QWidget* editor, MVARS* vars, MLanguage* language, TNote* notes, const QList<QByteArray>& uids);
void PrintNotes(QWidget* editor, MVARS* vars, MLanguage* language, TNote* notes, const QList<QByteArray>& uids,
                bool checkedRows);
