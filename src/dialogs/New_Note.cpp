#include "New_Note.h"

#include "CMSDNHelp.h"
#include "Clock.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SoundService.h"
#include "X11WindowState.h"
#include "ScreenList.h"
#include "tvNoteList.h"
#include "tvNotesMainClasses.h"
#include "tvPanelSkinParts.h"
#include "tvScheduleEvaluator.h"
#include "tvSystemMessage.h"
#include "tvTVPicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QRecursiveMutex>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {

// Images of ImageList1 for the alignment buttons: header left, centre, right, then text.
constexpr int HeaderLeftImage = 0, HeaderCentreImage = 1, HeaderRightImage = 2;
constexpr int TextLeftImage = 3, TextCentreImage = 4, TextRightImage = 5;
constexpr uint8_t AlignLeftValue = 1, AlignCentreValue = 2, AlignRightValue = 3;

constexpr int SkinSampleWidth = 233, SkinSampleHeight = 52;
constexpr int SkinFrameWidth = 3;
const char* const HelpContextProperty = "tvHelpContext";
const QString NoCaption = QStringLiteral("Enter new note");


// The pictures of ImageList1's alignment images, drawn here: lines set left, centred or
// right; the header images start with a heavy line.
QIcon AlignmentImage(int image)
{
    constexpr int Size = 16;
    static constexpr int Widths[] = {12, 8, 10, 6};
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int placement = image % 3;
    for (int row = 0; row < 4; ++row) {
        const int width = Widths[row];
        const int left = placement == 0 ? 2 : placement == 1 ? (Size - width) / 2 : Size - 2 - width;
        const bool heavy = image < TextLeftImage && row == 0;
        painter.fillRect(left, 2 + row * 3 + (heavy ? 0 : 1), width, heavy ? 3 : 2, Qt::black);
    }
    return QIcon(pixmap);
}

QFont FontOf(const tvFont& font)
{
    TFontData data;
    font.AssignTo(data);
    return tvQFontFromFontData(data);
}

QString Item(const MLanguage* language, const QStringList MLanguage::*list, int n)
{
    if (!language) return {};
    const QStringList& items = language->*list;
    return n >= 0 && n < items.size() ? items.at(n) : QString();
}

} // namespace

void ShowFormNonTopmost(QWidget* form)
{
    if (!form) return;
    form->overrideWindowFlags(SetWindowStaysOnTop(form->windowHandle(), form->windowFlags(), false));
    form->show();
}

void ShowFormTopmost(QWidget* form)
{
    if (!form) return;
    form->overrideWindowFlags(SetWindowStaysOnTop(form->windowHandle(), form->windowFlags(), true));
    form->show();
    form->raise();
}

TFormNew::TFormNew(QWidget* owner) : TFormNewActions(nullptr)
{
    // A window of its own with a taskbar entry, on top; the owner only ends its life.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(NoCaption);
    Owner = owner;
    BuildMainPage();
    BuildGeneralTab();
    BuildMultimediaTab();
    Button1->setDefault(true);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] {
        Button1Click();
        if (Mode == nfmDefaultNote) CloseWith(QDialog::Accepted);
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        Button2Click();
        if (Mode == nfmDefaultNote) CloseWith(QDialog::Rejected);
    });
    FormKeyExclusions.insert(FormKeyExclusions.end(),
                             {Memo1, Button1, Button2, Button3, Button4, Edit8, Edit9, Edit10, PageControl1,
                              PageControl3, PageControl1->tabBar(), PageControl3->tabBar()});
    PaintSkinSample(Qt::white, true);
}

TFormNew::~TFormNew()
{
    // A dialog freed without its close (the panel's shut-down) still gives its count back.
    if (Counted && Vars && Vars->OpenDialogCount > 0) --Vars->OpenDialogCount;
}

void TFormNew::BuildMainPage()
{
    Label2 = new QLabel(TabSheet1);
    Label2->setGeometry(2, 28, 300, 14);
    Memo1 = new tvNoteMemo(TabSheet1);
    Memo1->setGeometry(2, 44, 495, 101);
    Memo1->KeyDown = [this](QKeyEvent* event) { Memo1KeyDown(event); };
    CheckBox4 = new QCheckBox(QStringLiteral("Add Last Modification Date"), TabSheet1);
    CheckBox4->setGeometry(240, 4, 257, 20);

    ToolBar1 = new QToolBar(TabSheet1);
    ToolBar1->setGeometry(2, 2, 120, 28);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(QStringLiteral("Align Left"), this, &TFormNew::N1Click);
    N2 = PopupMenu1->addAction(QStringLiteral("Center"), this, &TFormNew::N2Click);
    N3 = PopupMenu1->addAction(QStringLiteral("Align Right"), this, &TFormNew::N3Click);
    PopupMenu2 = new QMenu(this);
    Leftalign1 = PopupMenu2->addAction(QStringLiteral("Align Left"), this, &TFormNew::Leftalign1Click);
    Centeralign1 = PopupMenu2->addAction(QStringLiteral("Center"), this, &TFormNew::Centeralign1Click);
    Rightalign1 = PopupMenu2->addAction(QStringLiteral("Align Right"), this, &TFormNew::Rightalign1Click);
    ToolButton2 = new QToolButton(ToolBar1);
    ToolButton2->setMenu(PopupMenu1);
    ToolButton2->setPopupMode(QToolButton::InstantPopup);
    ToolButton1 = new QToolButton(ToolBar1);
    ToolButton1->setMenu(PopupMenu2);
    ToolButton1->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addWidget(ToolButton2);
    ToolBar1->addWidget(ToolButton1);
    QAction* const imaged[] = {N1, N2, N3, Leftalign1, Centeralign1, Rightalign1};
    for (int image = HeaderLeftImage; image <= TextRightImage; ++image) imaged[image]->setIcon(AlignmentImage(image));
    SetHeaderImage(HeaderCentreImage);
    SetTextImage(TextLeftImage);
}

void TFormNew::BuildGeneralTab()
{
    CheckBox1 = new QCheckBox(QStringLiteral("On Top"), TabSheet5);
    CheckBox1->setGeometry(372, 4, 110, 20);
    CheckBox3 = new QCheckBox(QStringLiteral("VIP"), TabSheet5);
    CheckBox3->setGeometry(372, 24, 110, 20);
    QPalette navy = CheckBox3->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    CheckBox3->setPalette(navy);
    QFont bold = CheckBox3->font();
    bold.setBold(true);
    CheckBox3->setFont(bold);
    Label1 = new QLabel(QStringLiteral("Color scheme:"), TabSheet5);
    Label1->setGeometry(372, 46, 115, 14);
    ComboBox1 = new QComboBox(TabSheet5);
    ComboBox1->setGeometry(372, 62, 115, 22);
    for (int i = 0; i <= SchemeOther; ++i) ComboBox1->addItem(QString());
    ComboBox1->setMaxVisibleItems(9);
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });

    Label3 = new QLabel(QStringLiteral("Background"), TabSheet5);
    Label4 = new QLabel(QStringLiteral("Header"), TabSheet5);
    Label5 = new QLabel(QStringLiteral("Text"), TabSheet5);
    Edit8 = new QLineEdit(TabSheet5);
    Edit9 = new QLineEdit(TabSheet5);
    Edit10 = new QLineEdit(TabSheet5);
    QLabel* labels[] = {Label3, Label4, Label5};
    QLineEdit* swatches[] = {Edit8, Edit9, Edit10};
    for (int i = 0; i < 3; ++i) {
        labels[i]->setGeometry(372, 88 + 20 * i, 80, 16);
        swatches[i]->setGeometry(456, 88 + 20 * i, 30, 16);
        swatches[i]->setReadOnly(true);
        swatches[i]->setFrame(false);
        swatches[i]->setCursor(Qt::PointingHandCursor);
        swatches[i]->setFocusPolicy(Qt::ClickFocus);
        swatches[i]->installEventFilter(this);
        SetSwatchColor(swatches[i], 0xFFFFFF);
    }
}

void TFormNew::BuildMultimediaTab()
{
    CheckBox5 = new QCheckBox(QStringLiteral("Use skins"), TabSheet11);
    CheckBox5->setGeometry(8, 8, 220, 20);
    connect(CheckBox5, &QCheckBox::clicked, this, [this] { CheckBox5Click(); });
    ComboBox3 = new QComboBox(TabSheet11);
    ComboBox3->setGeometry(8, 32, 220, 22);
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    Image2 = new QLabel(TabSheet11);
    Image2->setGeometry(240, 8, SkinSampleWidth, SkinSampleHeight);
    CheckBox2 = new QCheckBox(QStringLiteral("Play sound on show:"), TabSheet11);
    CheckBox2->setGeometry(8, 68, 300, 20);
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    Edit1 = new QLineEdit(TabSheet11);
    Edit1->setGeometry(8, 92, 300, 22);
    Button4 = new QPushButton(QStringLiteral("Test"), TabSheet11);
    Button4->setGeometry(316, 91, 75, 24);
    Button4->setAutoDefault(false);
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    Button3 = new QPushButton(QStringLiteral("Browse"), TabSheet11);
    Button3->setGeometry(396, 91, 75, 24);
    Button3->setAutoDefault(false);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

QString TFormNew::Caption(int n) const { return Item(Language, &MLanguage::Captions, n); }
QString TFormNew::DialogText(int n) const { return Item(Language, &MLanguage::Dialogs, n); }
QString TFormNew::Hint(int n) const { return Item(Language, &MLanguage::TextsAndHints, n); }

int32_t TFormNew::SwatchColor(const QLineEdit* swatch)
{
    return swatch ? tvTColor(swatch->palette().color(QPalette::Base)) : 0;
}

void TFormNew::SetSwatchColor(QLineEdit* swatch, int32_t color)
{
    if (!swatch) return;
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Base, tvQColor(color));
    swatch->setPalette(palette);
}

void TFormNew::SetChecked(QAbstractButton* box, bool checked)
{
    if (!box || box->isChecked() == checked) return;
    {
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    }
    emit box->clicked(checked);
}

// ---- creators and showing ----

void TFormNew::PlaceCentredAt(int32_t x, int32_t y)
{
    QRect area;
    if (Vars) {
        std::optional<MonitorInfo> monitor;
        Vars->MonitorAtPoint(x, y, monitor);
        if (monitor) area = monitor->WorkArea;
    }
    if (area.isEmpty()) area = ScreenList::Current().PrimaryWorkArea();
    const QSize size = frameGeometry().size().expandedTo(QSize(ClientWidth, ClientHeight));
    move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

void TFormNew::ShowModeless() { show(); }

void TFormNew::BringToFront()
{
    raise();
    activateWindow();
}

int TFormNew::RunModal() { return exec(); }

void TFormNew::showEvent(QShowEvent* event)
{
    TFormNewActions::showEvent(event);
    if (!event->spontaneous() && !ShowDone) {
        ShowDone = true;
        FormShow();
    }
}

void TFormNew::FormShow()
{
    InitHelpContexts();
    PaintSkinSample(Qt::white, true);
    ProportionPreview();
    AlarmShowStep(1);
    if (Vars) Vars->ApplyEditorFontToForm(this);
    ApplyLanguage();
    AlarmShowStep(2);
    CreatePreviewBitmap();
    ComboBox3->clear();
    if (Notes)
        for (const auto& skin : Notes->Skins)
            if (skin) ComboBox3->addItem(QString::fromUtf8(skin->Name));
    ComboBox3->setCurrentIndex(ComboBox3->count() > 0 ? 0 : -1);
    AlarmShowStep(3);

    MonitorIndex = -1;
    MonitorRect = QRect();
    if (Vars) {
        std::optional<MonitorInfo> monitor;
        Vars->MonitorAtPoint(Note.Left, Note.Top, monitor);
        if (monitor) {
            MonitorIndex = monitor->Index;
            MonitorRect = monitor->Bounds;
        }
    }
    ComputeDesktopOrigin();
    AlarmShowStep(4);

    tvScheduleBlock block = Note.Alarm.Block();
    if (block.AlignmentValid() != 1) {
        block.SetAlignmentValid(1);
        block.SetHeaderAlignment(AlignCentreValue);
        block.SetTextAlignment(AlignLeftValue);
    }
    const uint8_t header = block.HeaderAlignment(), text = block.TextAlignment();
    SetHeaderImage(header == AlignLeftValue ? HeaderLeftImage : header == AlignRightValue ? HeaderRightImage
                                                                                           : HeaderCentreImage);
    SetTextImage(text == AlignCentreValue ? TextCentreImage : text == AlignRightValue ? TextRightImage : TextLeftImage);

    BeginEdit();
    Moving = false;
    SetSwatchColor(Edit8, Note.BackColor);
    SetSwatchColor(Edit9, Note.HeaderColor);
    SetSwatchColor(Edit10, Note.TextColor);
    MatchColorScheme();
    AlarmShowStep(5);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet8), Mode != nfmDefaultNote);
    ActionsChanged = false;
    for (int step = 6; step <= 10; ++step) AlarmShowStep(step);
    SetChecked(CheckBox4, Note.Alarm.Block().AddModificationDate() == 1);
    SetChecked(CheckBox5, Note.Alarm.Block().UseSkin() == 1);
    CheckBox5Click();

    if (Vars && Note.Height < Vars->MinTrackHeight) {
        // A stored height below the smallest window is a size class; below 0 counts as 0.
        const int32_t sizeClass = std::clamp(Note.Height, 0, MVARS::SizeClassCount - 1);
        Vars->GetDefaultNoteSize(sizeClass, Note.Width, Note.Height);
    }
    FitNoteToMonitor();
    GeometryOnShow();

    Memo1->SetText(tvNoteMemo::JoinText(Note.Header, Note.Text));
    Memo1->CaretToFirstRowEnd();
    SetChecked(CheckBox1, Note.OnTop != 0);
    SetChecked(CheckBox3, Note.VIP != 0);
    if (Mode != nfmDefaultNote) LoadActionsPage();
    PaintPreview();
    AlarmShowStep(11);

    Edit1->setText(Note.SoundFile);
    const bool sound = Note.PlaySound != 0;
    Edit1->setEnabled(sound);
    Button3->setEnabled(sound);
    Button4->setEnabled(sound);
    SetChecked(CheckBox2, sound);

    BringToFront();
    SetPage(PageControl1, TabSheet1);
    AlarmShowStep(12);
    BringToFront();
    Memo1->setFocus();
    if (Vars && !Counted) {
        ++Vars->OpenDialogCount;
        Counted = true;
    }
    InstallFormKeys();
    UpdateHelpContext();
}

// ---- caption and the stored note's mark ----

void TFormNew::BeginEdit()
{
    const bool editing = Mode == nfmEditFromWindow || Mode == nfmEditFromEditor;
    tvNoteList entry;
    if (editing && (!Notes || Notes->GetNote(Note.UID, entry) != TNote::Ok)) return;
    if (Mode == nfmNew) setWindowTitle(DialogText(41));
    else if (editing) setWindowTitle(DialogText(42));
    else if (Mode == nfmDefaultNote) setWindowTitle(DialogText(49));
    if (editing) {
        entry.InEditor = 1;
        Notes->UpdateNote(Note.UID, entry);
    }
}

void TFormNew::EndEdit()
{
    if (Mode != nfmEditFromWindow && Mode != nfmEditFromEditor) return;
    tvNoteList entry;
    if (!Notes || Notes->GetNote(Note.UID, entry) != TNote::Ok) return;
    entry.Shown = 0;
    entry.InEditor = 0;
    entry.ClosedByUser = 0;
    Notes->UpdateNote(Note.UID, entry);
}

// ---- OK, Cancel and close ----

bool TFormNew::AddWorkingNote()
{
    const TDateTime now = TheClock().Now();
    Note.HiddenAtEdge = 0;
    Note.RemindLaterTicks = -1;
    Note.DT_Create.SetDateTime(now);
    Note.DT_Change.SetDateTime(now);
    Note.DT_LastAcc.SetDateTime(now);
    const QByteArray uid = Notes ? Notes->AddNewNote(Note) : QByteArray();
    return !uid.isEmpty() && uid != QByteArray::number(-1);
}

void TFormNew::Button1Click()
{
    // One OK per dialog: a second click or Shift+Enter while the first one's close pumps
    // events would store the note twice. The default note only writes its working copy.
    if (OkRunning || OkDone) return;
    OkRunning = true;
    AlarmOkStep(1);
    tvScheduleBlock block = Note.Alarm.Block();
    block.SetAlignmentValid(1);
    block.SetHeaderAlignment(HeaderImage == HeaderLeftImage ? AlignLeftValue : HeaderImage == HeaderRightImage ? AlignRightValue
                                                                                                              : AlignCentreValue);
    block.SetTextAlignment(TextImage == TextCentreImage ? AlignCentreValue : TextImage == TextRightImage ? AlignRightValue
                                                                                                        : AlignLeftValue);
    if (ComboBox1->currentIndex() == SchemeOther && Vars) Vars->SaveSettings();
    AlarmOkStep(2);
    Note.BackColor = SwatchColor(Edit8);
    Note.HeaderColor = SwatchColor(Edit9);
    Note.TextColor = SwatchColor(Edit10);
    for (int step = 3; step <= 7; ++step) AlarmOkStep(step);
    if (CheckBox4->isChecked()) {
        Note.Alarm.Block().SetAddModificationDate(1);
        Note.Alarm.Block().SetModificationTime(TheClock().Now());
    } else {
        Note.Alarm.Block().SetAddModificationDate(0);
    }
    if (CheckBox5->isChecked()) {
        Note.Alarm.Block().SetUseSkin(1);
        Note.Alarm.Block().SetSkinIndex(ComboBox3->currentIndex());
    }
    // The edits' values, then the fitting to a monitor.
    GeometryOnOk();
    const QString row = Memo1->FirstRow();
    Note.Header = row;
    Note.Text = tvNoteMemo::TextAfterHeader(Memo1->Text(), int(row.size()));
    Note.OnTop = CheckBox1->isChecked() ? 1 : 0;
    Note.SoundFile = Edit1->text();
    Note.VIP = CheckBox3->isChecked() ? 1 : 0;
    if (Mode != nfmDefaultNote) StoreActions();

    bool failed = false;
    if (Mode == nfmNew) {
        failed = !AddWorkingNote();
    } else if (Mode == nfmEditFromWindow || Mode == nfmEditFromEditor) {
        Note.RemindLaterTicks = -1;
        tvNoteList entry;
        const int32_t found = Notes ? Notes->GetNote(Note.UID, entry) : TNote::ErrMissing;
        if (found == TNote::Ok) {
            const TDateTime now = TheClock().Now();
            Note.DT_Change.SetDateTime(now);
            Note.DT_LastAcc.SetDateTime(now);
            entry.Note.Assign(&Note);
            failed = Notes->UpdateNote(Note.UID, entry) < 0;
        } else {
            // The note went while the dialog had it (deleted in the notes editor): what was
            // typed is kept as a new note instead of ending the program.
            failed = !AddWorkingNote();
        }
    }
    if (failed) {
        // The box waits for the user; the panel may free the dialog meanwhile.
        const QPointer<TFormNew> self(this);
        ShowFailureBox();
        if (!self) return;
    }
    if (Mode != nfmDefaultNote) OkDone = true;
    OkRunning = false;
    if (Mode != nfmDefaultNote) CloseWith(QDialog::Accepted);
}

void TFormNew::ShowFailureBox()
{
    ShowFormNonTopmost(this);
    const QString caption = Caption(0);
    const QString text = DialogText(39);
    if (ErrorBoxAnswer) ErrorBoxAnswer(caption, text);
    else QMessageBox::critical(nullptr, caption, text);
    // The program ends by the panel's own close once this message is handled, so the notes
    // are written on the way out.
    QObject* context = Form1 && Form1->PanelWidget() ? static_cast<QObject*>(Form1->PanelWidget()) : qApp;
    QTimer::singleShot(0, context, [] {
        if (Form1) Form1->Close();
        else QCoreApplication::quit();
    });
}

void TFormNew::Button2Click()
{
    if (Mode != nfmDefaultNote) CloseWith(QDialog::Rejected);
}

void TFormNew::CloseDialog()
{
    CloseWith(QDialog::Rejected);
}

void TFormNew::closeEvent(QCloseEvent* event)
{
    CloseWith(QDialog::Rejected);
    event->accept();
}

void TFormNew::done(int result) { CloseWith(result); }

void TFormNew::reject()
{
    // Esc presses the cancel button.
    Button2Click();
    if (Mode == nfmDefaultNote) CloseWith(QDialog::Rejected);
}

void TFormNew::CloseWith(int result)
{
    if (CloseDone) return;
    CloseDone = true;
    FormClose();
    QDialog::done(result);
    if (Mode != nfmDefaultNote) deleteLater();
}

void TFormNew::FormClose()
{
    if (Mode != nfmDefaultNote && Notes) {
        tvNoteList entry;
        if (Notes->GetNote(Note.UID, entry) == TNote::Ok) {
            const Clock& clock = TheClock();
            tvScheduleEvaluator(clock).ComputeNextReminder(entry, clock.Now(), true);
            Notes->UpdateNote(Note.UID, entry);
        }
    }
    if (Form1 && !Form1->ShuttingDown()) {
        if (!ClosedByMainForm) Form1->LockNoteWindows();
        Form1->RemoveNoteDialog(this);
        if (!ClosedByMainForm) Form1->UnlockNoteWindows();
    }
    if (!(Form1 && Form1->DeletingNotes())) EndEdit();
    if (Counted && Vars) {
        if (Vars->OpenDialogCount > 0) --Vars->OpenDialogCount;
        Counted = false;
    }
    if (Form1 && Form1->HasNoteWindowList() && Mode != nfmDefaultNote && !ClosedByMainForm) {
        QRecursiveMutex* lock = Form1->MainLock();
        if (lock) lock->lock();
        Form1->CheckDueReminders();
        if (lock) lock->unlock();
    }
}

// ---- keys and help ----

void TFormNew::InstallFormKeys()
{
    for (QWidget* control : findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus) continue;
        if (std::find(FormKeyExclusions.begin(), FormKeyExclusions.end(), control) != FormKeyExclusions.end()) continue;
        control->removeEventFilter(this);
        control->installEventFilter(this);
    }
}

bool TFormNew::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* swatch = qobject_cast<QLineEdit*>(watched);
        if (swatch && (swatch == Edit8 || swatch == Edit9 || swatch == Edit10) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Edit8Click(swatch);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched != Memo1 && watched->isWidgetType()) {
        auto* control = static_cast<QWidget*>(watched);
        if (std::find(FormKeyExclusions.begin(), FormKeyExclusions.end(), control) == FormKeyExclusions.end()) {
            QPointer<TFormNew> self(this);
            FormKeyDown(static_cast<QKeyEvent*>(event));
            if (!self) return true;
        }
    }
    return TFormNewActions::eventFilter(watched, event);
}

void TFormNew::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        FormHelp();
        return;
    }
    // A key that a control let through comes here too: the controls that take the form's
    // handler had it from the filter, the others must not have it at all.
    QWidget* focus = focusWidget();
    if (!focus || focus == this) FormKeyDown(event);
    if (CloseDone) return;
    TFormNewActions::keyPressEvent(event);
}

bool TFormNew::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) FormHelp();
    }
    return TFormNewActions::event(event);
}

static bool IsShiftEnter(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & Qt::ShiftModifier);
}

void TFormNew::FormKeyDown(QKeyEvent* event)
{
    ClearExactAtHighlight();
    if (IsShiftEnter(event)) Button1Click();
}

void TFormNew::Memo1KeyDown(QKeyEvent* event)
{
    if (IsShiftEnter(event)) Button1Click();
    else if (event->key() == Qt::Key_Escape) Button2Click();
}

void TFormNew::InitHelpContexts()
{
    SetHelpContextOnAll(HelpDialog);
}

void TFormNew::UpdateHelpContext()
{
    QWidget* page = PageControl1->currentWidget();
    SetHelpContextOnAll(page == TabSheet1 ? HelpMain : page == TabSheet8 ? HelpActions
                                                   : page == TabSheet2 ? HelpWizard
                                                                       : HelpDialog);
}

void TFormNew::SetHelpContextOnAll(int32_t context)
{
    CurrentHelpContext = context;
    setProperty(HelpContextProperty, context);
    for (QWidget* control : findChildren<QWidget*>()) control->setProperty(HelpContextProperty, context);
}

void TFormNew::PageControl1Change() { UpdateHelpContext(); }

void TFormNew::FormHelp()
{
    if (CurrentHelpContext > 0 && Vars && Vars->Help) Vars->Help->ShowHelpContext(CurrentHelpContext, Vars->HelpFile);
}

// ---- alignment ----

void TFormNew::SetHeaderImage(int image)
{
    HeaderImage = image;
    const QAction* items[] = {N1, N2, N3};
    if (image >= HeaderLeftImage && image <= HeaderRightImage && items[image]) {
        ToolButton2->setText(items[image]->text());
        ToolButton2->setIcon(items[image]->icon());
    }
}

void TFormNew::SetTextImage(int image)
{
    TextImage = image;
    const QAction* items[] = {Leftalign1, Centeralign1, Rightalign1};
    if (image >= TextLeftImage && image <= TextRightImage && items[image - TextLeftImage]) {
        ToolButton1->setText(items[image - TextLeftImage]->text());
        ToolButton1->setIcon(items[image - TextLeftImage]->icon());
    }
}

void TFormNew::N1Click() { SetHeaderImage(HeaderLeftImage); }
void TFormNew::N2Click() { SetHeaderImage(HeaderCentreImage); }
void TFormNew::N3Click() { SetHeaderImage(HeaderRightImage); }
void TFormNew::Leftalign1Click() { SetTextImage(TextLeftImage); }
void TFormNew::Centeralign1Click() { SetTextImage(TextCentreImage); }
void TFormNew::Rightalign1Click() { SetTextImage(TextRightImage); }

// ---- colours ----

void TFormNew::MatchColorScheme()
{
    if (!Vars) return;
    const int32_t back = SwatchColor(Edit8), header = SwatchColor(Edit9), text = SwatchColor(Edit10);
    for (int i = 0; i < MVARS::ColorSchemeCount; ++i) {
        const tvColorScheme& scheme = Vars->ColorSchemes[size_t(i)];
        if (scheme.Back == back && scheme.Header == header && scheme.Text == text) {
            ComboBox1->setCurrentIndex(i);
            return;
        }
    }
    Vars->CustomScheme = tvColorScheme{back, header, text};
    ComboBox1->setCurrentIndex(SchemeOther);
}

void TFormNew::ComboBox1Change()
{
    if (!Vars) return;
    const int item = ComboBox1->currentIndex();
    if (item < 0 || item > SchemeOther) return;
    const tvColorScheme& scheme = item < SchemeOther ? Vars->ColorSchemes[size_t(item)] : Vars->CustomScheme;
    SetSwatchColor(Edit8, scheme.Back);
    SetSwatchColor(Edit9, scheme.Header);
    SetSwatchColor(Edit10, scheme.Text);
    PaintPreview();
}

void TFormNew::Edit8Click(QLineEdit* sender)
{
    if (!sender) return;
    const std::optional<int32_t> chosen = RunColorDialog(SwatchColor(sender));
    if (!chosen) return;
    SetSwatchColor(sender, *chosen);
    MatchColorScheme();
    PaintPreview();
}

// ---- skin ----

void TFormNew::PaintSkinSample(const QColor& fill, bool frame)
{
    Image2Picture = QImage(SkinSampleWidth, SkinSampleHeight, QImage::Format_RGB32);
    Image2Picture.fill(fill);
    if (frame) {
        QPainter painter(&Image2Picture);
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, SkinSampleWidth - 1, SkinSampleHeight - 1);
    }
    ShowSkinSample();
}

void TFormNew::ShowSkinSample()
{
    if (Image2) Image2->setPixmap(QPixmap::fromImage(Image2Picture));
}

void TFormNew::CheckBox5Click()
{
    if (CheckBox5->isChecked()) {
        ComboBox3->setEnabled(true);
        Note.Alarm.Block().SetUseSkin(1);
        const int32_t index = Note.Alarm.Block().SkinIndex();
        ComboBox3->setCurrentIndex(index >= 0 && index < ComboBox3->count() ? index : -1);
        Image2->setVisible(true);
    } else {
        Note.Alarm.Block().SetUseSkin(0);
        ComboBox3->setEnabled(false);
        ComboBox3->setCurrentIndex(-1);
        PaintSkinSample(palette().color(QPalette::Window), false);
        Image2->setVisible(false);
    }
    ComboBox3Change();
}

void TFormNew::ComboBox3Change()
{
    const int index = ComboBox3->currentIndex();
    const TSkin* skin = Notes && index >= 0 && size_t(index) < Notes->Skins.size() ? Notes->Skins[size_t(index)].get()
                                                                                   : nullptr;
    if (!skin) {
        if (index < 0) PaintSkinSample(Qt::white, false);
        return;
    }
    Image2Picture = QImage(SkinSampleWidth, SkinSampleHeight, QImage::Format_RGB32);
    Image2Picture.fill(Qt::white);
    QPainter painter(&Image2Picture);
    const tvImageList* tiles = Form1 ? Form1->ImageList3() : nullptr;
    if (tiles && skin->TileIndex >= 0 && size_t(skin->TileIndex) < tiles->Images.size()) {
        const QImage& tile = tiles->Images[size_t(skin->TileIndex)];
        for (int r = 0; r <= SkinSampleHeight / SkinTileSize; ++r)
            for (int c = 0; c <= SkinSampleWidth / SkinTileSize; ++c)
                painter.drawImage(SkinTileSize * c, SkinTileSize * r, tile);
    }
    const QColor back = tvQColor(skin->BackColor);
    painter.fillRect(0, 0, SkinSampleWidth, SkinFrameWidth, back);
    painter.fillRect(0, SkinSampleHeight - SkinFrameWidth, SkinSampleWidth, SkinFrameWidth, back);
    painter.fillRect(0, 0, SkinFrameWidth, SkinSampleHeight, back);
    painter.fillRect(SkinSampleWidth - SkinFrameWidth, 0, SkinFrameWidth, SkinSampleHeight, back);
    const QFont headerFont = FontOf(Note.HeaderFont);
    const QString headerText = Caption(203);
    painter.setFont(headerFont);
    painter.setPen(tvQColor(skin->HeaderColor));
    const QFontMetrics headerMetrics(headerFont);
    painter.drawText(10, 4 + headerMetrics.ascent(), headerText);
    const int h = headerMetrics.height();
    const QFont textFont = FontOf(Note.TextFont);
    painter.setFont(textFont);
    painter.setPen(tvQColor(skin->TextColor));
    painter.drawText(10, 4 + h + QFontMetrics(textFont).ascent(), Caption(204));
    painter.end();
    ShowSkinSample();
    SetSwatchColor(Edit8, skin->BackColor);
    SetSwatchColor(Edit9, skin->HeaderColor);
    SetSwatchColor(Edit10, skin->TextColor);
    MatchColorScheme();
    PaintPreview();
}

// ---- sound ----

void TFormNew::CheckBox2Click()
{
    const bool on = CheckBox2->isChecked();
    Note.PlaySound = on ? 1 : 0;
    if (on && Edit1->text().isEmpty() && Vars) Edit1->setText(Vars->Sounds[size_t(MVARS::SoundDefault)]);
    Edit1->setEnabled(on);
    Button3->setEnabled(on);
    Button4->setEnabled(on);
}

void TFormNew::Button3Click()
{
    const std::optional<QString> file = RunOpenDialog(QStringLiteral("Select Wave file"),
                                                      QStringLiteral("Windows waveform (WAV) (*.wav)"),
                                                      QStringLiteral("wav"));
    if (file) Edit1->setText(*file);
}

void TFormNew::Button4Click() { SoundService::Current().Play(Edit1->text()); }

// ---- language ----

void TFormNew::ApplyLanguage()
{
    if (!Language) return;
    PageControl1->setTabText(PageControl1->indexOf(TabSheet1), Caption(193));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet8), Caption(194));
    PageControl1->setTabText(PageControl1->indexOf(TabSheet2), Caption(195));
    Label2->setText(Caption(196));
    ToolButton2->setToolTip(Hint(55));
    ToolButton1->setToolTip(Hint(56));
    N1->setText(Caption(163));
    Leftalign1->setText(Caption(163));
    N2->setText(Caption(164));
    Centeralign1->setText(Caption(164));
    N3->setText(Caption(165));
    Rightalign1->setText(Caption(165));
    SetHeaderImage(HeaderImage);
    SetTextImage(TextImage);
    CheckBox4->setText(Caption(342));
    PageControl3->setTabText(PageControl3->indexOf(TabSheet5), Caption(198));
    PageControl3->setTabText(PageControl3->indexOf(TabSheet11), Caption(169));
    PageControl3->setTabText(PageControl3->indexOf(TabSheet7), Caption(152));
    PageControl3->setTabText(PageControl3->indexOf(TabSheet12), Caption(199));
    Label6->setText(Caption(197));
    Label7->setText(Caption(237));
    CheckBox1->setText(Caption(244));
    CheckBox3->setText(Caption(245));
    Label1->setText(Caption(201));
    Label3->setText(Caption(202));
    Label4->setText(Caption(203));
    Label5->setText(Caption(204));
    static constexpr int SchemeCaptions[] = {332, 333, 334, 335, 336, 337, 338, 349, 339};
    for (int i = 0; i <= SchemeOther; ++i) ComboBox1->setItemText(i, Caption(SchemeCaptions[i]));
    CheckBox5->setText(Caption(344));
    CheckBox2->setText(Caption(205));
    Button4->setText(Caption(206));
    Button3->setText(Caption(207));
    Button1->setText(Caption(147));
    Button2->setText(Caption(148));
    ApplyAlarmLanguage();
    ApplyActionsLanguage();
}

// ---- creators ----

namespace {

TFormNew* MakeDialog(QWidget* owner, TNoteFormMode mode, const tvOneNote& note)
{
    auto* dialog = new TFormNew(owner);
    if (Form1 && Form1->MainClasses()) {
        tvNotesMainClasses* core = Form1->MainClasses();
        dialog->Vars = core->Vars.get();
        dialog->Language = core->Language.get();
        dialog->Notes = core->Notes.get();
    }
    dialog->Mode = mode;
    dialog->Note.Assign(&note);
    return dialog;
}

// A modeless dialog is a window of its own (with its own taskbar entry), so its owner ends
// its life by hand.
void FreeWithOwner(TFormNew* dialog, QWidget* owner)
{
    if (!owner) return;
    QPointer<TFormNew> self(dialog);
    QObject::connect(owner, &QObject::destroyed, dialog, [self] { delete self.data(); });
}

} // namespace

tvNoteDialogView* tvNoteDialogMaker::CreateNoteDialog(QWidget* owner, TNoteFormMode mode, const tvOneNote& note)
{
    TFormNew* dialog = MakeDialog(owner, mode, note);
    if (mode != nfmDefaultNote) FreeWithOwner(dialog, owner);
    return dialog;
}

TFormNew* CreateEditorNoteDialog(QWidget* owner, const tvOneNote& note)
{
    TFormNew* dialog = MakeDialog(owner, nfmEditFromEditor, note);
    FreeWithOwner(dialog, owner);
    const tvOneNote* placing = dialog->Vars && dialog->Vars->DefaultNote ? dialog->Vars->DefaultNote.get() : &note;
    dialog->PlaceCentredAt(placing->Left, placing->Top);
    if (Form1) {
        QRecursiveMutex* lock = Form1->MainLock();
        if (lock) lock->lock();
        Form1->AddNoteDialog(dialog);
        if (lock) lock->unlock();
    }
    dialog->ShowModeless();
    dialog->BringToFront();
    return dialog;
}

int RunDefaultNoteDialog(QWidget* owner, tvOneNote& note, QDialog** holder)
{
    std::unique_ptr<TFormNew> dialog(MakeDialog(owner, nfmDefaultNote, note));
    dialog->PlaceCentredAt(note.Left, note.Top);
    if (holder) *holder = dialog.get();
    const int result = dialog->RunModal();
    if (holder) *holder = nullptr;
    if (result == QDialog::Accepted) note.Assign(&dialog->Note);
    return result;
}
