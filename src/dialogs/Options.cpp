#include "Options.h"

#include "CMSDNHelp.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "New_NoteBase.h"
#include "Note_List.h"
#include "SelLang.h"
#include "tvHotKeyEdit.h"
#include "tvNoteList.h"
#include "tvNotesMainClasses.h"
#include "tvOneNote.h"
#include "tvScheduleBlock.h"
#include "tvSystemMessage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRecursiveMutex>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cmath>

namespace {

// Captions and texts of the dialog.
constexpr int CaptionTitle = 0, CaptionResetQuestion = 502, CaptionResetFailed = 503,
              CaptionResetDone = 504;

QString ItemOf(const QStringList& list, int n) { return n >= 0 && n < list.size() ? list[n] : QString(); }

} // namespace

// Keeps the dialog alive while one of its handlers runs; the last one out frees a closed dialog.
class TForm2::HandlerScope {
public:
    explicit HandlerScope(TForm2& form) : Form(form) { ++Form.HandlerDepth; }
    ~HandlerScope()
    {
        if (--Form.HandlerDepth == 0 && Form.FreePending) Form.deleteLater();
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    TForm2& Form;
};

void TForm2::Guarded(const std::function<void()>& handler)
{
    if (CloseDone) return;
    const HandlerScope scope(*this);
    handler();
}

TForm2::TForm2(QWidget* owner) : QDialog(nullptr)
{
    (void)owner;
    // A window of its own with a taskbar entry; closing frees it.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Options"));
    setFixedSize(ClientWidth, ClientHeight);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 4, ClientWidth - 8, 380);
    TabSheet1 = new QWidget;
    TabSheet3 = new QWidget;
    TabSheet6 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet5 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("General"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Text parameters"));
    PageControl1->addTab(TabSheet6, QStringLiteral("Others"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Skin Browser"));
    PageControl1->addTab(TabSheet5, QStringLiteral("About"));
    Timer1 = new QTimer(this);
    Timer1->setInterval(TipTimerMs);
    BuildGeneralPage();
    BuildEnvironmentPage();
    BuildOthersPage();
    BuildSkinBrowserPage();
    BuildAboutPage();
    // After the pages, so that Tab goes through the page before the buttons.
    Button15 = new QPushButton(QStringLiteral("Restore default settings"), this);
    Button15->setGeometry(8, 392, 180, 25);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(352, 392, 75, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setGeometry(434, 392, 75, 25);
    Button9 = new QPushButton(QStringLiteral("Help"), this);
    Button9->setGeometry(516, 392, 75, 25);
    ConnectHandlers();
    // Centred on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(ClientWidth / 2, ClientHeight / 2));
}

TForm2::~TForm2()
{
    // Freed without its close (the program's end): the count and the panel's reference go.
    if (!CloseDone) {
        if (Counted && Vars && Vars->OpenDialogCount > 0) --Vars->OpenDialogCount;
        if (Form1) Form1->OptionsFormClosed(this);
    }
}

QString TForm2::Caption(int n) const { return Language ? ItemOf(Language->Captions, n) : QString(); }
QString TForm2::Hint(int n) const { return Language ? ItemOf(Language->TextsAndHints, n) : QString(); }
QString TForm2::DialogText(int n) const { return Language ? ItemOf(Language->Dialogs, n) : QString(); }

int32_t TForm2::AlphaToPosition(int32_t value) { return int32_t(std::floor(double(value) * 100.0 / 255.0)); }
int32_t TForm2::PositionToAlpha(int32_t position) { return int32_t(std::ceil(double(position) * 2.55)); }
int32_t TForm2::SpeedToPosition(float speed)
{
    const double p = std::floor(double(speed) * 5.0);
    return p < 0 ? 0 : p > 100 ? 100 : int32_t(p);
}

QString TForm2::FontLabelText(const TFontData& font)
{
    return font.Name + QStringLiteral(",  ") + QString::number(font.GetSize()) + QStringLiteral("pt.");
}

mTips TForm2::SplitTip(int32_t number, const QString& text)
{
    mTips tip;
    tip.TextNumber = number;
    const qsizetype dot = text.indexOf(u'.');
    // Without a "." the title is empty and the body loses its first character, as written.
    const QString title = dot < 0 ? QString() : text.left(dot);
    QString body = text.mid(dot < 0 ? 1 : dot + 2);
    body.replace(u'|', QStringLiteral("\r\n"));
    tip.Title = title.toUtf8();
    tip.Body = body.toUtf8();
    tip.Scheme = 0;
    return tip;
}

TForm2::HotKeyRow TForm2::RowOf(int32_t row) const
{
    switch (row) {
    case 0: return {HotKey1, CheckBox8, CheckBox9, CheckBox10};
    case 1: return {HotKey2, CheckBox11, CheckBox12, CheckBox13};
    case 2: return {HotKey3, CheckBox14, CheckBox15, CheckBox16};
    case 3: return {HotKey4, CheckBox17, CheckBox18, CheckBox19};
    default: return {HotKey5, CheckBox22, CheckBox23, CheckBox24};
    }
}

int32_t TForm2::RowCombination(int32_t row) const
{
    const HotKeyRow r = RowOf(row);
    uint32_t combination = (r.Field->Key() & 0xFFFFu) << 16;
    if (r.Ctrl->isChecked()) combination |= 2;
    if (r.Alt->isChecked()) combination |= 1;
    if (r.Shift->isChecked()) combination |= 4;
    return int32_t(combination);
}

void TForm2::ShowHotKeyRow(int32_t row, int32_t combination)
{
    const HotKeyRow r = RowOf(row);
    r.Ctrl->setChecked(combination & 2);
    r.Alt->setChecked(combination & 1);
    r.Shift->setChecked(combination & 4);
    r.Field->SetKey(uint32_t(combination) >> 16);
}

// ---- life ----

void TForm2::SelectPage(int32_t page)
{
    if (page < 0 || page >= PageControl1->count()) page = PageGeneral;
    PageByCode = true;
    PageControl1->setCurrentIndex(page);
    PageByCode = false;
}

void TForm2::ShowModeless()
{
    Guarded([this] {
        show();
        FormShow();
    });
}

void TForm2::CloseWindow()
{
    CloseForm();
}

void TForm2::done(int result)
{
    (void)result;
    CloseForm();
}

void TForm2::reject() { CloseForm(); }

void TForm2::closeEvent(QCloseEvent* event)
{
    event->accept();
    CloseForm();
}

bool TForm2::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) FormActivate();
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        Guarded([this] { FormHelp(); });
        return true;
    }
    return QDialog::event(event);
}

void TForm2::CloseForm()
{
    if (CloseDone) return;
    CloseDone = true;
    // A question of a handler still open ends as Cancel; that handler then stops.
    if (RunningModal) RunningModal->reject();
    FormClose();
    FormDestroy();
    hide();
    FreeWhenIdle();
}

void TForm2::FreeWhenIdle()
{
    if (HandlerDepth > 0)
        FreePending = true;
    else
        deleteLater();
}

void TForm2::FormShow()
{
    if (!Vars) return;
    TntCheckBox4->setChecked(!Vars->UseTrash);
    Image2Bitmap = QImage(Image2Width, Image2Height, QImage::Format_RGB32);
    Image2Bitmap.fill(Qt::white);
    ShowFormTopmost(this);
    ComboBox2->setMaxVisibleItems(16);
    SavedFonts = {tvFont(), tvFont()};
    ApplyLanguage();
    delete WrapMemo;
    WrapMemo = new QPlainTextEdit(TabSheet5);
    WrapMemo->setVisible(false);
    WrapMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    DefaultNoteCopy = std::make_unique<tvOneNote>();
    TipNote = std::make_unique<tvOneNote>();
    TipNote->OldNumber = 0;
    TipNote->BackColor = Vars->ColorSchemes[0].Back;
    TipNote->HeaderColor = Vars->ColorSchemes[0].Header;
    TipNote->TextColor = Vars->ColorSchemes[0].Text;
    TipNote->OnTop = 1;
    TipNote->PlaySound = TipNote->VIP = TipNote->ReservedFlag = 0;
    TipNote->HeaderFont = Vars->HeaderFont;
    TipNote->TextFont = Vars->TextFont;
    TipNote->HiddenAtEdge = 0;
    TipNote->RemindLaterTicks = -1;
    TipNote->Alarm.Block().SetAddModificationDate(1);
    Tips.clear();
    for (int32_t n = TipFirst; n <= TipLast; ++n) Tips.push_back(std::make_unique<mTips>(SplitTip(n, DialogText(n))));
    TipIndex = -1;
    Image3->setAttribute(Qt::WA_OpaquePaintEvent);

    TntCheckBox3->setChecked(!Vars->AskBeforeClose);
    CheckBox30->setChecked(Vars->Christmas);
    CheckBox27->setChecked(Vars->UseAnimation);
    TrackBar4->setValue(Vars->AnimationSpeed);
    CheckBox27Click();

    CheckBox28->setChecked(Vars->TurnOffForce);
    // Its click handler runs once: from the change, or here when the box stays as it was.
    if (CheckBox29->isChecked() != Vars->TurnOffMessage) {
        const QPointer<TForm2> self(this);
        CheckBox29->setChecked(Vars->TurnOffMessage);
        if (!self || CloseDone) return;
    } else {
        CheckBox29Click();
        if (CloseDone) return;
    }
    CSpinEdit1->setValue(Vars->TurnOffSeconds);

    Memo3Font = Vars->EditorFont ? *Vars->EditorFont : TFontData();
    Memo3Font.Color = Vars->EditorTextColor;
    Memo3Color = Vars->EditorBackColor;
    Edit3Color = Vars->EditorErrorColor;
    ShowEditorPreview();
    switch (Vars->EditorAlignment) {
    case MVARS::AlignLeft: ToolButton1Click(); break;
    case MVARS::AlignCentre: ToolButton2Click(); break;
    case MVARS::AlignRight: ToolButton3Click(); break;
    default:
        for (QToolButton* b : {ToolButton1, ToolButton2, ToolButton3}) b->setChecked(false);
        break;
    }

    if (Form1) {
        Form1->SetOptionsCommandsEnabled(false);
        Form1->ReleaseHotKeysForOptions();
    }

    FontsChanged = false;
    OkPressed = false;
    SavedFonts = {Vars->HeaderFont, Vars->TextFont};
    SoundsChanged = false;
    for (size_t i = 0; i < SavedSounds.size(); ++i) SavedSounds[i] = Vars->Sounds[i];

    Label8->setFont(tvQFontFromFontData(Vars->HeaderFont.Font));
    Label8->setText(FontLabelText(Vars->HeaderFont.Font));
    Label9->setFont(tvQFontFromFontData(Vars->TextFont.Font));
    Label9->setText(FontLabelText(Vars->TextFont.Font));

    CSpinEdit2->setValue(Vars->RemindInterval / MsPerMinute);
    CheckBox2->setChecked(Vars->WarnOnDel);
    CheckBox4->setChecked(Vars->AutoRun);
    CheckBox3->setChecked(Vars->StartInTray);

    ComboBox1->setCurrentIndex(0);
    Edit1->setText(Vars->Sounds[0]);

    // Layered windows are always there.
    WorkUseAlpha = Vars->UseAlpha;
    CheckBox5->setChecked(WorkUseAlpha);
    WorkAlphaMax = Vars->AlphaMax;
    WorkAlphaMin = Vars->AlphaMin;
    WorkAlphaSpeed = Vars->AlphaSpeed;
    TrackBar1->setValue(AlphaToPosition(Vars->AlphaMax));
    TrackBar2->setValue(AlphaToPosition(Vars->AlphaMin));
    TrackBar3->setValue(SpeedToPosition(Vars->AlphaSpeed));
    CheckBox5Click();
    TrackBar1Change();
    TrackBar2Change();

    ShowHotKeyRow(0, Vars->HotKeyNewNote.Combination);
    ShowHotKeyRow(1, Vars->HotKeyEditor.Combination);
    ShowHotKeyRow(2, Vars->HotKeyOptions.Combination);
    ShowHotKeyRow(3, Vars->HotKeyQuickNote.Combination);
    ShowHotKeyRow(4, Vars->HotKeyClipNote.Combination);

    CheckBox1->setChecked(!Vars->ClassicShowAll);
    CheckBox6->setChecked(!Vars->ClassicScheduled);
    CheckBox7->setChecked(!Vars->ClassicHideAll);
    CheckBox1Click();

    ComboBox2->setCurrentIndex(0);
    if (Language) {
        const int found = ComboBox2->findText(QString::fromUtf8(Language->Name), Qt::MatchExactly);
        if (found >= 0) ComboBox2->setCurrentIndex(found);
    }

    CheckBox20->setChecked(Vars->NoteRandColor);
    CheckBox21->setChecked(Vars->NoteRandPos);
    if (Vars->DefaultNote) *DefaultNoteCopy = *Vars->DefaultNote;
    TabSheet6Show();

    CheckBox25->setChecked(Vars->ClipNoteEditable);
    CheckBox26->setChecked(Vars->PrintUseSign);
    LastSignature = Vars->PrintSign;
    Memo2->setPlainText(Vars->PrintSign);
    Memo2Font = Vars->PrintFont ? *Vars->PrintFont : TFontData();
    ShowSignatureFont();
    CheckBox26Click();

    if (!Counted) {
        ++Vars->OpenDialogCount;
        Counted = true;
    }
    RefreshSkinBrowser();
}

void TForm2::FormActivate()
{
    // The taskbar entry is the dialog's own; the count only matters to the panel.
}

void TForm2::PageControl1Change()
{
    Guarded([this] {
        const int page = PageControl1->currentIndex();
        if (page >= PageGeneral && page <= PageSkinBrowser) {
            if (Vars) Vars->OptionsLastTab = page;
        }
        if (page == PageAbout) {
            TipIndex = -1;
            ShowNextTip();
            Timer1->start();
        } else {
            Timer1->stop();
        }
    });
}

void TForm2::Button1Click()
{
    if (OkRunning || CloseDone || !Vars) return;
    OkRunning = true;
    const QPointer<TForm2> self(this);
    MVARS& v = *Vars;
    v.UseTrash = !TntCheckBox4->isChecked();
    v.AskBeforeClose = !TntCheckBox3->isChecked();
    v.Christmas = CheckBox30->isChecked();
    v.UseAnimation = CheckBox27->isChecked();
    v.SetAnimationSpeed(TrackBar4->value());
    v.TurnOffForce = CheckBox28->isChecked();
    v.TurnOffMessage = CheckBox29->isChecked();
    v.TurnOffSeconds = CSpinEdit1->value();
    {
        tvScheduleBlock block = DefaultNoteCopy->Alarm.Block();
        uint8_t flags = block.Flags();
        if (v.TurnOffForce)
            flags |= tvScheduleBlock::FlagForceTurnOff;
        else
            flags &= uint8_t(~tvScheduleBlock::FlagForceTurnOff);
        block.SetFlags(flags);
    }
    if (ToolButton1->isChecked())
        v.EditorAlignment = MVARS::AlignLeft;
    else if (ToolButton2->isChecked())
        v.EditorAlignment = MVARS::AlignCentre;
    else if (ToolButton3->isChecked())
        v.EditorAlignment = MVARS::AlignRight;
    v.EditorBackColor = Memo3Color;
    v.EditorErrorColor = Edit3Color;
    if (!v.EditorFont) v.EditorFont = std::make_unique<TFontData>();
    *v.EditorFont = Memo3Font;
    // The next show reads the preview's colour from here, so it is kept in both places.
    v.EditorTextColor = Memo3Font.Color;
    v.ApplyEditorFontToAll();
    if (FontsChanged && Form1) Form1->ApplyNoteFonts();
    v.RemindInterval = CSpinEdit2->value() * MsPerMinute;
    v.WarnOnDel = CheckBox2->isChecked();
    v.AutoRun = CheckBox4->isChecked();
    SetRunAtStartup(v.AutoRun);
    v.StartInTray = CheckBox3->isChecked();

    if (SoundsChanged && v.Sounds[MVARS::SoundDefault] != SavedSounds[MVARS::SoundDefault])
        PropagateDefaultSound(SavedSounds[MVARS::SoundDefault], v.Sounds[MVARS::SoundDefault]);

    v.AlphaMax = uint8_t(std::clamp(WorkAlphaMax, 0, 255));
    v.AlphaMin = uint8_t(std::clamp(WorkAlphaMin, 0, 255));
    v.UseAlpha = WorkUseAlpha;
    v.AlphaSpeed = WorkAlphaSpeed;
    // A highest level of 0 has no level below it: both become 0.
    if (v.AlphaMax < v.AlphaMin) v.AlphaMin = v.AlphaMax > 0 ? uint8_t(v.AlphaMax - 1) : 0;
    v.AlphaRange = int32_t(v.AlphaMax) - int32_t(v.AlphaMin);
    v.AlphaStep = float(v.AlphaRange * 0.01);
    if (v.AlphaStep < v.AlphaStepMin) v.AlphaStep = v.AlphaStepMin;

    if (Form1) Form1->ReleaseHotKeysForOptions();
    v.HotKeyQuickNote.Combination = RowCombination(3);
    v.HotKeyNewNote.Combination = RowCombination(0);
    v.HotKeyEditor.Combination = RowCombination(1);
    v.HotKeyOptions.Combination = RowCombination(2);
    v.HotKeyClipNote.Combination = RowCombination(4);
    if (Form1) Form1->RegisterHotKeys();

    v.ClassicHideAll = !CheckBox7->isChecked();
    v.ClassicScheduled = !CheckBox6->isChecked();
    v.ClassicShowAll = !CheckBox1->isChecked();
    v.CurLanguage = ComboBox2->currentText();
    if (Language) Language->SelectLanguage(v.CurLanguage.toUtf8());
    if (!self || CloseDone) return;
    if (v.DefaultNote) *v.DefaultNote = *DefaultNoteCopy;
    v.NoteRandColor = CheckBox20->isChecked();
    v.NoteRandPos = CheckBox21->isChecked();
    v.ClipNoteEditable = CheckBox25->isChecked();
    v.PrintUseSign = CheckBox26->isChecked();
    v.PrintSign = Memo2->toPlainText();
    if (!v.PrintFont) v.PrintFont = std::make_unique<TFontData>();
    *v.PrintFont = Memo2Font;
    v.SaveSettings();
    OkPressed = true;
    CloseForm();
}

void TForm2::PropagateDefaultSound(const QString& oldSound, const QString& newSound)
{
    if (Notes) {
        QRecursiveMutex* lock = Form1 ? Form1->MainLock() : nullptr;
        if (lock) lock->lock();
        std::vector<QByteArray> uids;
        uids.reserve(Notes->Notes.size());
        for (const auto& n : Notes->Notes) uids.push_back(n->Note.UID);
        for (const QByteArray& uid : uids) {
            tvNoteList record;
            if (Notes->GetNote(uid, record) != TNote::Ok) continue;
            if (!record.Note.PlaySound || record.Note.SoundFile != oldSound) continue;
            record.Note.SoundFile = newSound;
            Notes->UpdateNote(uid, record);
        }
        if (lock) lock->unlock();
    }
    if (!Form1) return;
    Form1->LockNoteWindows();
    const std::vector<tvNoteWindowView*> windows = Form1->NoteWindows();
    for (tvNoteWindowView* window : windows) {
        tvOneNote note;
        window->GetNote(note);
        if (!note.PlaySound || note.SoundFile != oldSound) continue;
        note.SoundFile = newSound;
        window->SetNote(note);
        window->StoreNote();
    }
    Form1->UnlockNoteWindows();
}

void TForm2::Button2Click() { CloseForm(); }

void TForm2::FormClose()
{
    if (Counted && Vars) {
        if (Vars->OpenDialogCount > 0) --Vars->OpenDialogCount;
        Counted = false;
    }
    if (OkPressed || !Vars) return;
    QStringList keys;
    if (SoundsChanged) {
        for (size_t i = 0; i < SavedSounds.size(); ++i) Vars->Sounds[i] = SavedSounds[i];
        keys << QStringLiteral("S_Remind") << QStringLiteral("S_Late") << QStringLiteral("S_Default")
             << QStringLiteral("S_VIP");
    }
    if (FontsChanged) {
        Vars->HeaderFont = SavedFonts[0];
        Vars->TextFont = SavedFonts[1];
        keys << QStringLiteral("H_Font") << QStringLiteral("T_Font");
    }
    // A save while the dialog was open took the edited values; the store gets back the ones
    // put back here, and nothing else in it changes.
    if (!keys.isEmpty()) Vars->SaveSettingKeys(keys);
    if (Form1) Form1->RegisterHotKeys();
}

void TForm2::FormDestroy()
{
    Timer1->stop();
    if (Form1) Form1->SetOptionsCommandsEnabled(true);
    if (NoteDialog) CloseNoteDialog();
    if (Form1) Form1->OptionsFormClosed(this);
    if (Form1) {
        QWidget* panel = Form1->PanelWidget();
        if (panel && panel->isVisible()) ShowFormTopmost(panel);
    }
}

void TForm2::FormHelp()
{
    if (Vars && Vars->Help) Vars->Help->ShowHelpContext(HelpContext, Vars->HelpFile);
}

void TForm2::HelpExecute()
{
    if (Vars && Vars->Help) Vars->Help->ShowHelpContext(HelpContext, Vars->HelpFile);
}

void TForm2::Label14Click()
{
    if (Vars) Vars->OpenHomePage();
}

void TForm2::Label19Click()
{
    if (Vars) Vars->OpenHomePage();
}

void TForm2::Label12Click()
{
    if (Vars) Vars->OpenSupportPage();
}

int32_t TForm2::ResetAllSettings()
{
    if (!Vars) return -1;
    const int32_t closed = Vars->CloseSettings();
    if (Vars->SettingsStream) Vars->SettingsStream->Clear();
    if (closed != 0) return -1;
    if (!Notes || Notes->DeleteSettings() != 0) return -2;
    if (Vars->OpenSettings() != 0) return -3;
    if (Vars->LoadSettings() != 0) return -4;
    return 0;
}

void TForm2::Button15Click()
{
    const QMessageBox::StandardButton answer = Ask(QMessageBox::Warning, Caption(CaptionResetQuestion),
                                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (CloseDone || answer != QMessageBox::Yes) return;
    const int32_t code = ResetAllSettings();
    if (code != 0) {
        Ask(QMessageBox::Critical, Caption(CaptionResetFailed) + u' ' + QString::number(code), QMessageBox::Ok);
        return;
    }
    if (Counted && Vars->OpenDialogCount > 0) --Vars->OpenDialogCount;
    Counted = false;
    const QPointer<TForm2> self(this);
    if (Language) Language->SelectLanguage(Vars->CurLanguage.toUtf8());
    if (!self || CloseDone) return;
    FormShow();
    if (CloseDone) return;
    Ask(QMessageBox::Information, Caption(CaptionResetDone), QMessageBox::Ok);
}

QMessageBox::StandardButton TForm2::Ask(QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons)
{
    if (MessageAnswer) return MessageAnswer(icon, text);
    const QPointer<QMessageBox> box = new QMessageBox(icon, Caption(CaptionTitle), text, buttons, this);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    RunningModal = box.data();
    const int result = box->exec();
    delete box.data();
    if (CloseDone) return QMessageBox::Cancel;
    return QMessageBox::StandardButton(result);
}

void TForm2::BeginCommonDialog()
{
    ShowFormNonTopmost(this);
    if (Form1) Form1->SuspendTopmost();
}

void TForm2::EndCommonDialog()
{
    if (Form1) Form1->RestoreTopmost();
    if (!CloseDone) ShowFormTopmost(this);
}
