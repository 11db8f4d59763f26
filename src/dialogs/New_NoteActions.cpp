#include "New_NoteActions.h"

#include "Launcher.h"
#include "MLanguage.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

constexpr int RowTargetRole = Qt::UserRole;
constexpr int RowParametersRole = Qt::UserRole + 1;

const QString OpenDialogTitle = QStringLiteral("Select file or program");
// "*.*" would hide every file without a dot in its name, which most programs here are.
const QString OpenDialogFilter = QStringLiteral("All Files (*)");

QListWidget* MakeRowList(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

QPushButton* MakeButton(const char* text, QWidget* parent, int x, int y)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setGeometry(x, y, 100, 25);
    return button;
}

QLabel* MakeLabel(const char* text, QWidget* parent, int x, int y)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->move(x, y);
    return label;
}

} // namespace

TFormNewActions::ActionRow TFormNewActions::ProgramRow(const QString& target, const QString& parameters)
{
    return {target + u'|' + parameters, target, parameters};
}

TFormNewActions::ActionRow TFormNewActions::SiteRow(const QString& address)
{
    const qsizetype bar = address.indexOf(u'|');
    if (bar < 0) return {address, address, QString()};
    return {address, address.left(bar), address.mid(bar + 1)};
}

TFormNewActions::TFormNewActions(QWidget* owner) : TFormNewAlarm(owner)
{
    QWidget* page = TabSheet8;
    Label19 = MakeLabel("Select Action:", page, 8, 6);

    CheckListBox7 = new QListWidget(page);
    CheckListBox7->setGeometry(8, 24, 485, 24);
    CheckListBox7->setFlow(QListView::LeftToRight);
    CheckListBox7->setWrapping(true);
    CheckListBox7->setGridSize(QSize(240, 20));
    CheckListBox7->setSelectionMode(QAbstractItemView::SingleSelection);
    CheckListBox7->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CheckListBox7->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const char* text : {"Start Programs", "Open URL"}) {
        auto* item = new QListWidgetItem(QString::fromUtf8(text), CheckListBox7);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

    PageControl4 = new QTabWidget(page);
    PageControl4->setGeometry(8, 54, 485, 264);
    TabSheet9 = new QWidget;
    TabSheet10 = new QWidget;
    PageControl4->addTab(TabSheet9, QStringLiteral("Start Programs"));
    PageControl4->addTab(TabSheet10, QStringLiteral("Open URL"));

    Label20 = MakeLabel("File", TabSheet9, 8, 6);
    Edit2 = new QLineEdit(TabSheet9);
    Edit2->setGeometry(8, 22, 352, 22);
    Button7 = MakeButton("Browse...", TabSheet9, 368, 20);
    Label21 = MakeLabel("Parameters", TabSheet9, 8, 50);
    Edit3 = new QLineEdit(TabSheet9);
    Edit3->setGeometry(8, 66, 352, 22);
    Button12 = MakeButton("Add Action", TabSheet9, 368, 64);
    Button9 = MakeButton("Test Action", TabSheet9, 368, 94);
    Label22 = MakeLabel("List Of Applications", TabSheet9, 8, 100);
    ListView1 = MakeRowList(TabSheet9);
    ListView1->setGeometry(8, 116, 352, 120);
    Button8 = MakeButton("Remove", TabSheet9, 368, 116);

    Label23 = MakeLabel("Web Site*", TabSheet10, 8, 6);
    Edit4 = new QLineEdit(TabSheet10);
    Edit4->setGeometry(8, 22, 352, 22);
    Button15 = MakeButton("Add Site", TabSheet10, 368, 20);
    Button10 = MakeButton("Test Site", TabSheet10, 368, 50);
    Label24 = MakeLabel("List of Sites", TabSheet10, 8, 56);
    ListView2 = MakeRowList(TabSheet10);
    ListView2->setGeometry(8, 72, 352, 136);
    Button11 = MakeButton("Remove site", TabSheet10, 368, 72);
    Label25 = new QLabel(QStringLiteral("* All sites will be opened in the default browser"), TabSheet10);
    Label25->setGeometry(8, 214, 460, 18);

    // Nothing to add or test while the file and address are empty.
    for (QPushButton* button : {Button12, Button9, Button15, Button10}) button->setEnabled(false);
    ShowTabsByKinds();

    // A user's click on a check box; check marks set by the program stay silent through a
    // blocker, as the list's click-check event would.
    connect(CheckListBox7, &QListWidget::itemChanged, this, [this] { CheckListBox7ClickCheck(); });
    connect(PageControl4, &QTabWidget::currentChanged, this, [this] { ShowCurrentActionsTab(); });
    connect(Edit2, &QLineEdit::textChanged, this, &TFormNewActions::TabSheet9Show);
    connect(Edit4, &QLineEdit::textChanged, this, &TFormNewActions::TabSheet10Show);
    connect(Button7, &QPushButton::clicked, this, &TFormNewActions::Button7Click);
    connect(Button12, &QPushButton::clicked, this, &TFormNewActions::Button12Click);
    connect(Button9, &QPushButton::clicked, this, &TFormNewActions::Button9Click);
    connect(Button8, &QPushButton::clicked, this, &TFormNewActions::Button8Click);
    connect(Button15, &QPushButton::clicked, this, &TFormNewActions::Button15Click);
    connect(Button10, &QPushButton::clicked, this, &TFormNewActions::Button10Click);
    connect(Button11, &QPushButton::clicked, this, &TFormNewActions::Button11Click);
    // Page controls do not take the form's keys.
    FormKeyExclusions.insert(FormKeyExclusions.end(), {PageControl4, PageControl4->tabBar()});
}

void TFormNewActions::TabSheetShow(QWidget* shown)
{
    if (shown == TabSheet8) TabSheet8Show();
    TFormNewAlarm::TabSheetShow(shown);
}

void TFormNewActions::ApplyActionsLanguage()
{
    if (!Language) return;
    const QStringList& c = Language->Captions;
    Label19->setText(c.value(CaptionSelectAction));
    {
        const QSignalBlocker silent(CheckListBox7);
        CheckListBox7->item(KindPrograms)->setText(c.value(CaptionStartProgramsKind));
        CheckListBox7->item(KindSites)->setText(c.value(CaptionOpenUrlKind));
    }
    PageControl4->setTabText(PageControl4->indexOf(TabSheet9), c.value(CaptionProgramsTab));
    PageControl4->setTabText(PageControl4->indexOf(TabSheet10), c.value(CaptionSitesTab));
    Label20->setText(c.value(CaptionFile));
    Label21->setText(c.value(CaptionParameters));
    Button7->setText(c.value(CaptionBrowse));
    Button12->setText(c.value(CaptionAddAction));
    Button9->setText(c.value(CaptionTestAction));
    Label22->setText(c.value(CaptionApplications));
    Button8->setText(c.value(CaptionRemove));
    Label23->setText(c.value(CaptionWebSite));
    Button15->setText(c.value(CaptionAddSite));
    Button10->setText(c.value(CaptionTestSite));
    Label25->setText(c.value(CaptionBrowserNote));
    Label24->setText(c.value(CaptionSites));
    Button11->setText(c.value(CaptionRemoveSite));
    for (QLabel* label : {Label19, Label20, Label21, Label22, Label23, Label24}) label->adjustSize();
}

void TFormNewActions::LoadActionsPage()
{
    SetKindChecked(KindPrograms, false);
    SetKindChecked(KindSites, false);
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    Button12->setEnabled(false);
    ListView1->clear();
    ListView2->clear();
    for (const auto& action : Note.Actions.Items) {
        if (action->Type == tvNoteAction::TypeProgram) {
            SetKindChecked(KindPrograms, true);
            AddRow(ListView1, ProgramRow(action->Target, action->Parameters));
        } else if (action->Type == tvNoteAction::TypeAddress) {
            SetKindChecked(KindSites, true);
            AddRow(ListView2, ProgramRow(action->Target, action->Parameters));
        }
    }
    ShowTabsByKinds();
}

void TFormNewActions::StoreActions()
{
    if (!ActionsChanged) return;
    Note.Actions.Clear();
    const auto append = [this](const QListWidget* list, int32_t type) {
        for (const ActionRow& row : Rows(list)) {
            tvNoteAction action;
            action.Type = type;
            action.Target = row.Target;
            action.Parameters = row.Parameters;
            Note.Actions.Add(action);
        }
    };
    if (KindChecked(KindPrograms)) append(ListView1, tvNoteAction::TypeProgram);
    if (KindChecked(KindSites)) append(ListView2, tvNoteAction::TypeAddress);
}

QList<TFormNewActions::ActionRow> TFormNewActions::Rows(const QListWidget* list)
{
    QList<ActionRow> rows;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        rows.append({item->text(), item->data(RowTargetRole).toString(), item->data(RowParametersRole).toString()});
    }
    return rows;
}

void TFormNewActions::TabSheet8Show()
{
    ShowTabsByKinds();
    ShowCurrentActionsTab();
}

void TFormNewActions::CheckListBox7ClickCheck()
{
    ActionsChanged = true;
    ShowTabsByKinds();
}

void TFormNewActions::TabSheet9Show()
{
    const bool haveFile = !Edit2->text().isEmpty();
    Button12->setEnabled(haveFile);
    Button9->setEnabled(haveFile);
}

void TFormNewActions::TabSheet10Show()
{
    const bool haveAddress = !Edit4->text().isEmpty();
    Button10->setEnabled(haveAddress);
    Button15->setEnabled(haveAddress);
    Button11->setEnabled(true);
}

void TFormNewActions::Button7Click()
{
    const std::optional<QString> file = RunOpenDialog(OpenDialogTitle, OpenDialogFilter, QString());
    if (!file) return;
    Edit2->setText(*file);
    TabSheet9Show();
}

void TFormNewActions::Button12Click()
{
    AddRow(ListView1, ProgramRow(Edit2->text(), Edit3->text()));
    ActionsChanged = true;
}

void TFormNewActions::Button15Click()
{
    AddRow(ListView2, SiteRow(Edit4->text()));
    ActionsChanged = true;
}

void TFormNewActions::Button8Click()
{
    ActionsChanged = true;
    RemoveSelectedRows(ListView1);
}

void TFormNewActions::Button11Click()
{
    ActionsChanged = true;
    RemoveSelectedRows(ListView2);
}

void TFormNewActions::Button9Click()
{
    // A test start that fails is not reported.
    TheLauncher().StartProgram(Edit2->text(), Edit3->text());
}

void TFormNewActions::Button10Click()
{
    TheLauncher().OpenAddress(Edit4->text());
}

bool TFormNewActions::KindChecked(int kind) const
{
    return CheckListBox7->item(kind)->checkState() == Qt::Checked;
}

void TFormNewActions::SetKindChecked(int kind, bool checked)
{
    const QSignalBlocker silent(CheckListBox7);
    CheckListBox7->item(kind)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TFormNewActions::ShowTabsByKinds()
{
    PageControl4->setTabVisible(PageControl4->indexOf(TabSheet9), KindChecked(KindPrograms));
    PageControl4->setTabVisible(PageControl4->indexOf(TabSheet10), KindChecked(KindSites));
}

void TFormNewActions::ShowCurrentActionsTab()
{
    const int index = PageControl4->currentIndex();
    if (index < 0 || !PageControl4->isTabVisible(index)) return;
    if (PageControl4->widget(index) == TabSheet9) TabSheet9Show();
    else if (PageControl4->widget(index) == TabSheet10) TabSheet10Show();
}

void TFormNewActions::AddRow(QListWidget* list, const ActionRow& row)
{
    auto* item = new QListWidgetItem(row.Text, list);
    item->setData(RowTargetRole, row.Target);
    item->setData(RowParametersRole, row.Parameters);
}

void TFormNewActions::RemoveSelectedRows(QListWidget* list)
{
    for (int i = list->count() - 1; i >= 0; --i)
        if (list->item(i)->isSelected()) delete list->takeItem(i);
}
