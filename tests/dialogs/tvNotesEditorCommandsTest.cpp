#include "NotesEditorTestSupport.h"

#include "New_Note.h"

#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using NotesDbTest::At;

class NotesEditorCommandsTest : public NotesEditorTest {
protected:
    void DeleteAll()
    {
        std::vector<QByteArray> uids;
        for (const auto& n : Notes().Notes) uids.push_back(n->Note.UID);
        for (const QByteArray& uid : uids) Notes().DeleteNote(uid);
    }
    QString C(int n) { return Core->Language->Captions.value(n); }
    QString D(int n) { return Core->Language->Dialogs.value(n); }
};

TEST_F(NotesEditorCommandsTest, DeleteAsksByPageAndRowsAndRemovesTheNotes)
{
    struct Case {
        bool TrashPage, UseTrash, Checked;
        int Caption, Dialog;
        bool ToTrash;
    };
    const Case cases[] = {
        {false, true, false, 491, -1, true}, {false, true, true, 492, -1, true},
        {false, false, false, -1, 27, false}, {false, false, true, 252, -1, false},
        {true, true, false, -1, 27, false},   {true, false, true, 493, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.TrashPage) + std::to_string(c.UseTrash) + std::to_string(c.Checked));
        DeleteAll();
        const auto place = [&](tvNoteList& n) { n.SetInTrash(c.TrashPage); };
        const QByteArray x = Store("x", place), y = Store("y", place), z = Store("z", place);
        Vars().UseTrash = c.UseTrash;
        TNotesEditorF* editor = Open();
        editor->TntPageControl1->setCurrentIndex(c.TrashPage ? 1 : 0);
        tvNoteRowsModel* rows = editor->CurrentRows();
        if (c.Checked) {
            Check(rows, 0, true);
            Check(rows, 1, true);
        } else {
            Select(editor->CurrentList(), 0);
        }
        editor->QueuedAnswers = {QMessageBox::Yes};
        editor->TntToolButton4->click();
        EXPECT_EQ(editor->LastQuestion, c.Caption >= 0 ? C(c.Caption) : D(c.Dialog));
        const std::vector<QByteArray> gone = c.Checked ? std::vector<QByteArray>{x, y} : std::vector<QByteArray>{x};
        for (const QByteArray& uid : gone) {
            if (c.ToTrash) {
                EXPECT_TRUE(Stored(uid).IsInTrash());
                EXPECT_TRUE(editor->HasTrashRow(uid));
                EXPECT_FALSE(editor->HasNoteRow(uid));
            } else {
                EXPECT_FALSE(Exists(uid));
            }
        }
        EXPECT_EQ(Stored(z).IsInTrash(), c.TrashPage) << "the other note stays";
        EXPECT_FALSE(editor->IgnoreNotifications);
        Close();
    }
}

TEST_F(NotesEditorCommandsTest, DeclinedOrUnaskedDeletes)
{
    const QByteArray a = Store("a"), b = Store("b");
    TNotesEditorF* editor = Open();
    Select(editor->DBList, 0);
    for (int answer : {QMessageBox::No, QMessageBox::Cancel}) {
        editor->QueuedAnswers = {answer};
        editor->DeleteNoteExecute();
        EXPECT_FALSE(Stored(a).IsInTrash());
        EXPECT_FALSE(editor->IgnoreNotifications);
    }
    // A note made while the question is open gets its row, whatever the answer.
    editor->QueuedAnswers = {QMessageBox::No};
    QByteArray quick;
    editor->WhileAsking = [&] { quick = Store("quick"); };
    editor->DeleteNoteExecute();
    EXPECT_TRUE(editor->HasNoteRow(quick));
    editor->WhileAsking = nullptr;

    const int asked = editor->Questions;
    Select(editor->DBList, 0);
    QTest::keyClick(editor->DBList, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(editor->Questions, asked) << "Shift+Del asks nothing";
    EXPECT_TRUE(Stored(a).IsInTrash());
    Select(editor->DBList, 0);
    editor->QueuedAnswers = {QMessageBox::No};
    QTest::keyClick(editor->DBList, Qt::Key_Delete);
    EXPECT_EQ(editor->Questions, asked + 1) << "the next Delete asks again";

    Vars().WarnOnDel = false;
    Select(editor->DBList, 0);
    const QByteArray first = editor->SelectedRow(editor->DBList)->UID;
    editor->DeleteNoteExecute();
    EXPECT_EQ(editor->Questions, asked + 1);
    EXPECT_TRUE(Stored(first).IsInTrash());
    (void)b;
}

TEST_F(NotesEditorCommandsTest, EmptyTrashDeletesEveryTrashRowOnly)
{
    const auto trashed = [](tvNoteList& n) { n.SetInTrash(true); };
    const QByteArray kept = Store("kept"), t1 = Store("t1", trashed), t2 = Store("t2", trashed);
    TNotesEditorF* editor = Open();
    editor->TntPageControl1->setCurrentIndex(1);
    Check(editor->TrashRows, 0, true);
    EXPECT_TRUE(editor->EmptyTrash->isEnabled());
    editor->QueuedAnswers = {QMessageBox::No};
    editor->TntToolButton13->click();
    EXPECT_TRUE(Exists(t1));
    editor->QueuedAnswers = {QMessageBox::Yes};
    editor->TntToolButton13->click();
    EXPECT_EQ(editor->LastQuestion, C(493));
    EXPECT_FALSE(Exists(t1));
    EXPECT_FALSE(Exists(t2));
    EXPECT_TRUE(Exists(kept));
    EXPECT_EQ(editor->TrashRows->rowCount(), 0);
    EXPECT_EQ(editor->NoteRows->rowCount(), 1);
    EXPECT_FALSE(editor->EmptyTrash->isEnabled());
}

TEST_F(NotesEditorCommandsTest, AShownNoteGoesThroughItsWindowAndDialog)
{
    const QByteArray uid = Store("shown", [](tvNoteList& n) { n.Shown = 1; });
    Panel.AddWindow(uid);
    QPointer<TFormNew> dialog = CreateEditorNoteDialog(Panel.PanelWidget(), Stored(uid).Note);
    TNotesEditorF* editor = Open();
    Select(editor->DBList, 0);
    editor->QueuedAnswers = {QMessageBox::Yes};
    editor->DeleteNoteExecute();
    const QStringList want = {"CloseAnimated " + QString::fromLatin1(uid), "CloseDialog " + QString::fromLatin1(uid) + " deleting 1",
                              "RemoveNote " + QString::fromLatin1(uid) + " 1"};
    EXPECT_EQ(Panel.Log, want);
    EXPECT_TRUE(Stored(uid).IsInTrash());
    EXPECT_TRUE(dialog.isNull() || dialog->Closed());
    EXPECT_FALSE(Panel.Deleting);
}

TEST_F(NotesEditorCommandsTest, ANoteInADialogWithoutWindowIsTrashedToo)
{
    const QByteArray uid = Store("editing");
    QPointer<TFormNew> dialog = CreateEditorNoteDialog(Panel.PanelWidget(), Stored(uid).Note);
    ASSERT_EQ(Stored(uid).InEditor, 1);
    TNotesEditorF* editor = Open();
    Select(editor->DBList, 0);
    EXPECT_EQ(editor->SelectedRow(editor->DBList)->Status, TNotesEditorF::StatusEditing);
    editor->QueuedAnswers = {QMessageBox::Yes};
    QTest::keyClick(editor->DBList, Qt::Key_Delete);
    EXPECT_TRUE(Panel.Dialogs.empty());
    EXPECT_TRUE(dialog.isNull() || dialog->Closed());
    EXPECT_TRUE(editor->HasTrashRow(uid));
    Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Notes().FlushIfDirty(), 0);
    Notes().Close();
    ASSERT_EQ(Notes().Load(), 0);
    EXPECT_TRUE(Stored(uid).IsInTrash());
    EXPECT_EQ(Stored(uid).InEditor, 0);
}

TEST_F(NotesEditorCommandsTest, EditHidesAShownNoteAndOpensOneDialogPerNote)
{
    const QByteArray a = Store("a", [](tvNoteList& n) { n.Shown = 1; }), b = Store("b");
    const QByteArray c = Store("c", [](tvNoteList& n) { n.InEditor = 1; });
    Panel.AddWindow(a);
    TNotesEditorF* editor = Open();
    for (int r = 0; r < 3; ++r) Check(editor->NoteRows, r, true);
    editor->TntToolButton3->click();
    EXPECT_EQ(Panel.Log, QStringList{"HideNote " + QString::fromLatin1(a)});
    ASSERT_EQ(Panel.Dialogs.size(), 2u);
    auto* first = static_cast<TFormNew*>(Panel.Dialogs[0]);
    auto* second = static_cast<TFormNew*>(Panel.Dialogs[1]);
    EXPECT_EQ(first->NoteUID(), a);
    EXPECT_EQ(second->NoteUID(), b);
    for (TFormNew* d : {first, second}) {
        EXPECT_EQ(d->Mode, nfmEditFromEditor);
        EXPECT_EQ(d->windowTitle(), "Edit Note");
    }
    EXPECT_EQ(first->pos(), second->pos());
    EXPECT_EQ(editor->NoteRows->At(editor->NoteRows->FindRow(a))->Status, TNotesEditorF::StatusEditing);
    (void)c;
}

TEST_F(NotesEditorCommandsTest, ShowSkipsOpenNotesAndNotesGoneInItsPump)
{
    const QByteArray a = Store("a"), b = Store("b"), c = Store("c");
    Store("editing", [](tvNoteList& n) { n.InEditor = 1; });
    Store("desktop", [](tvNoteList& n) { n.Shown = 1; });
    TNotesEditorF* editor = Open();
    for (int r = 0; r < 5; ++r) Check(editor->NoteRows, r, true);
    bool once = true;
    Panel.AfterOpen = [&] {
        if (std::exchange(once, false)) Notes().DeleteNote(b);
    };
    editor->TntToolButton2->click();
    EXPECT_EQ(Panel.Log, QStringList({"Open " + QString::fromLatin1(a), "Open " + QString::fromLatin1(c)}));
    EXPECT_FALSE(editor->HasNoteRow(b));
}

// Show opens its notes in one walk, which a close of the program waiting stops at its next note.
TEST_F(NotesEditorCommandsTest, ShowOpensInOneWalkThatAWaitingCloseStops)
{
    for (const char* header : {"a", "b", "c", "d"}) Store(header);
    TNotesEditorF* editor = Open();
    for (int r = 0; r < 4; ++r) Check(editor->NoteRows, r, true);
    Panel.AfterOpen = [&] {
        if (Panel.Log.size() == 2) Panel.CloseAsked = true;
    };
    editor->ShowNoteExecute();
    EXPECT_EQ(Panel.Log.size(), 2);
    EXPECT_EQ(Panel.OpenedInWalk, 2);
    EXPECT_EQ(Panel.Walks, 0) << "the walk did not end";
}

TEST_F(NotesEditorCommandsTest, ACloseInShowsPumpEndsTheCommand)
{
    Store("a");
    Store("b");
    TNotesEditorF* editor = Open();
    Check(editor->NoteRows, 0, true);
    Check(editor->NoteRows, 1, true);
    Panel.AfterOpen = [editor] { editor->close(); };
    editor->ShowNoteExecute();
    EXPECT_TRUE(Editor.isNull());
    EXPECT_EQ(Panel.Log.size(), 1) << "nothing after the close";
}

TEST_F(NotesEditorCommandsTest, ACloseWhileAskingEndsTheCommand)
{
    const QByteArray a = Store("a");
    TNotesEditorF* editor = Open();
    Select(editor->DBList, 0);
    editor->QueuedAnswers = {QMessageBox::Yes};
    editor->WhileAsking = [editor] {
        editor->close();
        QCoreApplication::processEvents();
    };
    editor->DeleteNoteExecute();
    EXPECT_TRUE(Editor.isNull());
    EXPECT_FALSE(Stored(a).IsInTrash());
}

TEST_F(NotesEditorCommandsTest, SaveAsksForEveryCheckedNoteInListOrder)
{
    Store("A");
    Store("B");
    Store("C");
    TNotesEditorF* editor = Open();
    Check(editor->NoteRows, 0, true);
    Check(editor->NoteRows, 2, true);
    editor->SaveNote->trigger();
    EXPECT_EQ(Panel.SaveAsked, (QStringList{"Note_A", "Note_C"}));
    // From a key or a menu: the selected row only.
    Panel.SaveAsked.clear();
    Select(editor->DBList, 1);
    editor->ApplyToSelected = true;
    editor->SaveNote->trigger();
    EXPECT_EQ(Panel.SaveAsked, QStringList{"Note_B"});
    EXPECT_FALSE(editor->ApplyToSelected);
}

TEST_F(NotesEditorCommandsTest, RestoreBringsNotesBackThroughTheDueCheck)
{
    const auto trashed = [](tvNoteList& n) {
        n.SetInTrash(true);
        n.Shown = 1;
        n.ClosedByUser = 1;
    };
    const QByteArray startup = Store("startup", [&](tvNoteList& n) {
        trashed(n);
        n.Note.Alarm.SetQuickCode(4);
    });
    const QByteArray past = Store("past", [&](tvNoteList& n) {
        trashed(n);
        n.Note.Alarm.SetQuickCode(1);
        n.Note.Alarm.AlarmTime.SetDateTime(At(2025, 1, 1, 9));
    });
    TNotesEditorF* editor = Open();
    editor->TntPageControl1->setCurrentIndex(1);
    Check(editor->TrashRows, 0, true);
    Check(editor->TrashRows, 1, true);
    editor->TntToolButton12->click();
    EXPECT_EQ(Panel.DueChecks, 1);
    EXPECT_EQ(editor->Questions, 0);
    for (const QByteArray& uid : {startup, past}) {
        const tvNoteList n = Stored(uid);
        EXPECT_FALSE(n.IsInTrash());
        EXPECT_EQ(n.Shown, 0);
        EXPECT_EQ(n.ClosedByUser, 0);
        EXPECT_DOUBLE_EQ(n.Note.DT_Change.GetDateTime(), Time.Now());
        EXPECT_DOUBLE_EQ(n.Note.DT_LastAcc.GetDateTime(), Time.Now());
        EXPECT_TRUE(editor->HasNoteRow(uid));
    }
    const tvNoteRowsModel& rows = *editor->NoteRows;
    EXPECT_EQ(rows.data(rows.index(rows.FindRow(past), 3), Qt::DisplayRole).toString(), "OK");
    EXPECT_EQ(editor->TrashRows->rowCount(), 0);
}

} // namespace
