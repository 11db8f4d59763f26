#include "NotesEditorTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using NotesDbTest::At;

void Pending(tvNoteList& n, int code, bool date, bool time, TDateTime due)
{
    n.Note.Alarm.SetQuickCode(uint8_t(code));
    n.DuePending = 1;
    n.DueHasDate = date;
    n.DueHasTime = time;
    n.NextDue = due;
}

TEST_F(NotesEditorTest, RowsShowAlarmStatusAndAppearTime)
{
    struct Case {
        const char* Name;
        NoteSetup Make;
        QString Alarm, Status, Appear, Color;
    };
    const Case cases[] = {
        {"time only", [](tvNoteList& n) { Pending(n, 2, false, true, 0.75); }, "Time:", "OK", "18:00:00", "#000080"},
        {"date and time", [](tvNoteList& n) { Pending(n, 1, true, true, At(2025, 3, 14, 9, 30)); }, "Date & Time:", "OK",
         "2025-03-14 09:30:00", "#000080"},
        {"midnight", [](tvNoteList& n) { Pending(n, 1, true, true, At(2025, 3, 15)); }, "Date & Time:", "OK", "2025-03-15",
         "#000080"},
        {"date only", [](tvNoteList& n) { Pending(n, 3, true, false, At(2025, 3, 20, 12)); }, "Date:", "OK", "2025-03-20",
         "#000080"},
        {"now", [](tvNoteList& n) { n.Note.Alarm.SetQuickCode(0); }, "Now!", "OK", "On the next startup", "#000080"},
        {"every startup", [](tvNoteList& n) { n.Note.Alarm.SetQuickCode(4); }, "Every Startup", "OK",
         "On the next startup", "#000080"},
        {"don't show",
         [](tvNoteList& n) {
             n.Note.Alarm.SetQuickCode(7);
             n.Note.Alarm.Block().SetQuickSubMode(1);
         },
         "Don't Show", "OK", "Will never be shown", "#000080"},
        {"anniversary",
         [](tvNoteList& n) {
             n.Note.Alarm.SetQuickCode(7);
             n.Note.Alarm.Block().SetQuickSubMode(2);
         },
         "Anniversary", "OK", "Will never be shown", "#000080"},
        {"wizard", [](tvNoteList& n) { n.Note.Alarm.SetQuickCode(7); }, "Alarm Wizard", "OK", "Will never be shown",
         "#000080"},
        {"editing", [](tvNoteList& n) { n.InEditor = 1; }, "Now!", "Editing", "Editing now", "#0000ff"},
        {"desktop", [](tvNoteList& n) { n.Shown = 1; }, "Now!", "Desktop", "On the desktop now", "#008000"},
        {"later", [](tvNoteList& n) { n.Note.RemindLaterTicks = 300; }, "Now!", "Show Later", "2025-03-10 12:05:00",
         "#008080"},
    };
    for (const Case& c : cases) Store(QString::fromLatin1(c.Name), c.Make);
    TNotesEditorF* editor = Open();
    const tvNoteRowsModel& rows = *editor->NoteRows;
    ASSERT_EQ(rows.rowCount(), int(std::size(cases)));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Case& c = cases[r];
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(rows.data(rows.index(r, 0), Qt::DisplayRole).toString(), QString::number(r + 1));
        EXPECT_EQ(rows.data(rows.index(r, 1), Qt::DisplayRole).toString(), QString::fromLatin1(c.Name));
        EXPECT_EQ(rows.data(rows.index(r, 2), Qt::DisplayRole).toString(), c.Alarm);
        EXPECT_EQ(rows.data(rows.index(r, 3), Qt::DisplayRole).toString(), c.Status);
        EXPECT_EQ(rows.data(rows.index(r, 4), Qt::DisplayRole).toString(), c.Appear);
        EXPECT_EQ(rows.data(rows.index(r, 3), Qt::ForegroundRole).value<QColor>().name(), c.Color);
    }
}

TEST_F(NotesEditorTest, AWizardNoteAtEveryStartUpShowsItsCopysNextDate)
{
    const auto wizard = [](tvNoteList& n) {
        n.Note.Alarm.SetQuickCode(7);
        n.Note.Alarm.Block().SetAppearMode(1);
        n.NextDue = At(2025, 3, 1);
    };
    const QByteArray uid = Store(QStringLiteral("w"), wizard);
    tvNoteList copy;
    ASSERT_EQ(Notes().GetNote(uid, copy), TNote::Ok);
    const tvNoteList before = copy;
    tvScheduleEvaluator(Time).ComputeNextReminder(copy, At(2025, 3, 11), true);
    TNotesEditorF* editor = Open();
    EXPECT_EQ(editor->NoteRows->data(editor->NoteRows->index(0, 4), Qt::DisplayRole).toString(),
              editor->TimeFormat.Date(copy.NextDue) + " / On the next startup");
    tvNoteList after;
    ASSERT_EQ(Notes().GetNote(uid, after), TNote::Ok);
    EXPECT_EQ(after.NextDue, before.NextDue) << "only a copy is evaluated";
}

TEST_F(NotesEditorTest, ColumnsSortStablyInBothLists)
{
    for (const char* h : {"zebra", "Apple", "banana", "\xc3\x89" "clair"}) Store(QString::fromUtf8(h));
    for (const char* h : {"zebra", "Apple", "banana", "\xc3\x89" "clair"})
        Store(QString::fromUtf8(h), [](tvNoteList& n) { n.SetInTrash(true); });
    TNotesEditorF* editor = Open();
    editor->HeaderClick(editor->DBList, 1);
    EXPECT_EQ(Column(*editor->NoteRows, 1), QStringList({"Apple", "banana", "zebra", QString::fromUtf8("\xc3\x89" "clair")}));
    editor->HeaderClick(editor->TrashList, 1);
    EXPECT_EQ(Column(*editor->TrashRows, 1), QStringList({"Apple", "banana", QString::fromUtf8("\xc3\x89" "clair"), "zebra"}));
}

TEST_F(NotesEditorTest, AppearColumnPutsTextsBeforeDates)
{
    Store("d", [](tvNoteList& n) { Pending(n, 3, true, false, At(2025, 3, 14)); });
    Store("t", [](tvNoteList& n) { Pending(n, 2, false, true, 0.75); });
    Store("never", [](tvNoteList& n) { n.Note.Alarm.SetQuickCode(1); });
    Store("dt", [](tvNoteList& n) { Pending(n, 1, true, true, At(2025, 3, 14, 9, 30)); });
    Store("startup", [](tvNoteList& n) { n.Note.Alarm.SetQuickCode(4); });
    TNotesEditorF* editor = Open();
    const QStringList ascending = {"On the next startup", "Will never be shown", "18:00:00", "2025-03-14",
                                   "2025-03-14 09:30:00"};
    editor->HeaderClick(editor->DBList, 4);
    EXPECT_EQ(Column(*editor->NoteRows, 4), ascending);
    editor->HeaderClick(editor->DBList, 4);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(Column(*editor->NoteRows, 4), descending);
}

TEST_F(NotesEditorTest, HeaderClicksFollowTheListsSortRule)
{
    for (const char* h : {"b", "c", "a"}) Store(QString::fromLatin1(h));
    TNotesEditorF* editor = Open();
    QHeaderView* header = editor->DBList->header();
    const auto click = [header](int section, Qt::MouseButton button) {
        QTest::mouseClick(header->viewport(), button, {}, QPoint(header->sectionViewportPosition(section) + 5, 5));
    };
    tvNoteRowsModel& rows = *editor->NoteRows;
    EXPECT_EQ(rows.SortColumn, 0);
    click(1, Qt::LeftButton);
    EXPECT_EQ(rows.SortColumn, 1);
    EXPECT_EQ(rows.SortOrder, Qt::AscendingOrder);
    EXPECT_EQ(Column(rows, 1), QStringList({"a", "b", "c"}));
    click(1, Qt::LeftButton);
    EXPECT_EQ(rows.SortOrder, Qt::DescendingOrder);
    EXPECT_EQ(Column(rows, 1), QStringList({"c", "b", "a"}));
    click(2, Qt::LeftButton);
    EXPECT_EQ(rows.SortColumn, 2);
    EXPECT_EQ(rows.SortOrder, Qt::DescendingOrder);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    click(1, Qt::RightButton);
    EXPECT_EQ(rows.SortColumn, 2) << "a right click does not sort";
    EXPECT_EQ(header->sortIndicatorSection(), 2);

    click(1, Qt::LeftButton);
    EXPECT_EQ(Column(rows, 1), QStringList({"c", "b", "a"}));
    Store(QStringLiteral("d"));
    EXPECT_EQ(Column(rows, 1), QStringList({"c", "b", "a", "d"})) << "a later row stands last";
    EXPECT_EQ(rows.Rows().back()->RowNumber, 3);
}

TEST_F(NotesEditorTest, NotificationsChangeOneRowEach)
{
    const QByteArray a = Store("a"), b = Store("b");
    Store("c");
    TNotesEditorF* editor = Open();
    tvNoteRowsModel& notes = *editor->NoteRows;
    tvNoteRowsModel& trash = *editor->TrashRows;
    const QByteArray d = Store("d");
    ASSERT_EQ(notes.rowCount(), 4);
    EXPECT_EQ(notes.Rows().back()->UID, d);
    EXPECT_EQ(notes.Rows().back()->RowNumber, 3);

    ASSERT_EQ(Notes().MoveToTrash(b), TNote::Ok);
    EXPECT_FALSE(editor->HasNoteRow(b));
    EXPECT_TRUE(editor->HasTrashRow(b));
    EXPECT_EQ(Numbers(notes), Sequence(3));
    EXPECT_EQ(Numbers(trash), Sequence(1));

    QSignalSpy resets(&notes, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&notes, &QAbstractItemModel::dataChanged);
    tvNoteList record;
    ASSERT_EQ(Notes().GetNote(a, record), TNote::Ok);
    record.Note.Header = QStringLiteral("a2");
    record.Shown = 1;
    Notes().UpdateNote(a, record);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(notes.At(notes.FindRow(a))->Header, "a2");
    EXPECT_EQ(notes.At(notes.FindRow(a))->Status, TNotesEditorF::StatusDesktop);

    Notes().DeleteNote(a);
    EXPECT_FALSE(editor->HasNoteRow(a));
    EXPECT_EQ(Numbers(notes), Sequence(2));

    for (const auto& [code, uid] : std::vector<std::pair<int32_t, QByteArray>>{{4, d}, {99, d}, {2, "nobody"}, {0, d}}) {
        SCOPED_TRACE(code);
        editor->ApplyToSelected = true;
        editor->NoteChanged(code, uid);
        EXPECT_FALSE(editor->ApplyToSelected) << "actions updated";
        EXPECT_EQ(notes.rowCount(), 2);
    }
    editor->IgnoreNotifications = true;
    editor->ApplyToSelected = true;
    Store("e");
    EXPECT_EQ(notes.rowCount(), 2);
    EXPECT_TRUE(editor->ApplyToSelected);
}

TEST_F(NotesEditorTest, ActionsFollowPageChecksAndSelection)
{
    Store("ok");
    Store("editing", [](tvNoteList& n) { n.InEditor = 1; });
    Store("shown", [](tvNoteList& n) { n.Shown = 1; });
    TNotesEditorF* editor = Open();
    EXPECT_FALSE(editor->DeleteNote->isEnabled());
    EXPECT_FALSE(editor->ShowNote->isEnabled());
    EXPECT_TRUE(editor->NewNote->isEnabled());
    struct Case {
        int Row;
        bool Edit, Show;
    };
    for (const Case& c : {Case{0, true, true}, Case{1, false, false}, Case{2, true, false}}) {
        SCOPED_TRACE(c.Row);
        Select(editor->DBList, c.Row);
        EXPECT_TRUE(editor->DeleteNote->isEnabled());
        EXPECT_EQ(editor->EditNote->isEnabled(), c.Edit);
        EXPECT_EQ(editor->ShowNote->isEnabled(), c.Show);
    }
    EXPECT_TRUE(editor->Label1->isHidden());
    Check(editor->NoteRows, 1, true);
    EXPECT_FALSE(editor->Label1->isHidden());
    EXPECT_TRUE(editor->EditNote->isEnabled()) << "checked rows are tested by the command";
    EXPECT_EQ(editor->TntToolButton2->text(), "* Show");
    EXPECT_EQ(editor->TntToolButton6->text(), "* Print...");
    EXPECT_EQ(editor->ShowNote->text(), "Show") << "menus keep the plain caption";
    EXPECT_EQ(editor->NoteRows->data(editor->NoteRows->index(1, 2), Qt::BackgroundRole).value<QColor>(),
              QColor(0xFF, 0xFF, 0xC1));
    Check(editor->NoteRows, 1, false);
    EXPECT_EQ(editor->TntToolButton2->text(), "Show");

    editor->TntPageControl1->setCurrentIndex(1);
    EXPECT_FALSE(editor->NewNote->isVisible());
    EXPECT_FALSE(editor->NewNote->isEnabled());
    EXPECT_TRUE(editor->Restore->isVisible());
    EXPECT_FALSE(editor->EmptyTrash->isEnabled());
    EXPECT_FALSE(editor->Restore->isEnabled());
    EXPECT_EQ(QApplication::focusWidget() == editor->TrashList || !editor->isActiveWindow(), true);
}

TEST_F(NotesEditorTest, HintsArePlainTextCutWhole)
{
    tvNoteItem row;
    row.Header = QStringLiteral("Call Bob");
    row.Text = QStringLiteral("at 5");
    EXPECT_EQ(TNotesEditorF::RowHint(row), "Call Bob\r\nat 5");
    row.Header = QString(597, u'a');
    row.Text = QString::fromUtf8("\xf0\x9f\x98\x80") + QString(10, u'b');
    const QString cut = TNotesEditorF::RowHint(row);
    EXPECT_EQ(cut, QString(597, u'a') + "\r\n" + QString::fromUtf8("\xf0\x9f\x98\x80") + "...");
    Store(QStringLiteral("<b>x</b>"));
    TNotesEditorF* editor = Open();
    const QString tip = editor->NoteRows->data(editor->NoteRows->index(0, 1), Qt::ToolTipRole).toString();
    EXPECT_TRUE(tip.contains("&lt;b&gt;x&lt;/b&gt;")) << tip.toStdString();
    EXPECT_TRUE(editor->NoteRows->data(editor->NoteRows->index(0, 2), Qt::ToolTipRole).isNull());
}

TEST_F(NotesEditorTest, CommandsTakeCheckedRowsOrTheSelectedOne)
{
    const QByteArray a = Store("A"), b = Store("B"), c = Store("C");
    TNotesEditorF* editor = Open();
    editor->QueuedAnswers.assign(10, QMessageBox::No);
    std::vector<QByteArray> taken;
    editor->ChosenTaken = [&](QAction*, const std::vector<QByteArray>& uids) { taken = uids; };
    Check(editor->NoteRows, 0, true);
    Check(editor->NoteRows, 2, true);
    Select(editor->DBList, 1);
    EXPECT_EQ(editor->ChosenUIDs(), (std::vector<QByteArray>{a, c}));
    editor->TntToolButton4->click();
    EXPECT_EQ(taken, (std::vector<QByteArray>{a, c}));
    QTest::keyClick(editor->DBList, Qt::Key_Delete);
    EXPECT_EQ(taken, std::vector<QByteArray>{b}) << "by key";

    // A menu closed without a choice leaves the toolbar on the checked rows.
    const QPoint atB = editor->DBList->visualRect(editor->NoteRows->index(1, 1)).center();
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    editor->ShowListMenu(editor->DBList, atB);
    EXPECT_FALSE(editor->ApplyToSelected);
    taken.clear();
    editor->TntToolButton4->click();
    EXPECT_EQ(taken, (std::vector<QByteArray>{a, c}));
    // A command chosen from the menu takes the selected row.
    QTimer::singleShot(0, [editor] {
        editor->DeleteNote->trigger();
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    editor->ShowListMenu(editor->DBList, atB);
    EXPECT_EQ(taken, std::vector<QByteArray>{b});
    EXPECT_EQ(Notes().Count(), 3) << "every question was answered No";

    Check(editor->NoteRows, 0, false);
    Check(editor->NoteRows, 2, false);
    EXPECT_EQ(editor->ChosenUIDs(), std::vector<QByteArray>{b});
    editor->DBList->setCurrentIndex(editor->NoteRows->index(2, 1));
    QTest::keyClick(editor->DBList, Qt::Key_Space);
    EXPECT_TRUE(editor->NoteRows->At(2)->Checked);
    QTest::keyClick(editor->DBList, Qt::Key_Insert);
    EXPECT_EQ(Panel.NewNotes, 1);
}

TEST_F(NotesEditorTest, ChecksAndSelectionFollowTheirRowsThroughASort)
{
    for (const char* h : {"c", "a", "b"}) Store(QString::fromLatin1(h));
    TNotesEditorF* editor = Open();
    Check(editor->NoteRows, 0, true);
    Select(editor->DBList, 2);
    editor->HeaderClick(editor->DBList, 1);
    EXPECT_EQ(Column(*editor->NoteRows, 1), QStringList({"a", "b", "c"}));
    EXPECT_TRUE(editor->NoteRows->At(2)->Checked);
    EXPECT_EQ(editor->SelectedRow(editor->DBList)->Header, "b");
}

TEST_F(NotesEditorTest, DefaultLayoutAndStoredLayoutRoundTrip)
{
    TNotesEditorF* editor = Open();
    EXPECT_EQ(editor->size(), QSize(580, 450));
    EXPECT_EQ(editor->pos(), QPoint(670, 315));
    Close();
    EXPECT_EQ(Key("NE_Width"), 580);
    EXPECT_EQ(Key("NE_Left"), 670);

    const std::pair<const char*, int32_t> keys[] = {
        {"NE_Width", 700},          {"NE_Height", 500},          {"NE_Top", 40},
        {"NE_Left", 30},            {"NE_ActiveTab", 1},         {"NE_Column_No", 4},
        {"NE_Column_Header", 0},    {"NE_Column_ASettings", 1},  {"NE_Column_Status", 2},
        {"NE_Column_ShowTime", 3},  {"NE_Column_Header_Sz", 222}, {"NE_Column_ASettings_Vs", 0},
        {"NE_Column_SortColumn", 4}, {"NE_Column_SortDirection", 1}, {"NE_T_Column_Header_Sz", 111},
        {"NE_T_Column_SortColumn", 1}};
    for (const auto& [name, value] : keys) SetKey(QString::fromLatin1(name), value);
    editor = Open();
    EXPECT_EQ(editor->size(), QSize(700, 500));
    EXPECT_EQ(editor->pos(), QPoint(30, 40));
    EXPECT_EQ(editor->TntPageControl1->currentIndex(), 1);
    QHeaderView* header = editor->DBList->header();
    EXPECT_EQ(header->logicalIndex(0), 1);
    EXPECT_EQ(header->logicalIndex(4), 0);
    EXPECT_TRUE(header->isSectionHidden(2));
    EXPECT_EQ(header->sectionSize(1), 222);
    EXPECT_EQ(header->sortIndicatorSection(), 4);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    Close();
    for (const auto& [name, value] : keys) EXPECT_EQ(Key(QString::fromLatin1(name)), value) << name;

    editor = Open();
    editor->showMaximized();
    Close();
    EXPECT_EQ(Key("NE_State"), 1);
    EXPECT_EQ(Key("NE_Width"), 700);
    EXPECT_EQ(Key("NE_Left"), 30);

    SetKey("NE_State", 0);
    editor = Open();
    editor->ShowColumnMenu(editor->DBList, QPoint(5, 5));
    ASSERT_TRUE(editor->VTHeaderPopupMenu1);
    editor->VTHeaderPopupMenu1->actions().at(3)->trigger();
    editor->VTHeaderPopupMenu1->close();
    EXPECT_TRUE(editor->DBList->header()->isSectionHidden(3));
    Close();
    EXPECT_EQ(Key("NE_Column_Status_Vs"), 0);
    EXPECT_EQ(Key("NE_Column_Status_Sz"), 100) << "a hidden column keeps its width";
}

TEST_F(NotesEditorTest, DamagedLayoutValuesGiveAUsableWindow)
{
    Store("x");
    struct Case {
        std::vector<std::pair<const char*, int32_t>> Keys;
        std::function<void(TNotesEditorF&)> Expect;
    };
    const std::vector<Case> cases = {
        {{{"NE_Column_Header_Sz", 0}, {"NE_Column_No_Sz", -5}, {"NE_Column_Status_Sz", 100000}},
         [](TNotesEditorF& e) { EXPECT_GT(e.DBList->header()->sectionSize(0), 0); }},
        {{{"NE_Column_No", -1}, {"NE_Column_Header", 9}, {"NE_Column_ASettings", 9}},
         [](TNotesEditorF& e) { EXPECT_EQ(e.DBList->header()->logicalIndex(0), 0); }},
        {{{"NE_Column_No", 2}, {"NE_Column_Header", 2}, {"NE_Column_ASettings", 2}, {"NE_Column_Status", 2}, {"NE_Column_ShowTime", 2}},
         [](TNotesEditorF& e) {
             for (int i = 0; i < 5; ++i) EXPECT_EQ(e.DBList->header()->logicalIndex(i), i);
         }},
        {{{"NE_Column_No_Vs", 0}, {"NE_Column_Header_Vs", 0}, {"NE_Column_ASettings_Vs", 0}, {"NE_Column_Status_Vs", 0},
          {"NE_Column_ShowTime_Vs", 0}},
         [](TNotesEditorF& e) { EXPECT_TRUE(e.DBList->header()->isSectionHidden(4)); }},
        {{{"NE_Column_SortColumn", 9}, {"NE_Column_SortDirection", 7}},
         [](TNotesEditorF& e) {
             EXPECT_EQ(e.NoteRows->SortColumn, 0);
             EXPECT_EQ(e.NoteRows->SortOrder, Qt::DescendingOrder);
         }},
        {{{"NE_State", 99}}, [](TNotesEditorF& e) { EXPECT_TRUE(e.windowState().testFlag(Qt::WindowMinimized)); }},
        {{{"NE_ActiveTab", 2}}, [](TNotesEditorF& e) { EXPECT_EQ(e.TntPageControl1->currentIndex(), 0); }},
        {{{"NE_Width", 50}}, [](TNotesEditorF& e) { EXPECT_EQ(e.width(), TNotesEditorF::MinimumSize); }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Vars().UiState->ClearList();
        Vars().RegisterUiState();
        for (const auto& [name, value] : cases[i].Keys) SetKey(QString::fromLatin1(name), value);
        TNotesEditorF* editor = Open();
        cases[i].Expect(*editor);
        editor->HeaderClick(editor->DBList, 1);
        EXPECT_EQ(editor->NoteRows->rowCount(), 1);
        Close();
    }
}

TEST_F(NotesEditorTest, DamagedNotesGiveEmptyCellsAndStayUnchanged)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    Store(QString(100000, u'h'));
    Store(QString::fromUtf16(u"a\0b", 3));
    Store(QString(QChar(0xD800)) + "x" + QChar(0xDC00));
    for (double due : {nan, inf, -inf, At(9999, 12, 31) + 1.5})
        Store("due", [due](tvNoteList& n) { Pending(n, 1, true, true, due); });
    for (double due : {nan, inf})
        Store("time", [due](tvNoteList& n) { Pending(n, 2, false, true, due); });
    Store("minus", [](tvNoteList& n) { n.Note.RemindLaterTicks = -5; });
    Store("max", [](tvNoteList& n) { n.Note.RemindLaterTicks = std::numeric_limits<int32_t>::max(); });
    std::vector<tvOneNote> before;
    for (const auto& n : Notes().Notes) before.push_back(n->Note);

    TNotesEditorF* editor = Open();
    const tvNoteRowsModel& rows = *editor->NoteRows;
    for (int r = 3; r <= 7; ++r) EXPECT_EQ(Column(rows, 4)[r], "") << r;
    EXPECT_EQ(Column(rows, 3)[10], "Show Later");
    for (int column = 0; column < TNotesEditorF::NoteColumns; ++column)
        for (int pass = 0; pass < 2; ++pass) editor->HeaderClick(editor->DBList, column);
    for (int r = 0; r < rows.rowCount(); ++r) EXPECT_FALSE(rows.data(rows.index(r, 1), Qt::ToolTipRole).isNull());
    Close();
    ASSERT_EQ(Notes().Notes.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_FALSE(Notes().Notes[i]->Note.IsDifferent(&before[i])) << i;
}

TEST_F(NotesEditorTest, CloseForgetsTheEditorAndTakesNoLaterNotification)
{
    Store("a");
    TNotesEditorF* editor = Open();
    EXPECT_FALSE(Panel.EditorCommand.isEnabled());
    EXPECT_EQ(Vars().OpenDialogCount, 1);
    editor->close();
    EXPECT_EQ(Panel.NotesEditor(), nullptr) << "cleared at once";
    EXPECT_TRUE(Panel.EditorCommand.isEnabled());
    EXPECT_EQ(Vars().OpenDialogCount, 0);
    // A quick note between the close and the window's end.
    editor->NoteChanged(NoteAdded, Store("late"));
    EXPECT_EQ(editor->NoteRows->rowCount(), 0);
    EXPECT_FALSE(Editor.isNull());
    QCoreApplication::processEvents();
    EXPECT_TRUE(Editor.isNull()) << "freed in the next round of events";
}

} // namespace
