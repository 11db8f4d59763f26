#pragma once
// The wizard that moves the data folder: access mode and new folder, what to do with data
// files already in the new folder, and what to do with those in the old one. Its file engine
// works on the nine data files while no part of the program holds them open.
#include "tvMainPanel.h"

#include <QDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class MLanguage;
class MVARS;
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// One data file of a check or an operation.
struct tvCheckFiles {
    QString FileName;
    QString NewPath;       // where the last rename to ".old" put it; empty after a delete
    int32_t InBothFolders = 0;
    int32_t Result = 0;    // 0 done or absent from the source folder, else the failure code
};

using tvDataFileList = std::vector<tvCheckFiles>;

enum tvFileOperation : int32_t { foRenameToOld = 0, foDelete = 1, foMove = 2, foCopy = 3 };

// A titled group of exclusive choices, addressed by item number; -1 is no choice.
class tvRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit tvRadioGroup(QWidget* parent, int32_t items);
    int32_t ItemIndex() const;
    void SetItemIndex(int32_t index);
    void SetItemText(int32_t index, const QString& text);
    QString ItemText(int32_t index) const;
    int32_t ItemCount() const;
    // Selects the item as a click of the user does.
    void ClickItem(int32_t index);

signals:
    void Clicked();

private:
    QButtonGroup* Buttons;
};

class TFolderSelectF : public QDialog, public tvPanelWindow {
    Q_OBJECT
public:
    // Results of the validations.
    static constexpr int32_t StayOnStep = 0, GoStep2 = 2, GoStep3 = 3, Finish = 4;
    static constexpr int32_t DataFileCount = 9;
    static constexpr int32_t TempNameCount = 9999;
    static constexpr int32_t OldNameCount = 10001;

    explicit TFolderSelectF(QWidget* owner = nullptr);
    ~TFolderSelectF() override;

    void ApplyLanguage() override;
    QWidget* Widget() override { return this; }

    // ---- file engine ----
    int32_t BuildDataFileList(std::unique_ptr<tvDataFileList>& list) const;
    int32_t FreeDataFileList(std::unique_ptr<tvDataFileList>& list) const;
    int32_t MakeTempFileName(const QString& folder, QString& path) const;
    int32_t TestFolderAccess(const QString& folder, int32_t& failureBits) const;
    int32_t CheckFilesInBothFolders(const QString& folderA, const QString& folderB, tvDataFileList* list) const;
    int32_t ProcessDataFiles(const QString& source, tvDataFileList* list, int32_t operation, const QString& target);
    int32_t MoveDataFile(const QString& source, const QString& name, const QString& target);
    int32_t CopyDataFile(const QString& source, const QString& name, const QString& target) const;
    int32_t DeleteDataFile(const QString& folder, const QString& name) const;
    int32_t RenameDataFileToOld(const QString& folder, const QString& name, QString& newPath);
    // Two folders are the same when their canonical paths are (links and ".." resolved).
    static bool SameFolder(const QString& a, const QString& b);

    // ---- steps ----
    void StartWizard(bool shown);
    void ShowStep(int32_t step);
    void UpdateButtons();
    int32_t ValidateStep1();
    int32_t ValidateStep2();
    int32_t ValidateStep3();
    void FinishWizard();
    int32_t CurrentStep() const { return Step; }
    QString CurrentFolder() const;

    // Tests: the next message boxes answer these without opening a window; every text
    // shown is kept in ShownMessages.
    void QueueAnswer(QMessageBox::StandardButton answer) { Answers.push_back(answer); }
    QStringList ShownMessages;

    QString NewFolder;
    QString MoveTarget;
    int32_t AccessMode = 0;
    int32_t Step2Choice = -1;
    MVARS* Vars = nullptr;
    MLanguage* Language = nullptr;

    QLabel* Label2;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QFrame* Step1;
    tvRadioGroup* RadioGroup1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button6;
    QPushButton* Button7;
    QFrame* Step2;
    QLabel* Label3;
    tvRadioGroup* RadioGroup2;
    QLineEdit* Edit2;
    QPushButton* Button5;
    QLabel* Label4;
    QFrame* Step3;
    QLabel* Label6;
    QLineEdit* Edit3;
    QLabel* Label7;
    QLineEdit* Edit4;
    QLabel* Label5;
    tvRadioGroup* RadioGroup3;

public slots:
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Edit1Change();
    void Edit2Change();
    void RadioGroup1Click();
    void RadioGroup2Click();
    void RadioGroup3Click();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A file this run put somewhere else, to be put back when the wizard is cancelled.
    struct JournalEntry {
        QString From;
        QString To;
    };

    QString Caption(int32_t item) const;
    QMessageBox::StandardButton Message(QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons);
    void ShowError(int32_t item);
    void ShowCodedError(int32_t code);
    // Only the mode changes: ask, save, and close the program.
    void ChangeModeOnly(int32_t questionItem, bool common);
    // Records the folder and mode and ends the wizard; a failed save puts both back.
    void SaveAndClose(const QString& path, bool common);
    // The folder of a shared data folder must be one only the program's group can change.
    bool SharedFolderAccepted(const QString& folder);
    // Puts back, newest first, what this run moved or renamed since `mark`.
    void UndoJournal(size_t mark);

    int32_t Step = 0;
    bool Shown = false;
    std::deque<QMessageBox::StandardButton> Answers;
    std::vector<JournalEntry> Journal;
    // The files the running copy made, to be removed again when it fails half-way.
    QStringList CopiesMade;
};
