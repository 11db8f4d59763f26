// The note dialog's actions page: rows made from and turned back into a note's actions, the
// page's enabling and handlers, and the test buttons through a launcher that starts nothing.
#include "New_NoteActions.h"

#include "../notes/FakeLauncher.h"
#include "FakeClock.h"
#include "MLanguage.h"
#include "New_Note.h"
#include "MVARS.h"
#include "Note_List.h"
#include "ScreenList.h"
#include "SystemFolders.h"
#include "tvNotesMainClasses.h"
#include "tvNoteList.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

// The page on its own, without the rest of the dialog.
class ActionsPage : public TFormNewActions {
public:
    QByteArray NoteUID() const override { return Note.UID; }
    void SetClosedByMainForm() override { ClosedByMainForm = true; }
    void CloseDialog() override {}
    void ShowModeless() override {}
    void BringToFront() override {}
    void ApplyLanguage() override { ApplyActionsLanguage(); }
    QWidget* Widget() override { return this; }
};

using Action = std::tuple<int32_t, QString, QString>; // type, target, parameters

void SetActions(tvOneNote& note, const std::vector<Action>& actions)
{
    note.Actions.Clear();
    for (const auto& [type, target, parameters] : actions) {
        tvNoteAction a;
        a.Type = type;
        a.Target = target;
        a.Parameters = parameters;
        note.Actions.Add(a);
    }
}

std::vector<Action> ActionsOf(const tvOneNote& note)
{
    std::vector<Action> out;
    for (const auto& a : note.Actions.Items) out.emplace_back(a->Type, a->Target, a->Parameters);
    return out;
}

QStringList RowTexts(const QListWidget* list)
{
    QStringList texts;
    for (const auto& row : TFormNewActions::Rows(list)) texts << row.Text;
    return texts;
}

bool Checked(const ActionsPage& page, int kind)
{
    return page.CheckListBox7->item(kind)->checkState() == Qt::Checked;
}

// What a user's click on a kind's check box does: the mark changes and the list says so.
void UserToggleKind(ActionsPage& page, int kind)
{
    QListWidgetItem* item = page.CheckListBox7->item(kind);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void SelectRows(QListWidget* list, std::initializer_list<int> rows)
{
    list->clearSelection();
    for (int r : rows) list->item(r)->setSelected(true);
}

class NoteActionsPage : public ::testing::Test {
protected:
    // Opens the page on the note's actions, as the dialog's show does.
    void Open(const std::vector<Action>& actions)
    {
        SetActions(page.Note, actions);
        page.ActionsChanged = false;
        page.LoadActionsPage();
    }
    // Stores the page, then opens it again on what was stored.
    void Reopen()
    {
        page.StoreActions();
        const std::vector<Action> stored = ActionsOf(page.Note);
        Open(stored);
    }

    ActionsPage page;
    FakeLauncher launcher;
};

constexpr int32_t Program = tvNoteAction::TypeProgram;
constexpr int32_t Site = tvNoteAction::TypeAddress;

} // namespace

TEST_F(NoteActionsPage, LoadingShowsEachKindAsTargetBarParametersAndSkipsOtherTypes)
{
    Open({{Program, "/usr/bin/gedit", "/tmp/a.txt"},
          {1, "other", "kind"},
          {Site, "www.example.com", ""},
          {Program, "/opt/a|b/run", ""},
          {7, "x", "y"}});

    EXPECT_EQ(RowTexts(page.ListView1), QStringList({"/usr/bin/gedit|/tmp/a.txt", "/opt/a|b/run|"}));
    EXPECT_EQ(RowTexts(page.ListView2), QStringList({"www.example.com|"}));
    EXPECT_TRUE(Checked(page, TFormNewActions::KindPrograms));
    EXPECT_TRUE(Checked(page, TFormNewActions::KindSites));
    EXPECT_TRUE(page.PageControl4->isTabVisible(page.PageControl4->indexOf(page.TabSheet9)));
    EXPECT_TRUE(page.PageControl4->isTabVisible(page.PageControl4->indexOf(page.TabSheet10)));
    EXPECT_FALSE(page.ActionsChanged) << "check marks set by loading are no edit";
}

TEST_F(NoteActionsPage, LoadingEmptiesThePageAndShowsOnlyTheTabsOfCheckedKinds)
{
    Open({{Program, "a", "b"}});
    page.Edit2->setText("x");
    page.Edit3->setText("y");
    page.Edit4->setText("z");

    Open({{Site, "www.example.com", ""}});

    EXPECT_TRUE(page.Edit2->text().isEmpty());
    EXPECT_TRUE(page.Edit3->text().isEmpty());
    EXPECT_TRUE(page.Edit4->text().isEmpty());
    EXPECT_FALSE(page.Button12->isEnabled());
    EXPECT_EQ(page.ListView1->count(), 0);
    EXPECT_FALSE(Checked(page, TFormNewActions::KindPrograms));
    EXPECT_FALSE(page.PageControl4->isTabVisible(page.PageControl4->indexOf(page.TabSheet9)));
    EXPECT_TRUE(page.PageControl4->isTabVisible(page.PageControl4->indexOf(page.TabSheet10)));
    EXPECT_EQ(page.PageControl4->currentWidget(), page.TabSheet10);
    EXPECT_FALSE(page.ActionsChanged);
}

// Each case: the note's actions, what the user does on the page, the actions stored by OK,
// and the rows shown when the dialog opens again on them.
struct RoundTripCase {
    const char* Name;
    std::vector<Action> Before;
    std::function<void(ActionsPage&)> Edit;
    std::vector<Action> Stored;
    QStringList ProgramRows;
    QStringList SiteRows;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.Name; }

class NoteActionsRoundTrip : public NoteActionsPage, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(NoteActionsRoundTrip, RowsBecomeActionsAndComeBack)
{
    const RoundTripCase& c = GetParam();
    Open(c.Before);
    c.Edit(page);
    Reopen();
    EXPECT_EQ(ActionsOf(page.Note), c.Stored);
    EXPECT_EQ(RowTexts(page.ListView1), c.ProgramRows);
    EXPECT_EQ(RowTexts(page.ListView2), c.SiteRows);
}

namespace {

void AddProgram(ActionsPage& p, const QString& file, const QString& parameters)
{
    p.Edit2->setText(file);
    p.Edit3->setText(parameters);
    p.Button12->click();
}

void AddSite(ActionsPage& p, const QString& address)
{
    p.Edit4->setText(address);
    p.Button15->click();
}

void CheckKind(ActionsPage& p, int kind)
{
    if (p.CheckListBox7->item(kind)->checkState() != Qt::Checked) UserToggleKind(p, kind);
}

const std::vector<RoundTripCase> RoundTripCases = {
    {"ProgramWithoutParametersEndsInBar", {{Program, "calc", ""}},
     [](ActionsPage& p) { AddProgram(p, "gedit", ""); },
     {{Program, "calc", ""}, {Program, "gedit", ""}}, {"calc|", "gedit|"}, {}},
    {"SiteRowWithoutBarAfterOneWithParameters", {},
     [](ActionsPage& p) {
         CheckKind(p, TFormNewActions::KindSites);
         AddSite(p, "http://h/q|x=1");
         AddSite(p, "www.example.com");
     },
     {{Site, "http://h/q", "x=1"}, {Site, "www.example.com", ""}}, {}, {"http://h/q|x=1", "www.example.com|"}},
    {"AddedSiteShowsBareAddressAndComesBackWithBar", {},
     [](ActionsPage& p) {
         CheckKind(p, TFormNewActions::KindSites);
         AddSite(p, "www.example.com");
         EXPECT_EQ(RowTexts(p.ListView2), QStringList({"www.example.com"}));
     },
     {{Site, "www.example.com", ""}}, {}, {"www.example.com|"}},
    {"ProgramPathWithBarStaysWhole", {{Program, "/opt/a|b/run", ""}},
     [](ActionsPage& p) { AddProgram(p, "/opt/c|d/go", "-v|x"); },
     {{Program, "/opt/a|b/run", ""}, {Program, "/opt/c|d/go", "-v|x"}}, {"/opt/a|b/run|", "/opt/c|d/go|-v|x"}, {}},
    {"LoadedSiteWithBarInTargetStaysWhole", {{Site, "http://h/a|b", "c"}},
     [](ActionsPage& p) { AddSite(p, "www.example.com"); },
     {{Site, "http://h/a|b", "c"}, {Site, "www.example.com", ""}}, {}, {"http://h/a|b|c", "www.example.com|"}},
    {"ClearingProgramsDropsEveryProgramAction", {{Program, "a", "1"}, {Site, "s", ""}, {Program, "b", "2"}},
     [](ActionsPage& p) {
         UserToggleKind(p, TFormNewActions::KindPrograms);
         EXPECT_FALSE(p.PageControl4->isTabVisible(p.PageControl4->indexOf(p.TabSheet9)));
         EXPECT_EQ(p.ListView1->count(), 2) << "rows stay while the dialog is open";
     },
     {{Site, "s", ""}}, {}, {"s|"}},
    {"BothKindsClearedAndOneEditLeavesNoActions", {{Program, "a", ""}, {Site, "s", ""}, {3, "t", ""}},
     [](ActionsPage& p) {
         UserToggleKind(p, TFormNewActions::KindPrograms);
         UserToggleKind(p, TFormNewActions::KindSites);
     },
     {}, {}, {}},
    {"AnyEditDropsActionsOfOtherTypes", {{Program, "a", ""}, {3, "t", "u"}},
     [](ActionsPage& p) { AddProgram(p, "b", ""); },
     {{Program, "a", ""}, {Program, "b", ""}}, {"a|", "b|"}, {}},
    {"RemoveTakesTheSelectedRows", {{Program, "a", ""}, {Program, "b", ""}, {Program, "c", ""}, {Site, "s", ""}, {Site, "t", ""}},
     [](ActionsPage& p) {
         SelectRows(p.ListView1, {0, 2});
         p.Button8->click();
         SelectRows(p.ListView2, {1});
         p.Button11->click();
     },
     {{Program, "b", ""}, {Site, "s", ""}}, {"b|"}, {"s|"}},
    {"EmptyTargetAndBareBarRows", {{Program, "", ""}},
     [](ActionsPage& p) {
         CheckKind(p, TFormNewActions::KindSites);
         AddSite(p, "|");
         AddProgram(p, "|", "");
     },
     {{Program, "", ""}, {Program, "|", ""}, {Site, "", ""}}, {"|", "||"}, {"|"}},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, NoteActionsRoundTrip, ::testing::ValuesIn(RoundTripCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(NoteActionsPage, UntouchedPageKeepsEveryActionAsItWas)
{
    const std::vector<Action> before = {{Program, "a", "1"}, {4, "other", "x"}, {Site, "s", ""}, {9, "", ""}};
    Open(before);
    page.Edit2->setText("typed but not added");
    page.StoreActions();
    EXPECT_EQ(ActionsOf(page.Note), before);
}

TEST_F(NoteActionsPage, ManyActionsLoadAndStoreInOrder)
{
    std::vector<Action> many;
    for (int i = 0; i < 300; ++i) many.emplace_back(i % 2 ? Site : Program, QString("t%1").arg(i), QString("p|%1").arg(i));
    Open(many);
    EXPECT_EQ(page.ListView1->count(), 150);
    EXPECT_EQ(page.ListView2->count(), 150);
    page.ActionsChanged = true;
    page.StoreActions();
    std::vector<Action> expected;
    for (int i = 0; i < 300; i += 2) expected.push_back(many[i]);
    for (int i = 1; i < 300; i += 2) expected.push_back(many[i]);
    EXPECT_EQ(ActionsOf(page.Note), expected);
}

TEST_F(NoteActionsPage, UserCheckMarksCountAsEditsAndTurnTheTabs)
{
    Open({});
    EXPECT_FALSE(page.PageControl4->isTabVisible(0));
    EXPECT_FALSE(page.PageControl4->isTabVisible(1));
    EXPECT_FALSE(page.TabSheet9->isVisibleTo(page.PageControl4));
    EXPECT_FALSE(page.TabSheet10->isVisibleTo(page.PageControl4));

    page.CheckListBox7->setCurrentRow(TFormNewActions::KindSites);
    QTest::keyClick(page.CheckListBox7, Qt::Key_Space);
    EXPECT_TRUE(Checked(page, TFormNewActions::KindSites));
    EXPECT_TRUE(page.ActionsChanged);
    EXPECT_TRUE(page.PageControl4->isTabVisible(page.PageControl4->indexOf(page.TabSheet10)));
    EXPECT_FALSE(page.PageControl4->isTabVisible(page.PageControl4->indexOf(page.TabSheet9)));
    EXPECT_TRUE(page.TabSheet10->isVisibleTo(page.PageControl4));
    EXPECT_FALSE(page.TabSheet9->isVisibleTo(page.PageControl4));
}

TEST_F(NoteActionsPage, AddAndTestButtonsFollowTheirEdits)
{
    Open({{Program, "a", ""}, {Site, "s", ""}});
    page.PageControl4->setCurrentWidget(page.TabSheet9);
    EXPECT_FALSE(page.Button12->isEnabled());
    EXPECT_FALSE(page.Button9->isEnabled());
    EXPECT_TRUE(page.Button8->isEnabled());
    page.Edit2->setText("/bin/true");
    EXPECT_TRUE(page.Button12->isEnabled());
    EXPECT_TRUE(page.Button9->isEnabled());

    page.PageControl4->setCurrentWidget(page.TabSheet10);
    EXPECT_FALSE(page.Button15->isEnabled());
    EXPECT_FALSE(page.Button10->isEnabled());
    EXPECT_TRUE(page.Button11->isEnabled());
    page.Edit4->setText("www.example.com");
    EXPECT_TRUE(page.Button15->isEnabled());
    EXPECT_TRUE(page.Button10->isEnabled());
    page.Edit4->clear();
    EXPECT_FALSE(page.Button15->isEnabled());

    page.Edit2->setText("/bin/true");
    page.Edit3->setText("-x");
    page.Button12->click();
    EXPECT_EQ(page.Edit2->text(), "/bin/true") << "the edits keep their text after an add";
    EXPECT_EQ(page.Edit3->text(), "-x");
}

TEST_F(NoteActionsPage, TestActionStartsTheProgramWithSplitWordsAndStoresNothing)
{
    const std::vector<Action> before = {{Program, "a", ""}};
    Open(before);
    page.ActionLauncher = &launcher;
    page.Edit2->setText("/bin/echo");
    page.Edit3->setText("'a b' c; rm -rf ~");
    page.Button9->click();

    ASSERT_EQ(launcher.Calls.size(), 1u);
    EXPECT_EQ(launcher.Calls[0].Program, "/bin/echo");
    EXPECT_EQ(launcher.Calls[0].Arguments, QStringList({"a b", "c;", "rm", "-rf", "~"}));
    EXPECT_FALSE(page.ActionsChanged);
    EXPECT_EQ(page.ListView1->count(), 1);
    page.StoreActions();
    EXPECT_EQ(ActionsOf(page.Note), before);
}

TEST_F(NoteActionsPage, TestSiteOpensTheAddressAndStoresNothing)
{
    Open({});
    page.ActionLauncher = &launcher;
    page.Edit4->setText("www.example.com/a?b=1");
    page.Button10->click();

    ASSERT_EQ(launcher.Calls.size(), 1u);
    EXPECT_TRUE(launcher.Calls[0].Program.isEmpty());
    EXPECT_EQ(launcher.Calls[0].Url, Launcher::AddressToUrl("www.example.com/a?b=1"));
    EXPECT_EQ(launcher.Calls[0].Url.host(), "www.example.com");
    EXPECT_FALSE(page.ActionsChanged);
    EXPECT_EQ(page.ListView2->count(), 0);
}

TEST_F(NoteActionsPage, BrowseAsksForAnyExistingFileAndFillsTheFileEdit)
{
    Open({{Program, "a", ""}});
    QString title, filter;
    std::optional<QString> answer = QString("/usr/bin/program-without-dot");
    page.OpenFileAnswer = [&](const QString& t, const QString& f) {
        title = t;
        filter = f;
        return answer;
    };
    page.Button7->click();
    EXPECT_EQ(title, "Select file or program");
    EXPECT_EQ(filter, "All Files (*)");
    EXPECT_EQ(page.Edit2->text(), "/usr/bin/program-without-dot");
    EXPECT_TRUE(page.Button12->isEnabled());
    EXPECT_TRUE(page.Button9->isEnabled());
    EXPECT_FALSE(page.ActionsChanged);

    answer.reset();
    page.Button7->click();
    EXPECT_EQ(page.Edit2->text(), "/usr/bin/program-without-dot") << "a cancelled chooser changes nothing";
}

TEST_F(NoteActionsPage, LanguageSetsTheTextsAndKeepsTheCheckMarks)
{
    MLanguage language;
    language.LoadBuiltIn();
    language.Captions[TFormNewActions::CaptionStartProgramsKind] = "Programme starten";
    page.Language = &language;
    Open({{Program, "a", ""}});

    page.ApplyActionsLanguage();

    EXPECT_EQ(page.CheckListBox7->item(0)->text(), "Programme starten");
    EXPECT_EQ(page.CheckListBox7->item(1)->text(), "Open URL");
    EXPECT_TRUE(Checked(page, TFormNewActions::KindPrograms));
    EXPECT_FALSE(page.ActionsChanged);
    EXPECT_EQ(page.Label19->text(), "Select Action:");
    EXPECT_EQ(page.PageControl4->tabText(0), "Start Programs");
    EXPECT_EQ(page.PageControl4->tabText(1), "Open URL");
    const std::vector<std::pair<QPushButton*, const char*>> buttons = {
        {page.Button7, "Browse..."}, {page.Button12, "Add Action"}, {page.Button9, "Test Action"},
        {page.Button8, "Remove"},    {page.Button15, "Add Site"},   {page.Button10, "Test Site"},
        {page.Button11, "Remove site"}};
    for (const auto& [button, text] : buttons) EXPECT_EQ(button->text(), text);
    const std::vector<std::pair<QLabel*, const char*>> labels = {
        {page.Label20, "File"},        {page.Label21, "Parameters"}, {page.Label22, "List Of Applications"},
        {page.Label23, "Web Site*"},   {page.Label24, "List of Sites"},
        {page.Label25, "* All sites will be opened in the default browser"}};
    for (const auto& [label, text] : labels) EXPECT_EQ(label->text(), text);
}

TEST_F(NoteActionsPage, TurningToTheActionsPageRunsTheShowOfItsVisibleTab)
{
    Open({{Site, "s", ""}});
    page.PageControl1->setCurrentWidget(page.TabSheet1);
    page.Button11->setEnabled(false);
    page.PageControl1->setCurrentWidget(page.TabSheet8);
    EXPECT_EQ(page.PageControl4->currentWidget(), page.TabSheet10);
    EXPECT_TRUE(page.Button11->isEnabled());
}

TEST_F(NoteActionsPage, RowListsAreReadOnlyMultiSelectRows)
{
    for (QListWidget* list : {page.ListView1, page.ListView2}) {
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    }
}

namespace {

// The whole note dialog on a note of a real notes.db, with the program's settings and texts,
// read back by a fresh start of the note collection.
class DialogActions : public ::testing::Test {
protected:
    DialogActions() : Screens(FakeScreenList::SingleMonitor(1920, 1080)), ScreensScope(&Screens)
    {
        Start();
        tvOneNote note;
        note.Header = "Tools";
        note.Left = 100;
        note.Top = 100;
        note.Width = 240;
        note.Height = 160;
        SetActions(note, Before);
        Uid = Core->Notes->AddNewNote(note);
        EXPECT_FALSE(Uid.isEmpty());
    }

    void Start()
    {
        Core.reset();
        Core = std::make_unique<tvNotesMainClasses>();
        EXPECT_EQ(Core->Notes->Load(), 0);
        Core->Vars->OpenUiState();
        Core->Vars->OpenSettings();
        Core->Vars->LoadSettings();
    }

    // The dialog shown on the stored note, the actions page turned to by the user.
    TFormNew* EditDialog()
    {
        tvNoteList entry;
        EXPECT_EQ(Core->Notes->GetNote(Uid, entry), TNote::Ok);
        auto* dialog = new TFormNew;
        dialog->Vars = Core->Vars.get();
        dialog->Language = Core->Language.get();
        dialog->Notes = Core->Notes.get();
        dialog->Mode = nfmEditFromEditor;
        dialog->ClockSource = &Clock;
        dialog->ActionLauncher = &Fake;
        dialog->Note.Assign(&entry.Note);
        dialog->show();
        dialog->PageControl1->setCurrentWidget(dialog->TabSheet8);
        return dialog;
    }

    void Ok(TFormNew* dialog)
    {
        QPointer<TFormNew> alive(dialog);
        dialog->Button1->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
    }

    // The note's actions as a fresh load of notes.db gives them.
    std::vector<Action> StoredActions()
    {
        EXPECT_EQ(Core->Notes->Close(), 0);
        Start();
        tvNoteList entry;
        EXPECT_EQ(Core->Notes->GetNote(Uid, entry), TNote::Ok);
        return ActionsOf(entry.Note);
    }

    const std::vector<Action> Before = {{Program, "/opt/a|b/run", ""}, {3, "kept", "as is"}, {Site, "www.example.com", ""}};
    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders FoldersScope{&Folders};
    FakeScreenList Screens;
    ScopedScreenList ScreensScope;
    FakeClock Clock{DateUtils::EncodeDate(2025, 3, 10) + 0.5};
    FakeLauncher Fake;
    std::unique_ptr<tvNotesMainClasses> Core;
    QByteArray Uid;
};

} // namespace

TEST_F(DialogActions, OkOnAnUntouchedPageStoresEveryActionAsItWas)
{
    TFormNew* dialog = EditDialog();
    EXPECT_EQ(RowTexts(dialog->ListView1), QStringList({"/opt/a|b/run|"}));
    EXPECT_EQ(RowTexts(dialog->ListView2), QStringList({"www.example.com|"}));
    EXPECT_FALSE(dialog->ActionsChanged);
    Ok(dialog);
    EXPECT_EQ(StoredActions(), Before);
}

TEST_F(DialogActions, EditedPageStoresItsRowsAndReopensOnThem)
{
    TFormNew* dialog = EditDialog();
    dialog->Edit2->setText("/opt/c|d/go");
    dialog->Edit3->setText("--x 'y z'");
    dialog->Button12->click();
    dialog->PageControl4->setCurrentWidget(dialog->TabSheet10);
    dialog->Edit4->setText("http://h/p|q");
    dialog->Button15->click();
    Ok(dialog);

    const std::vector<Action> stored = {{Program, "/opt/a|b/run", ""},
                                        {Program, "/opt/c|d/go", "--x 'y z'"},
                                        {Site, "www.example.com", ""},
                                        {Site, "http://h/p", "q"}};
    EXPECT_EQ(StoredActions(), stored);

    TFormNew* again = EditDialog();
    EXPECT_EQ(RowTexts(again->ListView1), QStringList({"/opt/a|b/run|", "/opt/c|d/go|--x 'y z'"}));
    EXPECT_EQ(RowTexts(again->ListView2), QStringList({"www.example.com|", "http://h/p|q"}));
    Ok(again);
    EXPECT_EQ(StoredActions(), stored);
}

TEST_F(DialogActions, TestButtonsReachTheLauncherAndStoreNothing)
{
    TFormNew* dialog = EditDialog();
    dialog->PageControl4->setCurrentWidget(dialog->TabSheet9);
    dialog->Edit2->setText("/bin/echo");
    dialog->Edit3->setText("'a b' c; rm -rf ~");
    dialog->Button9->click();
    dialog->PageControl4->setCurrentWidget(dialog->TabSheet10);
    dialog->Edit4->setText("www.example.org");
    dialog->Button10->click();
    Ok(dialog);

    ASSERT_EQ(Fake.Calls.size(), 2u);
    EXPECT_EQ(Fake.Calls[0].Program, "/bin/echo");
    EXPECT_EQ(Fake.Calls[0].Arguments, QStringList({"a b", "c;", "rm", "-rf", "~"}));
    EXPECT_EQ(Fake.Calls[1].Url, Launcher::AddressToUrl("www.example.org"));
    EXPECT_EQ(StoredActions(), Before);
}

TEST_F(DialogActions, DefaultNoteDialogHidesThePageAndLeavesTheActions)
{
    auto dialog = std::make_unique<TFormNew>();
    dialog->Vars = Core->Vars.get();
    dialog->Language = Core->Language.get();
    dialog->Mode = nfmDefaultNote;
    SetActions(dialog->Note, Before);
    dialog->show();
    EXPECT_FALSE(dialog->PageControl1->isTabVisible(dialog->PageControl1->indexOf(dialog->TabSheet8)));
    EXPECT_EQ(dialog->ListView1->count(), 0);
    dialog->ActionsChanged = true;
    dialog->Button1Click();
    EXPECT_EQ(ActionsOf(dialog->Note), Before);
}
