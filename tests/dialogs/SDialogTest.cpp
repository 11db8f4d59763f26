#include "SDialog.h"

#include "NotesEditorTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class FindDialogTest : public NotesEditorTest {
protected:
    FindDialogTest()
    {
        N = {Store("Gift box", {}, "for Anna"), Store("Boxes"),
             Store("Shopping", [](tvNoteList& n) { n.SetInTrash(true); }, "milk, eggs"),
             Store(QString::fromUtf8("\xc3\x84pfel"), {}, "kaufen"), Store("Call", {}, "about the box")};
    }

    TSearch* Search(TNotesEditorF* editor)
    {
        editor->SearchNoteExecute();
        TSearch* dialog = editor->FindDialog;
        if (dialog) {
            dialog->Beep = [this] { ++Beeps; };
            dialog->EndMessage = [this](const QString& title, const QString& text) {
                ++Messages;
                LastTitle = title;
                LastText = text;
            };
        }
        return dialog;
    }

    // Find, then Find Next until the scan ends: the UIDs hit, in order.
    std::vector<QByteArray> Hits(TSearch* dialog)
    {
        std::vector<QByteArray> hits;
        dialog->Button3Click();
        while (dialog->LastIndex != -1 && hits.size() < 10) {
            hits.push_back(dialog->LastUID);
            dialog->Button1Click();
        }
        return hits;
    }

    std::vector<QByteArray> N;
    int Beeps = 0, Messages = 0;
    QString LastTitle, LastText;
};

TEST_F(FindDialogTest, FindAndFindNextWalkTheCollectionInOrder)
{
    struct Case {
        QString Text;
        bool Whole, Trash;
        std::vector<int> Hits;
    };
    const Case cases[] = {
        {"box", false, false, {0, 1, 4}},
        {"BOX", false, false, {0, 1, 4}},
        {" box", false, false, {0, 1, 4}},
        {" box", true, false, {0, 4}},
        {"kaufen call", false, false, {3, 4}},
        {QString::fromUtf8("\xc3\xa4pfel"), false, false, {3}},
        {"apfel", false, false, {}},
        {"?", false, false, {}},
        {"eggs", false, false, {}},
        {"eggs", false, true, {2}},
        {"milk eggs", true, true, {}},
        {"milk, eggs", true, true, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString() + (c.Whole ? " whole" : "") + (c.Trash ? " trash" : ""));
        TNotesEditorF* editor = Open();
        editor->TntPageControl1->setCurrentIndex(c.Trash ? 1 : 0);
        TSearch* dialog = Search(editor);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->TrashMode, c.Trash ? 1 : 0);
        dialog->Edit1->setText(c.Text);
        dialog->CheckBox1->setChecked(c.Whole);
        Beeps = Messages = 0;
        std::vector<QByteArray> want;
        for (int i : c.Hits) want.push_back(N[size_t(i)]);
        EXPECT_EQ(Hits(dialog), want);
        EXPECT_EQ(Beeps, 1);
        EXPECT_EQ(Messages, 1);
        EXPECT_EQ(LastText, "Finished searching the notes DataBase");
        EXPECT_FALSE(dialog->Button1->isEnabled());
        EXPECT_EQ(dialog->LastUID, TSearch::NoHit);
        Close();
    }
}

TEST_F(FindDialogTest, AHitIsMarkedAndSelectedAndTypingResetsTheScan)
{
    TNotesEditorF* editor = Open();
    TSearch* dialog = Search(editor);
    EXPECT_FALSE(dialog->Button3->isEnabled());
    EXPECT_EQ(dialog->windowTitle(), "Find Note");
    EXPECT_TRUE(dialog->Button3->isDefault());
    dialog->Edit1->setText("box");
    EXPECT_TRUE(dialog->Button3->isEnabled());
    dialog->Button3Click();
    const tvNoteRowsModel& rows = *editor->NoteRows;
    EXPECT_TRUE(rows.At(rows.FindRow(N[0]))->SearchMark);
    EXPECT_EQ(editor->SelectedRow(editor->DBList)->UID, N[0]);
    EXPECT_EQ(rows.data(rows.index(rows.FindRow(N[0]), 1), Qt::BackgroundRole).value<QColor>(), QColor(0xC6, 0xFF, 0xC6));
    dialog->Button1Click();
    EXPECT_FALSE(rows.At(rows.FindRow(N[0]))->SearchMark) << "the mark moves";
    EXPECT_TRUE(rows.At(rows.FindRow(N[1]))->SearchMark);
    EXPECT_TRUE(dialog->Button1->isEnabled());
    dialog->Edit1->setText("boxe");
    EXPECT_FALSE(dialog->Button1->isEnabled());
    EXPECT_EQ(dialog->LastIndex, -1);

    // The next Find starts at the first note again.
    dialog->Button3Click();
    EXPECT_EQ(dialog->LastUID, N[1]);
}

TEST_F(FindDialogTest, SelectAllMarksEveryHitWithOneMessage)
{
    TNotesEditorF* editor = Open();
    TSearch* dialog = Search(editor);
    dialog->Edit1->setText("box");
    dialog->Button4Click();
    const tvNoteRowsModel& rows = *editor->NoteRows;
    for (int i : {0, 1, 4}) EXPECT_TRUE(rows.At(rows.FindRow(N[size_t(i)]))->SearchMark) << i;
    EXPECT_FALSE(rows.At(rows.FindRow(N[3]))->SearchMark);
    EXPECT_EQ(Messages, 1);
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(editor->SelectedRow(editor->DBList)->UID, N[0]);
    // Find clears the marks first.
    dialog->Edit1->setText("call");
    dialog->Button3Click();
    EXPECT_FALSE(rows.At(rows.FindRow(N[0]))->SearchMark);
    EXPECT_TRUE(rows.At(rows.FindRow(N[4]))->SearchMark);
}

TEST_F(FindDialogTest, OneFindDialogThatFollowsThePage)
{
    TNotesEditorF* editor = Open();
    TSearch* dialog = Search(editor);
    QPointer<TSearch> first(dialog);
    EXPECT_EQ(editor->SearchForm(), dialog);
    editor->SearchNoteExecute();
    EXPECT_EQ(editor->FindDialog, first.data()) << "a second Search raises the same dialog";
    editor->TntPageControl1->setCurrentIndex(1);
    EXPECT_EQ(editor->FindDialog, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "closing frees it";
    TSearch* second = Search(editor);
    EXPECT_EQ(second->TrashMode, 1);
    QTest::keyClick(second->Edit1, Qt::Key_Escape);
    EXPECT_EQ(editor->FindDialog, nullptr);
}

TEST_F(FindDialogTest, OddSearchTextsAndNotesFindOnlyWhatTheyHold)
{
    Store(QString::fromUtf16(u"nul\0hidden", 10));
    TNotesEditorF* editor = Open();
    TSearch* dialog = Search(editor);
    const QString loneHigh(QChar(0xD800));
    const std::pair<QString, size_t> cases[] = {
        {"hidden", 0}, {"nul", 1}, {QString(10000, u'x'), 0}, {"   ", 0}, {"\t", 0}, {loneHigh, 0},
    };
    for (const auto& [text, hits] : cases) {
        SCOPED_TRACE(text.left(10).toStdString());
        dialog->Edit1->setText(text);
        EXPECT_EQ(Hits(dialog).size(), hits);
    }
    // The collection shrinks below the scan's place between two presses.
    dialog->Edit1->setText("call");
    dialog->Button3Click();
    EXPECT_EQ(dialog->LastUID, N[4]);
    for (const QByteArray& uid : N) Notes().DeleteNote(uid);
    dialog->Button1Click();
    EXPECT_EQ(dialog->LastIndex, -1);
}

TEST_F(FindDialogTest, AnEditorClosedWhileTheEndMessageWaitsIsLeftAlone)
{
    TNotesEditorF* editor = Open();
    TSearch* dialog = Search(editor);
    dialog->EndMessage = [editor](const QString&, const QString&) {
        editor->close();
        QCoreApplication::processEvents();
    };
    dialog->Edit1->setText("nothing like it");
    dialog->Button4Click();
    EXPECT_TRUE(Editor.isNull());
}

} // namespace
