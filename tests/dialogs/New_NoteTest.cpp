#include "New_Note.h"

#include "../appstate/StandInPanel.h"
#include "../notes/NotesDbTestSupport.h"
#include "../support/FakeClock.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "Note_List.h"
#include "ScreenList.h"
#include "SoundService.h"
#include "SystemFolders.h"
#include "tvNoteList.h"
#include "tvNotesMainClasses.h"
#include "tvProgramOptions.h"
#include "tvScheduleBlock.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QPointer>
#include <QPushButton>
#include <QRecursiveMutex>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The panel as the dialogs see it: its dialog list, the due check and the locks.
class DialogsPanel : public StandInPanel {
public:
    int32_t AddNoteDialog(tvNoteDialogView* dialog) override
    {
        Dialogs.push_back(dialog);
        return int32_t(Dialogs.size()) - 1;
    }
    void RemoveNoteDialog(tvNoteDialogView* dialog) override
    {
        std::erase(Dialogs, dialog);
        ++Removed;
    }
    void CheckDueReminders() override
    {
        ++DueChecks;
        if (DuringDueCheck) DuringDueCheck();
    }
    QRecursiveMutex* MainLock() override { return &Lock; }
    bool HasNoteWindowList() override { return true; }
    bool ShuttingDown() override { return ShutDown; }
    bool DeletingNotes() override { return Deleting; }
    const Clock* TheClock() override { return Time; }
    bool LockNoteWindows() override
    {
        ++Locks;
        return true;
    }

    std::vector<tvNoteDialogView*> Dialogs;
    std::function<void()> DuringDueCheck;
    QRecursiveMutex Lock;
    const Clock* Time = nullptr;
    int Removed = 0, DueChecks = 0, Locks = 0;
    bool ShutDown = false, Deleting = false;
};

class NoteDialogTest : public ::testing::Test {
protected:
    NoteDialogTest() : Screens(FakeScreenList::SingleMonitor(1920, 1080)), ScreensScope(&Screens)
    {
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        Core = std::make_unique<tvNotesMainClasses>();
        EXPECT_EQ(Core->Notes->Load(), 0);
        Vars().OpenUiState();
        Vars().OpenSettings();
        Vars().LoadSettings();
        Vars().EditorFont->Name = QStringLiteral("DejaVu Sans");
        Vars().EditorFont->SetSize(9);
        Panel.Core = Core.get();
        Panel.Time = &Time;
    }
    ~NoteDialogTest() override
    {
        for (QPointer<TFormNew>& d : Open)
            if (d) delete d.data();
        Form1 = nullptr;
    }

    MVARS& Vars() { return *Core->Vars; }
    TNote& Notes() { return *Core->Notes; }

    static tvOneNote MakeNote(const QString& header, const QString& text)
    {
        tvOneNote note = NotesDbTest::MakeNote(header, text, NotesDbTest::At(2025, 3, 1));
        note.Alarm.Block().SetAlignmentValid(1);
        note.Alarm.Block().SetHeaderAlignment(2);
        note.Alarm.Block().SetTextAlignment(1);
        return note;
    }

    QByteArray StoreNote(const tvOneNote& note)
    {
        tvOneNote copy = note;
        return Notes().AddNewNote(copy);
    }

    tvNoteList Stored(const QByteArray& uid)
    {
        tvNoteList entry;
        EXPECT_EQ(Notes().GetNote(uid, entry), TNote::Ok);
        return entry;
    }

    // A dialog made by the panel's factory and shown as its creator shows it.
    TFormNew* OpenDialog(TNoteFormMode mode, const tvOneNote& note)
    {
        auto* dialog = static_cast<TFormNew*>(Factory.CreateNoteDialog(Panel.PanelWidget(), mode, note));
        dialog->ClockSource = &Time;
        dialog->ErrorBoxAnswer = [this](const QString&, const QString& text) { FailureBoxes.push_back(text); };
        Open.emplace_back(dialog);
        if (mode != nfmDefaultNote) Panel.AddNoteDialog(dialog);
        dialog->ShowModeless();
        return dialog;
    }

    // Lets deleteLater and the queued close run.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); QTest::qWait(1); }

    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders FoldersScope{&Folders};
    FakeScreenList Screens;
    ScopedScreenList ScreensScope;
    FakeClock Time{NotesDbTest::At(2025, 3, 10, 12)};
    std::unique_ptr<tvNotesMainClasses> Core;
    DialogsPanel Panel;
    tvNoteDialogMaker Factory;
    std::vector<QPointer<TFormNew>> Open;
    std::vector<QString> FailureBoxes;
};

TEST_F(NoteDialogTest, ModeDecidesCaptionActionsTabAndMark)
{
    const QByteArray uid = StoreNote(MakeNote("Hdr", "Body"));
    struct Case {
        TNoteFormMode Mode;
        QByteArray Uid;
        QString Caption;
        bool ActionsTab;
        bool Marked;
    };
    const Case cases[] = {
        {nfmNew, {}, "Add New Note", true, false},
        {nfmEditFromWindow, uid, "Edit Note", true, true},
        {nfmEditFromEditor, uid, "Edit Note", true, true},
        {nfmDefaultNote, {}, "Default Notes Settings", false, false},
        {nfmEditFromWindow, "no-such-note", "Enter new note", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        tvOneNote note = MakeNote("Hdr", "Body");
        note.UID = c.Uid;
        TFormNew* dialog = OpenDialog(c.Mode, note);
        EXPECT_EQ(dialog->windowTitle(), c.Caption);
        EXPECT_EQ(dialog->PageControl1->isTabVisible(dialog->PageControl1->indexOf(dialog->TabSheet8)), c.ActionsTab);
        EXPECT_EQ(Vars().OpenDialogCount, 1);
        EXPECT_EQ(Stored(uid).InEditor, c.Marked ? 1 : 0);
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::Tool));
        EXPECT_EQ(dialog->PageControl1->currentWidget(), dialog->TabSheet1);
        EXPECT_EQ(dialog->HelpContext(), TFormNew::HelpMain);
        dialog->Button2->click();
        if (c.Mode == nfmDefaultNote) EXPECT_TRUE(dialog->isHidden());
        EXPECT_TRUE(dialog->Closed());
        EXPECT_EQ(Vars().OpenDialogCount, 0);
        EXPECT_EQ(Stored(uid).InEditor, 0);
        Settle();
    }
}

TEST_F(NoteDialogTest, JoinAndSplitGiveTheNoteBack)
{
    struct Case {
        QString Header, Text, Memo;
    };
    const Case cases[] = {
        {"Shopping", "milk" + CrLf + "eggs" + CrLf, "Shopping" + CrLf + "milk" + CrLf + "eggs" + CrLf + CrLf},
        {"Hdr", "", "Hdr" + CrLf},
        {"Header", "Text", "Header" + CrLf + "Text" + CrLf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Header.toStdString());
        const QByteArray uid = StoreNote(MakeNote(c.Header, c.Text));
        TFormNew* dialog = OpenDialog(nfmEditFromEditor, Stored(uid).Note);
        EXPECT_EQ(dialog->Memo1->Text(), c.Memo);
        EXPECT_EQ(dialog->Memo1->textCursor().position(), c.Header.size());
        dialog->Button1->click();
        EXPECT_EQ(Stored(uid).Note.Header, c.Header);
        EXPECT_EQ(Stored(uid).Note.Text, c.Text);
        Settle();
    }
}

TEST_F(NoteDialogTest, EmptyMemoAndWideFirstLineSplit)
{
    TFormNew* dialog = OpenDialog(nfmNew, MakeNote("", ""));
    dialog->Memo1->clear();
    dialog->Button1Click();
    EXPECT_EQ(dialog->Note.Header, QString());
    EXPECT_EQ(dialog->Note.Text, QString());
    Settle();

    dialog = OpenDialog(nfmNew, MakeNote("", ""));
    QString line;
    for (int i = 0; i < 40; ++i) line += QStringLiteral("word%1 ").arg(i);
    dialog->Memo1->SetText(line + CrLf + "next");
    const QString row = dialog->Memo1->FirstRow();
    ASSERT_FALSE(row.isEmpty());
    ASSERT_LT(row.size(), line.size());
    dialog->Button1Click();
    EXPECT_EQ(dialog->Note.Header, row);
    EXPECT_EQ(dialog->Note.Text, line.mid(row.size()) + CrLf + "next");
}

TEST_F(NoteDialogTest, LoneLineEndsAreStoredAsCrLf)
{
    const QByteArray uid = StoreNote(MakeNote("H", QStringLiteral("a\rb\nc")));
    OpenDialog(nfmEditFromWindow, Stored(uid).Note)->Button1->click();
    EXPECT_EQ(Stored(uid).Note.Text, "a" + CrLf + "b" + CrLf + "c");
}

TEST_F(NoteDialogTest, TypingAndPastingStopAtTheLimitOutsideSurrogatePairs)
{
    TFormNew* dialog = OpenDialog(nfmNew, MakeNote("", ""));
    // Text set by the program is not limited: a long stored text shows whole.
    const QString longText(5000, u'x');
    dialog->Memo1->SetText(longText);
    EXPECT_EQ(dialog->Memo1->Length(), 5000);
    QTest::keyClicks(dialog->Memo1, "y");
    EXPECT_EQ(dialog->Memo1->Length(), 5000);

    dialog->Memo1->SetText(QString(tvNoteMemo::MaxLength - 3, u'a'));
    dialog->Memo1->moveCursor(QTextCursor::End);
    QMimeData pasted;
    pasted.setText(QStringLiteral("bb") + QString::fromUtf8("\xF0\x9F\x98\x80")); // "bb" and one emoji
    dialog->Memo1->insertFromMimeData(&pasted);
    EXPECT_EQ(dialog->Memo1->Length(), tvNoteMemo::MaxLength - 1);
    QTest::keyClicks(dialog->Memo1, "cd");
    EXPECT_EQ(dialog->Memo1->Length(), tvNoteMemo::MaxLength);
    // A line end takes two units and does not fit into the last one.
    dialog->Memo1->SetText(QString(tvNoteMemo::MaxLength - 1, u'a'));
    dialog->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(dialog->Memo1, Qt::Key_Return);
    EXPECT_EQ(dialog->Memo1->Length(), tvNoteMemo::MaxLength - 1);
}

TEST_F(NoteDialogTest, TabsAndTypedEmojiStopAtTheLimit)
{
    TFormNew* dialog = OpenDialog(nfmNew, MakeNote("", ""));
    dialog->Memo1->setFocus();
    dialog->Memo1->SetText(QString(tvNoteMemo::MaxLength, u'a'));
    dialog->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(dialog->Memo1, Qt::Key_Tab);
    EXPECT_EQ(dialog->Memo1->Length(), tvNoteMemo::MaxLength);
    // One unit left: an emoji typed as one key takes two and does not fit.
    dialog->Memo1->SetText(QString(tvNoteMemo::MaxLength - 1, u'a'));
    dialog->Memo1->moveCursor(QTextCursor::End);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
    QApplication::sendEvent(dialog->Memo1, &typed);
    EXPECT_EQ(dialog->Memo1->Length(), tvNoteMemo::MaxLength - 1);
    dialog->Memo1->SetText(QString(tvNoteMemo::MaxLength - 2, u'a'));
    dialog->Memo1->moveCursor(QTextCursor::End);
    QKeyEvent again(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
    QApplication::sendEvent(dialog->Memo1, &again);
    EXPECT_EQ(dialog->Memo1->Length(), tvNoteMemo::MaxLength);
    EXPECT_TRUE(dialog->Memo1->Text().endsWith(emoji));
}

TEST_F(NoteDialogTest, TabInTheMemoGoesOnToTheNextControl)
{
    TFormNew* dialog = OpenDialog(nfmNew, MakeNote("Header", "text"));
    dialog->Memo1->setFocus();
    const QString before = dialog->Memo1->Text();
    QTest::keyClick(dialog->Memo1, Qt::Key_Tab);
    EXPECT_EQ(dialog->Memo1->Text(), before);
}

TEST_F(NoteDialogTest, AlignmentNeverWrittenShowsCentreAndLeft)
{
    for (const uint8_t valid : {uint8_t(0), uint8_t(9)}) {
        tvOneNote note = MakeNote("H", "T");
        note.Alarm.Block().SetAlignmentValid(valid);
        note.Alarm.Block().SetHeaderAlignment(valid);
        note.Alarm.Block().SetTextAlignment(valid);
        TFormNew* dialog = OpenDialog(nfmDefaultNote, note);
        EXPECT_EQ(dialog->HeaderAlignImage(), 1);
        EXPECT_EQ(dialog->TextAlignImage(), 3);
        dialog->Button1Click();
        EXPECT_EQ(dialog->Note.Alarm.Block().AlignmentValid(), 1);
        EXPECT_EQ(dialog->Note.Alarm.Block().HeaderAlignment(), 2);
        EXPECT_EQ(dialog->Note.Alarm.Block().TextAlignment(), 1);
        dialog->N3Click();
        dialog->Centeralign1Click();
        dialog->Button1Click();
        EXPECT_EQ(dialog->Note.Alarm.Block().HeaderAlignment(), 3);
        EXPECT_EQ(dialog->Note.Alarm.Block().TextAlignment(), 2);
        dialog->Button2->click();
    }
}

TEST_F(NoteDialogTest, ColourSchemesMatchPresetsOrOther)
{
    tvOneNote note = MakeNote("H", "T");
    const tvColorScheme preset = Vars().ColorSchemes[3];
    note.BackColor = preset.Back;
    note.HeaderColor = preset.Header;
    note.TextColor = preset.Text;
    TFormNew* dialog = OpenDialog(nfmNew, note);
    EXPECT_EQ(dialog->ComboBox1->currentIndex(), 3);
    dialog->Button2->click();

    note.BackColor = 0x123456;
    note.HeaderColor = 0x654321;
    note.TextColor = 0x010203;
    dialog = OpenDialog(nfmNew, note);
    EXPECT_EQ(dialog->ComboBox1->currentIndex(), TFormNew::SchemeOther);
    EXPECT_EQ(Vars().CustomScheme.Back, 0x123456);
    dialog->Button1->click();
    // OK saved the settings with the custom scheme: a reload brings it back.
    Vars().CustomScheme = tvColorScheme{};
    Vars().LoadSettings();
    EXPECT_EQ(Vars().CustomScheme.Back, 0x123456);
    EXPECT_EQ(Vars().CustomScheme.Header, 0x654321);
    EXPECT_EQ(Vars().CustomScheme.Text, 0x010203);
}

TEST_F(NoteDialogTest, SwatchTakesTheChosenColourThroughTheBracket)
{
    TFormNew* dialog = OpenDialog(nfmNew, MakeNote("H", "T"));
    std::vector<bool> topmostDuring;
    dialog->ColorAnswer = [&](int32_t start) -> std::optional<int32_t> {
        EXPECT_EQ(start, TFormNew::SwatchColor(dialog->Edit9));
        topmostDuring.push_back(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        return 0x00FF00;
    };
    QTest::mouseClick(dialog->Edit9, Qt::LeftButton);
    EXPECT_EQ(TFormNew::SwatchColor(dialog->Edit9), 0x00FF00);
    ASSERT_EQ(topmostDuring.size(), 1u);
    EXPECT_FALSE(topmostDuring[0]);
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ComboBox1->currentIndex(), TFormNew::SchemeOther);
    dialog->ColorAnswer = [](int32_t) { return std::optional<int32_t>(); };
    QTest::mouseClick(dialog->Edit9, Qt::LeftButton);
    EXPECT_EQ(TFormNew::SwatchColor(dialog->Edit9), 0x00FF00);
}

TEST_F(NoteDialogTest, ChosenSkinColoursStayWhenSkinsAreClearedAgain)
{
    ASSERT_GE(Notes().Skins.size(), 2u);
    const TSkin& skin = *Notes().Skins[1];
    TFormNew* dialog = OpenDialog(nfmNew, MakeNote("H", "T"));
    dialog->PageControl3->setCurrentWidget(dialog->TabSheet11);
    EXPECT_FALSE(dialog->CheckBox5->isChecked());
    EXPECT_FALSE(dialog->ComboBox3->isEnabled());
    QTest::mouseClick(dialog->CheckBox5, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(dialog->Note.Alarm.Block().UseSkin(), 1);
    dialog->ComboBox3->setCurrentIndex(1);
    dialog->ComboBox3Change();
    EXPECT_EQ(TFormNew::SwatchColor(dialog->Edit8), skin.BackColor);
    QTest::mouseClick(dialog->CheckBox5, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(dialog->Note.Alarm.Block().UseSkin(), 0);
    dialog->Button1Click();
    EXPECT_EQ(dialog->Note.BackColor, skin.BackColor);
    EXPECT_EQ(dialog->Note.HeaderColor, skin.HeaderColor);
    EXPECT_EQ(dialog->Note.TextColor, skin.TextColor);
    EXPECT_EQ(dialog->Note.Alarm.Block().UseSkin(), 0);
}

TEST_F(NoteDialogTest, SkinIndexOutsideTheListShowsNoSkin)
{
    for (const int32_t index : {-1, 99}) {
        SCOPED_TRACE(index);
        tvOneNote note = MakeNote("H", "T");
        note.Alarm.Block().SetUseSkin(1);
        note.Alarm.Block().SetSkinIndex(index);
        TFormNew* dialog = OpenDialog(nfmDefaultNote, note);
        EXPECT_TRUE(dialog->CheckBox5->isChecked());
        EXPECT_EQ(dialog->ComboBox3->currentIndex(), -1);
        EXPECT_EQ(dialog->SkinSample().pixelColor(100, 26), QColor(Qt::white));
        dialog->Button1Click();
        EXPECT_EQ(dialog->Note.Alarm.Block().SkinIndex(), -1);
        EXPECT_EQ(dialog->Note.Alarm.Block().UseSkin(), 1);
        dialog->Button2->click();
    }
}

TEST_F(NoteDialogTest, SoundSwitchFillsTheDefaultAndKeepsTheName)
{
    FakeSoundService sounds;
    ScopedSoundService redirect(&sounds);
    tvOneNote note = MakeNote("H", "T");
    note.PlaySound = 0;
    TFormNew* dialog = OpenDialog(nfmDefaultNote, note);
    dialog->PageControl3->setCurrentWidget(dialog->TabSheet11);
    EXPECT_FALSE(dialog->Edit1->isEnabled());
    QTest::mouseClick(dialog->CheckBox2, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(dialog->Note.PlaySound, 1);
    EXPECT_EQ(dialog->Edit1->text(), Vars().Sounds[MVARS::SoundDefault]);
    EXPECT_TRUE(dialog->Button4->isEnabled());
    dialog->Button4->click();
    EXPECT_EQ(sounds.Played, std::vector<QString>{Vars().Sounds[MVARS::SoundDefault]});

    dialog->OpenFileAnswer = [](const QString& title, const QString&) {
        EXPECT_EQ(title, "Select Wave file");
        return std::optional<QString>("/tmp/ding.wav");
    };
    dialog->Button3->click();
    QTest::mouseClick(dialog->CheckBox2, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(dialog->Note.PlaySound, 0);
    dialog->Button1Click();
    EXPECT_EQ(dialog->Note.SoundFile, "/tmp/ding.wav");
    EXPECT_EQ(dialog->Note.PlaySound, 0);
}

TEST_F(NoteDialogTest, SoundOnWithoutAFileShowsTheDefaultSound)
{
    tvOneNote note = MakeNote("H", "T");
    note.PlaySound = 1;
    note.SoundFile.clear();
    TFormNew* dialog = OpenDialog(nfmNew, note);
    EXPECT_TRUE(dialog->CheckBox2->isChecked());
    EXPECT_EQ(dialog->Edit1->text(), Vars().Sounds[MVARS::SoundDefault]);
    EXPECT_TRUE(dialog->Edit1->isEnabled());
    EXPECT_TRUE(dialog->Button3->isEnabled());
    EXPECT_TRUE(dialog->Button4->isEnabled());
}

TEST_F(NoteDialogTest, SmallStoredHeightsAreSizeClasses)
{
    struct Case {
        int32_t Height, Width, ExpectedHeight;
    };
    int32_t w0 = 0, h0 = 0, w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    Vars().GetDefaultNoteSize(0, w0, h0);
    Vars().GetDefaultNoteSize(1, w1, h1);
    Vars().GetDefaultNoteSize(2, w2, h2);
    EXPECT_EQ(QSize(w1, h1), QSize(480, 270));
    EXPECT_EQ(QSize(w2, h2), QSize(640, 360));
    const Case cases[] = {{0, w0, h0}, {1, w1, h1}, {2, w2, h2}, {30, w2, h2}, {59, w2, h2}, {-5, w0, h0}, {60, 200, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Height);
        tvOneNote note = MakeNote("H", "T");
        note.Width = 200;
        note.Height = c.Height;
        TFormNew* dialog = OpenDialog(nfmDefaultNote, note);
        EXPECT_EQ(dialog->Note.Width, c.Width);
        EXPECT_EQ(dialog->Note.Height, c.ExpectedHeight);
        dialog->Button2->click();
    }
}

TEST_F(NoteDialogTest, OkOnANewNoteAddsOneNote)
{
    const int32_t before = Notes().Count();
    TFormNew* dialog = OpenDialog(nfmNew, *Vars().DefaultNote);
    dialog->Memo1->setFocus();
    dialog->Memo1->clear();
    QTest::keyClicks(dialog->Memo1, "Typed header");
    QTest::keyClick(dialog->Memo1, Qt::Key_Return);
    QTest::keyClicks(dialog->Memo1, "typed text");
    QTest::keyClick(dialog->Memo1, Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_EQ(Notes().Count(), before + 1);
    const tvNoteList& added = *Notes().Notes.back();
    EXPECT_EQ(added.Note.Header, "Typed header");
    EXPECT_EQ(added.Note.Text, "typed text");
    EXPECT_EQ(added.Note.RemindLaterTicks, -1);
    EXPECT_DOUBLE_EQ(added.Note.DT_Create.GetDate() + added.Note.DT_Create.GetTime(), Time.Now());
    EXPECT_EQ(Panel.DueChecks, 1);
    EXPECT_TRUE(Panel.Dialogs.empty());
    Settle();
    EXPECT_TRUE(Open.back().isNull());
}

TEST_F(NoteDialogTest, EditModesUpdateAndTheDefaultNoteStoresNothing)
{
    const QByteArray uid = StoreNote(MakeNote("Old", "text"));
    TFormNew* dialog = OpenDialog(nfmEditFromWindow, Stored(uid).Note);
    dialog->Memo1->SetText("New" + CrLf + "words");
    dialog->Button1->click();
    EXPECT_EQ(Stored(uid).Note.Header, "New");
    EXPECT_EQ(Stored(uid).Note.Text, "words");
    EXPECT_EQ(Stored(uid).Note.RemindLaterTicks, -1);

    const int32_t count = Notes().Count();
    tvOneNote templateNote = MakeNote("T", "x");
    int result = -1;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TFormNew*>(w); d && d->isVisible() && d->Mode == nfmDefaultNote) {
                d->Memo1->SetText("Changed" + CrLf);
                d->Button1->click();
            }
    });
    result = RunDefaultNoteDialog(Panel.PanelWidget(), templateNote);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(templateNote.Header, "Changed");
    EXPECT_EQ(Notes().Count(), count);
    EXPECT_EQ(Stored(uid).Note.Header, "New");
}

TEST_F(NoteDialogTest, CancelStoresNothingYetReschedulesInEditModes)
{
    const QByteArray uid = StoreNote(MakeNote("Keep", "me"));
    tvNoteList entry = Stored(uid);
    entry.Shown = 1;
    entry.ClosedByUser = 1;
    Notes().UpdateNote(uid, entry);
    ASSERT_EQ(Notes().Flush(), 0);
    NotesDbTest::RawDb raw(Core->Vars->NotesDbPath);
    const QByteArray rowsBefore = raw.Text("SELECT group_concat(hex(DATA)) FROM NotesDB");

    TFormNew* dialog = OpenDialog(nfmEditFromWindow, Stored(uid).Note);
    dialog->Memo1->SetText("Changed" + CrLf);
    QTest::keyClick(dialog->Memo1, Qt::Key_Escape);
    EXPECT_TRUE(dialog->Closed());
    EXPECT_EQ(Stored(uid).Note.Header, "Keep");
    EXPECT_EQ(Stored(uid).Shown, 0);
    EXPECT_EQ(Stored(uid).InEditor, 0);
    EXPECT_EQ(Stored(uid).ClosedByUser, 0);
    EXPECT_EQ(Panel.DueChecks, 1);
    EXPECT_EQ(Panel.Removed, 1);

    TFormNew* fresh = OpenDialog(nfmNew, MakeNote("Not", "stored"));
    fresh->close();
    EXPECT_EQ(Panel.DueChecks, 2);
    ASSERT_EQ(Notes().Flush(), 0);
    EXPECT_EQ(raw.Text("SELECT count(*) FROM NotesDB"), "1");
    EXPECT_EQ(raw.Text("SELECT group_concat(hex(DATA)) FROM NotesDB"), rowsBefore);

    // Closed by the panel: unlisted without the bracket, and no due check.
    TFormNew* edited = OpenDialog(nfmEditFromEditor, Stored(uid).Note);
    const int locks = Panel.Locks;
    edited->SetClosedByMainForm();
    edited->CloseDialog();
    EXPECT_EQ(Panel.DueChecks, 2);
    EXPECT_EQ(Panel.Locks, locks);
    EXPECT_TRUE(Panel.Dialogs.empty());
}

TEST_F(NoteDialogTest, TypedSizesBelowTheSmallestAreStoredAsTheSmallest)
{
    for (const char* typed : {"0", "-99", "59"}) {
        SCOPED_TRACE(typed);
        const QByteArray uid = StoreNote(MakeNote("H", "T"));
        TFormNew* dialog = OpenDialog(nfmEditFromWindow, Stored(uid).Note);
        dialog->TntEdit1->setText(typed);
        dialog->TntEdit2->setText(typed);
        dialog->Button1->click();
        EXPECT_EQ(Stored(uid).Note.Width, 60);
        EXPECT_EQ(Stored(uid).Note.Height, 60);
        TFormNew* again = OpenDialog(nfmEditFromWindow, Stored(uid).Note);
        EXPECT_EQ(again->Note.Height, 60);
        again->Button2->click();
    }
}

TEST_F(NoteDialogTest, OkRunsOncePerDialog)
{
    const int32_t before = Notes().Count();
    TFormNew* dialog = OpenDialog(nfmNew, MakeNote("Once", "only"));
    // The due check pumps events: a second click and Shift+Enter arrive during the close.
    Panel.DuringDueCheck = [&] {
        dialog->Button1->click();
        QTest::keyClick(dialog->Memo1, Qt::Key_Return, Qt::ShiftModifier);
        dialog->close();
    };
    dialog->Button1->click();
    Panel.DuringDueCheck = nullptr;
    EXPECT_EQ(Notes().Count(), before + 1);
    EXPECT_EQ(Panel.DueChecks, 1);
    EXPECT_EQ(Panel.Removed, 1);
    EXPECT_EQ(Vars().OpenDialogCount, 0);
}

TEST_F(NoteDialogTest, ShiftEnterInTheDefaultNoteWritesAndStaysOpen)
{
    TFormNew* dialog = OpenDialog(nfmDefaultNote, MakeNote("Old", ""));
    dialog->Memo1->SetText("First" + CrLf);
    QTest::keyClick(dialog->Memo1, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(dialog->Note.Header, "First");
    EXPECT_TRUE(dialog->isVisible());
    dialog->Memo1->SetText("Second" + CrLf);
    QTest::keyClick(dialog->CheckBox1, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(dialog->Note.Header, "Second");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->Closed());
    EXPECT_EQ(Panel.DueChecks, 0);
}

TEST_F(NoteDialogTest, ShiftEnterInTheSizeEditsAndSwatchesIsNoOk)
{
    const int32_t before = Notes().Count();
    TFormNew* dialog = OpenDialog(nfmNew, MakeNote("H", "T"));
    for (QWidget* control : std::initializer_list<QWidget*>{dialog->TntEdit1, dialog->TntEdit2, dialog->TntEdit3,
                                                            dialog->TntEdit4, dialog->Edit8}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_FALSE(dialog->Closed());
    }
    EXPECT_EQ(Notes().Count(), before);
    // Shift+Enter in a control that takes the form's key handler is OK, once.
    dialog->CheckBox1->setFocus();
    QTest::keyClick(dialog->CheckBox1, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(dialog->Closed());
    EXPECT_EQ(Notes().Count(), before + 1);
}

TEST_F(NoteDialogTest, DialogClosedWhileACommonDialogWaitsIsLeftAlone)
{
    // The common dialogs and the failure box pump events: the panel may close and free the
    // dialog meanwhile (shut-down, the note's window destroyed).
    auto closeAndFree = [](TFormNew* dialog) {
        dialog->SetClosedByMainForm();
        dialog->CloseDialog();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    QPointer<TFormNew> dialog = OpenDialog(nfmNew, MakeNote("H", "T"));
    dialog->ColorAnswer = [&](int32_t) -> std::optional<int32_t> {
        closeAndFree(dialog);
        return 0x00FF00;
    };
    dialog->Edit8Click(dialog->Edit9);
    EXPECT_TRUE(dialog.isNull());

    dialog = OpenDialog(nfmNew, MakeNote("H", "T"));
    dialog->OpenFileAnswer = [&](const QString&, const QString&) -> std::optional<QString> {
        closeAndFree(dialog);
        return QStringLiteral("/tmp/ding.wav");
    };
    dialog->Button3Click();
    EXPECT_TRUE(dialog.isNull());

    dialog = OpenDialog(nfmNew, MakeNote("H", "T"));
    ASSERT_EQ(Notes().Close(), 0);
    dialog->ErrorBoxAnswer = [&](const QString&, const QString&) { closeAndFree(dialog); };
    dialog->Button1Click();
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(NoteDialogTest, NoteDeletedWhileEditedIsStoredAnew)
{
    const QByteArray uid = StoreNote(MakeNote("Going", "away"));
    const int32_t before = Notes().Count();
    TFormNew* dialog = OpenDialog(nfmEditFromWindow, Stored(uid).Note);
    ASSERT_EQ(Notes().DeleteNote(uid), 0);
    dialog->Memo1->SetText("Typed" + CrLf + "text" + CrLf);
    dialog->Button1->click();
    EXPECT_TRUE(FailureBoxes.empty());
    EXPECT_EQ(Notes().Count(), before);
    const tvNoteList& added = *Notes().Notes.back();
    EXPECT_NE(added.Note.UID, uid);
    EXPECT_EQ(added.Note.Header, "Typed");
    EXPECT_EQ(added.Note.Text, "text");
    QTest::qWait(1);
    EXPECT_EQ(Panel.CloseCalls, 0);
}

TEST_F(NoteDialogTest, FailingAddShowsTheFailureBoxAndEndsTheProgram)
{
    TFormNew* dialog = OpenDialog(nfmNew, MakeNote("H", "T"));
    ASSERT_EQ(Notes().Close(), 0);
    dialog->Button1->click();
    ASSERT_EQ(FailureBoxes.size(), 1u);
    EXPECT_EQ(FailureBoxes[0], "Internal error 0x01 (Error writing to file). Program will be closed.");
    EXPECT_TRUE(dialog->Closed());
    EXPECT_EQ(Panel.CloseCalls, 0);
    QTest::qWait(1);
    EXPECT_EQ(Panel.CloseCalls, 1);
}

TEST_F(NoteDialogTest, BadStoredValuesAndNoScreensOpenSafely)
{
    tvOneNote note = MakeNote(QString(5000, u'h'), QString(5000, u't'));
    note.Height = -5;
    note.Left = INT32_MAX;
    note.Top = INT32_MIN;
    note.Alarm.Block().SetUseSkin(1);
    note.Alarm.Block().SetSkinIndex(-7);
    Screens.SetMonitors({});
    TFormNew* dialog = OpenDialog(nfmNew, note);
    EXPECT_EQ(dialog->MonitorIndex, -1);
    dialog->Button1->click();
    EXPECT_TRUE(dialog->Closed());
}

} // namespace
