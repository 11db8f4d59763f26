#include "tvNotesFolderSelect.h"

#include "FileSecurity.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "tvNotesFolderOptions.h"
#include "tvTVMisc.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Items of the "Captions" list.
enum CaptionItem : int32_t {
    ciTitle = 0, ciCancel = 427, ciSameFolder = 433, ciMakeCommon1 = 434, ciMakeCommon2 = 435,
    ciMakeCommon3 = 436, ciSaveFailed = 437, ciSaved = 438, ciRestart = 439, ciMakePerUser = 440,
    ciCreateFolder = 441, ciCreateFailed = 442, ciNoAccess = 443, ciFailureCode = 444,
    ciBrowseNew = 445, ciBrowseMove = 446, ciMoveTargetClash = 447, ciMoveTargetHasFiles = 448,
    ciNotAllMoved = 449, ciNotAllRenamed = 450, ciNotAllDeleted = 451, ciDeleteWarn1 = 452,
    ciDeleteWarn2 = 453, ciFinish = 454, ciNext = 455, ciNotMovedBack = 457, ciNotCopied = 458,
    ciDeleteFailed = 459, ciFormCaption = 460, ciHeader = 461, ciModeCaption = 462,
    ciModeUser = 463, ciModeCommon = 464, ciFolderLabel = 465, ciChange = 466, ciRestore = 467,
    ciRestoreHint = 468, ciUsersFolder = 469, ciUsersFolderHint = 470, ciFilesThere = 471,
    ciUseExisting = 472, ciMoveThem = 473, ciRenameThem = 474, ciDeleteThem = 475,
    ciFootnote = 476, ciSelect = 477, ciBack = 478, ciOldFolder = 479, ciNewFolder = 480,
    ciOldFolderQuestion = 481, ciMoveOld = 482, ciCopyOld = 483, ciLeaveOld = 484, ciDeleteOld = 485,
};

// Coded errors of the steps.
constexpr int32_t CodeCheckFailed = 1, CodeMoveTargetCheckFailed = 2, CodeOperationFailed = 3,
                  CodeRenameFailed = 4, CodeDeleteFailed = 5;

// Bits of the folder access test.
constexpr int32_t BitCreate = 1, BitWrite = 2, BitRead = 4, BitRename = 8, BitDelete = 16;

constexpr int32_t FormWidth = 579, FormHeight = 386, HeaderHeight = 57, StepHeight = 248;
constexpr int32_t ButtonWidth = 75, ButtonHeight = 25, ButtonTop = 352;
constexpr int32_t BackLeft = 320, NextLeft = 400, CancelLeft = 488;

const QString MoveTargetSubfolder = QStringLiteral("_old notes/");

QString Hex4(int32_t n) { return QStringLiteral("%1").arg(n, 4, 16, QLatin1Char('0')).toUpper(); }

// A name is taken by anything there, a dangling link included.
bool Taken(const QString& path) { return FileSecurity::Inspect(path).Exists; }
bool IsFolder(const QString& folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); }
bool IsDataFile(const QString& path) { return QFileInfo(path).isFile(); }
QString NameOf(const QString& path, const char* fallback)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? QString::fromLatin1(fallback) : name;
}

} // namespace

// ---- radio group ----

tvRadioGroup::tvRadioGroup(QWidget* parent, int32_t items) : QGroupBox(parent), Buttons(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    for (int32_t i = 0; i < items; ++i) {
        auto* button = new QRadioButton(this);
        Buttons->addButton(button, i);
        layout->addWidget(button);
    }
    connect(Buttons, &QButtonGroup::idClicked, this, [this](int) { emit Clicked(); });
}

int32_t tvRadioGroup::ItemIndex() const { return Buttons->checkedId(); }

void tvRadioGroup::SetItemIndex(int32_t index)
{
    if (QAbstractButton* button = Buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // Exclusive groups keep one button checked; none is chosen only with exclusivity off.
    Buttons->setExclusive(false);
    for (QAbstractButton* button : Buttons->buttons()) button->setChecked(false);
    Buttons->setExclusive(true);
}

void tvRadioGroup::SetItemText(int32_t index, const QString& text)
{
    if (QAbstractButton* button = Buttons->button(index)) button->setText(text);
}

QString tvRadioGroup::ItemText(int32_t index) const
{
    const QAbstractButton* button = Buttons->button(index);
    return button ? button->text() : QString();
}

int32_t tvRadioGroup::ItemCount() const { return int32_t(Buttons->buttons().size()); }

void tvRadioGroup::ClickItem(int32_t index)
{
    if (QAbstractButton* button = Buttons->button(index)) button->click();
}

// ---- form ----

TFolderSelectF::TFolderSelectF(QWidget* owner) : QDialog(owner)
{
    setFixedSize(FormWidth, FormHeight);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* header = new QFrame(this);
    header->setGeometry(0, 0, FormWidth, HeaderHeight);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    Label2 = new QLabel(header);
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(13);
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setGeometry(16, 8, FormWidth - 32, HeaderHeight - 16);
    Label2->setWordWrap(true);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, HeaderHeight, FormWidth, 2);

    const auto makeStep = [this] {
        auto* step = new QFrame(this);
        step->setGeometry(0, HeaderHeight + 2, FormWidth, StepHeight);
        step->hide();
        return step;
    };
    QFont boldLabel = font();
    boldLabel.setBold(true);

    Step1 = makeStep();
    RadioGroup1 = new tvRadioGroup(Step1, 2);
    RadioGroup1->setGeometry(16, 8, FormWidth - 32, 80);
    Label1 = new QLabel(Step1);
    Label1->setGeometry(16, 100, FormWidth - 32, 18);
    Edit1 = new QLineEdit(Step1);
    Edit1->setGeometry(16, 122, FormWidth - 32 - 88, 23);
    Button1 = new QPushButton(Step1);
    Button1->setGeometry(FormWidth - 16 - ButtonWidth, 121, ButtonWidth, ButtonHeight);
    Button6 = new QPushButton(Step1);
    Button6->setGeometry(16, 156, 110, ButtonHeight);
    Button7 = new QPushButton(Step1);
    Button7->setGeometry(136, 156, 110, ButtonHeight);

    Step2 = makeStep();
    Label3 = new QLabel(Step2);
    Label3->setFont(boldLabel);
    Label3->setWordWrap(true);
    Label3->setGeometry(16, 4, FormWidth - 32, 44);
    RadioGroup2 = new tvRadioGroup(Step2, 4);
    RadioGroup2->setGeometry(16, 50, FormWidth - 32, 130);
    Edit2 = new QLineEdit(Step2);
    Edit2->setGeometry(36, 184, FormWidth - 52 - 88, 23);
    Button5 = new QPushButton(Step2);
    Button5->setGeometry(FormWidth - 16 - ButtonWidth, 183, ButtonWidth, ButtonHeight);
    Label4 = new QLabel(Step2);
    Label4->setWordWrap(true);
    Label4->setGeometry(16, 214, FormWidth - 32, 30);

    Step3 = makeStep();
    Label6 = new QLabel(Step3);
    Label6->setGeometry(16, 8, 100, 18);
    Edit3 = new QLineEdit(Step3);
    Edit3->setReadOnly(true);
    Edit3->setGeometry(120, 6, FormWidth - 136, 23);
    Label7 = new QLabel(Step3);
    Label7->setGeometry(16, 38, 100, 18);
    Edit4 = new QLineEdit(Step3);
    Edit4->setReadOnly(true);
    Edit4->setGeometry(120, 36, FormWidth - 136, 23);
    Label5 = new QLabel(Step3);
    Label5->setFont(boldLabel);
    Label5->setGeometry(16, 70, FormWidth - 32, 18);
    RadioGroup3 = new tvRadioGroup(Step3, 4);
    RadioGroup3->setGeometry(16, 92, FormWidth - 32, 140);

    Button2 = new QPushButton(this);
    Button2->setGeometry(BackLeft, ButtonTop, ButtonWidth, ButtonHeight);
    Button3 = new QPushButton(this);
    Button3->setGeometry(NextLeft, ButtonTop, ButtonWidth, ButtonHeight);
    Button3->setDefault(true);
    Button4 = new QPushButton(this);
    Button4->setGeometry(CancelLeft, ButtonTop, ButtonWidth, ButtonHeight);
    for (QPushButton* b : {Button1, Button2, Button4, Button5, Button6, Button7}) b->setAutoDefault(false);

    connect(Button1, &QPushButton::clicked, this, &TFolderSelectF::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFolderSelectF::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFolderSelectF::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFolderSelectF::reject);
    connect(Button5, &QPushButton::clicked, this, &TFolderSelectF::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TFolderSelectF::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TFolderSelectF::Button7Click);
    connect(Edit1, &QLineEdit::textChanged, this, &TFolderSelectF::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TFolderSelectF::Edit2Change);
    connect(RadioGroup1, &tvRadioGroup::Clicked, this, &TFolderSelectF::RadioGroup1Click);
    connect(RadioGroup2, &tvRadioGroup::Clicked, this, &TFolderSelectF::RadioGroup2Click);
    connect(RadioGroup3, &tvRadioGroup::Clicked, this, &TFolderSelectF::RadioGroup3Click);
}

TFolderSelectF::~TFolderSelectF() = default;

QString TFolderSelectF::Caption(int32_t item) const
{
    return Language ? Language->Captions.value(item) : QString();
}

QString TFolderSelectF::CurrentFolder() const
{
    return Vars && Vars->FolderOptions ? Vars->FolderOptions->Path : QString();
}

void TFolderSelectF::ApplyLanguage()
{
    setWindowTitle(Caption(ciFormCaption));
    Label2->setText(Caption(ciHeader));
    RadioGroup1->setTitle(Caption(ciModeCaption));
    RadioGroup1->SetItemText(0, Caption(ciModeUser));
    RadioGroup1->SetItemText(1, Caption(ciModeCommon));
    Label1->setText(Caption(ciFolderLabel));
    Button1->setText(Caption(ciChange));
    Button6->setText(Caption(ciRestore));
    Button6->setToolTip(Caption(ciRestoreHint));
    Button7->setText(Caption(ciUsersFolder));
    Button7->setToolTip(Caption(ciUsersFolderHint));
    Label3->setText(Caption(ciFilesThere));
    for (int32_t i = 0; i < 4; ++i) RadioGroup2->SetItemText(i, Caption(ciUseExisting + i));
    Label4->setText(Caption(ciFootnote));
    Button5->setText(Caption(ciSelect));
    Label5->setText(Caption(ciOldFolderQuestion));
    Label6->setText(Caption(ciOldFolder));
    Label7->setText(Caption(ciNewFolder));
    for (int32_t i = 0; i < 4; ++i) RadioGroup3->SetItemText(i, Caption(ciMoveOld + i));
    Button4->setText(Caption(ciCancel));
    Button2->setText(Caption(ciBack));
    Button3->setText(Caption(Step == 3 ? ciFinish : ciNext));
}

QMessageBox::StandardButton TFolderSelectF::Message(QMessageBox::Icon icon, const QString& text,
                                                    QMessageBox::StandardButtons buttons)
{
    ShownMessages.push_back(text);
    if (!Answers.empty()) {
        const QMessageBox::StandardButton answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // A test that queued no answer must not wait on a window.
    if (QStandardPaths::isTestModeEnabled())
        return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::Ok;
    QMessageBox box(icon, Caption(ciTitle), text, buttons, this);
    return QMessageBox::StandardButton(box.exec());
}

void TFolderSelectF::ShowError(int32_t item) { Message(QMessageBox::Critical, Caption(item), QMessageBox::Ok); }

void TFolderSelectF::ShowCodedError(int32_t code)
{
    Message(QMessageBox::Critical, Caption(ciFailureCode) + u' ' + QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0')),
            QMessageBox::Ok);
}

// ---- start and steps ----

void TFolderSelectF::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!Shown) {
        Shown = true;
        FormShow();
    }
}

void TFolderSelectF::FormShow() { StartWizard(true); }

void TFolderSelectF::StartWizard(bool shown)
{
    QWidget* main = Form1 ? Form1->PanelWidget() : nullptr;
    if (QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    ApplyLanguage();
    Step1->hide();
    Step2->hide();
    Step3->hide();
    NewFolder = CurrentFolder();
    AccessMode = Vars && Vars->FolderOptions && Vars->FolderOptions->IsCommon ? 1 : 0;
    MoveTarget.clear();
    Step2Choice = -1;
    ShowStep(1);
    if (shown && Vars) ++Vars->OpenDialogCount;
}

void TFolderSelectF::ShowStep(int32_t step)
{
    Step = step;
    QFrame* panels[] = {Step1, Step2, Step3};
    for (int32_t i = 0; i < 3; ++i) panels[i]->setVisible(i + 1 == step);
    if (step == 1) {
        Button3->setText(Caption(ciNext));
        RadioGroup1->SetItemIndex(AccessMode);
        const QString folder = NewFolder;
        Edit1->setText(folder);
        NewFolder = folder;
    } else if (step == 2) {
        const QString target = MoveTarget;
        Edit2->setText(target);
        MoveTarget = target;
        RadioGroup2->SetItemIndex(Step2Choice);
        Button2->setEnabled(true);
        Button3->setText(Caption(ciNext));
    } else {
        Button2->setEnabled(true);
        Button3->setText(Caption(ciFinish));
        Edit3->setText(CurrentFolder());
        Edit4->setText(NewFolder);
    }
    UpdateButtons();
}

void TFolderSelectF::UpdateButtons()
{
    if (Step == 1) {
        Button2->setEnabled(false);
        Button3->setEnabled(RadioGroup1->ItemIndex() >= 0 && !Edit1->text().isEmpty());
    } else if (Step == 2) {
        const int32_t choice = RadioGroup2->ItemIndex();
        if (choice < 0) {
            Button3->setEnabled(false);
            Edit2->setEnabled(false);
            Button5->setEnabled(false);
        } else if (choice == 1) {
            const bool wasDisabled = !Edit2->isEnabled();
            Edit2->setEnabled(true);
            Button5->setEnabled(true);
            if (wasDisabled) Edit2->setFocus();
            Button3->setEnabled(!Edit2->text().isEmpty());
        } else {
            Edit2->setEnabled(false);
            Button5->setEnabled(false);
            Button3->setEnabled(true);
        }
    } else if (Step == 3) {
        Button3->setEnabled(RadioGroup3->ItemIndex() >= 0);
    }
}

void TFolderSelectF::Edit1Change()
{
    const QString text = Edit1->text();
    NewFolder = text.isEmpty() || !Vars || !Vars->Misc ? text : Vars->Misc->IncludeTrailingBackslash(text);
    UpdateButtons();
}

void TFolderSelectF::Edit2Change()
{
    const QString text = Edit2->text();
    MoveTarget = text.isEmpty() || !Vars || !Vars->Misc ? text : Vars->Misc->IncludeTrailingBackslash(text);
    UpdateButtons();
}

void TFolderSelectF::RadioGroup1Click()
{
    AccessMode = RadioGroup1->ItemIndex();
    UpdateButtons();
}

void TFolderSelectF::RadioGroup2Click() { UpdateButtons(); }
void TFolderSelectF::RadioGroup3Click() { UpdateButtons(); }

void TFolderSelectF::Button1Click()
{
    if (!Vars || !Vars->Misc) return;
    QByteArray chosen;
    if (Vars->Misc->BrowseForFolderA(Caption(ciBrowseNew).toUtf8(), Edit1->text().toUtf8(), chosen))
        Edit1->setText(QString::fromUtf8(Vars->Misc->IncludeTrailingBackslashA(chosen)));
}

void TFolderSelectF::Button5Click()
{
    if (!Vars || !Vars->Misc) return;
    QByteArray chosen;
    if (Vars->Misc->BrowseForFolderA(Caption(ciBrowseMove).toUtf8(), Edit2->text().toUtf8(), chosen))
        Edit2->setText(QString::fromUtf8(Vars->Misc->IncludeTrailingBackslashA(chosen)));
}

void TFolderSelectF::Button2Click() { StartWizard(false); }

void TFolderSelectF::Button6Click() { Edit1->setText(CurrentFolder()); }

void TFolderSelectF::Button7Click()
{
    if (Vars) Edit1->setText(Vars->StandardDataFolder());
}

void TFolderSelectF::Button3Click()
{
    Button4->setEnabled(false);
    if (Step == 1) {
        const int32_t next = ValidateStep1();
        if (next == GoStep2) {
            MoveTarget = NewFolder + MoveTargetSubfolder;
            ShowStep(2);
        } else if (next == GoStep3) {
            ShowStep(3);
        }
    } else if (Step == 2) {
        const int32_t next = ValidateStep2();
        if (next == GoStep3) ShowStep(3);
        else if (next == Finish) FinishWizard();
    } else if (Step == 3) {
        if (ValidateStep3() == Finish) FinishWizard();
    }
    Button4->setEnabled(true);
    UpdateButtons();
}

bool TFolderSelectF::SharedFolderAccepted(const QString& folder)
{
    if (!Vars || !Vars->FolderOptions) return false;
    const QString problem = Vars->FolderOptions->SharedFolderProblem(folder);
    if (problem.isEmpty()) return true;
    Message(QMessageBox::Critical,
            QStringLiteral("The folder \"%1\" cannot be shared by all users: %2.").arg(folder, problem) +
                QStringLiteral("\nA shared folder is made once by the administrator for the program's group."),
            QMessageBox::Ok);
    return false;
}

void TFolderSelectF::ChangeModeOnly(int32_t questionItem, bool common)
{
    QString question;
    if (common) {
        question = Caption(ciMakeCommon1) + u'\n' + u'"' + NewFolder + u'"' + u' ' + Caption(ciMakeCommon2) + u'\n' +
                   Caption(ciMakeCommon3);
    } else {
        question = Caption(questionItem);
    }
    if (common && !SharedFolderAccepted(NewFolder)) return;
    if (Message(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) !=
        QMessageBox::Yes)
        return;
    SaveAndClose(Vars->FolderOptions->Path, common);
}

void TFolderSelectF::SaveAndClose(const QString& path, bool common)
{
    tvNotesFolderOptions* record = Vars->FolderOptions.get();
    const QString oldPath = record->Path;
    const bool oldCommon = record->IsCommon;
    record->Path = path;
    record->IsCommon = common;
    if (Vars->SaveFolderOptions() != 0) {
        // The record keeps pointing where the data is for the exit save.
        record->Path = oldPath;
        record->IsCommon = oldCommon;
        ShowError(ciSaveFailed);
        return;
    }
    Message(QMessageBox::Information, Caption(ciSaved) + u'\n' + Caption(ciRestart), QMessageBox::Ok);
    Journal.clear();
    accept();
    if (Form1) Form1->Close();
}

int32_t TFolderSelectF::ValidateStep1()
{
    if (!Vars || !Vars->FolderOptions) return StayOnStep;
    const bool recordCommon = Vars->FolderOptions->IsCommon;
    if (SameFolder(NewFolder, CurrentFolder())) {
        if (AccessMode == 1 && !recordCommon) ChangeModeOnly(ciMakeCommon1, true);
        else if (AccessMode == 0 && recordCommon) ChangeModeOnly(ciMakePerUser, false);
        else ShowError(ciSameFolder);
        return StayOnStep;
    }

    Edit1->setEnabled(false);
    const auto stay = [this] {
        Edit1->setEnabled(true);
        return StayOnStep;
    };
    // A relative folder would depend on where the program happens to be started.
    if (QDir::isRelativePath(NewFolder)) {
        ShowError(ciCreateFailed);
        return stay();
    }
    if (!IsFolder(NewFolder)) {
        if (Message(QMessageBox::Question, Caption(ciCreateFolder),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
            return stay();
        if (!QDir().mkpath(NewFolder)) {
            ShowError(ciCreateFailed);
            return stay();
        }
    }
    if (AccessMode == 1 && !SharedFolderAccepted(NewFolder)) return stay();
    for (;;) {
        int32_t bits = 0;
        if (TestFolderAccess(NewFolder, bits) == 0 && bits == 0) break;
        if (Message(QMessageBox::Critical, Caption(ciNoAccess), QMessageBox::Retry | QMessageBox::Cancel) !=
            QMessageBox::Retry)
            return stay();
    }
    std::unique_ptr<tvDataFileList> list;
    BuildDataFileList(list);
    const int32_t both = CheckFilesInBothFolders(CurrentFolder(), NewFolder, list.get());
    FreeDataFileList(list);
    Edit1->setEnabled(true);
    if (both < 0) {
        ShowCodedError(CodeCheckFailed);
        return StayOnStep;
    }
    return both > 0 ? GoStep2 : GoStep3;
}

int32_t TFolderSelectF::ValidateStep2()
{
    std::unique_ptr<tvDataFileList> list;
    const auto done = [&](int32_t result) {
        FreeDataFileList(list);
        return result;
    };
    switch (RadioGroup2->ItemIndex()) {
    case 0:
        return Finish;
    case 1: {
        if (SameFolder(MoveTarget, CurrentFolder()) || SameFolder(MoveTarget, NewFolder)) {
            ShowError(ciMoveTargetClash);
            return StayOnStep;
        }
        if (MoveTarget.isEmpty() || QDir::isRelativePath(MoveTarget) || !QDir().mkpath(MoveTarget)) {
            ShowError(ciCreateFailed);
            return StayOnStep;
        }
        BuildDataFileList(list);
        const int32_t both = CheckFilesInBothFolders(NewFolder, MoveTarget, list.get());
        if (both < 0) {
            ShowCodedError(CodeMoveTargetCheckFailed);
            return done(StayOnStep);
        }
        if (both > 0) {
            ShowError(ciMoveTargetHasFiles);
            return done(StayOnStep);
        }
        const int32_t moved = ProcessDataFiles(NewFolder, list.get(), foMove, MoveTarget);
        if (moved < 0) ShowCodedError(CodeOperationFailed);
        else if (moved > 0) ShowError(ciNotAllMoved);
        return done(moved == 0 ? GoStep3 : StayOnStep);
    }
    case 2: {
        BuildDataFileList(list);
        const int32_t renamed = ProcessDataFiles(NewFolder, list.get(), foRenameToOld, QString());
        if (renamed < 0) ShowCodedError(CodeRenameFailed);
        else if (renamed > 0) ShowError(ciNotAllRenamed);
        return done(renamed == 0 ? GoStep3 : StayOnStep);
    }
    case 3: {
        const QString question = Caption(ciDeleteWarn1) + u' ' + u'"' + NewFolder + u'"' + u'\n' + Caption(ciDeleteWarn2);
        if (Message(QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) !=
            QMessageBox::Yes)
            return StayOnStep;
        BuildDataFileList(list);
        const int32_t deleted = ProcessDataFiles(NewFolder, list.get(), foDelete, QString());
        if (deleted < 0) ShowCodedError(CodeDeleteFailed);
        else if (deleted > 0) ShowError(ciNotAllDeleted);
        return done(deleted == 0 ? GoStep3 : StayOnStep);
    }
    default:
        return StayOnStep;
    }
}

int32_t TFolderSelectF::ValidateStep3()
{
    const int32_t choice = RadioGroup3->ItemIndex();
    if (choice == 2) return Finish;
    if (choice < 0 || choice > 3) return StayOnStep;
    std::unique_ptr<tvDataFileList> list;
    BuildDataFileList(list);
    const QString current = CurrentFolder();
    const size_t mark = Journal.size();
    CopiesMade.clear();
    int32_t r = 0;
    if (choice == 0) r = ProcessDataFiles(current, list.get(), foMove, NewFolder);
    else if (choice == 1) r = ProcessDataFiles(current, list.get(), foCopy, NewFolder);
    else r = ProcessDataFiles(current, list.get(), foDelete, QString());
    FreeDataFileList(list);
    if (r < 0) {
        ShowCodedError(CodeOperationFailed);
        return StayOnStep;
    }
    if (r == 0) return Finish;
    if (choice == 0) {
        // Only what this move took goes back; files the new folder held before stay there.
        UndoJournal(mark);
        ShowError(ciNotMovedBack);
    } else if (choice == 1) {
        for (const QString& copy : CopiesMade) QFile::remove(copy);
        ShowError(ciNotCopied);
    } else {
        ShowError(ciDeleteFailed);
    }
    CopiesMade.clear();
    return StayOnStep;
}

void TFolderSelectF::FinishWizard()
{
    if (Vars && Vars->FolderOptions) SaveAndClose(NewFolder, AccessMode != 0);
}

void TFolderSelectF::reject()
{
    // Cancel puts back what this run moved or renamed, newest first, so that the old folder
    // the panel reopens holds its data again.
    UndoJournal(0);
    QDialog::reject();
}

void TFolderSelectF::UndoJournal(size_t mark)
{
    while (Journal.size() > mark) {
        const JournalEntry entry = Journal.back();
        Journal.pop_back();
        if (IsDataFile(entry.To) && !Taken(entry.From)) QFile::rename(entry.To, entry.From);
    }
}

// ---- file engine ----

int32_t TFolderSelectF::BuildDataFileList(std::unique_ptr<tvDataFileList>& list) const
{
    if (list) return -2;
    try {
        QString pal, lst, dnote, syslink, settingsCfg, notesCfg, db;
        if (Vars) {
            pal = Vars->NotesPalPath;
            lst = Vars->NotesLstPath;
            dnote = Vars->DNoteDatPath;
            syslink = Vars->SysLinkPath;
            settingsCfg = Vars->SettingsCfgPath;
            notesCfg = Vars->NotesCfgPath;
            db = Vars->NotesDbPath;
        }
        const QString palName = NameOf(pal, "notes.pal");
        const QString lstName = NameOf(lst, "notes.lst");
        QString numbered;
        tvTVMisc misc;
        misc.MakeNumberedFileName(1, palName, numbered);
        auto fresh = std::make_unique<tvDataFileList>();
        for (const QString& name : {palName, lstName, NameOf(dnote, "dnote.dat"), NameOf(syslink, "syslink.dat"),
                                    NameOf(settingsCfg, "settings.cfg"), NameOf(notesCfg, "notes.cfg"),
                                    lstName + QStringLiteral(".bak"), QFileInfo(numbered).fileName(),
                                    NameOf(db, "notes.db")}) {
            tvCheckFiles entry;
            entry.FileName = name;
            fresh->push_back(entry);
        }
        list = std::move(fresh);
        return 0;
    } catch (...) {
        return -1;
    }
}

int32_t TFolderSelectF::FreeDataFileList(std::unique_ptr<tvDataFileList>& list) const
{
    list.reset();
    return 0;
}

int32_t TFolderSelectF::MakeTempFileName(const QString& folder, QString& path) const
{
    if (!IsFolder(folder)) return -2;
    const QString base = QDir(folder).filePath(QStringLiteral("temp"));
    for (int32_t i = 0; i < TempNameCount; ++i) {
        const QString candidate = base + Hex4(i) + QStringLiteral(".tmp");
        if (!Taken(candidate)) {
            path = candidate;
            return 0;
        }
    }
    return -3;
}

int32_t TFolderSelectF::TestFolderAccess(const QString& folder, int32_t& failureBits) const
{
    failureBits = 0;
    QString a;
    if (const int32_t r = MakeTempFileName(folder, a); r != 0) return r;
    if (Taken(a)) return -4;
    // Made exclusively and never through a link, so the test cannot be turned against a file
    // of somebody else's.
    const int32_t created = FileSecurity::CreateExclusive(a);
    if (created == FileSecurity::AlreadyThere) return -4;
    if (created != FileSecurity::Created) {
        failureBits = BitCreate;
        return 0;
    }
    if (!FileSecurity::OpenNoFollow(a, true)) failureBits |= BitWrite;
    if (!FileSecurity::OpenNoFollow(a, false)) failureBits |= BitRead;
    QString b;
    QString remove = a;
    if (const int32_t r = MakeTempFileName(folder, b); r != 0) {
        QFile::remove(a);
        return r;
    }
    if (QFile::rename(a, b)) remove = b;
    else failureBits |= BitRename;
    if (!QFile::remove(remove)) failureBits |= BitDelete;
    return 0;
}

int32_t TFolderSelectF::CheckFilesInBothFolders(const QString& folderA, const QString& folderB,
                                                tvDataFileList* list) const
{
    if (!list) return -2;
    int32_t count = 0;
    for (tvCheckFiles& entry : *list) {
        entry.InBothFolders = IsDataFile(QDir(folderA).filePath(entry.FileName)) &&
                              IsDataFile(QDir(folderB).filePath(entry.FileName)) ? 1 : 0;
        count += entry.InBothFolders;
    }
    if (count == 0) return 0;
    return count == int32_t(list->size()) ? 2 : 1;
}

int32_t TFolderSelectF::ProcessDataFiles(const QString& source, tvDataFileList* list, int32_t operation,
                                         const QString& target)
{
    if (!list) return -2;
    if (operation < 0 || operation > foCopy) return -3;
    if (operation == foMove && target.isEmpty()) return -4;
    int32_t done = 0;
    for (tvCheckFiles& entry : *list) {
        const QString path = QDir(source).filePath(entry.FileName);
        if (!IsDataFile(path)) {
            entry.Result = 0;
            ++done;
            continue;
        }
        switch (operation) {
        case foRenameToOld: {
            QString renamed;
            entry.Result = RenameDataFileToOld(source, entry.FileName, renamed);
            if (entry.Result == 0) entry.NewPath = renamed;
            break;
        }
        case foDelete:
            entry.Result = DeleteDataFile(source, entry.FileName);
            if (entry.Result == 0) entry.NewPath.clear();
            break;
        case foMove:
            entry.Result = MoveDataFile(source, entry.FileName, target);
            break;
        default:
            entry.Result = CopyDataFile(source, entry.FileName, target);
            if (entry.Result == 0) CopiesMade.push_back(QDir(target).filePath(entry.FileName));
            break;
        }
        if (entry.Result == 0) ++done;
    }
    if (done == int32_t(list->size())) return 0;
    return done == 0 ? 2 : 1;
}

int32_t TFolderSelectF::MoveDataFile(const QString& source, const QString& name, const QString& target)
{
    if (!IsFolder(source)) return -2;
    if (!IsFolder(target)) return -4;
    const QString from = QDir(source).filePath(name);
    const QString to = QDir(target).filePath(name);
    if (!IsDataFile(from)) return -3;
    if (Taken(to)) return -5;
    if (!QFile::rename(from, to)) return -6;
    Journal.push_back({from, to});
    return 0;
}

int32_t TFolderSelectF::CopyDataFile(const QString& source, const QString& name, const QString& target) const
{
    if (!IsFolder(source)) return -2;
    if (!IsFolder(target)) return -4;
    const QString from = QDir(source).filePath(name);
    const QString to = QDir(target).filePath(name);
    if (!IsDataFile(from)) return -3;
    if (Taken(to)) return -5;
    return QFile::copy(from, to) ? 0 : -6;
}

int32_t TFolderSelectF::DeleteDataFile(const QString& folder, const QString& name) const
{
    if (!IsFolder(folder)) return -2;
    const QString path = QDir(folder).filePath(name);
    if (!Taken(path)) return 0;
    return QFile::remove(path) ? 0 : -3;
}

int32_t TFolderSelectF::RenameDataFileToOld(const QString& folder, const QString& name, QString& newPath)
{
    if (!IsFolder(folder)) return -2;
    const QDir dir(folder);
    const QString from = dir.filePath(name);
    if (!IsDataFile(from)) return -3;
    QString to = dir.filePath(name + QStringLiteral(".old"));
    if (Taken(to)) {
        to.clear();
        for (int32_t i = 0; i < OldNameCount; ++i) {
            const QString candidate = dir.filePath(Hex4(i) + name + QStringLiteral(".old"));
            if (!Taken(candidate)) {
                to = candidate;
                break;
            }
        }
        if (to.isEmpty()) return -4;
    }
    if (!QFile::rename(from, to)) return -5;
    Journal.push_back({from, to});
    newPath = to;
    return 0;
}

bool TFolderSelectF::SameFolder(const QString& a, const QString& b)
{
    const auto canonical = [](const QString& folder) {
        const QFileInfo info(folder);
        const QString resolved = info.canonicalFilePath();
        return resolved.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : resolved;
    };
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
    return canonical(a) == canonical(b);
}
