#include "MVARS.h"

#include "MvarsTestSupport.h"
#include "StandInPanel.h"
#include "tvMainPanel.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace MvarsTest;

namespace {

// A window with one control of every kind the walk must tell apart.
struct StandInForm : tvPanelWindow {
    StandInForm()
    {
        Memo = new QPlainTextEdit(&Window);
        Edit = new QLineEdit(&Window);
        Spin = new QSpinBox(&Window);
        Combo = new QComboBox(&Window);
        Combo->setEditable(true);
        List = new QTreeWidget(&Window);
        List->setColumnCount(2);
        Item = new QTreeWidgetItem(List, QStringList{"a", "b"});
        Icons = new QListWidget(&Window);
        IconItem = new QListWidgetItem("c", Icons);
        Rich = new QTextEdit(&Window);
        Tree = new QTreeView(&Window);
        auto* frame = new QFrame(&Window);
        Inner = new QPlainTextEdit(frame);
        // An action whose class name does not matter: it is no control.
        new QAction(QStringLiteral("Edit"), &Window);
    }
    void ApplyLanguage() override {}
    QWidget* Widget() override { return &Window; }

    QWidget Window;
    QPlainTextEdit* Memo;
    QLineEdit* Edit;
    QSpinBox* Spin;
    QComboBox* Combo;
    QTreeWidget* List;
    QTreeWidgetItem* Item;
    QListWidget* Icons;
    QListWidgetItem* IconItem;
    QTextEdit* Rich;
    QTreeView* Tree;
    QPlainTextEdit* Inner;
};

struct StandInEditor : tvNotesEditorView {
    void ApplyLanguage() override {}
    QWidget* Widget() override { return Form.Widget(); }
    tvPanelWindow* SearchForm() override { return SearchOpen ? &Search : nullptr; }
    StandInForm Form;
    StandInForm Search;
    bool SearchOpen = true;
};

struct StandInNoteWindow : tvNoteWindowView {
    void ApplyLanguage() override {}
    QWidget* Widget() override { return &Window; }
    void ApplyEditorFont() override { Calls.push_back(Order); }
    QWidget Window;
    int Order = 0;
    std::vector<int>& Calls;
    StandInNoteWindow(int order, std::vector<int>& calls) : Order(order), Calls(calls) {}
};

// The shared stand-in panel with a form's controls on it and the windows it keeps open.
class WindowsPanel : public StandInPanel {
public:
    WindowsPanel() { Controls.Window.setParent(&Panel); }
    std::vector<tvNoteWindowView*> NoteWindows() override
    {
        Log.push_back("walk");
        return Windows;
    }
    bool LockNoteWindows() override
    {
        Log.push_back("lock");
        return true;
    }
    bool UnlockNoteWindows() override
    {
        Log.push_back("unlock");
        return true;
    }
    tvNotesEditorView* NotesEditor() override { return EditorOpen ? &Editor : nullptr; }
    tvPanelWindow* RemindForm() override { return RemindOpen ? &Remind : nullptr; }
    void ApplyEditorFontToNoteDialogs() override { Log.push_back("dialogs"); }

    StandInForm Controls;
    StandInEditor Editor;
    StandInForm Remind;
    bool EditorOpen = true;
    bool RemindOpen = true;
    std::vector<tvNoteWindowView*> Windows;
    std::vector<std::string> Log;
};

class MVARSEditorFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vars = Env.MakeVars();
        Vars->EditorFont->Name = "DejaVu Serif";
        Vars->EditorFont->SetSize(17);
        Vars->EditorFont->Style = fsItalic;
        Vars->EditorFont->Color = 0x0000FF; // red
        Vars->EditorBackColor = 0x00FF00;   // green
    }

    static bool Styled(const QWidget* w)
    {
        return w->font().family() == "DejaVu Serif" && w->font().pointSize() == 17 && w->font().italic() &&
               w->palette().color(QPalette::Text) == QColor(255, 0, 0) &&
               w->palette().color(QPalette::Base) == QColor(0, 255, 0);
    }
    static Qt::Alignment MemoAlignment(const QPlainTextEdit* memo)
    {
        return memo->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask;
    }

    Environment Env;
    std::unique_ptr<MVARS> Vars;
};

TEST_F(MVARSEditorFontTest, TheFormWalkPicksMemosEditsAndListViews)
{
    struct Case {
        int32_t EditorAlignment;
        Qt::Alignment Expected;
    };
    // 3 is no alignment: the controls keep theirs, while font and colour still change.
    const Case cases[] = {{0, Qt::AlignLeft}, {1, Qt::AlignHCenter}, {2, Qt::AlignRight}, {3, Qt::AlignRight}};
    StandInForm form;
    form.Item->setTextAlignment(1, Qt::AlignRight);
    form.List->headerItem()->setTextAlignment(0, Qt::AlignRight);
    form.IconItem->setTextAlignment(Qt::AlignRight);
    QTextOption right;
    right.setAlignment(Qt::AlignRight);
    form.Memo->document()->setDefaultTextOption(right);
    const QFont spinFont = form.Spin->findChild<QLineEdit*>()->font();
    for (const Case& c : cases) {
        Vars->EditorAlignment = c.EditorAlignment;
        if (c.EditorAlignment == 3) {
            form.Memo->document()->setDefaultTextOption(right);
            form.Item->setTextAlignment(1, Qt::AlignRight);
            form.List->headerItem()->setTextAlignment(0, Qt::AlignRight);
            form.IconItem->setTextAlignment(Qt::AlignRight);
        }
        EXPECT_EQ(Vars->ApplyEditorFontToForm(&form.Window), 0);
        EXPECT_TRUE(Styled(form.Memo));
        EXPECT_TRUE(Styled(form.Edit));
        EXPECT_TRUE(Styled(form.List));
        EXPECT_TRUE(Styled(form.Icons));
        EXPECT_TRUE(Styled(form.Inner)) << "a memo inside a panel of the form";
        EXPECT_EQ(MemoAlignment(form.Memo), c.Expected) << c.EditorAlignment;
        EXPECT_EQ(Qt::Alignment(form.Item->textAlignment(1)) & Qt::AlignHorizontal_Mask, c.Expected);
        EXPECT_EQ(Qt::Alignment(form.List->headerItem()->textAlignment(0)) & Qt::AlignHorizontal_Mask, c.Expected);
        EXPECT_EQ(Qt::Alignment(form.IconItem->textAlignment()) & Qt::AlignHorizontal_Mask, c.Expected);
    }
    // The line edits of a spin box and of a combo box, a rich edit and a tree view are not
    // the kinds the walk styles.
    EXPECT_FALSE(Styled(form.Spin->findChild<QLineEdit*>()));
    EXPECT_EQ(form.Spin->findChild<QLineEdit*>()->font(), spinFont);
    EXPECT_FALSE(Styled(form.Combo->lineEdit()));
    EXPECT_FALSE(Styled(form.Rich));
    EXPECT_FALSE(Styled(form.Tree));
}

TEST_F(MVARSEditorFontTest, TheMemoApplierTakesTheFontAndAlignmentOnly)
{
    QPlainTextEdit memo;
    QPalette p = memo.palette();
    p.setColor(QPalette::Base, Qt::blue);
    memo.setPalette(p);
    Vars->EditorAlignment = 1;
    Vars->ApplyEditorFontToMemo(&memo, Vars->EditorFont.get());
    EXPECT_EQ(memo.font().family(), "DejaVu Serif");
    EXPECT_EQ(memo.font().pointSize(), 17);
    EXPECT_EQ(memo.palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(memo.palette().color(QPalette::Base), QColor(Qt::blue));
    EXPECT_EQ(MemoAlignment(&memo), Qt::AlignHCenter);
}

TEST_F(MVARSEditorFontTest, TheWalkOverAllWindows)
{
    WindowsPanel panel;
    std::vector<int> calls;
    StandInNoteWindow first(1, calls), second(2, calls);
    panel.Windows = {&first, &second};
    EXPECT_EQ(Vars->ApplyEditorFontToAll(), 0);
    EXPECT_TRUE(Styled(panel.Controls.Memo));
    EXPECT_TRUE(Styled(panel.Editor.Form.Memo));
    EXPECT_TRUE(Styled(panel.Editor.Form.List));
    EXPECT_TRUE(Styled(panel.Editor.Search.Edit));
    EXPECT_TRUE(Styled(panel.Remind.Edit));
    EXPECT_FALSE(Styled(panel.Editor.Form.Spin->findChild<QLineEdit*>()));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(panel.Log, (std::vector<std::string>{"dialogs", "lock", "walk", "unlock"}));
}

TEST_F(MVARSEditorFontTest, ClosedWindowsAreLeftAlone)
{
    WindowsPanel panel;
    panel.EditorOpen = false;
    panel.RemindOpen = false;
    Vars->ApplyEditorFontToAll();
    EXPECT_TRUE(Styled(panel.Controls.Memo));
    EXPECT_FALSE(Styled(panel.Editor.Form.Memo));
    EXPECT_FALSE(Styled(panel.Editor.Search.Memo)) << "no find dialog without the editor";
    EXPECT_FALSE(Styled(panel.Remind.Memo));

    panel.EditorOpen = true;
    panel.Editor.SearchOpen = false;
    Vars->ApplyEditorFontToAll();
    EXPECT_TRUE(Styled(panel.Editor.Form.Memo));
    EXPECT_FALSE(Styled(panel.Editor.Search.Memo));

}

TEST_F(MVARSEditorFontTest, WithoutAPanelThereIsNothingToWalk)
{
    ASSERT_EQ(Form1, nullptr);
    EXPECT_EQ(Vars->ApplyEditorFontToAll(), 0);
}

} // namespace
