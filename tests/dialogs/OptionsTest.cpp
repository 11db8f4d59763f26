#include "Options.h"

#include "New_Note.h"
#include "tvScheduleBlock.h"
#include "tvTVPicture.h"
#include <QRandomGenerator>

#include "../appstate/StandInPanel.h"
#include "../notes/FakeLauncher.h"
#include "../notes/NotesDbTestSupport.h"
#include "HotKeyService.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "Note_List.h"
#include "ScreenList.h"
#include "SelLang.h"
#include "SoundService.h"
#include "SystemFolders.h"
#include "tvHotKeyEdit.h"
#include "tvNoteList.h"
#include "tvNotesMainClasses.h"
#include "tvProgramOptions.h"
#include "tvPanelSkin.h"
#include "tvPanelSkinParts.h"
#include "tvTNSkin.h"
#include "tvTVMisc.h"
#include "FolderBrowser.h"
#include "TStream.h"
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRecursiveMutex>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace {

// A note window as the dialog sees it: a record it reads, replaces and stores.
class FakeNoteWindow : public tvNoteWindowView {
public:
    void ApplyLanguage() override {}
    QWidget* Widget() override { return nullptr; }
    void ApplyEditorFont() override {}
    void GetNote(tvOneNote& note) const override { note = Note; }
    void SetNote(const tvOneNote& note) override { Note = note; }
    void StoreNote() override { ++Stores; }
    tvOneNote Note;
    int Stores = 0;
};

// The panel's side of the dialog: its hot keys through the fake service, the commands'
// state and the reference to the dialog.
class OptionsPanel : public StandInPanel {
public:
    tvPanelWindow* OptionsForm() override { return Options; }
    void OptionsFormClosed(tvPanelWindow* window) override
    {
        if (window == Options) Options = nullptr;
    }
    void SetOptionsCommandsEnabled(bool enabled) override { CommandsEnabled = enabled; }
    void RegisterHotKeys() override
    {
        MVARS& v = *Core->Vars;
        for (const tvHotKey* k : {&v.HotKeyOptions, &v.HotKeyEditor, &v.HotKeyNewNote, &v.HotKeyQuickNote,
                                  &v.HotKeyClipNote})
            HotKeyService::Current().Register(k->Atom, k->Combination);
        ++Registers;
    }
    void ReleaseHotKeysForOptions() override
    {
        MVARS& v = *Core->Vars;
        for (const tvHotKey* k : {&v.HotKeyNewNote, &v.HotKeyEditor, &v.HotKeyOptions, &v.HotKeyQuickNote,
                                  &v.HotKeyClipNote})
            HotKeyService::Current().Unregister(k->Atom);
    }
    std::vector<tvNoteWindowView*> NoteWindows() override
    {
        std::vector<tvNoteWindowView*> views;
        for (auto& w : Windows) views.push_back(&w);
        return views;
    }
    QRecursiveMutex* MainLock() override { return &Lock; }
    tvImageList* ImageList3() override { return &Tiles; }
    int32_t SaveSettings() override
    {
        Core->Vars->SaveSettings();
        return 0;
    }

    tvPanelWindow* Options = nullptr;
    bool CommandsEnabled = true;
    int Registers = 0;
    std::deque<FakeNoteWindow> Windows;
    QRecursiveMutex Lock;
    tvImageList Tiles{20, 20};
};

class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() : Screens(FakeScreenList::SingleMonitor(1920, 1080)), ScreensScope(&Screens)
    {
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        Core = std::make_unique<tvNotesMainClasses>();
        EXPECT_EQ(Core->Notes->Load(), 0);
        Vars().OpenUiState();
        Vars().OpenSettings();
        Vars().LoadSettings();
        Panel.Core = Core.get();
        Panel.RegisterHotKeys();
    }
    ~OptionsTest() override
    {
        for (QPointer<TForm2>& d : Open)
            if (d) delete d.data();
        Form1 = nullptr;
    }

    MVARS& Vars() { return *Core->Vars; }
    TNote& Notes() { return *Core->Notes; }

    // Made and shown as the panel's Options command does.
    TForm2* OpenDialog(int32_t page = -1)
    {
        auto* dialog = static_cast<TForm2*>(Factory.CreateOptionsDialog());
        dialog->MessageAnswer = [this](QMessageBox::Icon, const QString& text) {
            Asked.push_back(text);
            if (DuringQuestion) DuringQuestion();
            if (Answers.empty()) return QMessageBox::Cancel;
            const QMessageBox::StandardButton a = Answers.front();
            Answers.pop_front();
            return a;
        };
        dialog->OpenFileAnswer = [this](const QString&) { return NextFile; };
        Open.emplace_back(dialog);
        Panel.Options = dialog;
        Panel.SetOptionsCommandsEnabled(false);
        dialog->SelectPage(page < 0 ? Vars().OptionsLastTab : page);
        dialog->ShowModeless();
        return dialog;
    }

    static void Settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(1);
    }

    QString StoredString(const char* key)
    {
        QString value;
        Vars().Settings->GetWString(QString::fromLatin1(key), value);
        return value;
    }

    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders FoldersScope{&Folders};
    FakeScreenList Screens;
    ScopedScreenList ScreensScope;
    FakeHotKeyService Keys;
    ScopedHotKeyService KeysScope{&Keys};
    FakeSoundService Sound;
    ScopedSoundService SoundScope{&Sound};
    std::unique_ptr<tvNotesMainClasses> Core;
    OptionsPanel Panel;
    tvOptionsDialogMaker Factory;
    std::vector<QPointer<TForm2>> Open;
    std::vector<QString> Asked;
    std::deque<QMessageBox::StandardButton> Answers;
    std::function<void()> DuringQuestion;
    std::optional<QString> NextFile;
};

TEST_F(OptionsTest, StoredValuesAreShownAndStoredBackByOk)
{
    Vars().RemindInterval = 900000;
    Vars().AlphaMin = 101;
    Vars().AlphaMax = 255;
    Vars().AlphaSpeed = 2;
    Vars().ClassicShowAll = false;
    Vars().HotKeyClipNote.Combination = 0x560006;
    TForm2* d = OpenDialog();
    EXPECT_EQ(d->CSpinEdit2->value(), 15);
    EXPECT_EQ(d->Label25->text(), "39%");
    EXPECT_EQ(d->Label23->text(), "100%");
    EXPECT_EQ(d->TrackBar3->value(), 10);
    EXPECT_EQ(d->Label26->text(), "10%");
    EXPECT_TRUE(d->CheckBox1->isChecked());
    EXPECT_TRUE(d->CheckBox22->isChecked());
    EXPECT_FALSE(d->CheckBox23->isChecked());
    EXPECT_TRUE(d->CheckBox24->isChecked());
    EXPECT_EQ(d->HotKey5->text(), "V");
    EXPECT_EQ(d->Label8->text(), "Comic Sans MS,  12pt.");
    EXPECT_EQ(Vars().OpenDialogCount, 1);
    d->Button1->click();
    EXPECT_TRUE(d->Closed());
    EXPECT_EQ(Vars().RemindInterval, 900000);
    EXPECT_EQ(Vars().AlphaMin, 100);
    EXPECT_EQ(Vars().AlphaMax, 255);
    EXPECT_FLOAT_EQ(Vars().AlphaSpeed, 2.0f);
    EXPECT_FALSE(Vars().ClassicShowAll);
    EXPECT_EQ(Vars().HotKeyClipNote.Combination, 0x560006);
    EXPECT_EQ(Vars().OpenDialogCount, 0);
    EXPECT_EQ(Panel.Options, nullptr);
    EXPECT_TRUE(Panel.CommandsEnabled);
    Settle();
    EXPECT_TRUE(Open.back().isNull());
}

TEST_F(OptionsTest, OpacityPositionsAndLevels)
{
    for (int p = 0; p <= 100; ++p) EXPECT_EQ(TForm2::AlphaToPosition(TForm2::PositionToAlpha(p)), p) << p;
    struct Case {
        uint8_t Max, Min, StoredMin;
        float Step;
    };
    // The last row: a highest level of 0 leaves no level below it.
    const Case cases[] = {{100, 128, 99, 1.0f}, {255, 100, 100, 1.55f}, {0, 128, 0, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Max));
        Vars().AlphaMax = c.Max;
        Vars().AlphaMin = c.Min;
        TForm2* d = OpenDialog();
        d->Button1->click();
        EXPECT_EQ(Vars().AlphaMin, c.StoredMin);
        EXPECT_EQ(Vars().AlphaRange, int(Vars().AlphaMax) - int(c.StoredMin));
        EXPECT_NEAR(Vars().AlphaStep, c.Step, 1e-5);
        Settle();
    }
}

TEST_F(OptionsTest, HotKeysAreReleasedWhileOpenAndComeBackOnEveryClose)
{
    const int32_t old = Vars().HotKeyNewNote.Combination;
    ASSERT_EQ(Keys.Held(Vars().HotKeyNewNote.Atom), old);
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        TForm2* d = OpenDialog();
        for (const tvHotKey* k : {&Vars().HotKeyNewNote, &Vars().HotKeyEditor, &Vars().HotKeyOptions,
                                  &Vars().HotKeyQuickNote, &Vars().HotKeyClipNote})
            EXPECT_EQ(Keys.Held(k->Atom), 0);
        EXPECT_FALSE(Panel.CommandsEnabled);
        QTest::keyClick(d->HotKey1, Qt::Key_F9, Qt::AltModifier);
        EXPECT_EQ(d->HotKey1->text(), "F9");
        if (way == 0) d->Button2->click();
        if (way == 1) d->close();
        if (way == 2) QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_TRUE(d->Closed());
        EXPECT_EQ(Keys.Held(Vars().HotKeyNewNote.Atom), old);
        EXPECT_EQ(Vars().HotKeyNewNote.Combination, old);
        Settle();
    }
    TForm2* d = OpenDialog();
    QTest::keyClick(d->HotKey1, Qt::Key_F9, Qt::AltModifier);
    d->Button1->click();
    EXPECT_EQ(Vars().HotKeyNewNote.Combination, 0x780002);
    EXPECT_EQ(Keys.Held(Vars().HotKeyNewNote.Atom), 0x780002);
    Settle();

    d = OpenDialog();
    d->Button10->click();
    Keys.Grabs.clear();
    d->Button1->click();
    for (const tvHotKey* k : {&Vars().HotKeyNewNote, &Vars().HotKeyEditor, &Vars().HotKeyOptions,
                              &Vars().HotKeyQuickNote, &Vars().HotKeyClipNote})
        EXPECT_EQ(k->Combination, 0);
    EXPECT_TRUE(Keys.Grabs.empty());
    Settle();

    // Two rows with one key: the editor registers first and holds it.
    d = OpenDialog();
    d->Button11->click();
    d->HotKey2->SetKey(0x79);
    d->CheckBox11->setChecked(false);
    d->CheckBox13->setChecked(true);
    d->Button1->click();
    EXPECT_EQ(Vars().HotKeyEditor.Combination, 0x790002);
    EXPECT_EQ(Vars().HotKeyNewNote.Combination, 0x790002);
    EXPECT_EQ(Keys.Held(Vars().HotKeyEditor.Atom), 0x790002);
    EXPECT_EQ(Keys.Held(Vars().HotKeyNewNote.Atom), 0);
}

TEST_F(OptionsTest, HotKeyFieldHoldsOneKeyAndKeepsUnnamedOnes)
{
    Vars().HotKeyOptions.Combination = int32_t(0xFFFF0007u);
    TForm2* d = OpenDialog();
    EXPECT_EQ(d->HotKey3->text(), "");
    QTest::keyClick(d->HotKey1, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(d->HotKey1->Key(), 0x79u);
    EXPECT_EQ(HotKeyService::VirtualKeyOfKeySym(0x31), 0x31u);
    EXPECT_EQ(HotKeyService::VirtualKeyOfKeySym(0x76), 0x56u);
    d->Button1->click();
    EXPECT_EQ(uint32_t(Vars().HotKeyOptions.Combination), 0xFFFF0007u);
}

TEST_F(OptionsTest, CancelledSoundsAndFontsArePutBackInSettingsAndStore)
{
    const auto before = Vars().Sounds;
    const QString storedRemind = StoredString("S_Remind");
    TForm2* d = OpenDialog();
    NextFile = Root.path() + "/chosen.wav";
    d->Button5->click();
    EXPECT_EQ(Vars().Sounds[0], *NextFile);
    d->FontAnswer = [](const TFontData& start) {
        TFontData f = start;
        f.Name = "DejaVu Serif";
        return std::optional<TFontData>(f);
    };
    d->Button3->click();
    EXPECT_EQ(Vars().HeaderFont.GetName(), "DejaVu Serif");
    // Something else saves the settings meanwhile.
    Panel.SaveSettings();
    EXPECT_EQ(StoredString("S_Remind"), *NextFile);
    d->Button2->click();
    EXPECT_EQ(Vars().Sounds, before);
    EXPECT_EQ(Vars().HeaderFont.GetName(), "Comic Sans MS");
    EXPECT_EQ(StoredString("S_Remind"), storedRemind);
}

TEST_F(OptionsTest, NewDefaultSoundReachesNotesPlayingTheOldOne)
{
    const QString old = Vars().Sounds[MVARS::SoundDefault];
    auto add = [this](const QString& sound, bool plays) {
        tvOneNote n = NotesDbTest::MakeNote("h", "t", NotesDbTest::At(2025, 3, 1));
        n.SoundFile = sound;
        n.PlaySound = plays;
        return Notes().AddNewNote(n);
    };
    const QByteArray same = add(old, true), otherCase = add(old.toUpper(), true), silent = add(old, false),
                     other = add("/x/other.wav", true);
    Panel.Windows.emplace_back();
    Panel.Windows.back().Note.SoundFile = old;
    Panel.Windows.back().Note.PlaySound = 1;
    TForm2* d = OpenDialog();
    d->ComboBox1->setCurrentIndex(MVARS::SoundDefault);
    const QString fresh = Root.path() + "/new.wav";
    d->Edit1->setText(fresh);
    d->Button1->click();
    auto sound = [this](const QByteArray& uid) {
        tvNoteList r;
        Notes().GetNote(uid, r);
        return r.Note.SoundFile;
    };
    EXPECT_EQ(sound(same), fresh);
    EXPECT_EQ(sound(otherCase), old.toUpper());
    EXPECT_EQ(sound(silent), old);
    EXPECT_EQ(sound(other), "/x/other.wav");
    EXPECT_EQ(Panel.Windows.back().Note.SoundFile, fresh);
    EXPECT_EQ(Panel.Windows.back().Stores, 1);
}

TEST_F(OptionsTest, TestButtonPlaysOnlyRegularFiles)
{
    TForm2* d = OpenDialog();
    const QString wav = Root.path() + "/a.wav";
    QFile(wav).open(QIODevice::WriteOnly);
    for (const QString& path : {Root.path(), QString(10000, u'x'), QString("a\nb.wav"), wav}) {
        d->Edit1->setText(path);
        d->Button6->click();
    }
    EXPECT_EQ(Sound.Played, std::vector<QString>{wav});
}

TEST_F(OptionsTest, AutostartFollowsTheBoxOnOk)
{
    const QString entry = Folders.AutostartFolder() + "/tolvane-notes.desktop";
    TForm2* d = OpenDialog();
    d->CheckBox4->setChecked(true);
    d->Button1->click();
    ASSERT_TRUE(QFile::exists(entry));
    // 0600: the owner's alone.
    EXPECT_EQ(QFile(entry).permissions() & 0x00FF, QFile::Permissions());
    EXPECT_TRUE(QFile(entry).permissions() & QFile::WriteOwner);
    Settle();
    d = OpenDialog();
    d->CheckBox4->setChecked(false);
    d->Button2->click();
    EXPECT_TRUE(QFile::exists(entry));
    Settle();
    d = OpenDialog();
    d->CheckBox4->setChecked(false);
    d->Button1->click();
    EXPECT_FALSE(QFile::exists(entry));
}

TEST_F(OptionsTest, RestoreDefaultSettings)
{
    Vars().HotKeyNewNote.Combination = 0x410002;
    TForm2* d = OpenDialog();
    Answers = {QMessageBox::No};
    d->Button15->click();
    EXPECT_EQ(d->HotKey1->Key(), 0x41u);
    Answers = {QMessageBox::Yes, QMessageBox::Ok};
    d->Button15->click();
    EXPECT_EQ(Asked.back(), "All program settings has been restored to default values.");
    EXPECT_EQ(d->HotKey1->Key(), 0x79u);
    EXPECT_TRUE(d->CheckBox10->isChecked());
    EXPECT_EQ(Vars().OpenDialogCount, 1);
    d->Button2->click();
    Settle();

    Notes().Close();
    d = OpenDialog();
    Answers = {QMessageBox::Yes, QMessageBox::Ok};
    d->Button15->click();
    EXPECT_EQ(Asked.back(), "Error on reset settings. Please, restart program. Error code: -2");
}

TEST_F(OptionsTest, TextsAndLanguageList)
{
    TForm2* d = OpenDialog();
    EXPECT_EQ(d->windowTitle(), "Options");
    EXPECT_EQ(d->size(), QSize(600, 424));
    const QStringList tabs{"General", "Text parameters", "Others", "Skin Browser", "About"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d->PageControl1->tabText(i), tabs[i]);
    EXPECT_EQ(d->GroupBox2->title(), "Program: ");
    EXPECT_EQ(d->Label39->geometry().right() + 1, d->GroupBox8->width() - 8);
    EXPECT_EQ(d->ComboBox2->count(), 29);
    QStringList items;
    for (int i = 0; i < d->ComboBox2->count(); ++i) items << d->ComboBox2->itemText(i);
    EXPECT_EQ(items, SortedLanguageNames(Core->Language->Captions));
    EXPECT_EQ(d->ComboBox2->currentText(), "English");
}

TEST_F(OptionsTest, PageMemoryAndAboutTimer)
{
    TForm2* d = OpenDialog();
    d->PageControl1->setCurrentIndex(TForm2::PageOthers);
    d->Button2->click();
    Settle();
    d = OpenDialog();
    EXPECT_EQ(d->PageControl1->currentIndex(), TForm2::PageOthers);
    d->Button2->click();
    Settle();
    d = OpenDialog(TForm2::PageAbout);
    d->PageControl1Change();
    EXPECT_EQ(d->PageControl1->currentIndex(), TForm2::PageAbout);
    EXPECT_TRUE(d->Timer1->isActive());
    EXPECT_EQ(d->Timer1->interval(), 10000);
    EXPECT_EQ(Vars().OptionsLastTab, TForm2::PageOthers);
}

TEST_F(OptionsTest, EditorTextColourSurvivesTheNextShow)
{
    constexpr int32_t Red = 0x0000FF;
    TForm2* d = OpenDialog();
    d->FontAnswer = [](const TFontData& start) {
        TFontData f = start;
        f.Color = Red;
        return std::optional<TFontData>(f);
    };
    d->Button16->click();
    d->Button1->click();
    EXPECT_EQ(Vars().EditorFont->Color, Red);
    EXPECT_EQ(Vars().EditorTextColor, Red);
    Settle();
    d = OpenDialog();
    EXPECT_EQ(d->Memo3->palette().color(QPalette::Text), QColor(255, 0, 0));
    d->Button1->click();
    EXPECT_EQ(Vars().EditorFont->Color, Red);
}

TEST_F(OptionsTest, CountdownQuestionIsAskedOnceAndKeepsTheBox)
{
    Vars().TurnOffMessage = false;
    Answers = {QMessageBox::No};
    TForm2* d = OpenDialog();
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_TRUE(d->CheckBox29->isChecked());
    EXPECT_TRUE(d->CSpinEdit1->isEnabled());
    Answers = {QMessageBox::Yes};
    d->CheckBox29->setChecked(false);
    EXPECT_FALSE(d->CSpinEdit1->isEnabled());
    EXPECT_FALSE(d->CheckBox29->isChecked());
}

TEST_F(OptionsTest, PanelCloseDuringAQuestionEndsItAsCancel)
{
    Vars().TurnOffMessage = false;
    TForm2* holder = nullptr;
    DuringQuestion = [&] {
        if (Panel.Options) static_cast<TForm2*>(Panel.Options)->CloseWindow();
    };
    const auto sounds = Vars().Sounds;
    holder = OpenDialog();
    const QPointer<TForm2> d(holder);
    EXPECT_EQ(Panel.Options, nullptr);
    ASSERT_FALSE(d.isNull());
    EXPECT_TRUE(d->Closed());
    EXPECT_EQ(Vars().OpenDialogCount, 0);
    EXPECT_EQ(Keys.Held(Vars().HotKeyOptions.Atom), Vars().HotKeyOptions.Combination);
    Settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(Vars().Sounds, sounds);
}

TEST_F(OptionsTest, BadStoredNumbersStayInRange)
{
    struct Case {
        int32_t Interval, Seconds;
        float Speed;
        int32_t StoredInterval, StoredSeconds;
    };
    const Case cases[] = {{1, 0, -5.0f, 60000, 3}, {2147483647, 1000000, 1e6f, 1200 * 60000, 300}};
    for (const Case& c : cases) {
        Vars().RemindInterval = c.Interval;
        Vars().TurnOffSeconds = c.Seconds;
        Vars().AlphaSpeed = c.Speed;
        Vars().CurLanguage = "Nowhere";
        TForm2* d = OpenDialog();
        d->Button1->click();
        EXPECT_EQ(Vars().RemindInterval, c.StoredInterval);
        EXPECT_EQ(Vars().TurnOffSeconds, c.StoredSeconds);
        EXPECT_EQ(Vars().CurLanguage, "English");
        Settle();
    }
}

TEST_F(OptionsTest, DefaultNoteExample)
{
    TForm2* d = OpenDialog();
    d->DefaultNoteCopy->Header.clear();
    d->DefaultNoteCopy->Text.clear();
    d->TabSheet6Show();
    const QImage& image = d->Image2Picture();
    ASSERT_EQ(image.size(), QSize(233, 129));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(0x00, 0x00, 0x80));
    EXPECT_EQ(QColor(image.pixel(12, 12)), tvQColor(d->DefaultNoteCopy->BackColor));
    EXPECT_TRUE(d->DefaultNoteCopy->Header.isEmpty());
    EXPECT_TRUE(d->DefaultNoteCopy->Text.isEmpty());
    EXPECT_EQ(d->DefaultNoteCopy->Left, Vars().DefaultNote->Left);

    // Skin tiles fill the note from one pixel inside its frame.
    for (int i = 0; i < 3; ++i) {
        QImage tile(20, 20, QImage::Format_ARGB32);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) tile.setPixel(x, y, qRgb(i * 80, x * 12, y * 12));
        Panel.Tiles.Images.push_back(tile);
    }
    tvScheduleBlock block = d->DefaultNoteCopy->Alarm.Block();
    block.SetUseSkin(1);
    block.SetSkinIndex(2);
    d->TabSheet6Show();
    EXPECT_EQ(d->Image2Picture().pixel(220, 116), Panel.Tiles.Images[2].pixel(9, 5));
    block.SetSkinIndex(99);
    d->TabSheet6Show();
    EXPECT_EQ(QColor(d->Image2Picture().pixel(220, 116)), tvQColor(d->DefaultNoteCopy->BackColor));
}

TEST_F(OptionsTest, DefaultNoteChangeCopiesOnlyOnOk)
{
    TForm2* d = OpenDialog();
    const QString before = d->DefaultNoteCopy->Header;
    for (const bool ok : {false, true}) {
        QTimer::singleShot(0, d, [d, ok] {
            ASSERT_NE(d->NoteDialog, nullptr);
            auto* dialog = static_cast<TFormNew*>(d->NoteDialog);
            dialog->Memo1->setPlainText("Changed\nbody");
            if (ok)
                dialog->Button1->click();
            else
                dialog->Button2->click();
        });
        d->Button12->click();
        EXPECT_EQ(d->NoteDialog, nullptr);
        EXPECT_EQ(d->DefaultNoteCopy->Header, ok ? QString("Changed") : before);
    }
    d->Button2->click();
    Settle();

    // The options dialog closed by the panel while the note dialog runs: nothing is copied.
    d = OpenDialog();
    const QPointer<TForm2> alive(d);
    const QString kept = d->DefaultNoteCopy->Header;
    QTimer::singleShot(0, d, [d] { d->CloseWindow(); });
    d->Button12->click();
    EXPECT_TRUE(alive && alive->Closed());
    EXPECT_EQ(alive->DefaultNoteCopy->Header, kept);
    Settle();
    EXPECT_TRUE(alive.isNull());
}

TEST_F(OptionsTest, TipsAreSplitAndDrawnOncePerScheme)
{
    struct Case {
        QString Text, Title, Body;
    };
    const Case cases[] = {{"abc", "", "bc"}, {"x.|y", "x", "y"}, {"Hi. a|b", "Hi", "a\r\nb"}, {".", "", ""}};
    for (const Case& c : cases) {
        const mTips tip = TForm2::SplitTip(54, c.Text);
        EXPECT_EQ(QString::fromUtf8(tip.Title), c.Title) << c.Text.toStdString();
        EXPECT_EQ(QString::fromUtf8(tip.Body), c.Body) << c.Text.toStdString();
    }
    QRandomGenerator seeded(7);
    TForm2* d = OpenDialog(TForm2::PageAbout);
    d->TipRandom = [&seeded](uint32_t bound) { return seeded.bounded(bound); };
    d->PageControl1Change();
    EXPECT_EQ(QString::fromUtf8(d->Tips[0]->Title), "Tolvane Notes");
    EXPECT_EQ(QColor(d->Image3Picture().pixel(1, 1)), QColor(0, 0, 0xFF));
    EXPECT_EQ(QColor(d->Image3Picture().pixel(2, 2)), QColor(0, 0, 0x80));
    for (int i = 0; i < 8; ++i) QTest::mouseClick(d->Image3, Qt::LeftButton);
    std::set<int32_t> schemes;
    for (const auto& tip : d->Tips) schemes.insert(tip->Scheme);
    EXPECT_EQ(schemes.size(), 9u);
    EXPECT_EQ(*schemes.begin(), 0);
    EXPECT_TRUE(d->Timer1->isActive());
    EXPECT_EQ(d->Timer1->remainingTime() > 9000, true);
    QTest::mouseClick(d->Image3, Qt::LeftButton);
    EXPECT_EQ(d->TipIndex, 0);
    int held = 0;
    for (const auto& tip : d->Tips) held += tip->Scheme >= 0 ? 1 : 0;
    EXPECT_EQ(held, 1);

    // A source that always gives 0 still ends every draw.
    d->TipRandom = [](uint32_t) { return 0u; };
    for (int i = 0; i < 12; ++i) d->ShowNextTip();
    EXPECT_EQ(d->TipIndex, 12 % 9);
}

TEST_F(OptionsTest, WrappedLinesBreakAtWordsAndLongWordsAnywhere)
{
    const QFont font(QStringLiteral("DejaVu Sans"), 9);
    const QStringList lines = TForm2::WrapLines(QStringLiteral("a\r\nb\rc\nd"), font, 200);
    EXPECT_EQ(lines, QStringList({"a", "b", "c", "d"}));
    const QStringList longWord = TForm2::WrapLines(QString(200, u'w'), font, 50);
    EXPECT_GT(longWord.size(), 3);
    EXPECT_EQ(longWord.join(QString()), QString(200, u'w'));
}

// Skins written through the catalogue into the skins folder, and the panel's catalogue as
// its start-up makes it.
class SkinBrowserTest : public OptionsTest {
protected:
    struct ChosenFolder : FolderBrowser {
        bool BrowseForFolder(const QString&, const QString&, QString& folder) override
        {
            folder = Next;
            return !Next.isEmpty();
        }
        QString Next;
    };

    static std::unique_ptr<tvTNSkin> MakeSkin(const QString& name, const QString& version = "1.0")
    {
        auto skin = std::make_unique<tvTNSkin>();
        std::copy(tvTNSkin::PanelSignature.begin(), tvTNSkin::PanelSignature.end(), skin->Signature.begin());
        skin->Kind = skin->Subkind = skin->Version = 1;
        skin->Width = 308;
        skin->Height = 90;
        skin->TransparentColor = 0xFF00FF;
        skin->Name = name;
        skin->VersionText = version;
        skin->Bitmap->SetSize(308, 90);
        return skin;
    }
    void WriteSkin(const QString& path, const QString& name, const QString& version = "1.0")
    {
        TMemoryStream out;
        ASSERT_EQ(MakeSkin(name, version)->WriteToStream(out), 0);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(out.Bytes());
    }
    QString Folder() { return Vars().SkinsFolder; }
    void MakeCatalogue()
    {
        QDir().mkpath(Folder());
        Vars().PanelSkin = std::make_unique<tvPanelSkin>(Folder(), Vars().SkinFileName, Vars().StructsHelper.get());
        Vars().PanelSkin->Vars = &Vars();
        Vars().PanelSkinParts = std::make_unique<tvPanelSkinParts>(&Panel);
        Vars().PanelSkin->InsertBuiltInEntry();
        if (!Vars().PanelSkin->Selected) Vars().PanelSkin->CurrentIndex = 0;
    }
    QStringList Rows(TForm2* d)
    {
        QStringList rows;
        for (int i = 0; i < d->TntListBox1->count(); ++i) rows << d->TntListBox1->item(i)->text();
        return rows;
    }
    int RowOf(TForm2* d, const QString& text)
    {
        for (int i = 0; i < d->TntListBox1->count(); ++i)
            if (d->TntListBox1->item(i)->text() == text) return i;
        return -1;
    }
    void RightClick(TForm2* d, int row)
    {
        d->TntListBox1ContextPopup(d->TntListBox1->visualItemRect(d->TntListBox1->item(row)).center());
        d->TntPopupMenu1->hide();
    }
    ChosenFolder Browser;
};

TEST_F(SkinBrowserTest, RowsSwitchExportAndDeleteActOnTheClickedSkin)
{
    WriteSkin(Folder() + "a.tvs", "Zeta");
    WriteSkin(Folder() + "b.tvs", "alpha");
    WriteSkin(Folder() + "c.tvs", "", "3");
    MakeCatalogue();
    TForm2* d = OpenDialog(TForm2::PageSkinBrowser);
    const QStringList rows = Rows(d);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].startsWith(' '));
    EXPECT_EQ(rows.mid(1), QStringList({"[No name] 3", "alpha 1.0", "Zeta 1.0"}));
    EXPECT_EQ(d->TntListBox1->selectedItems().size(), 1);
    EXPECT_EQ(d->TntListBox1->row(d->TntListBox1->selectedItems().first()), 0);
    EXPECT_FALSE(d->TntButton3->isEnabled());
    EXPECT_FALSE(d->TntButton4->isEnabled());
    RightClick(d, 0);
    EXPECT_FALSE(d->Exportskin1->isEnabled());
    EXPECT_FALSE(d->SwitchSkin1->isEnabled());

    RightClick(d, RowOf(d, "Zeta 1.0"));
    EXPECT_TRUE(d->SwitchSkin1->isEnabled());
    d->SwitchSkin1->trigger();
    EXPECT_EQ(QFileInfo(Vars().SkinFileName).fileName(), "a.tvs");
    EXPECT_EQ(QFileInfo(StoredString("SK_FileName")).fileName(), "a.tvs");
    EXPECT_TRUE(d->TntButton4->isEnabled());
    RightClick(d, RowOf(d, "Zeta 1.0"));
    EXPECT_FALSE(d->SwitchSkin1->isEnabled());

    const QString exported = Root.path() + "/out.tvs";
    d->SaveFileAnswer = [&](const QString& start) {
        EXPECT_EQ(QFileInfo(start).fileName(), "a.tvs");
        return std::optional<QString>(exported);
    };
    RightClick(d, RowOf(d, "Zeta 1.0"));
    d->Exportskin1->trigger();
    EXPECT_EQ(Asked.back(), "The skin has been exported");
    QFile out(exported), in(Folder() + "a.tvs");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly) && in.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), in.readAll());

    Vars().WarnOnSkinDelete = true;
    Answers = {QMessageBox::No};
    RightClick(d, RowOf(d, "alpha 1.0"));
    d->Deleteskin1->trigger();
    EXPECT_TRUE(QFile::exists(Folder() + "b.tvs"));
    Answers = {QMessageBox::Yes, QMessageBox::Ok};
    RightClick(d, RowOf(d, "alpha 1.0"));
    d->Deleteskin1->trigger();
    EXPECT_FALSE(QFile::exists(Folder() + "b.tvs"));
    EXPECT_EQ(Asked.back(), "The skin has been deleted");
    // The selected skin stays where it was.
    EXPECT_EQ(QFileInfo(Vars().SkinFileName).fileName(), "a.tvs");
}

TEST_F(SkinBrowserTest, DeletingAnotherRowFromTheMenuKeepsTheSelectedSkin)
{
    for (const char* name : {"alpha", "beta", "delta", "gamma"}) WriteSkin(Folder() + name + ".tvs", name);
    MakeCatalogue();
    Vars().WarnOnSkinDelete = false;
    TForm2* d = OpenDialog(TForm2::PageSkinBrowser);
    ASSERT_EQ(RowOf(d, "delta 1.0"), 3);
    RightClick(d, 3);
    d->SwitchSkin1->trigger();
    RightClick(d, RowOf(d, "alpha 1.0"));
    d->Deleteskin1->trigger();
    EXPECT_EQ(QFileInfo(Vars().SkinFileName).fileName(), "delta.tvs");
    EXPECT_EQ(d->TntListBox1->selectedItems().first()->text(), "delta 1.0");

    // The selected row itself: the row number stays, here the new last row.
    d->TntListBox1->setCurrentRow(RowOf(d, "gamma 1.0"));
    EXPECT_EQ(QFileInfo(Vars().SkinFileName).fileName(), "gamma.tvs");
    d->TntButton4->click();
    EXPECT_EQ(d->TntListBox1->selectedItems().first()->text(), "delta 1.0");
    EXPECT_EQ(QFileInfo(Vars().SkinFileName).fileName(), "delta.tvs");
}

TEST_F(SkinBrowserTest, DeleteRemovesOnlyCataloguedFilesInTheFolder)
{
    const QString outside = Root.path() + "/outside.tvs";
    WriteSkin(outside, "Outside");
    ASSERT_TRUE(QFile::link(outside, Folder() + "l.tvs"));
    MakeCatalogue();
    Vars().WarnOnSkinDelete = false;
    TForm2* d = OpenDialog(TForm2::PageSkinBrowser);
    const int row = RowOf(d, "Outside 1.0");
    ASSERT_GT(row, 0);
    RightClick(d, row);
    d->Deleteskin1->trigger();
    EXPECT_FALSE(QFileInfo(Folder() + "l.tvs").isSymLink());
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_FALSE(TForm2::MayDeleteSkinFile(Root.path() + "/outside.tvs", Folder()));
    EXPECT_FALSE(TForm2::MayDeleteSkinFile(Folder() + "../x.tvs", Folder()));
    EXPECT_FALSE(TForm2::MayDeleteSkinFile(Folder(), Folder()));
    QDir().mkpath(Folder() + "dir.tvs");
    EXPECT_FALSE(TForm2::MayDeleteSkinFile(Folder() + "dir.tvs", Folder()));
}

TEST_F(SkinBrowserTest, ImportFolderAndBoxes)
{
    MakeCatalogue();
    TForm2* d = OpenDialog(TForm2::PageSkinBrowser);
    const QString source = Root.path() + "/new.TVS";
    WriteSkin(source, "Imported");
    NextFile = source;
    d->TntButton2->click();
    EXPECT_EQ(Asked.back(), "The skin has been imported");
    EXPECT_EQ(d->TntListBox1->selectedItems().first()->text(), "Imported 1.0");
    EXPECT_EQ(QFileInfo(Vars().SkinFileName).absolutePath(), QFileInfo(Folder()).absolutePath());
    const QString junk = Root.path() + "/junk.tvs";
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a skin");
    f.close();
    const int before = d->TntListBox1->count();
    NextFile = junk;
    d->TntButton2->click();
    EXPECT_EQ(Asked.back(), "Error occurs during the operation. Skin has not been imported.");
    EXPECT_EQ(d->TntListBox1->count(), before);

    Vars().Misc->SetFolderBrowser(&Browser);
    const QString current = Vars().SkinsFolder;
    Browser.Next = current.chopped(1);
    d->TntButton1->click();
    EXPECT_EQ(Vars().SkinsFolder, current);
    EXPECT_FALSE(Vars().SkinFileName.isEmpty());
    const QString other = Root.path() + "/other";
    QDir().mkpath(other);
    Browser.Next = other;
    d->TntButton1->click();
    EXPECT_EQ(Vars().SkinsFolder, other + "/");
    EXPECT_EQ(StoredString("SK_SkinFolder"), other + "/");
    EXPECT_TRUE(Vars().SkinFileName.isEmpty());

    d->TntCheckBox1->click();
    d->Button2->click();
    EXPECT_TRUE(Vars().RandomSkin);
}

TEST_F(SkinBrowserTest, ExportOverTheActiveSkinReloadsIt)
{
    WriteSkin(Folder() + "a.tvs", "First");
    WriteSkin(Folder() + "b.tvs", "Second");
    MakeCatalogue();
    TForm2* d = OpenDialog(TForm2::PageSkinBrowser);
    d->TntListBox1->setCurrentRow(RowOf(d, "First 1.0"));
    ASSERT_EQ(QFileInfo(Vars().SkinFileName).fileName(), "a.tvs");
    // "Second" exported over the active skin's file: the active skin is read from it again.
    d->SaveFileAnswer = [this](const QString&) { return std::optional<QString>(Folder() + "a.tvs"); };
    RightClick(d, RowOf(d, "Second 1.0"));
    d->Exportskin1->trigger();
    EXPECT_EQ(Asked.back(), "The skin has been exported");
    ASSERT_NE(Vars().PanelSkin->ActiveSkin, nullptr);
    EXPECT_EQ(Vars().PanelSkin->ActiveSkin->Name, "Second");
    EXPECT_EQ(QFileInfo(Vars().SkinFileName).fileName(), "a.tvs");
}

TEST_F(OptionsTest, LinksGoToTheLauncher)
{
    FakeLauncher links;
    Vars().LinkLauncher = &links;
    TForm2* d = OpenDialog(TForm2::PageAbout);
    for (QLabel* label : {d->TntLabel2, d->TntLabel7, d->Label14, d->Label19, d->Label12})
        QTest::mouseClick(label, Qt::LeftButton);
    ASSERT_EQ(links.Calls.size(), 5u);
    for (const auto& call : links.Calls) EXPECT_TRUE(call.Url.scheme().startsWith("http"));
    Vars().LinkLauncher = nullptr;
}

} // namespace
