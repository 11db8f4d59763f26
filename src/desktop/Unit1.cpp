#include "Unit1.h"

#include "Clock.h"
#include "ScreenList.h"
#include "MLanguage.h"
#include "CMSDNHelp.h"
#include "MVARS.h"
#include "Note_List.h"
#include "tvImageControl.h"
#include "SelLang.h"
#include "tvNotesFolderSelect.h"
#include "tvNotesMainClasses.h"
#include "tvPanelSkin.h"
#include "tvProgramOptions.h"
#include "tvTVPicture.h"
#include "tvNotesEditorFactory.h"
#include "tvScheduleEvaluator.h"
#include "VieF.h"
#include "tvTVMessageDlg.h"
#include "X11WindowState.h"
#include "tvModalScope.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>

TForm1* MainPanel = nullptr;

namespace {

constexpr const char* ApplicationTitle = "Tolvane Notes";
// Slides never run more steps than this, whatever the settings say.
constexpr int MaxSlideSteps = 1000;
constexpr int DefaultSlideSteps = 10;
constexpr int ParkCheckIntervalMs = 20;
constexpr int MaxParkChecks = 100;
constexpr int ColorItemCount = 9;

struct ButtonPlace {
    QToolButton* TForm1::*Button;
    QAction* TForm1::*Action;
    int Left, Top, Size;
};

} // namespace

bool SetFormTopmost(QWidget* form)
{
    if (!form) return false;
    if (!(form->windowFlags() & Qt::WindowStaysOnTopHint)) {
        // In place: setWindowFlag would hide the window and show it again, activated.
        if (form->isVisible() && form->windowHandle())
            form->overrideWindowFlags(SetWindowStaysOnTop(form->windowHandle(), form->windowFlags(), true));
        else
            form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    if (form->isVisible()) form->raise();
    return true;
}

TForm1::TForm1(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("Form1");
    setWindowTitle(ApplicationTitle);
    setFixedSize(PanelClientWidth, PanelClientHeight);
    // The first show must not take the focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::StrongFocus);
    BuildActions();
    BuildControls();
    BuildMenus();
    ConnectNoteOutput();
    Timer1->setObjectName("Timer1");
    TrayIconPtr = new QSystemTrayIcon(this);
    connect(TrayIconPtr, &QSystemTrayIcon::activated, this, &TForm1::WMTrayIcon);
    Image1Ptr->installEventFilter(this);
    DeferredCloseTimer = new QTimer(this);
    DeferredCloseTimer->setInterval(20);
    connect(DeferredCloseTimer, &QTimer::timeout, this, &TForm1::TryDeferredClose);
    ParkTimer = new QTimer(this);
    ParkTimer->setInterval(ParkCheckIntervalMs);
    connect(ParkTimer, &QTimer::timeout, this, [this] {
        if (isVisible() || PanelShown || ++ParkChecks > MaxParkChecks ||
            PlaceWithdrawnWindow(internalWinId(), Placed))
            ParkTimer->stop();
    });
}

TForm1::~TForm1()
{
    if (!Destroyed) FormDestroy();
    if (ScreenHandlerList) ScreenHandlerList->RemoveChangeHandler(ScreenHandlerId);
    // Windows left by a shut-down that could not run still point into the core.
    Reminders.reset();
    if (MainPanel == this) MainPanel = nullptr;
}

QAction* TForm1::MakeAction(const char* name, bool enabled)
{
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setEnabled(enabled);
    return action;
}

void TForm1::BuildActions()
{
    // The commands of later parts of the program stay disabled until those parts exist.
    EditCut1 = MakeAction("EditCut1", false);
    EditCopy1 = MakeAction("EditCopy1", false);
    EditPaste1 = MakeAction("EditPaste1", false);
    EditSelectAll1 = MakeAction("EditSelectAll1", false);
    EditDelete1 = MakeAction("EditDelete1", false);
    EditUndo1 = MakeAction("EditUndo1", false);
    NewNote = MakeAction("NewNote", true);
    NewQNote = MakeAction("NewQNote", true);
    NewCNote = MakeAction("NewCNote", true);
    Scheduled = MakeAction("Scheduled", true);
    ShowAll = MakeAction("ShowAll", true);
    HideAll = MakeAction("HideAll", true);
    Editor = MakeAction("Editor", NotesEditorFactory != nullptr);
    Options = MakeAction("Options", true);
    About = MakeAction("About", true);
    pMinimize = MakeAction("pMinimize", true);
    pClose = MakeAction("pClose", true);
    pRestore = MakeAction("pRestore", true);
    NotesChangeFolder = MakeAction("NotesChangeFolder", true);
    for (QAction* TForm1::*a : {&TForm1::Remind, &TForm1::EditNote, &TForm1::QEditNote, &TForm1::AlLeftH,
                                &TForm1::AlCenterH, &TForm1::AlRightH, &TForm1::AlLeftT, &TForm1::AlCenterT,
                                &TForm1::AlRightT, &TForm1::SaveNoteText, &TForm1::PrintNote, &TForm1::stickHide,
                                &TForm1::stickDelete, &TForm1::stickClose, &TForm1::stickLT})
        this->*a = MakeAction("", false);
    connect(pMinimize, &QAction::triggered, this, &TForm1::pMinimizeExecute);
    connect(pClose, &QAction::triggered, this, &TForm1::pCloseExecute);
    connect(pRestore, &QAction::triggered, this, &TForm1::pRestoreExecute);
    connect(NotesChangeFolder, &QAction::triggered, this, &TForm1::NotesChangeFolderExecute);
    connect(NewNote, &QAction::triggered, this, &TForm1::NewNoteExecute);
    connect(Editor, &QAction::triggered, this, &TForm1::EditorExecute);
    connect(NewQNote, &QAction::triggered, this, &TForm1::NewQNoteExecute);
    connect(NewCNote, &QAction::triggered, this, &TForm1::NewCNoteExecute);
    connect(Scheduled, &QAction::triggered, this, &TForm1::ScheduledExecute);
    connect(ShowAll, &QAction::triggered, this, &TForm1::ShowAllExecute);
    connect(HideAll, &QAction::triggered, this, &TForm1::HideAllExecute);
    connect(Options, &QAction::triggered, this, &TForm1::OptionsExecute);
    connect(About, &QAction::triggered, this, &TForm1::AboutExecute);
}

void TForm1::BuildControls()
{
    Image1Ptr = new tvImageControl(this);
    Image1Ptr->setObjectName("Image1");
    Image1Ptr->setGeometry(0, 0, PanelClientWidth, PanelClientHeight);
    static constexpr int Small = 14, Large = 23, Row = 19;
    const ButtonPlace places[] = {
        {&TForm1::SpeedButton1, &TForm1::pMinimize, 194, 3, Small},
        {&TForm1::SpeedButton2, &TForm1::pClose, 210, 3, Small},
        {&TForm1::SpeedButton3, &TForm1::NewNote, 2, Row, Large},
        {&TForm1::SpeedButton4, &TForm1::NewQNote, 25, Row, Large},
        {&TForm1::SpeedButton5, &TForm1::NewCNote, 48, Row, Large},
        {&TForm1::SpeedButton6, &TForm1::Scheduled, 79, Row, Large},
        {&TForm1::SpeedButton7, &TForm1::ShowAll, 102, Row, Large},
        {&TForm1::SpeedButton8, &TForm1::HideAll, 125, Row, Large},
        {&TForm1::SpeedButton9, &TForm1::Editor, 156, Row, Large},
        {&TForm1::SpeedButton10, &TForm1::Options, 179, Row, Large},
        {&TForm1::SpeedButton11, &TForm1::About, 202, Row, Large},
    };
    int number = 1;
    for (const ButtonPlace& p : places) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(number++));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setDefaultAction(this->*p.Action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setGeometry(p.Left, p.Top, p.Size, p.Size);
        this->*p.Button = button;
    }
}

void TForm1::BuildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Newnote1 = PopupMenu1->addAction(QString());
    Quicknote1 = PopupMenu1->addAction(QString());
    ClipboardNote1 = PopupMenu1->addAction(QString());
    Action1 = PopupMenu1->addMenu(QString());
    Showscheduled1 = Action1->addAction(QString());
    ShowALLstickers1 = Action1->addAction(QString());
    Hideallvisible1 = Action1->addAction(QString());
    PopupMenu1->addSeparator();
    EditNotes1 = PopupMenu1->addAction(QString());
    Options1 = PopupMenu1->addAction(QString());
    NotesFolder1 = PopupMenu1->addAction(QString());
    PopupMenu1->addSeparator();
    About1 = PopupMenu1->addAction(QString());
    PopupMenu1->addSeparator();
    ShowPanel1 = PopupMenu1->addAction(QString());
    Close1 = PopupMenu1->addAction(QString());
    // Menu items follow their actions' enabled state and shortcut, and run them.
    const std::pair<QAction*, QAction*> bound[] = {
        {Newnote1, NewNote},       {Quicknote1, NewQNote},      {ClipboardNote1, NewCNote},
        {Showscheduled1, Scheduled}, {ShowALLstickers1, ShowAll}, {Hideallvisible1, HideAll},
        {EditNotes1, Editor},      {Options1, Options},         {NotesFolder1, NotesChangeFolder},
        {About1, About},           {ShowPanel1, pRestore},      {Close1, pClose},
    };
    for (const auto& [item, action] : bound) {
        item->setEnabled(action->isEnabled());
        // Shown only, as on the actions.
        item->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::changed, item, [item, action] {
            item->setEnabled(action->isEnabled());
            item->setShortcut(action->shortcut());
        });
        connect(item, &QAction::triggered, action, &QAction::trigger);
    }
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::PopupMenu1Popup);

    BuildNoteMenus();
}

int TForm1::WorkAreaHeight() const { return ScreenList::Current().PrimaryWorkArea().height(); }

int TForm1::DesktopHeight() const { return ScreenList::Current().PrimaryBounds().height(); }

void TForm1::SetTop(int top) { PlacePanel({Placed.x(), top}); }

void TForm1::PlacePanel(QPoint place)
{
    Placed = place;
    move(place);
}

void TForm1::ApplyTaskbarRule()
{
    // The panel is a tool window and never has a taskbar entry; counting dialogs are normal
    // windows and have their own, so nothing is left to show or hide here.
}

MVARS* TForm1::Vars() const { return MainClassesPtr ? MainClassesPtr->Vars.get() : nullptr; }

MLanguage* TForm1::Language() const { return MainClassesPtr ? MainClassesPtr->Language.get() : nullptr; }

TNote* TForm1::Notes() const { return MainClassesPtr ? MainClassesPtr->Notes.get() : nullptr; }

namespace {

QString Item(const MLanguage* language, const QStringList MLanguage::*list, int n)
{
    if (!language) return {};
    const QStringList& items = language->*list;
    return n >= 0 && n < items.size() ? items[n] : QString();
}

} // namespace

QString TForm1::Caption(int n) const { return Item(Language(), &MLanguage::Captions, n); }
QString TForm1::Dialog(int n) const { return Item(Language(), &MLanguage::Dialogs, n); }
QString TForm1::Hint(int n) const { return Item(Language(), &MLanguage::TextsAndHints, n); }

tvGlyphBitmap* TForm1::SpeedButtonGlyph(int32_t number)
{
    return number >= 1 && number <= SpeedButtonCount ? &Glyphs[size_t(number - 1)] : nullptr;
}

tvSlideSteps TForm1::SlideSteps(int distance) const
{
    const MVARS* vars = Vars();
    tvSlideSteps steps;
    if (!vars) return steps;
    const int count = vars->AnimationSteps == 0 ? DefaultSlideSteps : vars->AnimationSteps;
    steps.WaitTenthsOfMs = int(std::trunc((vars->AnimationTime / count) * vars->AnimationTimeFactor));
    steps.Step = std::max(1, distance / count);
    return steps;
}

void TForm1::SlideWait(int tenthsOfMs)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (tenthsOfMs > 0) QThread::usleep(unsigned(tenthsOfMs) * 100u);
}

void TForm1::SlidePanelOut()
{
    if (BusyCount > 0) return;
    ++BusyCount;
    QCoreApplication::processEvents();
    PanelShown = false;
    PanelTop = Placed.y();
    const MVARS* vars = Vars();
    const int target = DesktopHeight() + (vars ? vars->PanelHideOffset : 0);
    if (vars && vars->UseAnimation) {
        setWindowOpacity(1.0);
        const tvSlideSteps steps = SlideSteps(target - Placed.y());
        double top = Placed.y();
        for (int i = 0; i < MaxSlideSteps && Placed.y() < target; ++i) {
            top += steps.Step;
            SetTop(std::min(target, int(top)));
            repaint();
            SlideWait(steps.WaitTenthsOfMs);
        }
    }
    SetTop(target);
    hide();
    ParkChecks = 0;
    ParkTimer->start();
    --BusyCount;
}

void TForm1::SlidePanelIn()
{
    if (BusyCount > 0) return;
    ++BusyCount;
    QCoreApplication::processEvents();
    PanelShown = true;
    SetFormTopmost(this);
    show();
    update();
    const MVARS* vars = Vars();
    if (vars && vars->UseAnimation) {
        const tvSlideSteps steps = SlideSteps(Placed.y() - PanelTop);
        const int desktop = DesktopHeight();
        double top = Placed.y();
        bool repaintSteps = true;
        for (int i = 0; i < MaxSlideSteps && Placed.y() > PanelTop; ++i) {
            top -= steps.Step;
            SetTop(std::max(PanelTop, int(top)));
            if (Placed.y() < desktop && repaintSteps) {
                repaint();
                // Once the panel is wholly in view its picture no longer changes.
                if (Placed.y() + height() < desktop) repaintSteps = false;
            }
            SlideWait(steps.WaitTenthsOfMs);
        }
        SetTop(PanelTop);
        show();
    } else {
        SetTop(PanelTop);
    }
    --BusyCount;
}

void TForm1::pRestoreExecute()
{
    if (PanelShown) SlidePanelOut();
    else SlidePanelIn();
}

void TForm1::pMinimizeExecute() { SlidePanelOut(); }

void TForm1::PopupMenu1Popup()
{
    // The images of the last skin applied: the buttons' glyphs, the folder picture and the
    // close picture.
    const std::pair<QAction*, int> images[] = {
        {Newnote1, 0}, {Quicknote1, 2}, {ClipboardNote1, 3}, {Showscheduled1, 4}, {ShowALLstickers1, 5},
        {Hideallvisible1, 6}, {EditNotes1, 7}, {Options1, 8}, {About1, 9}, {NotesFolder1, 12}, {Close1, 11}};
    for (const auto& [item, image] : images)
        if (item)
            item->setIcon(image < ImageList1Ptr.Count() ? QIcon(QPixmap::fromImage(ImageList1Ptr.Images[image])) : QIcon());
    if (PanelShown) {
        ShowPanel1->setIcon(QIcon());
        ShowPanel1->setText(Hint(19));
    } else {
        constexpr int RestoreImage = 10;
        if (RestoreImage < ImageList1Ptr.Count())
            ShowPanel1->setIcon(QIcon(QPixmap::fromImage(ImageList1Ptr.Images[RestoreImage])));
        ShowPanel1->setText(Caption(64));
    }
    // The notes folder cannot change under the options' default-note dialog.
    NotesFolder1->setEnabled(NotesChangeFolder->isEnabled() && !(OptionsFormPtr && OptionsFormPtr->NoteDialogOpen()));
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu takes the mouse, so the release would never reach a drag begun by this button.
    EndPanelDrag();
    PopupMenu1->popup(event->globalPos());
}

void TForm1::RaiseFromSecondStart()
{
    if (!PanelShown || !isVisible()) return;
    raise();
    activateWindow();
}

bool TForm1::AskExitQuestion()
{
    MVARS* vars = Vars();
    if (!vars || !vars->MessageDlg) return true;
    const QString title = Caption(0);
    const QString text = Caption(423) + " " + title + "?";
    vars->MessageDlg->SetCustomCheckText(Caption(424));
    bool checked = false;
    constexpr int32_t QuestionIcon = 1;
    const ModalScope modal(ModalDepth);
    const int32_t answer = vars->MessageDlg->ShowWithCheck(this, QuestionIcon, title, text,
                                                           tvSMButtonSet{tvTVMessageDlg::SetYesNoCancel},
                                                           tvTVMessageDlg::IdYes, tvTVMessageDlg::CheckKindCustom, checked);
    const bool ask = !checked;
    if (ask != vars->AskBeforeClose) {
        vars->AskBeforeClose = ask;
        vars->SaveSettings();
    }
    return answer == tvTVMessageDlg::IdYes;
}

bool TForm1::AskBeforeClose() const
{
    const MVARS* vars = Vars();
    return vars && vars->AskBeforeClose;
}

void TForm1::WaitForRunningTick() { Reminders->WaitForRunningTick(); }

void TForm1::pCloseExecute()
{
    if (BusyCount > 0) return;
    WaitForRunningTick();
    if (AskBeforeClose()) {
        // Notes on top would cover the question.
        SuspendTopmost();
        if (!AskExitQuestion()) {
            RestoreTopmost();
            return;
        }
    }
    ClosePanel();
}

void TForm1::FlushNotes()
{
    if (TNote* notes = Notes(); notes && !NotesLoadFailed) notes->FlushIfDirty();
}

void TForm1::CloseCommand()
{
    CloseUnattended = true;
    FlushNotes();
    ClosePanel();
}

void TForm1::ClosePanel()
{
    CloseApproved = true;
    close();
    CloseApproved = false;
}

void TForm1::TryDeferredClose()
{
    if (!CloseDeferred || CloseMustWait()) return;
    DeferredCloseTimer->stop();
    CloseDeferred = false;
    ClosePanel();
}

bool TForm1::FormHelp()
{
    const MVARS* vars = Vars();
    return vars && vars->Help && vars->Help->ShowHelpContext(HelpContext, vars->HelpFile);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        FormHelp();
        return;
    }
    const bool closeKey =
        event->key() == Qt::Key_F4 && (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    if (!closeKey) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (AskBeforeClose() && !AskExitQuestion()) return;
    ClosePanel();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (Destroyed) {
        event->accept();
        return;
    }
    // Every close but the panel's own is the window manager's close request, the road Alt+F4
    // takes under X11.
    if (!CloseApproved && AskBeforeClose() && !AskExitQuestion()) {
        event->ignore();
        return;
    }
    // A close while a tick or a busy pass runs waits for both to end, then runs in full; one
    // under a modal window of the panel's first closes that window.
    if (CloseMustWait()) {
        if (ModalDepth > 0)
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) modal->close();
        CloseDeferred = true;
        DeferredCloseTimer->start();
        event->ignore();
        return;
    }
    event->accept();
    FormDestroy();
    emit PanelClosed();
}

void TForm1::showEvent(QShowEvent* event)
{
    // Runs before the window is mapped.
    if (!event->spontaneous()) SkipTaskbarOnNextMap(internalWinId());
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(event);
}

void TForm1::FormShow()
{
    const bool first = FirstShow;
    FirstShow = false;
    // The slide shows the window again, so it runs after this show has ended.
    if (first && PanelShown) QTimer::singleShot(0, this, [this] { SlidePanelIn(); });
    if (first) SetFormTopmost(this);
    ApplyTaskbarRule();
}

void TForm1::FormActivate() { ApplyTaskbarRule(); }

int TForm1::InitHelpContexts() { return 0; }

void TForm1::ApplyLanguage()
{
    setWindowTitle(ApplicationTitle);
    if (!Language()) return;
    const std::pair<QAction*, int> captions[] = {
        {NotesFolder1, 460}, {AlignLeft1, 163}, {AlignLeft2, 163}, {Center1, 164}, {Center2, 164},
        {AlignRight1, 165}, {AlignRight2, 165}, {Ontop1, 47}, {Quickedit1, 68}, {N5min1, 49}, {N10min1, 49},
        {N151, 50}, {N30min1, 51}, {Exporttotext1, 52}, {Hidenote1, 53}, {Permanentlydelete1, 54},
        {Close2, 55}, {Newnote1, 56}, {EditNotes1, 57}, {Showscheduled1, 59}, {ShowALLstickers1, 60},
        {Hideallvisible1, 61}, {Options1, 62}, {About1, 63}, {ShowPanel1, 64}, {Close1, 65},
        {Customdateandtime1, 156}, {Printnote1, 73}, {LockTransparency1, 42}, {ClipboardNote1, 72},
        {Quicknote1, 71},
    };
    for (const auto& [item, n] : captions) item->setText(Caption(n));
    const std::pair<QMenu*, int> menus[] = {{Remindlater1, 48}, {Action1, 58}, {Color1, 69}, {Skin1, 70}};
    for (const auto& [menu, n] : menus) menu->setTitle(Caption(n));
    Headalignment1->setTitle(Hint(55));
    Textalignment1->setTitle(Hint(56));
    const std::pair<QAction*, int> hints[] = {
        {NewNote, 12}, {Editor, 13}, {Scheduled, 14}, {ShowAll, 15}, {HideAll, 16}, {Options, 17},
        {About, 18},   {pMinimize, 19}, {pClose, 20}, {NewQNote, 21}, {NewCNote, 24},
    };
    for (const auto& [action, n] : hints) {
        action->setToolTip(Hint(n));
        action->setText(Hint(n));
    }
    const QList<QAction*> colors = Color1->actions();
    for (int i = 0; i < colors.size(); ++i) {
        constexpr int FirstColorCaption = 332, VioletCaption = 349, OtherCaption = 339, Violet = 7;
        colors[i]->setText(Caption(i < Violet ? FirstColorCaption + i : i == Violet ? VioletCaption : OtherCaption));
    }
}

void TForm1::BuildNoteSubmenus()
{
    Color1->clear();
    for (int tag = 0; tag < ColorItemCount; ++tag) {
        QAction* item = Color1->addAction(QString());
        item->setData(tag);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, tag] { ColorItemClick(tag); });
    }
    Skin1->clear();
    if (const TNote* notes = Notes()) {
        for (size_t i = 0; i < notes->Skins.size(); ++i) {
            QAction* item = Skin1->addAction(QString::fromUtf8(notes->Skins[i]->Name));
            item->setData(int(i));
            item->setCheckable(true);
            connect(item, &QAction::triggered, this, [this, tag = int32_t(i)] { SkinItemClick(tag); });
        }
    }
}

void TForm1::RecomputeAllReminders(bool starting)
{
    TNote* notes = Notes();
    if (!notes) return;
    const tvScheduleEvaluator evaluator(SystemClock::Instance());
    // The evaluation sets only the notes' run-time state: no copy of each note is needed.
    evaluator.RecomputeAllReminders(starting, [notes](const tvScheduleEvaluator::NoteVisitor& visit) {
        notes->VisitRunState(visit);
    });
}

void TForm1::ShowFatalLoadError()
{
    // The file is named, so that the user can move it aside or repair it.
    const TNote* notes = Notes();
    const QString path = QDir::toNativeSeparators(notes ? notes->DatabasePath : Vars()->NotesDbPath);
    const QString text = Dialog(14) + "\n\n" + QString::fromUtf8(LoadFailureFileText).arg(path);
    std::fprintf(stderr, "tolvane-notes: %s\n", qPrintable(text));
    const ModalScope modal(ModalDepth);
    QMessageBox::critical(nullptr, Caption(0), text);
}

void TForm1::ReportSaveFailure(const QString& reason, bool atExit)
{
    const MVARS* vars = Vars();
    const QString folder = QDir::toNativeSeparators(vars ? vars->DataFolder : QString());
    const QString why = reason.isEmpty() ? QStringLiteral("unknown error") : reason;
    const QString text = QString::fromUtf8(atExit ? ExitSaveFailureText : SaveFailureText).arg(folder, why);
    std::fprintf(stderr, "tolvane-notes: %s\n", qPrintable(text));
    // Nobody may be there to answer a close asked for by a signal or the session's end.
    if (atExit && CloseUnattended) return;
    const ModalScope modal(ModalDepth);
    QMessageBox::warning(nullptr, Caption(0), text);
}

void TForm1::RefreshGlyphs()
{
    QToolButton* buttons[] = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,  SpeedButton5, SpeedButton6,
                              SpeedButton7, SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton11};
    for (int i = 0; i < SpeedButtonCount; ++i) {
        const tvGlyphBitmap& glyph = Glyphs[size_t(i)];
        if (glyph.Bitmap.isNull()) continue;
        QImage image = glyph.Bitmap.convertToFormat(QImage::Format_ARGB32);
        // Two-glyph bitmaps hold the normal picture on their left half.
        if (image.width() >= 2 * image.height()) image = image.copy(0, 0, image.width() / 2, image.height());
        const QRgb key = qRgb(glyph.TransparentColor & 0xFF, (glyph.TransparentColor >> 8) & 0xFF,
                              (glyph.TransparentColor >> 16) & 0xFF);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0x00FFFFFFu) == (key & 0x00FFFFFFu)) line[x] = 0;
        }
        buttons[i]->defaultAction()->setIcon(QIcon(QPixmap::fromImage(image)));
        buttons[i]->setIconSize(image.size());
    }
}

void TForm1::SetPanelColor(int32_t color)
{
    PanelColor = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, tvQColor(color));
    setPalette(p);
}

bool TForm1::ApplyPanelSkin()
{
    MVARS* vars = Vars();
    vars->PanelSkin = std::make_unique<tvPanelSkin>(vars->SkinsFolder, vars->SkinFileName, vars->StructsHelper.get());
    tvPanelSkin* skin = vars->PanelSkin.get();
    skin->Vars = vars;
    if (!skin->Loaded) return false;
    vars->PanelSkinParts = std::make_unique<tvPanelSkinParts>(this);
    tvPanelSkinParts* parts = vars->PanelSkinParts.get();
    skin->InsertBuiltInEntry();
    int32_t mean = 0;
    if (!skin->Selected) {
        if (skin->ApplyToPanel(parts, mean) == 0) SetPanelColor(mean);
        skin->CurrentIndex = 0;
    }
    if (vars->RandomSkin) {
        // Every entry can be drawn, the built-in skin (0) as well.
        const int count = int(skin->Entries.size());
        const int r = count > 0 ? int(SkinDraw->bounded(count)) : 0;
        if (skin->SelectAndApply(r, parts, mean) == 0) {
            vars->SkinFileName = skin->CurrentFile;
            SetPanelColor(mean);
        }
    } else if (skin->CurrentIndex > 0) {
        if (skin->ApplyToPanel(parts, mean) == 0) SetPanelColor(mean);
    }
    RefreshGlyphs();
    Image1Ptr->update();
    return true;
}

template <class Window>
int TForm1::ExecWithState(Window& dialog)
{
    dialog.Vars = Vars();
    dialog.Language = Language();
    const ModalScope modal(ModalDepth);
    return dialog.exec();
}

void TForm1::RunLanguageDialog()
{
    auto dialog = std::make_unique<TLangF>(this);
    LangFormPtr = dialog.get();
    const int result = ExecWithState(*dialog);
    if (result == QDialog::Accepted && !CloseDeferred) {
        // Cancel keeps the language already selected from the settings.
        const QString chosen = dialog->SelectedLanguage();
        if (!chosen.isEmpty()) {
            Vars()->CurLanguage = chosen;
            Language()->SelectLanguage(chosen.toUtf8());
            Vars()->SaveSettings();
        }
    }
    dialog.reset();
    LangFormPtr = nullptr;
}

void TForm1::FormCreate()
{
    StartingUp = true;
    try {
        RunStartUp();
    } catch (...) {
        // The sequence ends where it failed, without a message.
    }
    StartingUp = false;
    if (CloseDeferred && !EndedAtStartUp()) DeferredCloseTimer->start();
}

void TForm1::RunStartUp()
{
    CloseMessage = CloseCommandId;
    MainClassesPtr = std::make_unique<tvNotesMainClasses>();
    MVARS* vars = Vars();
    vars->PanelWidth = width();
    vars->PanelHeight = height();
    if (vars->QuitRequested || !Notes()) {
        // The core has shown its warning already; it made no note collection.
        EndAtStartUp = true;
        return;
    }
    Notes()->OnChange = [this](const QByteArray& uid, int32_t kind, tvNoteList* note) {
        Reminders->NotesChanged(uid, kind, note);
    };
    // Told after the operation that saved: a box inside it would run events under it.
    Notes()->OnSaveFailed = [this](const QString& reason) {
        QTimer::singleShot(0, this, [this, reason] {
            // A shut-down under way tells its own failure, and may have nobody to answer a box.
            if (!Destroyed) ReportSaveFailure(reason, false);
        });
    };
    const bool movedSkins = vars->MigrateProgramFolderData() == 1;
    BuildNoteSubmenus();
    Reminders->RegisterSessionNotification();
    StartAborted = false;
    LastScan = SystemClock::Instance().Now();
    if (Notes()->Load() < TNote::ErrAlreadyLoaded) {
        NotesLoadFailed = true;
        ShowFatalLoadError();
        StartAborted = true;
        return;
    }
    RecomputeAllReminders(true);
    Timer1->setInterval(TickIntervalMs);
    vars->OpenUiState();
    vars->OpenSettings();
    vars->ImportOldOptionsFile();
    vars->ImportOldIniSettings();
    vars->LoadSettings();
    Notes()->ApplyFontsToImportedNotes(vars->HeaderFont, vars->TextFont);
    SetRunAtStartup(vars->AutoRun);
    DeletingNotesPtr = false;
    PlacePanel({vars->PanelX, vars->PanelY});
    Language()->SelectLanguage(vars->CurLanguage.toUtf8());
    if (movedSkins) {
        vars->SkinsFolder = vars->DataFolder + "Skins/Main/";
        vars->SaveSettings();
    }
    ApplyLanguage();
    Reminders->CreateNoteWindowList();
    InitHelpContexts();
    if (!ApplyPanelSkin()) {
        const ModalScope modal(ModalDepth);
        QMessageBox::critical(nullptr, ApplicationTitle, SkinFailureText);
        StartAborted = true;
        return;
    }
    if (UpdateRunCounter() == 0) RunLanguageDialog();
    Reminders->CreateAnimationsAndLock();
    UpdateTrayIcon(tvReminderContext::NIM_ADD);
    UpdateTrayIcon(tvReminderContext::NIM_MODIFY);
    ApplyTaskbarRule();
    ScreenHandlerList = &ScreenList::Current();
    ScreenHandlerId = ScreenHandlerList->AddChangeHandler([this] { ScreensChanged(); });
    RegisterHotKeys();
    PanelTop = Placed.y();
    Reminders->RunTickWithoutAnimation();
    Reminders->StartTimer();
    SetTop(WorkAreaHeight() + vars->PanelHideOffset);
    PanelShown = !vars->StartInTray;
    FirstShow = true;
    if (PanelShown) {
        show();
        SetFormTopmost(this);
    }
}

void TForm1::FormDestroy()
{
    if (Destroyed || TickRunning || BusyCount > 0) return;
    Destroyed = true;
    try {
        RunShutDown();
    } catch (...) {
        // The sequence ends where it failed, without a message.
    }
}

void TForm1::RunShutDown()
{
    Timer1->stop();
    // Dialogs take themselves out of the list only while the program is not shutting down.
    FreeNoteDialogs(true);
    CloseNotesEditor();
    CloseOptionsForm();
    ShuttingDownPtr = true;
    Reminders->DestroyAnimations();
    UnregisterHotKeys();
    Reminders->UnregisterSessionNotification();
    Reminders->DestroyAllNoteWindows();
    MVARS* vars = Vars();
    TNote* notes = Notes();
    // After a failed load the database file is not touched.
    if (notes && !NotesLoadFailed) {
        // The last chance for the changes: a failure here is told at once and ends the
        // program with a failure code.
        notes->OnSaveFailed = nullptr;
        if (notes->FlushIfDirty() != TNote::Ok) {
            ExitSaveFailed = true;
            ReportSaveFailure(notes->Database ? notes->Database->LastError : QString(), true);
        }
        if (vars->UiState) vars->UiState->Save();
        if (vars->Settings) vars->Settings->Save();
        notes->SaveOptions();
        notes->SaveSettings();
        notes->Close();
    }
    UpdateTrayIcon(tvReminderContext::NIM_DELETE);
    if (vars && vars->UiState) vars->CloseUiState();
    Reminders->FreeMainLock();
    MainClassesPtr.reset();
}

void TForm1::NotesChangeFolderExecute()
{
    // The database must not close under a tick that walks the notes.
    if (BusyCount > 0 || TickRunning) return;
    SuspendTopmost();
    QMessageBox::StandardButton answer;
    {
        const ModalScope modal(ModalDepth);
        answer = QMessageBox::question(this, Caption(0), Caption(456),
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    if (answer != QMessageBox::Yes || CloseNotesFolder() != 0) {
        RestoreTopmost();
        return;
    }
    auto wizard = std::make_unique<TFolderSelectF>(this);
    FolderFormPtr = wizard.get();
    const int result = ExecWithState(*wizard);
    wizard.reset();
    FolderFormPtr = nullptr;
    // An accepted wizard has asked the panel to close already.
    if (result == QDialog::Accepted) return;
    ReopenNotesFolder();
    if (MVARS* vars = Vars(); vars && vars->OpenDialogCount > 0) --vars->OpenDialogCount;
    ApplyTaskbarRule();
    RestoreTopmost();
}

int TForm1::CloseNotesFolder()
{
    const bool timerWasOn = Timer1->isActive();
    Timer1->stop();
    WaitForRunningTick();
    if (TickRunning) {
        // Still walking the notes: the change is refused rather than closing the database.
        if (timerWasOn) Timer1->start();
        return -1;
    }
    setEnabled(false);
    CloseNotesEditor();
    CloseAllNoteDialogs();
    CloseOptionsForm();
    if (TNote* notes = Notes(); notes && Reminders->NoteWindows) {
        // The open notes are put away until their next time, so the reopened folder does not
        // bring them all back at once.
        const tvScheduleEvaluator evaluator(SystemClock::Instance());
        const TDateTime now = SystemClock::Instance().Now();
        for (const auto& entry : *Reminders->NoteWindows) {
            if (!entry || !entry->Window) continue;
            tvOneNote window;
            entry->Window->GetNote(window);
            tvNoteList record;
            if (notes->GetNote(window.UID, record) != TNote::Ok) continue;
            record.Note.HiddenAtEdge = window.HiddenAtEdge;
            if (record.Shown && !record.InEditor) {
                evaluator.ComputeNextReminder(record, now, true);
                record.InEditor = 0;
                record.Shown = 0;
                record.ClosedByUser = 1;
            }
            notes->UpdateNote(window.UID, record);
        }
    }
    Reminders->DestroyAllNoteWindows();
    if (TNote* notes = Notes()) {
        notes->FlushIfDirty();
        if (Vars()->UiState) Vars()->UiState->Save();
        notes->Close();
    }
    return 0;
}

int TForm1::ReopenNotesFolder()
{
    if (Notes()->Load() < TNote::ErrAlreadyLoaded) {
        // Running on without a database would lose every later note.
        NotesLoadFailed = true;
        ShowFatalLoadError();
        StartAborted = true;
        ClosePanel();
        return 0;
    }
    RecomputeAllReminders(true);
    setEnabled(true);
    Reminders->RunTickWithoutAnimation();
    Reminders->StartTimer();
    return 0;
}

tvPanelWindow* TForm1::FolderForm() { return FolderFormPtr; }

std::vector<tvNoteWindowView*> TForm1::NoteWindows()
{
    std::vector<tvNoteWindowView*> views;
    if (!Reminders->NoteWindows) return views;
    for (const auto& entry : *Reminders->NoteWindows)
        if (auto* view = dynamic_cast<tvNoteWindowView*>(entry->Window.get())) views.push_back(view);
    return views;
}
