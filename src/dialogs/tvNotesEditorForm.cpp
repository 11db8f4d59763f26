#include "tvNotesEditorForm.h"

#include "SDialog.h"
#include "CMSDNHelp.h"
#include "Clock.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "Note_List.h"
#include "ScreenList.h"
#include "tvNoteList.h"
#include "tvNotesMainClasses.h"
#include "tvProgramOptions.h"
#include "tvScheduleBlock.h"
#include "tvScheduleEvaluator.h"

#include <QAction>
#include <QCloseEvent>
#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Captions of the alarm kinds 0..9.
constexpr int AlarmCaptions[] = {209, 210, 211, 212, 213, 214, 215, 195, 22, 23};
// Dialogs texts of the status codes 0..3.
constexpr int StatusTexts[] = {37, 34, 35, 36};
constexpr int32_t StatusColors[] = {0x800000, 0xFF0000, 0x008000, 0x808000};
constexpr int32_t ColorRed = 0x0000FF;
constexpr int32_t ColorBlack = 0x000000;
constexpr int NextStartupCaption = 239;
// Captions of the appear kinds 3..6.
constexpr int AppearCaptions[] = {240, 239, 241, 343};
constexpr int MaxColumnWidth = 10000;
constexpr const char* StarPrefix = "* ";

const std::vector<const char*> NoteColumnKeys = {"NE_Column_No", "NE_Column_Header", "NE_Column_ASettings",
                                                 "NE_Column_Status", "NE_Column_ShowTime"};
const std::vector<const char*> TrashColumnKeys = {"NE_T_Column_No", "NE_T_Column_Header"};
constexpr int NoteColumnWidths[] = {50, 150, 120, 100, 120};
constexpr int TrashColumnWidths[] = {50, 350};

// A value outside the years 1..9999 stays as it is, so it shows as an empty cell.
TDateTime DatePart(TDateTime v) { return DateUtils::IsValidDateTime(v) ? DateUtils::DateOf(v) : v; }
TDateTime TimePart(TDateTime v) { return DateUtils::IsValidDateTime(v) ? DateUtils::TimeOf(v) : v; }

int CompareNumbers(double a, double b)
{
    const bool an = std::isnan(a), bn = std::isnan(b);
    if (an || bn) return an == bn ? 0 : an ? -1 : 1;
    return a < b ? -1 : a > b ? 1 : 0;
}

int CompareInts(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

bool IsTextKind(int kind) { return kind >= 3 && kind <= 6; }
bool IsDateKind(int kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 7; }

} // namespace

TNotesEditorF::TNotesEditorF(QWidget* owner) : QWidget(nullptr)
{
    Q_UNUSED(owner);
    setObjectName(QStringLiteral("NotesEditorF"));
    // A window of its own with a taskbar entry, on top; the owner only ends its life.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setMinimumSize(MinimumSize, MinimumSize);
    resize(580, 450);
    BuildControls();
}

TNotesEditorF::~TNotesEditorF()
{
    // An editor freed without its close (with the panel) still gives its count back.
    if (Counted && Vars && Vars->OpenDialogCount > 0) --Vars->OpenDialogCount;
    // The lists go while this is still the editor, and nothing of theirs calls back into it.
    for (QTreeView* list : {DBList, TrashList}) {
        list->removeEventFilter(this);
        list->header()->viewport()->removeEventFilter(this);
        for (QObject* sender : std::initializer_list<QObject*>{list, list->selectionModel(), list->header()})
            QObject::disconnect(sender, nullptr, this, nullptr);
    }
    for (tvNoteRowsModel* rows : {NoteRows, TrashRows}) {
        QObject::disconnect(rows, nullptr, this, nullptr);
        rows->Look = {};
        rows->Keys = {};
    }
    QObject::disconnect(TntPageControl1, nullptr, this, nullptr);
    delete TntPageControl1;
}

QString TNotesEditorF::Caption(int n) const { return MLanguage::Item(Language, &MLanguage::Captions, n); }
QString TNotesEditorF::DialogText(int n) const { return MLanguage::Item(Language, &MLanguage::Dialogs, n); }
QString TNotesEditorF::Hint(int n) const { return MLanguage::Item(Language, &MLanguage::TextsAndHints, n); }

const Clock& TNotesEditorF::TheClock() const
{
    if (ClockSource) return *ClockSource;
    if (Form1 && Form1->TheClock()) return *Form1->TheClock();
    return SystemClock::Instance();
}

// ---- controls ----

QAction* TNotesEditorF::MakeAction(const char* name)
{
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QToolButton* TNotesEditorF::AddButton(QToolBar* bar, QAction* action, const char* name)
{
    // The button keeps its own caption, so the "* " mark stays off the menus.
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(74, 21);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    QAction* place = bar->addWidget(button);
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    connect(action, &QAction::changed, button, [button, action, place] {
        button->setEnabled(action->isEnabled());
        button->setToolTip(action->toolTip());
        place->setVisible(action->isVisible());
    });
    return button;
}

QTreeView* TNotesEditorF::BuildList(QWidget* page, tvNoteRowsModel* rows)
{
    auto* list = new QTreeView(page);
    list->setModel(rows);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setItemDelegate(new tvGridDelegate(list));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(0, Qt::AscendingOrder);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    header->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);

    connect(header, &QHeaderView::sectionClicked, this, [this, list](int column) { HeaderClick(list, column); });
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this, list](const QPoint& pos) { ShowColumnMenu(list, pos); });
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) { ShowListMenu(list, pos); });
    connect(list, &QAbstractItemView::clicked, this, [this] { UpdateActions(); });
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { UpdateActions(); });
    connect(rows, &tvNoteRowsModel::CheckToggled, this, [this] { UpdateActions(); });
    connect(list, &QAbstractItemView::doubleClicked, this, [this, list] {
        QPointer<TNotesEditorF> self(this);
        ApplyToSelected = true;
        if (list == TrashList) RestoreExecute();
        else EditNoteExecute();
        if (self) ApplyToSelected = false;
    });
    return list;
}

void TNotesEditorF::BuildControls()
{
    NewNote = MakeAction("NewNote");
    ShowNote = MakeAction("ShowNote");
    EditNote = MakeAction("EditNote");
    DeleteNote = MakeAction("DeleteNote");
    SaveNote = MakeAction("SaveNote");
    PrintNote = MakeAction("PrintNote");
    SearchNote = MakeAction("SearchNote");
    Restore = MakeAction("Restore");
    EmptyTrash = MakeAction("EmptyTrash");
    connect(NewNote, &QAction::triggered, this, &TNotesEditorF::NewNoteExecute);
    connect(ShowNote, &QAction::triggered, this, &TNotesEditorF::ShowNoteExecute);
    connect(EditNote, &QAction::triggered, this, &TNotesEditorF::EditNoteExecute);
    connect(DeleteNote, &QAction::triggered, this, &TNotesEditorF::DeleteNoteExecute);
    connect(SaveNote, &QAction::triggered, this, &TNotesEditorF::SaveNoteExecute);
    connect(PrintNote, &QAction::triggered, this, &TNotesEditorF::PrintNoteExecute);
    connect(SearchNote, &QAction::triggered, this, &TNotesEditorF::SearchNoteExecute);
    connect(Restore, &QAction::triggered, this, &TNotesEditorF::RestoreExecute);
    connect(EmptyTrash, &QAction::triggered, this, &TNotesEditorF::EmptyTrashExecute);

    TntToolBar1 = new QToolBar(this);
    TntToolBar1->setObjectName(QStringLiteral("TntToolBar1"));
    TntToolButton1 = AddButton(TntToolBar1, NewNote, "TntToolButton1");
    TntToolButton2 = AddButton(TntToolBar1, ShowNote, "TntToolButton2");
    TntToolButton3 = AddButton(TntToolBar1, EditNote, "TntToolButton3");
    TntToolButton10 = TntToolBar1->addSeparator();
    TntToolButton12 = AddButton(TntToolBar1, Restore, "TntToolButton12");
    TntToolButton4 = AddButton(TntToolBar1, DeleteNote, "TntToolButton4");
    TntToolButton13 = AddButton(TntToolBar1, EmptyTrash, "TntToolButton13");
    // The first row of buttons ends here; the rest wrap to the second bar.
    TntToolBar2 = new QToolBar(this);
    TntToolBar2->setObjectName(QStringLiteral("TntToolBar2"));
    TntToolButton5 = AddButton(TntToolBar2, SaveNote, "TntToolButton5");
    TntToolButton6 = AddButton(TntToolBar2, PrintNote, "TntToolButton6");
    TntToolBar2->addSeparator();
    TntToolButton7 = AddButton(TntToolBar2, SearchNote, "TntToolButton7");

    TntPanel1 = new QWidget(this);
    Label1 = new QLabel(TntPanel1);
    Label1->setWordWrap(true);
    auto* panelLayout = new QVBoxLayout(TntPanel1);
    panelLayout->setContentsMargins(4, 2, 4, 2);
    panelLayout->addWidget(Label1);

    TntPageControl1 = new QTabWidget(this);
    TntTabSheet1 = new QWidget;
    TrashTab = new QWidget;
    TntPageControl1->addTab(TntTabSheet1, QString());
    TntPageControl1->addTab(TrashTab, QString());
    NoteRows = new tvNoteRowsModel(NoteColumns, this);
    TrashRows = new tvNoteRowsModel(TrashColumns, this);
    NoteRows->Look = {[this](const tvNoteItem& r, int c) { return NoteCellText(r, c); }, &StatusColor, &RowHint};
    TrashRows->Look = {[this](const tvNoteItem& r, int c) { return TrashCellText(r, c); }, &TrashTextColor, &RowHint};
    NoteRows->Keys = [this](const std::vector<const tvNoteItem*>& rows, int column) { return NoteComparison(rows, column); };
    TrashRows->Keys = [this](const std::vector<const tvNoteItem*>& rows, int column) {
        return TrashComparison(rows, column);
    };
    DBList = BuildList(TntTabSheet1, NoteRows);
    DBList->setObjectName(QStringLiteral("DBList"));
    TrashList = BuildList(TrashTab, TrashRows);
    TrashList->setObjectName(QStringLiteral("TrashList"));
    for (int i = 0; i < NoteColumns; ++i) DBList->header()->resizeSection(i, NoteColumnWidths[i]);
    for (int i = 0; i < TrashColumns; ++i) TrashList->header()->resizeSection(i, TrashColumnWidths[i]);
    NoteWidths = {50, 150, 120, 100, 120};
    TrashWidths = {50, 350};
    connect(DBList->header(), &QHeaderView::sectionResized, this, [this](int i, int, int size) {
        if (size > 0 && i >= 0 && i < NoteColumns) NoteWidths[size_t(i)] = size;
    });
    connect(TrashList->header(), &QHeaderView::sectionResized, this, [this](int i, int, int size) {
        if (size > 0 && i >= 0 && i < TrashColumns) TrashWidths[size_t(i)] = size;
    });
    connect(TntPageControl1, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

    TntPopupMenu1 = new QMenu(this);
    TntPopupMenu1->addActions({NewNote, ShowNote, EditNote});
    TntPopupMenu1->addSeparator();
    TntPopupMenu1->addAction(DeleteNote);
    TntPopupMenu1->addSeparator();
    TntPopupMenu1->addActions({SaveNote, PrintNote});
    TntPopupMenu1->addSeparator();
    TntPopupMenu1->addAction(SearchNote);
    TntPopupMenu2 = new QMenu(this);
    TntPopupMenu2->addAction(Restore);
    TntPopupMenu2->addSeparator();
    TntPopupMenu2->addActions({DeleteNote, EmptyTrash});

    TntButton1 = new QPushButton(this);
    TntButton1->setAutoDefault(false);
    connect(TntButton1, &QPushButton::clicked, this, &QWidget::close);
    // Esc anywhere in the window, as the form's Cancel button.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        if (Vars && Vars->Help) Vars->Help->ShowHelpContext(HelpContextId, Vars->HelpFile);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 6);
    layout->setSpacing(0);
    layout->addWidget(TntToolBar1);
    layout->addWidget(TntToolBar2);
    layout->addWidget(TntPanel1);
    layout->addWidget(TntPageControl1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 6, 0, 0);
    bottom->addStretch(1);
    bottom->addWidget(TntButton1);
    layout->addLayout(bottom);
    TntPanel1->setVisible(false);
}

// ---- start and end ----

void TNotesEditorF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (ShowDone) return;
    ShowDone = true;
    if (Form1)
        if (QAction* editor = Form1->EditorAction()) editor->setEnabled(false);
    if (Vars) Vars->ApplyEditorFontToForm(this);
    InitWindow();
    if (QTreeView* list = CurrentList()) list->setFocus();
}

void TNotesEditorF::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (CloseDone) return;
    CloseDone = true;
    DoneWindow();
    if (Form1) Form1->NotesEditorClosed(this);
    // Queued calls run in every round of pending events, also in the shut-down's own.
    QMetaObject::invokeMethod(this, [this] { delete this; }, Qt::QueuedConnection);
}

void TNotesEditorF::InitWindow()
{
    InitHelpContexts();
    ApplyLanguage();
    LoadLayout();
    Live = true;
    FillNotesList();
    FillTrashList();
    if (Vars && !Counted) {
        ++Vars->OpenDialogCount;
        Counted = true;
    }
}

void TNotesEditorF::DoneWindow()
{
    // The find dialog marks this editor's rows; it goes first.
    if (FindDialog) FindDialog->close();
    SaveLayout();
    // From here the rows are gone; a late notification finds nothing to change.
    Live = false;
    NoteRows->Reset({});
    TrashRows->Reset({});
    if (Counted && Vars) {
        if (Vars->OpenDialogCount > 0) --Vars->OpenDialogCount;
        Counted = false;
    }
}

void TNotesEditorF::InitHelpContexts()
{
    setProperty("HelpContext", HelpContextId);
    for (QWidget* control : findChildren<QWidget*>()) control->setProperty("HelpContext", HelpContextId);
}

void TNotesEditorF::ApplyLanguage()
{
    setWindowTitle(Caption(171));
    TntPageControl1->setTabText(0, Caption(172));
    TntPageControl1->setTabText(1, Caption(486));
    TntButton1->setText(Caption(182));
    Label1->setText(Caption(277));
    const struct {
        QAction* Action;
        int Text;
        int HintItem;
        bool FromCaptions;
    } texts[] = {
        {NewNote, 177, 45, false},  {ShowNote, 178, 46, false}, {EditNote, 179, 47, false},
        {DeleteNote, 180, 48, false}, {SaveNote, 43, 67, true}, {PrintNote, 200, 73, true},
        {SearchNote, 181, 49, false}, {Restore, 488, -1, false}, {EmptyTrash, 489, -1, false},
    };
    for (const auto& t : texts) {
        t.Action->setText(Caption(t.Text));
        if (t.HintItem >= 0) t.Action->setToolTip(t.FromCaptions ? Caption(t.HintItem) : Hint(t.HintItem));
    }
    TntToolButton1->setText(Caption(177));
    TntToolButton7->setText(Caption(181));
    TntToolButton13->setText(Caption(489));
    const int noteHeaders[] = {173, 174, 175, 176, 249};
    for (int i = 0; i < NoteColumns; ++i) NoteRows->setHeaderData(i, Qt::Horizontal, Caption(noteHeaders[i]), Qt::DisplayRole);
    for (int i = 0; i < TrashColumns; ++i) TrashRows->setHeaderData(i, Qt::Horizontal, Caption(noteHeaders[i]), Qt::DisplayRole);
    SetCaptions(!Label1->isHidden() && TntPanel1->isVisibleTo(this));
}

void TNotesEditorF::SetCaptions(bool starred)
{
    const QString star = starred ? QString::fromLatin1(StarPrefix) : QString();
    TntToolButton2->setText(star + Caption(178));
    TntToolButton3->setText(star + Caption(179));
    TntToolButton4->setText(star + Caption(180));
    TntToolButton5->setText(star + Caption(43));
    TntToolButton6->setText(star + Caption(200));
    TntToolButton12->setText(star + Caption(488));
}

// ---- layout ----

int32_t TNotesEditorF::ReadInt(const QString& key, int32_t current) const
{
    if (!Vars || !Vars->UiState) return current;
    int32_t value = current;
    return Vars->UiState->GetInt32(key, value) == 0 ? value : current;
}

void TNotesEditorF::WriteInt(const QString& key, int32_t value) const
{
    if (Vars && Vars->UiState) Vars->UiState->SetInt32Value(key, value);
}

void TNotesEditorF::LoadLayout()
{
    const QRect area = ScreenList::Current().PrimaryWorkArea();
    const int w = ReadInt(QStringLiteral("NE_Width"), width());
    const int h = ReadInt(QStringLiteral("NE_Height"), height());
    resize(std::clamp(w, MinimumSize, 100000), std::clamp(h, MinimumSize, 100000));
    const int top = ReadInt(QStringLiteral("NE_Top"), std::max(0, (area.height() - height()) / 2));
    const int left = ReadInt(QStringLiteral("NE_Left"), std::max(0, (area.width() - width()) / 2));
    move(left, top);
    const int state = ReadInt(QStringLiteral("NE_State"), 0);
    setWindowState(state == 0 ? Qt::WindowNoState : state == 1 ? Qt::WindowMaximized : Qt::WindowMinimized);
    const int tab = ReadInt(QStringLiteral("NE_ActiveTab"), TntPageControl1->currentIndex());
    if (tab >= 0 && tab < TntPageControl1->count()) TntPageControl1->setCurrentIndex(tab);
    LoadListLayout(DBList, "NE_Column_", NoteColumnKeys);
    LoadListLayout(TrashList, "NE_T_Column_", TrashColumnKeys);
}

void TNotesEditorF::LoadListLayout(QTreeView* list, const char* prefix, const std::vector<const char*>& columns)
{
    QHeaderView* header = list->header();
    auto* rows = static_cast<tvNoteRowsModel*>(list->model());
    int* widths = list == DBList ? NoteWidths.data() : TrashWidths.data();
    const int n = int(columns.size());
    std::vector<int> positions(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QString key = QString::fromLatin1(columns[size_t(i)]);
        positions[size_t(i)] = ReadInt(key, header->visualIndex(i));
        const int width = std::clamp(ReadInt(key + QStringLiteral("_Sz"), widths[i]), header->minimumSectionSize(),
                                     MaxColumnWidth);
        header->resizeSection(i, width);
        widths[i] = width;
        header->setSectionHidden(i, ReadInt(key + QStringLiteral("_Vs"), header->isSectionHidden(i) ? 0 : 1) == 0);
    }
    // One arrangement from all positions: moving column by column cannot reach every order.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return positions[size_t(a)] < positions[size_t(b)]; });
    for (int place = 0; place < n; ++place) header->moveSection(header->visualIndex(order[size_t(place)]), place);

    const QString sortPrefix = QString::fromLatin1(prefix);
    const int direction = ReadInt(sortPrefix + QStringLiteral("SortDirection"), rows->SortOrder == Qt::DescendingOrder);
    const int column = ReadInt(sortPrefix + QStringLiteral("SortColumn"), rows->SortColumn);
    rows->SortOrder = direction != 0 ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (column >= 0 && column < n) rows->SortColumn = column;
    header->setSortIndicator(rows->SortColumn, rows->SortOrder);
    rows->sort(rows->SortColumn, rows->SortOrder);
}

void TNotesEditorF::SaveLayout()
{
    const Qt::WindowStates state = windowState();
    const bool minimized = state.testFlag(Qt::WindowMinimized);
    const bool filling = state.testFlag(Qt::WindowMaximized) || state.testFlag(Qt::WindowFullScreen);
    // The last normal placement survives a close while the window fills the screen.
    if (!minimized && !filling) {
        WriteInt(QStringLiteral("NE_Width"), width());
        WriteInt(QStringLiteral("NE_Height"), height());
        WriteInt(QStringLiteral("NE_Top"), y());
        WriteInt(QStringLiteral("NE_Left"), x());
    }
    WriteInt(QStringLiteral("NE_State"), minimized ? 2 : filling ? 1 : 0);
    WriteInt(QStringLiteral("NE_ActiveTab"), TntPageControl1->currentIndex());
    SaveListLayout(DBList, "NE_Column_", NoteColumnKeys);
    SaveListLayout(TrashList, "NE_T_Column_", TrashColumnKeys);
}

void TNotesEditorF::SaveListLayout(QTreeView* list, const char* prefix, const std::vector<const char*>& columns)
{
    QHeaderView* header = list->header();
    auto* rows = static_cast<tvNoteRowsModel*>(list->model());
    const int* widths = list == DBList ? NoteWidths.data() : TrashWidths.data();
    for (int i = 0; i < int(columns.size()); ++i) {
        const QString key = QString::fromLatin1(columns[size_t(i)]);
        WriteInt(key, header->visualIndex(i));
        WriteInt(key + QStringLiteral("_Sz"), widths[i]);
        WriteInt(key + QStringLiteral("_Vs"), header->isSectionHidden(i) ? 0 : 1);
    }
    const QString sortPrefix = QString::fromLatin1(prefix);
    WriteInt(sortPrefix + QStringLiteral("SortDirection"), rows->SortOrder == Qt::DescendingOrder ? 1 : 0);
    WriteInt(sortPrefix + QStringLiteral("SortColumn"), rows->SortColumn);
}

// ---- rows ----

int32_t TNotesEditorF::FillNoteRow(const QByteArray& uid, const tvNoteList& n, tvNoteItem& row) const
{
    row.UID = uid;
    row.Header = n.Note.Header;
    row.Text = n.Note.Text;
    const tvScheduleBlockView block = n.Note.Alarm.Block();
    const int code = n.Note.Alarm.QuickCode();
    row.AlarmKind = code;
    if (code == 7 && block.QuickSubMode() == 1) row.AlarmKind = 8;
    else if (code == 7 && block.QuickSubMode() == 2) row.AlarmKind = 9;

    if (n.InEditor) row.Status = StatusEditing;
    else if (n.Note.RemindLaterTicks != -1 || block.ReminderOn() == 1) row.Status = StatusLater;
    else if (n.Shown) row.Status = StatusDesktop;
    else row.Status = StatusOk;

    if (n.DuePending) {
        row.AppearKind = 0;
        if (n.DueHasDate) {
            row.AppearTime = DatePart(n.NextDue);
            if (!n.DueHasTime) row.AppearKind = 1;
        }
        if (n.DueHasTime) {
            if (n.DueHasDate) row.AppearTime += TimePart(n.NextDue);
            else {
                row.AppearTime = TimePart(n.NextDue);
                row.AppearKind = 2;
            }
        }
    } else {
        row.AppearKind = row.AlarmKind == 0 || row.AlarmKind == 4 ? 4 : 3;
    }

    const uint8_t appear = block.AppearMode();
    if (row.AlarmKind == 7 && row.Status == StatusOk && (appear == 1 || appear == 2)) {
        const TDateTime today = DatePart(TheClock().Now());
        const tvScheduleEvaluator evaluator(TheClock());
        // Only copies are evaluated; the note keeps its own due state.
        if (n.NextDue == today) {
            tvNoteList copy(n);
            evaluator.ComputeNextReminder(copy, today + 1, true);
            row.AppearKind = 1;
            row.AppearTime = copy.NextDue;
        }
        if (appear == 1) {
            tvNoteList copy(n);
            evaluator.ComputeNextReminder(copy, today + 1, true);
            row.AppearKind = 7;
            row.AppearTime = copy.NextDue;
        }
    }

    if (row.Status == StatusDesktop) row.AppearKind = 5;
    else if (row.Status == StatusEditing) row.AppearKind = 6;
    else if (row.Status == StatusLater && n.Note.RemindLaterTicks != -1) {
        row.AppearKind = 0;
        row.AppearTime = TheClock().Now() + double(n.Note.RemindLaterTicks) / DateUtils::SecsPerDay;
    }
    return 0;
}

int32_t TNotesEditorF::FillTrashRow(const QByteArray& uid, const tvNoteList& n, tvNoteItem& row) const
{
    row.UID = uid;
    row.Header = n.Note.Header;
    row.Text = n.Note.Text;
    return 0;
}

QString TNotesEditorF::NoteCellText(const tvNoteItem& row, int column) const
{
    switch (column) {
    case 0:
        return QString::number(qint64(row.RowNumber) + 1);
    case 1:
        return row.Header;
    case 2:
        return row.AlarmKind >= 0 && row.AlarmKind < int(std::size(AlarmCaptions)) ? Caption(AlarmCaptions[row.AlarmKind])
                                                                                    : QString();
    case 3:
        return row.Status >= 0 && row.Status < int(std::size(StatusTexts)) ? DialogText(StatusTexts[row.Status]) : QString();
    case 4:
        switch (row.AppearKind) {
        case 0:
            return TimeFormat.DateTime(row.AppearTime);
        case 1:
            return TimeFormat.Date(row.AppearTime);
        case 2:
            return TimeFormat.Time(row.AppearTime);
        case 3:
        case 4:
        case 5:
        case 6:
            return Caption(AppearCaptions[row.AppearKind - 3]);
        case 7:
            return TimeFormat.Date(row.AppearTime) + QStringLiteral(" / ") + Caption(NextStartupCaption);
        default:
            return {};
        }
    default:
        return {};
    }
}

QString TNotesEditorF::TrashCellText(const tvNoteItem& row, int column) const
{
    if (column == 0) return QString::number(qint64(row.RowNumber) + 1);
    if (column == 1) return row.Header;
    return {};
}

int32_t TNotesEditorF::StatusColor(const tvNoteItem& row)
{
    return row.Status >= 0 && row.Status < int(std::size(StatusColors)) ? StatusColors[row.Status] : ColorRed;
}

int32_t TNotesEditorF::TrashTextColor(const tvNoteItem&) { return ColorBlack; }

QString TNotesEditorF::RowHint(const tvNoteItem& row)
{
    QString hint = row.Header + QStringLiteral("\r\n") + row.Text;
    if (hint.size() <= HintLength) return hint;
    // A character beyond the basic plane stays whole.
    qsizetype cut = HintLength;
    if (hint.at(cut - 1).isHighSurrogate() && hint.at(cut).isLowSurrogate()) ++cut;
    return hint.left(cut) + QStringLiteral("...");
}

int32_t TNotesEditorF::FillList(tvNoteRowsModel* rows, bool trash)
{
    std::vector<std::unique_ptr<tvNoteItem>> made;
    if (Notes && Live) {
        made.reserve(Notes->Notes.size());
        for (const auto& note : Notes->Notes) {
            if (!note || note->IsInTrash() != trash) continue;
            auto row = std::make_unique<tvNoteItem>();
            if (trash) FillTrashRow(note->Note.UID, *note, *row);
            else FillNoteRow(note->Note.UID, *note, *row);
            row->RowNumber = int32_t(made.size());
            made.push_back(std::move(row));
        }
    }
    rows->Reset(std::move(made));
    UpdateActions();
    return 0;
}

int32_t TNotesEditorF::FillNotesList() { return FillList(NoteRows, false); }
int32_t TNotesEditorF::FillTrashList() { return FillList(TrashRows, true); }

int TNotesEditorF::MaxRowNumber(const tvNoteRowsModel& rows)
{
    int highest = -1;
    for (const auto& row : rows.Rows()) highest = std::max(highest, int(row->RowNumber));
    return highest;
}

void TNotesEditorF::AddRow(tvNoteRowsModel* rows, const QByteArray& uid, bool trash)
{
    tvNoteList note;
    if (!Notes || Notes->GetNote(uid, note) != TNote::Ok) return;
    auto row = std::make_unique<tvNoteItem>();
    if (trash) FillTrashRow(uid, note, *row);
    else FillNoteRow(uid, note, *row);
    row->RowNumber = MaxRowNumber(*rows) + 1;
    rows->Append(std::move(row));
}

void TNotesEditorF::AddNoteRow(const QByteArray& uid) { AddRow(NoteRows, uid, false); }
void TNotesEditorF::AddTrashRow(const QByteArray& uid) { AddRow(TrashRows, uid, true); }

void TNotesEditorF::RemoveRow(QTreeView* list, tvNoteRowsModel* rows, const QByteArray& uid)
{
    const int place = rows->FindRow(uid);
    if (place < 0) return;
    const int number = rows->At(place)->RowNumber;
    const QModelIndex current = list->selectionModel()->currentIndex();
    if (list->selectionModel()->isRowSelected(place, {}) && place > 0)
        list->selectionModel()->setCurrentIndex(rows->index(place - 1, current.isValid() ? current.column() : 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    rows->RemoveAt(place);
    for (const auto& row : rows->Rows())
        if (row->RowNumber > number) --row->RowNumber;
    rows->AllRowsChanged();
}

void TNotesEditorF::RemoveNoteRow(const QByteArray& uid) { RemoveRow(DBList, NoteRows, uid); }
void TNotesEditorF::RemoveTrashRow(const QByteArray& uid) { RemoveRow(TrashList, TrashRows, uid); }

void TNotesEditorF::RefreshRow(tvNoteRowsModel* rows, const QByteArray& uid, bool trash)
{
    tvNoteList note;
    if (!Notes || Notes->GetNote(uid, note) != TNote::Ok) return;
    const int place = rows->FindRow(uid);
    if (place < 0) return;
    tvNoteItem* row = rows->At(place);
    if (trash) FillTrashRow(uid, note, *row);
    else FillNoteRow(uid, note, *row);
    rows->RowChanged(place);
}

void TNotesEditorF::RefreshNoteRow(const QByteArray& uid) { RefreshRow(NoteRows, uid, false); }
void TNotesEditorF::RefreshTrashRow(const QByteArray& uid) { RefreshRow(TrashRows, uid, true); }
bool TNotesEditorF::HasNoteRow(const QByteArray& uid) const { return NoteRows->FindRow(uid) >= 0; }
bool TNotesEditorF::HasTrashRow(const QByteArray& uid) const { return TrashRows->FindRow(uid) >= 0; }

int32_t TNotesEditorF::NoteChanged(int32_t code, const QByteArray& uid)
{
    // Before the window's start and after its end there are no rows to change.
    if (IgnoreNotifications || !Live) return 0;
    tvNoteList note;
    const bool found = Notes && Notes->GetNote(uid, note) == TNote::Ok;
    switch (code) {
    case TNoteChangeKind::NoteAdded:
        AddNoteRow(uid);
        break;
    case TNoteChangeKind::NoteTrashed:
        if (found && note.IsInTrash()) {
            RemoveNoteRow(uid);
            if (HasTrashRow(uid)) RefreshTrashRow(uid);
            else AddTrashRow(uid);
        } else if (found) {
            RemoveTrashRow(uid);
            if (HasNoteRow(uid)) RefreshNoteRow(uid);
            else AddNoteRow(uid);
        }
        [[fallthrough]];
    case TNoteChangeKind::NoteChanged:
        if (found) {
            if (note.IsInTrash()) RefreshTrashRow(uid);
            else RefreshNoteRow(uid);
        }
        break;
    case TNoteChangeKind::NoteDeleted:
        RemoveNoteRow(uid);
        RemoveTrashRow(uid);
        break;
    default:
        break;
    }
    UpdateActions();
    return 0;
}

// ---- sorting ----

tvNoteRowsModel::Comparison TNotesEditorF::NoteComparison(const std::vector<const tvNoteItem*>& rows, int column) const
{
    if (column == 0)
        return [&rows](int a, int b) { return CompareInts(rows[size_t(a)]->RowNumber, rows[size_t(b)]->RowNumber); };
    if (column == 1)
        return [&rows](int a, int b) { return CompareAsciiNoCase(rows[size_t(a)]->Header, rows[size_t(b)]->Header); };
    if (column == 2 || column == 3) {
        auto texts = std::make_shared<std::vector<QString>>();
        texts->reserve(rows.size());
        for (const tvNoteItem* row : rows) texts->push_back(NoteCellText(*row, column));
        return [texts](int a, int b) { return CompareAsciiNoCase((*texts)[size_t(a)], (*texts)[size_t(b)]); };
    }
    if (column == 4) {
        // Texts before dates; a time of day before every real date; unknown kinds last.
        struct Key {
            int Class;
            double Value;
            QString Text;
        };
        auto keys = std::make_shared<std::vector<Key>>();
        keys->reserve(rows.size());
        for (const tvNoteItem* row : rows) {
            const int kind = row->AppearKind;
            if (IsTextKind(kind)) keys->push_back({0, 0.0, NoteCellText(*row, 4)});
            else if (IsDateKind(kind))
                keys->push_back({1, kind == 0 ? row->AppearTime : kind == 2 ? TimePart(row->AppearTime) : DatePart(row->AppearTime), {}});
            else keys->push_back({2, 0.0, {}});
        }
        return [keys](int a, int b) {
            const Key& x = (*keys)[size_t(a)];
            const Key& y = (*keys)[size_t(b)];
            if (x.Class != y.Class) return CompareInts(x.Class, y.Class);
            if (x.Class == 0) return CompareAsciiNoCase(x.Text, y.Text);
            if (x.Class == 1) return CompareNumbers(x.Value, y.Value);
            return 0;
        };
    }
    return [](int, int) { return 0; };
}

tvNoteRowsModel::Comparison TNotesEditorF::TrashComparison(const std::vector<const tvNoteItem*>& rows, int column) const
{
    if (column == 0)
        return [&rows](int a, int b) { return CompareInts(rows[size_t(a)]->RowNumber, rows[size_t(b)]->RowNumber); };
    if (column == 1) {
        QCollator collator{QLocale()};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        auto keys = std::make_shared<std::vector<QCollatorSortKey>>();
        keys->reserve(rows.size());
        for (const tvNoteItem* row : rows) keys->push_back(collator.sortKey(row->Header));
        return [keys](int a, int b) { return (*keys)[size_t(a)].compare((*keys)[size_t(b)]); };
    }
    return [](int, int) { return 0; };
}

void TNotesEditorF::HeaderClick(QTreeView* list, int column)
{
    auto* rows = static_cast<tvNoteRowsModel*>(list->model());
    if (column == rows->SortColumn)
        rows->SortOrder = rows->SortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    rows->SortColumn = column;
    list->header()->setSortIndicator(rows->SortColumn, rows->SortOrder);
    rows->sort(rows->SortColumn, rows->SortOrder);
    list->setFocus();
}

// ---- commands and their rows ----

QTreeView* TNotesEditorF::CurrentList() const
{
    return TntPageControl1->currentWidget() == TrashTab ? TrashList : DBList;
}

tvNoteRowsModel* TNotesEditorF::CurrentRows() const
{
    return TntPageControl1->currentWidget() == TrashTab ? TrashRows : NoteRows;
}

tvNoteItem* TNotesEditorF::SelectedRow(QTreeView* list) const
{
    const QModelIndexList selected = list->selectionModel()->selectedRows();
    if (selected.isEmpty()) return nullptr;
    return static_cast<tvNoteRowsModel*>(list->model())->At(selected.first().row());
}

std::vector<QByteArray> TNotesEditorF::ChosenUIDs() const
{
    std::vector<QByteArray> uids;
    const tvNoteRowsModel* rows = CurrentRows();
    if (!ApplyToSelected && rows->HasChecked()) {
        for (const auto& row : rows->Rows())
            if (row->Checked) uids.push_back(row->UID);
        return uids;
    }
    if (const tvNoteItem* row = SelectedRow(CurrentList())) uids.push_back(row->UID);
    return uids;
}

std::vector<QByteArray> TNotesEditorF::TakeChosen(QAction* command)
{
    std::vector<QByteArray> uids = ChosenUIDs();
    if (ChosenTaken) ChosenTaken(command, uids);
    return uids;
}

bool TNotesEditorF::CanEditRow(const tvNoteItem* row) const { return !row || row->Status != StatusEditing; }

bool TNotesEditorF::CanShowRow(const tvNoteItem* row) const
{
    return !row || (row->Status != StatusEditing && row->Status != StatusDesktop);
}

int32_t TNotesEditorF::UpdateActions()
{
    ApplyToSelected = false;
    const bool trash = TntPageControl1->currentWidget() == TrashTab;
    QTreeView* list = trash ? TrashList : DBList;
    const tvNoteRowsModel* rows = trash ? TrashRows : NoteRows;
    const bool checked = rows->HasChecked();
    const tvNoteItem* selectedRow = SelectedRow(list);
    const bool selected = selectedRow != nullptr;
    NewNote->setVisible(!trash);
    NewNote->setEnabled(!trash);
    ShowNote->setVisible(!trash);
    EditNote->setVisible(!trash);
    Restore->setVisible(trash);
    EmptyTrash->setVisible(trash);
    TntToolButton10->setVisible(!trash);
    TntPanel1->setVisible(checked);
    Label1->setVisible(checked);
    SetCaptions(checked);
    DeleteNote->setEnabled(checked || selected);
    SaveNote->setEnabled(checked || selected);
    PrintNote->setEnabled(checked || selected);
    if (trash) {
        ShowNote->setEnabled(false);
        EditNote->setEnabled(false);
        EmptyTrash->setEnabled(!rows->Rows().empty());
        Restore->setEnabled(checked || selected);
    } else {
        EditNote->setEnabled(checked || (selected && CanEditRow(selectedRow)));
        ShowNote->setEnabled(checked || (selected && CanShowRow(selectedRow)));
    }
    TntToolBar1->update();
    TntToolBar2->update();
    return 0;
}

void TNotesEditorF::PageChanged()
{
    // A find dialog searches the page it was opened on.
    if (FindDialog) FindDialog->close();
    UpdateActions();
    if (QTreeView* list = CurrentList()) list->setFocus();
}

void TNotesEditorF::NewNoteExecute()
{
    if (Form1) Form1->NewNoteExecute();
    UpdateActions();
}

void TNotesEditorF::ShowListMenu(QTreeView* list, const QPoint& pos)
{
    const QModelIndex at = list->indexAt(pos);
    if (at.isValid())
        list->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QMenu* menu = list == TrashList ? TntPopupMenu2 : TntPopupMenu1;
    UpdateActions();
    // Only a command chosen from this menu acts on the selected row; a dismissed menu leaves
    // the toolbar on the checked rows.
    ApplyToSelected = true;
    QPointer<TNotesEditorF> self(this);
    menu->exec(list->viewport()->mapToGlobal(pos));
    if (self) ApplyToSelected = false;
}

void TNotesEditorF::ShowColumnMenu(QTreeView* list, const QPoint& pos)
{
    QHeaderView* header = list->header();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < header->count(); ++i) {
        QAction* item = menu->addAction(list->model()->headerData(i, Qt::Horizontal).toString());
        item->setCheckable(true);
        item->setChecked(!header->isSectionHidden(i));
        connect(item, &QAction::toggled, header, [header, i](bool on) { header->setSectionHidden(i, !on); });
    }
    VTHeaderPopupMenu1 = menu;
    menu->popup(header->viewport()->mapToGlobal(pos));
}

void TNotesEditorF::ListKey(QTreeView* list, QKeyEvent* event, bool& handled)
{
    handled = false;
    auto* rows = static_cast<tvNoteRowsModel*>(list->model());
    const int key = event->key();
    if (key == Qt::Key_Space) {
        const QModelIndex current = list->currentIndex();
        if (tvNoteItem* row = rows->At(current.row()))
            rows->setData(rows->index(current.row(), 0), row->Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        handled = true;
        return;
    }
    const bool notes = list == DBList;
    QAction* command = nullptr;
    if (key == Qt::Key_Delete) {
        AskBeforeDelete = !event->modifiers().testFlag(Qt::ShiftModifier);
        command = DeleteNote;
    } else if (notes && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        command = EditNote;
    } else if (notes && key == Qt::Key_Insert) {
        command = NewNote;
    }
    if (!command) return;
    handled = true;
    QPointer<TNotesEditorF> self(this);
    // Keys act on the selected row, and also while the command's action is disabled.
    ApplyToSelected = true;
    if (command == NewNote) NewNoteExecute();
    else if (command == EditNote) EditNoteExecute();
    else DeleteNoteExecute();
    if (self) ApplyToSelected = false;
}

bool TNotesEditorF::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((watched == DBList || watched == TrashList) && type == QEvent::KeyPress) {
        bool handled = false;
        ListKey(static_cast<QTreeView*>(watched), static_cast<QKeyEvent*>(event), handled);
        if (handled) return true;
    }
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick) &&
        (watched == DBList->header()->viewport() || watched == TrashList->header()->viewport())) {
        // Only the left button sorts; the right one brings the column menu by its own event.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- factory ----

tvNotesEditorView* tvNotesEditorMaker::CreateNotesEditor(QWidget* owner)
{
    auto* editor = new TNotesEditorF(owner);
    if (Form1 && Form1->MainClasses()) {
        tvNotesMainClasses* core = Form1->MainClasses();
        editor->Vars = core->Vars.get();
        editor->Language = core->Language.get();
        editor->Notes = core->Notes.get();
    }
    if (owner) {
        // A window of its own (with its own taskbar entry), so its owner ends its life by hand.
        QPointer<TNotesEditorF> self(editor);
        QObject::connect(owner, &QObject::destroyed, editor, [self] { delete self.data(); });
    }
    return editor;
}
