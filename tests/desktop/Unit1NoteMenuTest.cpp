#include "Unit1.h"

#include "DesktopFakes.h"

#include "MVARS.h"
#include "Note_List.h"
#include "PowerService.h"
#include "SelLang.h"
#include "ScreenList.h"
#include "SoundService.h"
#include "SystemFolders.h"
#include "TCloseForm.h"
#include "TFRemind.h"
#include "VieF.h"
#include "tvNoteMemo.h"
#include "tvNotesMainClasses.h"
#include "tvScheduleBlock.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace DesktopFakes;

namespace {

QStringList Texts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// A fake window that records the commands the menu hands to it.
class CommandWindow : public FakeNoteWindow {
public:
    CommandWindow(WindowSet* alive, std::vector<std::string>* log) : FakeNoteWindow(alive), Log(log) {}
    void CloseNote() override { Log->push_back("close " + Note.Header.toStdString()); }
    void DeleteNote() override { Log->push_back("delete " + Note.Header.toStdString()); }
    void ToggleHideToEdge() override { Log->push_back("hide " + Note.Header.toStdString()); }
    void EditInDialog() override { Log->push_back("edit " + Note.Header.toStdString()); }
    void ToggleLockTransparency() override
    {
        LockTransparency = !LockTransparency;
        Log->push_back("lock " + Note.Header.toStdString());
    }
    std::vector<std::string>* Log;
};

class NoteMenuTest : public ::testing::Test {
protected:
    FakeScreenList Screens = FakeScreenList::SingleMonitor(1920, 1040, 40);
    ScopedScreenList RedirectScreens{&Screens};
    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders Scoped{&Folders};
    FakeClock Time{At(2025, 3, 10, 12, 0, 0)};
    FakePowerService Power;
    ScopedPowerService RedirectPower{&Power};
    FakeSoundService Sound;
    ScopedSoundService RedirectSound{&Sound};
    WindowSet Alive;
    std::unique_ptr<TForm1> Panel;
    MVARS* Vars = nullptr;
    std::vector<std::string> Commands;

    void SetUp() override
    {
        tvNotesMainClasses core;
        ASSERT_FALSE(core.Vars->QuitRequested);
        UpdateRunCounter();
    }

    void TearDown() override
    {
        Panel.reset();
        Form1 = nullptr;
    }

    // A panel on the fake clock with its timer stopped; its note windows are fakes unless
    // real ones are asked for.
    void Start(bool realWindows = false)
    {
        Panel = std::make_unique<TForm1>();
        Form1 = Panel.get();
        Panel->ReminderSide->SetClock(&Time);
        if (!realWindows) {
            Panel->ReminderSide->WindowMaker = [this] {
                auto window = std::make_unique<CommandWindow>(&Alive, &Commands);
                window->Vars = Panel->Vars();
                window->Notes = Panel->Notes();
                return window;
            };
        }
        // No test waits on a modal loop it did not ask for.
        Panel->RemindDialogRunner = [](TFRemind&) {
            ADD_FAILURE() << "the reminder dialog opened";
            return int(QDialog::Rejected);
        };
        Panel->FormCreate();
        Panel->Timer1->stop();
        Vars = Panel->Vars();
        Vars->AskBeforeClose = false;
        Vars->UseAnimation = false;
        Panel->LastTick = Time.Now();
        Panel->LastScan = Time.Now();
    }

    TNote& Notes() { return *Panel->Notes(); }

    // A note that is never due, its window open and the note made the current one.
    QByteArray OpenNote(const std::function<void(tvOneNote&)>& change = {})
    {
        tvOneNote note;
        note.Header = "note";
        note.Left = 300;
        note.Top = 200;
        note.Width = 200;
        note.Height = 100;
        note.RemindLaterTicks = -1;
        note.BackColor = Vars->ColorSchemes[0].Back;
        note.HeaderColor = Vars->ColorSchemes[0].Header;
        note.TextColor = Vars->ColorSchemes[0].Text;
        note.Alarm.SetQuickCode(tvQuickAlarm::CodeExtended);
        tvScheduleBlock(note.Alarm.Schedule).SetQuickSubMode(tvQuickAlarm::SubModeDontShow);
        if (change) change(note);
        const QByteArray uid = Notes().AddNewNote(note);
        Panel->Reminders->OpenNoteWindow(uid, false);
        Panel->CurrentNoteId = uid;
        return uid;
    }

    tvNoteWindowOps* WindowOf(const QByteArray& uid)
    {
        AList* entry = nullptr;
        if (Panel->Reminders->FindNoteWindow(uid, entry) != tvReminderLoop::Ok || !entry) return nullptr;
        return entry->Window.get();
    }

    tvNoteList Record(const QByteArray& uid)
    {
        tvNoteList record;
        EXPECT_EQ(Notes().GetNote(uid, record), TNote::Ok);
        return record;
    }

    // The index in ImageList4 whose picture the item shows; -1 for none.
    int ImageOf(const QAction* item)
    {
        const QImage shown = item->icon().pixmap(14, 14).toImage().convertToFormat(QImage::Format_ARGB32);
        const tvImageList& list = Panel->ImageList4Ptr;
        for (int i = 0; i < list.Count(); ++i)
            if (list.Images[size_t(i)].convertToFormat(QImage::Format_ARGB32) == shown) return i;
        return -1;
    }

    QAction* Checked(const QMenu* menu)
    {
        QAction* found = nullptr;
        for (QAction* a : menu->actions())
            if (a->isChecked()) {
                EXPECT_EQ(found, nullptr) << "two checked items";
                found = a;
            }
        return found;
    }

    void Tick(TDateTime at)
    {
        Time.Set(at);
        Panel->Reminders->Timer1Timer();
    }
};

// ---- the menu's structure and its preparation ----

TEST_F(NoteMenuTest, ItemsInOrder)
{
    Start();
    Panel->PopupMenu2Popup();
    EXPECT_EQ(Texts(Panel->PopupMenu2),
              QStringList({"Remind Later", "Edit Note", "Quick Editor", "-", "Header Alignment", "Text Alignment", "-",
                           "Save Notes Text To File...", "Print Note...", "Disable note transparency", "-", "Color",
                           "Skin", "-", "Hide", "Delete Permanently", "Close"}));
    EXPECT_EQ(Texts(Panel->Remindlater1),
              QStringList({"Default (15 min)", "5 min", "15 min", "30 min", "Choose date and time..."}));
    EXPECT_EQ(Texts(Panel->Headalignment1), QStringList({"Align Left", "Center", "Align Right"}));
    EXPECT_EQ(Texts(Panel->Textalignment1), QStringList({"Align Left", "Center", "Align Right"}));
    EXPECT_EQ(Texts(Panel->Color1), QStringList({"Yellow", "Blue", "Green", "Red", "Orange", "White", "Sky-blue",
                                                 "Violet", "Other"}));
    QStringList skins;
    for (const auto& skin : Notes().Skins) skins << QString::fromUtf8(skin->Name);
    EXPECT_EQ(Texts(Panel->Skin1), skins);
    EXPECT_EQ(skins.size(), 4);
    EXPECT_EQ(Texts(Panel->PopupMenu3),
              QStringList({"&Undo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-", "Select &All"}));
    EXPECT_EQ(Panel->Cut1->statusTip(), "Cuts the selection and puts it on the Clipboard");
    for (QAction* item : {Panel->Ontop1, Panel->Quickedit1, Panel->AlignLeft1, Panel->AlignRight2,
                          Panel->Exporttotext1, Panel->Printnote1, Panel->LockTransparency1, Panel->Hidenote1,
                          Panel->Permanentlydelete1, Panel->Close2, Panel->Color1->actions().at(8),
                          Panel->Skin1->actions().at(0)})
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
}

TEST_F(NoteMenuTest, DefaultIntervalAndReminderMarks)
{
    Start();
    const std::pair<int32_t, const char*> intervals[] = {
        {90000, "Default (1 min)"}, {0, "Default (0 min)"}, {std::numeric_limits<int32_t>::max(), "Default (35791 min)"}};
    for (const auto& [ms, text] : intervals) {
        Vars->RemindInterval = ms;
        Panel->PopupMenu2Popup();
        EXPECT_EQ(Panel->N5min1->text(), text) << "without a window";
    }
    const QByteArray uid = OpenNote([](tvOneNote& n) { n.Alarm.Block().SetReminderOn(1); });
    Panel->PopupMenu2Popup();
    EXPECT_EQ(Panel->Remindlater1->title(), "Remind Later [Enabled]");
    EXPECT_EQ(Panel->PopupMenu2->defaultAction(), Panel->Remindlater1->menuAction());
    EXPECT_EQ(Panel->Remindlater1->defaultAction(), Panel->Customdateandtime1);
    tvOneNote note;
    WindowOf(uid)->GetNote(note);
    note.Alarm.Block().SetReminderOn(0);
    WindowOf(uid)->SetNote(note);
    WindowOf(uid)->QuickEdit = true;
    Panel->PopupMenu2Popup();
    EXPECT_EQ(Panel->Remindlater1->title(), "Remind Later");
    EXPECT_EQ(Panel->PopupMenu2->defaultAction(), nullptr);
    EXPECT_EQ(Panel->Remindlater1->defaultAction(), nullptr);
    EXPECT_FALSE(Panel->Quickedit1->isEnabled());
}

struct AlignCase {
    const char* What;
    uint8_t Valid, Header, Text;
    int HeaderMarked, TextMarked; // 0 left, 1 centre, 2 right
    uint8_t StoredValid, StoredHeader, StoredText;
};

TEST_F(NoteMenuTest, AlignmentMarks)
{
    Start();
    ASSERT_GE(Panel->ImageList4Ptr.Count(), 17);
    const AlignCase cases[] = {
        {"never set", 0, 0, 0, 1, 0, 1, 2, 1},
        {"left, right, centre", 1, 3, 2, 2, 1, 1, 3, 2},
        {"bytes 0, 4, 255", 1, 4, 255, 1, 0, 1, 4, 255},
        {"valid byte 255 counts as unset", 255, 3, 3, 1, 0, 1, 2, 1},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.What);
        const QByteArray uid = OpenNote([&](tvOneNote& n) {
            tvScheduleBlock b = n.Alarm.Block();
            b.SetAlignmentValid(c.Valid);
            b.SetHeaderAlignment(c.Header);
            b.SetTextAlignment(c.Text);
        });
        Panel->PopupMenu2Popup();
        QAction* header[] = {Panel->AlignLeft1, Panel->Center1, Panel->AlignRight1};
        QAction* text[] = {Panel->AlignLeft2, Panel->Center2, Panel->AlignRight2};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ImageOf(header[i]), 11 + i + (i == c.HeaderMarked ? 3 : 0)) << "header " << i;
            EXPECT_EQ(ImageOf(text[i]), 11 + i + (i == c.TextMarked ? 3 : 0)) << "text " << i;
        }
        const tvNoteList record = Record(uid);
        const tvScheduleBlockView stored = record.Note.Alarm.Block();
        EXPECT_EQ(stored.AlignmentValid(), c.StoredValid);
        EXPECT_EQ(stored.HeaderAlignment(), c.StoredHeader);
        EXPECT_EQ(stored.TextAlignment(), c.StoredText);
        EXPECT_EQ(ImageOf(Panel->Close2), 0);
        EXPECT_EQ(ImageOf(Panel->Remindlater1->menuAction()), 2);
    }
}

TEST_F(NoteMenuTest, ColourAndSkinMarks)
{
    Start();
    Vars->ColorSchemes[6] = Vars->ColorSchemes[3];
    const auto colours = [this](int scheme) {
        return [this, scheme](tvOneNote& n) {
            n.BackColor = Vars->ColorSchemes[size_t(scheme)].Back;
            n.HeaderColor = Vars->ColorSchemes[size_t(scheme)].Header;
            n.TextColor = Vars->ColorSchemes[size_t(scheme)].Text;
        };
    };
    OpenNote(colours(3));
    Panel->PopupMenu2Popup();
    EXPECT_TRUE(Panel->Color1->menuAction()->isChecked());
    EXPECT_FALSE(Panel->Skin1->menuAction()->isChecked());
    EXPECT_EQ(Checked(Panel->Color1), Panel->Color1->actions().at(3));
    EXPECT_EQ(Checked(Panel->Skin1), nullptr);

    OpenNote([](tvOneNote& n) { n.BackColor = 0x123456; });
    Panel->PopupMenu2Popup();
    EXPECT_EQ(Checked(Panel->Color1), Panel->Color1->actions().at(8));

    OpenNote([](tvOneNote& n) {
        n.Alarm.Block().SetUseSkin(1);
        n.Alarm.Block().SetSkinIndex(2);
    });
    Panel->PopupMenu2Popup();
    EXPECT_FALSE(Panel->Color1->menuAction()->isChecked());
    EXPECT_TRUE(Panel->Skin1->menuAction()->isChecked());
    EXPECT_EQ(Checked(Panel->Color1), nullptr);
    ASSERT_NE(Checked(Panel->Skin1), nullptr);
    EXPECT_EQ(Checked(Panel->Skin1)->text(), "School");

    for (const int32_t index : {7, -1, std::numeric_limits<int32_t>::max()}) {
        OpenNote([index](tvOneNote& n) {
            n.Alarm.Block().SetUseSkin(2);
            n.Alarm.Block().SetSkinIndex(index);
        });
        Panel->PopupMenu2Popup();
        EXPECT_TRUE(Panel->Skin1->menuAction()->isChecked()) << index;
        EXPECT_EQ(Checked(Panel->Skin1), nullptr) << index;
        EXPECT_EQ(Checked(Panel->Color1), nullptr) << index;
    }
}

TEST_F(NoteMenuTest, LockMarkAndNoWindowKeepsMarks)
{
    Start();
    const QByteArray uid = OpenNote();
    WindowOf(uid)->LockTransparency = true;
    Panel->PopupMenu2Popup();
    EXPECT_TRUE(Panel->LockTransparency1->isChecked());
    // The note went: the menu opens with the marks of its last use and stores nothing.
    Panel->Reminders->CloseNoteWindow(uid);
    const int32_t before = Record(uid).Note.Alarm.Block().AlignmentValid();
    Panel->PopupMenu2Popup();
    EXPECT_TRUE(Panel->LockTransparency1->isChecked());
    EXPECT_EQ(Record(uid).Note.Alarm.Block().AlignmentValid(), before);
}

// ---- colour, skin and alignment commands ----

TEST_F(NoteMenuTest, ColourSkinAndAlignmentCommands)
{
    Start();
    const QByteArray uid = OpenNote([](tvOneNote& n) { n.Alarm.Block().SetSkinIndex(2); });
    QAction* blue = Panel->Color1->actions().at(1);
    blue->trigger();
    tvNoteList r = Record(uid);
    EXPECT_EQ(r.Note.BackColor, 0xFFDCB9);
    EXPECT_EQ(r.Note.HeaderColor, 0xCF4510);
    EXPECT_EQ(r.Note.TextColor, 0x000000);
    EXPECT_EQ(r.Note.Alarm.Block().UseSkin(), 0);
    EXPECT_EQ(r.Note.Alarm.Block().SkinIndex(), 2);
    EXPECT_EQ(Checked(Panel->Color1), blue);
    EXPECT_EQ(WindowOf(uid)->Note.BackColor, 0xFFDCB9);

    // "Other" with the custom scheme left at its default, scheme 0.
    Panel->Color1->actions().at(8)->trigger();
    r = Record(uid);
    EXPECT_EQ(r.Note.BackColor, Vars->ColorSchemes[0].Back);
    EXPECT_EQ(r.Note.HeaderColor, Vars->ColorSchemes[0].Header);
    EXPECT_EQ(Checked(Panel->Color1), Panel->Color1->actions().at(8));
    Panel->PopupMenu2Popup();
    EXPECT_EQ(Checked(Panel->Color1), Panel->Color1->actions().at(0));

    // A skin keeps the note's own colours; a colour afterwards keeps the skin index.
    Panel->Color1->actions().at(3)->trigger();
    Panel->Skin1->actions().at(1)->trigger();
    r = Record(uid);
    EXPECT_EQ(r.Note.Alarm.Block().UseSkin(), 1);
    EXPECT_EQ(r.Note.Alarm.Block().SkinIndex(), 1);
    EXPECT_EQ(r.Note.BackColor, Vars->ColorSchemes[3].Back);
    EXPECT_TRUE(Panel->Skin1->menuAction()->isChecked());
    EXPECT_EQ(Checked(Panel->Skin1), Panel->Skin1->actions().at(1));
    EXPECT_EQ(Checked(Panel->Color1), nullptr);
    Panel->Color1->actions().at(2)->trigger();
    r = Record(uid);
    EXPECT_EQ(r.Note.Alarm.Block().UseSkin(), 0);
    EXPECT_EQ(r.Note.Alarm.Block().SkinIndex(), 1);
    EXPECT_EQ(r.Note.BackColor, Vars->ColorSchemes[2].Back);

    // Alignment: the other byte stays.
    tvOneNote note;
    WindowOf(uid)->GetNote(note);
    note.Alarm.Block().SetTextAlignment(2);
    WindowOf(uid)->SetNote(note);
    Panel->AlignRight1->trigger();
    r = Record(uid);
    EXPECT_EQ(r.Note.Alarm.Block().AlignmentValid(), 1);
    EXPECT_EQ(r.Note.Alarm.Block().HeaderAlignment(), 3);
    EXPECT_EQ(r.Note.Alarm.Block().TextAlignment(), 2);
    Panel->AlignLeft2->trigger();
    EXPECT_EQ(Record(uid).Note.Alarm.Block().TextAlignment(), 1);
    EXPECT_EQ(Record(uid).Note.Alarm.Block().HeaderAlignment(), 3);
}

TEST_F(NoteMenuTest, NoCurrentWindowChangesNothing)
{
    Start();
    const QByteArray uid = OpenNote();
    const tvNoteList before = Record(uid);
    const auto all = [this] {
        Panel->Color1->actions().at(1)->trigger();
        Panel->Skin1->actions().at(1)->trigger();
        Panel->AlignRight1->trigger();
        Panel->Center2->trigger();
        Panel->ColorItemClick(-1);
        Panel->ColorItemClick(9);
        Panel->Customdateandtime1->trigger();
    };
    // Empty, unknown, closed but not yet swept, and deleted.
    for (const QByteArray& current : {QByteArray(), QByteArray("no such note")}) {
        Panel->CurrentNoteId = current;
        all();
    }
    Panel->CurrentNoteId = uid;
    WindowOf(uid)->CloseState = tvNoteWindowOps::CloseAgain;
    all();
    const tvNoteList after = Record(uid);
    EXPECT_EQ(after.Note.BackColor, before.Note.BackColor);
    EXPECT_FALSE(after.Note.Alarm.Schedule.IsDifferent(&before.Note.Alarm.Schedule));
    // A note deleted under its window is not brought back.
    WindowOf(uid)->CloseState = tvNoteWindowOps::CloseOpen;
    EXPECT_EQ(Notes().DeleteNote(uid), 0);
    Panel->RemindDialogRunner = [](TFRemind&) { return int(QDialog::Accepted); };
    all();
    EXPECT_EQ(WindowOf(uid), nullptr);
    tvNoteList gone;
    EXPECT_NE(Notes().GetNote(uid, gone), TNote::Ok);
}

// ---- the window commands ----

TEST_F(NoteMenuTest, ItemsRunTheWindowCommands)
{
    Start();
    const QByteArray a = OpenNote([](tvOneNote& n) { n.Header = "a"; });
    OpenNote([](tvOneNote& n) { n.Header = "b"; });
    Panel->CurrentNoteId = a;
    for (QAction* item : {Panel->Ontop1, Panel->Hidenote1, Panel->Permanentlydelete1, Panel->Close2,
                          Panel->LockTransparency1})
        item->trigger();
    EXPECT_EQ(Commands, (std::vector<std::string>{"edit a", "hide a", "delete a", "close a", "lock a"}));
    EXPECT_TRUE(Panel->LockTransparency1->isChecked());
    Panel->LockTransparency1->trigger();
    EXPECT_FALSE(Panel->LockTransparency1->isChecked());
    Panel->Quickedit1->trigger();
    EXPECT_EQ(static_cast<FakeNoteWindow*>(WindowOf(a))->QuickEdits, 1);
    // Without a current window nothing runs.
    Commands.clear();
    Panel->CurrentNoteId = "gone";
    for (QAction* item : {Panel->Ontop1, Panel->Quickedit1, Panel->Hidenote1, Panel->Permanentlydelete1,
                          Panel->Close2, Panel->LockTransparency1})
        item->trigger();
    EXPECT_TRUE(Commands.empty());
    EXPECT_EQ(static_cast<FakeNoteWindow*>(WindowOf(a))->QuickEdits, 1);
}

TEST_F(NoteMenuTest, MemoMenuEditsTheQuickEditMemo)
{
    Start(true);
    const QByteArray uid = OpenNote([](tvOneNote& n) {
        n.Header = "head";
        n.Text = "";
    });
    auto* window = dynamic_cast<NoteWindow*>(WindowOf(uid));
    ASSERT_NE(window, nullptr);
    window->StartQuickEdit();
    ASSERT_NE(window->Memo, nullptr);
    tvNoteMemo& memo = *window->Memo;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const auto selectAt = [&memo](int from, int length) {
        QTextCursor c = memo.textCursor();
        c.setPosition(from);
        c.setPosition(from + length, QTextCursor::KeepAnchor);
        memo.setTextCursor(c);
    };
    const auto popMemoMenu = [&] {
        Panel->CurrentNoteId.clear();
        Panel->ReminderSide->NoteCommand(*window, tvNoteWindowHost::CmdMemoMenu);
        EXPECT_TRUE(Panel->PopupMenu3->isVisible());
        Panel->PopupMenu3->hide();
        EXPECT_EQ(Panel->CurrentNoteId, uid);
    };
    memo.SetText("hello world");
    selectAt(0, 0);
    popMemoMenu();
    EXPECT_FALSE(Panel->Cut1->isEnabled());
    EXPECT_FALSE(Panel->Copy1->isEnabled());
    EXPECT_FALSE(Panel->Delete1->isEnabled());
    EXPECT_FALSE(Panel->Paste1->isEnabled());
    EXPECT_TRUE(Panel->Undo1->isEnabled());
    EXPECT_TRUE(Panel->SelectAll1->isEnabled());

    selectAt(6, 5);
    popMemoMenu();
    EXPECT_TRUE(Panel->Cut1->isEnabled());
    Panel->Cut1->trigger();
    EXPECT_EQ(memo.Text(), "hello ");
    EXPECT_EQ(clipboard->text(), "world");
    Panel->Undo1->trigger();
    EXPECT_EQ(memo.Text(), "hello world");
    selectAt(0, 5);
    Panel->Copy1->trigger();
    EXPECT_EQ(clipboard->text(), "hello");
    Panel->Delete1->trigger();
    EXPECT_EQ(memo.Text(), " world");
    popMemoMenu();
    EXPECT_TRUE(Panel->Paste1->isEnabled());
    Panel->Paste1->trigger();
    EXPECT_EQ(memo.Text(), "hello world");
    Panel->SelectAll1->trigger();
    EXPECT_EQ(memo.textCursor().selectedText(), "hello world");

    // A busy window opens no menu, nor does it make its note the current one.
    window->Lock();
    Panel->CurrentNoteId = "other";
    Panel->ReminderSide->NoteCommand(*window, tvNoteWindowHost::CmdMemoMenu);
    EXPECT_FALSE(Panel->PopupMenu3->isVisible());
    EXPECT_EQ(Panel->CurrentNoteId, "other");
    window->Unlock();
    Panel->CurrentNoteId = uid;

    // A pasted text of megabytes with NULs in it stops at the memo's limit.
    QString big(5000, QLatin1Char('x'));
    big[10] = QChar(0);
    clipboard->setText(big);
    memo.SetText("");
    Panel->Paste1->trigger();
    EXPECT_EQ(memo.Length(), tvNoteMemo::MaxLength);
    clipboard->setText(QString(1 << 20, QLatin1Char('y')) + QChar(0));
    memo.SetText("");
    Panel->Paste1->trigger();
    EXPECT_EQ(memo.Length(), tvNoteMemo::MaxLength);

    // No current window: the commands leave the memo alone.
    Panel->CurrentNoteId = "gone";
    Panel->SelectAll1->trigger();
    Panel->Delete1->trigger();
    EXPECT_EQ(memo.Length(), tvNoteMemo::MaxLength);
    clipboard->clear();
}

// ---- the reminder dialog ----

TEST_F(NoteMenuTest, ReminderDialogPlaceAndStart)
{
    Start();
    const std::pair<QPoint, QPoint> places[] = {
        {{300, 200}, {300, 200}}, {{1800, 900}, {1691, 715}}, {{-50, -30}, {-50, -30}}};
    for (const auto& [at, expected] : places) {
        OpenNote([at](tvOneNote& n) {
            n.Left = at.x();
            n.Top = at.y();
        });
        // The window keeps the note on the screen; the dialog goes by the window's note.
        tvOneNote note;
        WindowOf(Panel->CurrentNoteId)->GetNote(note);
        note.Left = at.x();
        note.Top = at.y();
        WindowOf(Panel->CurrentNoteId)->SetNote(note);
        QPoint shownAt;
        bool checked = true, enabled = true;
        QDate date;
        QTime time;
        Panel->RemindDialogRunner = [&](TFRemind& d) {
            EXPECT_EQ(Panel->RemindForm(), &d);
            EXPECT_EQ(d.size(), QSize(225, 321));
            d.show();
            shownAt = d.pos();
            checked = d.CheckBox1->isChecked();
            enabled = d.MonthCalendar1->isEnabled() || d.DateTimePicker1->isEnabled();
            date = d.MonthCalendar1->selectedDate();
            time = d.DateTimePicker1->time();
            EXPECT_EQ(d.windowTitle(), "Reminder");
            EXPECT_TRUE(d.CheckBox1->font().bold());
            EXPECT_EQ(d.focusWidget(), d.CheckBox1);
            d.CheckBox1->setChecked(true);
            EXPECT_TRUE(d.MonthCalendar1->isEnabled());
            EXPECT_TRUE(d.DateTimePicker1->isEnabled());
            d.Button2->click();
            return d.result();
        };
        Panel->Customdateandtime1Click();
        EXPECT_EQ(shownAt, expected);
        EXPECT_FALSE(checked);
        EXPECT_FALSE(enabled);
        EXPECT_EQ(date, QDate(2025, 3, 10));
        EXPECT_EQ(time, QTime(12, 0, 0));
        EXPECT_EQ(Panel->RemindForm(), nullptr);
        // Cancel leaves the window open and the note as it was.
        EXPECT_NE(WindowOf(Panel->CurrentNoteId), nullptr);
        EXPECT_EQ(Record(Panel->CurrentNoteId).Note.Alarm.Block().ReminderOn(), 0);
    }
}

TEST_F(NoteMenuTest, ShortBlocksAndDatesOutOfRange)
{
    Start();
    // A block shorter than 512 bytes is brought to its size on the first change.
    const QByteArray shortBlock = OpenNote([](tvOneNote& n) { n.Alarm.Schedule.SetSize(100); });
    Panel->PopupMenu2Popup();
    tvNoteList r = Record(shortBlock);
    EXPECT_EQ(r.Note.Alarm.Schedule.Size, 512);
    EXPECT_EQ(r.Note.Alarm.Block().AlignmentValid(), 1);

    const double dates[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            DateUtils::EncodeDate(9999, 12, 31) + 10000.0 * 366};
    for (const double date : dates) {
        SCOPED_TRACE(date);
        const QByteArray uid = OpenNote([date](tvOneNote& n) {
            n.Alarm.Block().SetReminderOn(1);
            n.Alarm.Block().SetReminderDate(date);
            n.Alarm.Block().SetReminderTime(date);
        });
        Panel->RemindDialogRunner = [](TFRemind& d) {
            d.show();
            EXPECT_TRUE(d.CheckBox1->isChecked());
            EXPECT_EQ(d.MonthCalendar1->selectedDate(), QDate(1899, 12, 30));
            EXPECT_EQ(d.DateTimePicker1->time(), QTime(0, 0));
            d.Button1->click();
            return d.result();
        };
        Panel->Customdateandtime1Click();
        const tvNoteList record = Record(uid);
        const tvScheduleBlockView b = record.Note.Alarm.Block();
        EXPECT_EQ(b.ReminderOn(), 1);
        EXPECT_EQ(b.ReminderDate(), DateUtils::EncodeDate(1899, 12, 30));
        EXPECT_EQ(b.ReminderTime(), 0.0);
    }
}

TEST_F(NoteMenuTest, ReminderDialogOkSetsTheReminder)
{
    Start();
    const QByteArray uid = OpenNote();
    const tvNoteWindowOps* window = WindowOf(uid);
    const std::shared_ptr<bool> gone = static_cast<const FakeNoteWindow*>(window)->Gone;
    Panel->RemindDialogRunner = [](TFRemind& d) {
        d.show();
        d.CheckBox1->setChecked(true);
        d.MonthCalendar1->setSelectedDate(QDate(2025, 3, 12));
        d.DateTimePicker1->setTime(QTime(8, 30, 0));
        d.Button1->click();
        return d.result();
    };
    Panel->Customdateandtime1Click();
    tvNoteList r = Record(uid);
    const tvScheduleBlockView b = r.Note.Alarm.Block();
    EXPECT_EQ(b.ReminderOn(), 1);
    EXPECT_EQ(b.ReminderDate(), 45728.0);
    EXPECT_DOUBLE_EQ(b.ReminderTime(), 8.5 / 24);
    EXPECT_EQ(r.Shown, 0);
    EXPECT_EQ(r.DuePending, 1);
    EXPECT_TRUE(*gone);
    EXPECT_EQ(WindowOf(uid), nullptr);

    Tick(At(2025, 3, 12, 8, 29, 50));
    EXPECT_EQ(WindowOf(uid), nullptr);
    Tick(At(2025, 3, 12, 8, 30, 0));
    ASSERT_NE(WindowOf(uid), nullptr);
    EXPECT_EQ(static_cast<FakeNoteWindow*>(WindowOf(uid))->Opens, 1);
    EXPECT_EQ(std::count(Sound.Played.begin(), Sound.Played.end(), Vars->Sounds[MVARS::SoundLate]), 0);
    EXPECT_EQ(Record(uid).Note.Alarm.Block().ReminderOn(), 0);

    // OK with the box cleared switches it off and keeps the date and time.
    Panel->CurrentNoteId = uid;
    tvOneNote note;
    WindowOf(uid)->GetNote(note);
    note.Alarm.Block().SetReminderOn(1);
    WindowOf(uid)->SetNote(note);
    Panel->RemindDialogRunner = [](TFRemind& d) {
        d.show();
        EXPECT_TRUE(d.CheckBox1->isChecked());
        EXPECT_EQ(d.MonthCalendar1->selectedDate(), QDate(2025, 3, 12));
        d.CheckBox1->setChecked(false);
        d.Button1->click();
        return d.result();
    };
    Panel->Customdateandtime1Click();
    r = Record(uid);
    EXPECT_EQ(r.Note.Alarm.Block().ReminderOn(), 0);
    EXPECT_EQ(r.Note.Alarm.Block().ReminderDate(), 45728.0);
    EXPECT_DOUBLE_EQ(r.Note.Alarm.Block().ReminderTime(), 8.5 / 24);
}

TEST_F(NoteMenuTest, ReminderAlreadyDueShowsTheNoteAgain)
{
    Start();
    const QByteArray uid = OpenNote();
    Panel->RemindDialogRunner = [this](TFRemind& d) {
        d.show();
        d.CheckBox1->setChecked(true);
        Time.AdvanceSeconds(5);
        d.Button1->click();
        return d.result();
    };
    Panel->Customdateandtime1Click();
    EXPECT_EQ(WindowOf(uid), nullptr);
    Tick(At(2025, 3, 10, 12, 0, 6));
    ASSERT_NE(WindowOf(uid), nullptr);
    EXPECT_EQ(static_cast<FakeNoteWindow*>(WindowOf(uid))->Opens, 1);
    EXPECT_EQ(std::count(Sound.Played.begin(), Sound.Played.end(), Vars->Sounds[MVARS::SoundLate]), 1);
    EXPECT_EQ(Record(uid).Note.Alarm.Block().ReminderOn(), 0);
    EXPECT_EQ(Record(uid).Shown, 1);
}

TEST_F(NoteMenuTest, ReminderDialogWindowReplacedMeanwhile)
{
    Start();
    const QByteArray uid = OpenNote();
    std::shared_ptr<bool> firstGone = static_cast<FakeNoteWindow*>(WindowOf(uid))->Gone, secondGone;
    Panel->RemindDialogRunner = [&](TFRemind& d) {
        // The note fires during the dialog: its window is destroyed and a new one opens.
        Panel->Reminders->CloseNoteWindow(uid);
        Panel->Reminders->OpenNoteWindow(uid, false);
        secondGone = static_cast<FakeNoteWindow*>(WindowOf(uid))->Gone;
        d.show();
        d.CheckBox1->setChecked(true);
        d.MonthCalendar1->setSelectedDate(QDate(2025, 3, 12));
        d.Button1->click();
        return d.result();
    };
    Panel->Customdateandtime1Click();
    EXPECT_TRUE(*firstGone);
    ASSERT_TRUE(secondGone);
    EXPECT_TRUE(*secondGone);
    EXPECT_EQ(WindowOf(uid), nullptr);
    EXPECT_EQ(Record(uid).Note.Alarm.Block().ReminderOn(), 1);

    // The window went and the note too: nothing is stored, nothing breaks.
    const QByteArray other = OpenNote();
    Panel->RemindDialogRunner = [&](TFRemind& d) {
        Panel->Reminders->CloseNoteWindow(other);
        EXPECT_EQ(Notes().DeleteNote(other), 0);
        d.show();
        d.CheckBox1->setChecked(true);
        d.Button1->click();
        return d.result();
    };
    Panel->Customdateandtime1Click();
    EXPECT_EQ(WindowOf(other), nullptr);
}

TEST_F(NoteMenuTest, ReminderDialogModalRunAndCloseCancelsIt)
{
    Start();
    const QByteArray uid = OpenNote();
    Panel->RemindDialogRunner = nullptr;
    bool sawModal = false;
    QTimer::singleShot(0, Panel.get(), [&] {
        auto* d = qobject_cast<TFRemind*>(QApplication::activeModalWidget());
        sawModal = d != nullptr;
        if (d) d->CheckBox1->setChecked(true);
        // A close asked for now cancels the dialog first and runs after it.
        Panel->close();
    });
    Panel->Customdateandtime1Click();
    EXPECT_TRUE(sawModal);
    EXPECT_NE(WindowOf(uid), nullptr);
    EXPECT_EQ(Record(uid).Note.Alarm.Block().ReminderOn(), 0);
    EXPECT_TRUE(Panel->ClosePending());
    EXPECT_TRUE(QTest::qWaitFor([this] { return Panel->ShutDownDone(); }, 5000));
}

// ---- the countdown under the tick ----

// With a close asked during the countdown, the close runs after Stop and no further note
// opens meanwhile; without one, the late reminder opens at the next tick.
class CountdownInsideTheTick : public NoteMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CountdownInsideTheTick, NestedTicksOnlyMoveTheLastTick)
{
    const bool askClose = GetParam();
    Start(true);
    Vars->TurnOffSeconds = 30;
    Vars->TurnOffMessage = true;
    const auto oneShot = [](TDateTime at, uint8_t flags) {
        return [at, flags](tvOneNote& n) {
            tvScheduleBlock b = n.Alarm.Block();
            b.SetReminderOn(1);
            b.SetReminderDate(DateUtils::DateOf(at));
            b.SetReminderTime(DateUtils::TimeOf(at));
            b.SetFlags(flags);
        };
    };
    tvOneNote turnOff, later;
    oneShot(At(2025, 3, 10, 10, 0, 0), tvScheduleBlockView::FlagTurnOff | tvScheduleBlockView::FlagForceTurnOff)(turnOff);
    oneShot(At(2025, 3, 10, 10, 0, 10), 0)(later);
    for (tvOneNote* n : {&turnOff, &later}) {
        n->Width = 200;
        n->Height = 100;
        n->RemindLaterTicks = -1;
    }
    Time.Set(At(2025, 3, 10, 9, 59, 0));
    const QByteArray first = Notes().AddNewNote(turnOff);
    const QByteArray second = Notes().AddNewNote(later);
    for (const QByteArray& uid : {first, second}) {
        tvNoteList r = Record(uid);
        tvScheduleEvaluator(Time).ComputeNextReminder(r, Time.Now(), false);
        Notes().UpdateNote(uid, r);
    }
    Panel->LastTick = Time.Now();
    Panel->LastScan = Time.Now();

    int shown = 0;
    Panel->ReminderSide->OnCountdown = [&](TCloseForm& form) {
        ++shown;
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.Force);
        EXPECT_EQ(Vars->OpenDialogCount, 1);
        // A second turn-off note meanwhile shows nothing and asks nothing.
        Panel->ReminderSide->RunTurnOffCountdown(false);
        for (int s = 1; s <= 30; ++s) {
            Time.AdvanceSeconds(1);
            Panel->Reminders->Timer1Timer();
        }
        if (askClose) {
            Panel->close();
            EXPECT_TRUE(Panel->ClosePending());
        }
        form.Button1->click();
    };
    Tick(At(2025, 3, 10, 10, 0, 0));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Power.Requests.empty());
    EXPECT_EQ(Vars->OpenDialogCount, 0);
    EXPECT_EQ(Panel->ReminderSide->Countdown(), nullptr);
    // The nested ticks kept the last tick's time, so the next one is no resume.
    EXPECT_NEAR(Panel->LastTick, At(2025, 3, 10, 10, 0, 30), 0.5 / DateUtils::SecsPerDay);
    EXPECT_FALSE(Panel->TickRunning);
    EXPECT_EQ(Panel->ClosePending(), askClose);
    EXPECT_FALSE(Panel->ShutDownDone());
    Tick(At(2025, 3, 10, 10, 0, 31));
    EXPECT_EQ(WindowOf(second), nullptr);
    Sound.Played.clear();
    Tick(At(2025, 3, 10, 10, 0, 32));
    if (askClose) {
        // A program on its way out opens nothing more; the note stays due for the next start.
        EXPECT_EQ(WindowOf(second), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([this] { return Panel->ShutDownDone(); }, 5000));
    } else {
        EXPECT_NE(WindowOf(second), nullptr);
        EXPECT_EQ(std::count(Sound.Played.begin(), Sound.Played.end(), Vars->Sounds[MVARS::SoundLate]), 1);
    }
    EXPECT_TRUE(Power.Requests.empty());
}

INSTANTIATE_TEST_SUITE_P(NoteMenuTest, CountdownInsideTheTick, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CloseAsked" : "NoClose"; });

TEST_F(NoteMenuTest, CloseDuringACountdownOutsideTheTickWaitsForIt)
{
    Start(true);
    bool pending = false, done = true;
    Panel->ReminderSide->OnCountdown = [&](TCloseForm& form) {
        Panel->close();
        pending = Panel->ClosePending();
        QTest::qWait(100);
        done = Panel->ShutDownDone();
        form.Button1->click();
    };
    Panel->ReminderSide->RunTurnOffCountdown(true);
    EXPECT_TRUE(pending);
    EXPECT_FALSE(done) << "the settings went while the countdown showed";
    EXPECT_TRUE(Power.Requests.empty());
    EXPECT_TRUE(QTest::qWaitFor([this] { return Panel->ShutDownDone(); }, 5000));
}

// ---- the pop-up ----

TEST_F(NoteMenuTest, RightClickPopsTheMenuUnlessBusy)
{
    Start(true);
    const QByteArray a = OpenNote();
    const QByteArray b = OpenNote();
    auto* windowA = dynamic_cast<NoteWindow*>(WindowOf(a));
    auto* windowB = dynamic_cast<NoteWindow*>(WindowOf(b));
    ASSERT_TRUE(windowA && windowB);
    Panel->CurrentNoteId = a;
    windowB->Lock();
    windowB->RequestContextMenu();
    EXPECT_FALSE(Panel->PopupMenu2->isVisible());
    EXPECT_EQ(Panel->CurrentNoteId, a);
    windowB->Unlock();
    windowB->RequestContextMenu();
    EXPECT_TRUE(Panel->PopupMenu2->isVisible());
    EXPECT_EQ(Panel->CurrentNoteId, b);
    Panel->PopupMenu2->hide();
}

} // namespace
