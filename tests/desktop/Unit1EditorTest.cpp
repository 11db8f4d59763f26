#include "Unit1.h"

#include "HotKeyService.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SelLang.h"
#include "SystemFolders.h"
#include "tvNotesEditorFactory.h"
#include "tvNotesMainClasses.h"
#include "tvProgramOptions.h"

#include <QAction>
#include <QCloseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int32_t ShiftF11 = 0x7A0004;

// An editor that stores a layout key when it closes, as the real one does, and frees itself
// in the next round of events.
class FakeEditor : public QWidget, public tvNotesEditorView {
public:
    void ApplyLanguage() override {}
    QWidget* Widget() override { return this; }
    tvPanelWindow* SearchForm() override { return nullptr; }
    int32_t NoteChanged(int32_t code, const QByteArray& uid) override
    {
        Changes.emplace_back(code, uid);
        return 0;
    }
    std::vector<std::pair<int32_t, QByteArray>> Changes;
    MVARS* Vars = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        if (Vars && Vars->UiState) Vars->UiState->SetInt32Value(QStringLiteral("NE_Width"), 777);
        if (Form1) Form1->NotesEditorClosed(this);
        QMetaObject::invokeMethod(this, [this] { delete this; }, Qt::QueuedConnection);
    }
};

class FakeEditorMaker : public tvNotesEditorFactory {
public:
    tvNotesEditorView* CreateNotesEditor(QWidget*) override
    {
        auto* editor = new FakeEditor;
        editor->Vars = Form1 && Form1->MainClasses() ? Form1->MainClasses()->Vars.get() : nullptr;
        Made.push_back(editor);
        return editor;
    }
    std::vector<QPointer<FakeEditor>> Made;
};

class PanelEditorTest : public ::testing::Test {
protected:
    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders Scoped{&Folders};
    FakeHotKeyService Keys;
    ScopedHotKeyService ScopedKeys{&Keys};
    FakeEditorMaker Maker;
    std::unique_ptr<TForm1> Panel;

    void SetUp() override
    {
        {
            tvNotesMainClasses core;
            ASSERT_FALSE(core.Vars->QuitRequested);
            UpdateRunCounter();
        }
        NotesEditorFactory = &Maker;
        Panel = std::make_unique<TForm1>();
        Form1 = Panel.get();
        Panel->FormCreate();
    }
    void TearDown() override
    {
        Panel.reset();
        Form1 = nullptr;
        NotesEditorFactory = nullptr;
        for (auto& editor : Maker.Made)
            if (editor) delete editor.data();
    }
};

TEST_F(PanelEditorTest, TheHotKeyOpensOneEditorThatFollowsTheNotes)
{
    EXPECT_TRUE(Panel->Editor->isEnabled());
    Keys.Press(ShiftF11);
    ASSERT_EQ(Maker.Made.size(), 1u);
    ASSERT_EQ(Panel->NotesEditor(), Maker.Made[0].data());
    // The real editor disables the action on its show; the panel refuses a second one anyway.
    Panel->EditorExecute();
    Panel->Editor->setEnabled(false);
    Keys.Press(ShiftF11);
    EXPECT_EQ(Maker.Made.size(), 1u);

    tvOneNote note;
    note.Header = QStringLiteral("quick");
    note.RemindLaterTicks = -1;
    const QByteArray uid = Panel->Notes()->AddNewNote(note);
    ASSERT_FALSE(Maker.Made[0]->Changes.empty());
    EXPECT_EQ(Maker.Made[0]->Changes.back(), std::make_pair(int32_t(NoteAdded), uid));

    Maker.Made[0]->close();
    EXPECT_EQ(Panel->NotesEditor(), nullptr);
    EXPECT_TRUE(Panel->Editor->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_TRUE(Maker.Made[0].isNull());
    Keys.Press(ShiftF11);
    EXPECT_EQ(Maker.Made.size(), 2u);
}

TEST_F(PanelEditorTest, ShutDownClosesTheEditorBeforeTheStateIsStored)
{
    Keys.Press(ShiftF11);
    ASSERT_EQ(Maker.Made.size(), 1u);
    Panel->FormDestroy();
    EXPECT_TRUE(Maker.Made[0].isNull());
    Panel.reset();
    Form1 = nullptr;

    tvNotesMainClasses core;
    ASSERT_EQ(core.Notes->Load(), 0);
    core.Vars->OpenUiState();
    int32_t width = 0;
    ASSERT_EQ(core.Vars->UiState->GetInt32(QStringLiteral("NE_Width"), width), 0);
    EXPECT_EQ(width, 777);
}

} // namespace
