#include "PrintFrom.h"

#include "MLanguage.h"
#include "MVARS.h"
#include "Note_List.h"
#include "tvNoteList.h"
#include "tvNotePrint.h"
#include "tvMainPanel.h"
#include "tvProgramOptions.h"
#include "tvTVPicture.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <array>

namespace {

constexpr int CaptionFormTitle = 494, CaptionPrompt = 495, CaptionDateAppearance = 496, CaptionPrinter = 497,
              CaptionMoveUp = 498, CaptionMoveDown = 499, CaptionOk = 147, CaptionCancel = 148;
constexpr int HintHeader = 50, HintText = 51;
constexpr int KindRole = Qt::UserRole;

struct PartKeys {
    const char* Position;
    const char* Selection;
};
constexpr std::array<PartKeys, NoteExport::PartCount> Keys{{
    {"PF_Header_Pos", "PF_Header_Sel"},
    {"PF_Text_Pos", "PF_Text_Sel"},
    {"PF_Appear_Pos", "PF_Appear_Sel"},
    {"PF_Modif_Pos", "PF_Modif_Sel"},
}};

QPushButton* MakeButton(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, y, w, h);
    button->setAutoDefault(false);
    return button;
}

// The owner may go while the dialog is open, and take the dialog with it.
class PrintFormView : public tvPrintFormView {
public:
    explicit PrintFormView(TPrintForm* form) : Form(form) {}
    ~PrintFormView() override { delete Form.data(); }
    bool Execute() override { return Form && Form->exec() == QDialog::Accepted && Form; }
    std::vector<mPrintPart> Parts() const override { return Form ? Form->Parts() : std::vector<mPrintPart>(); }

private:
    QPointer<TPrintForm> Form;
};

} // namespace

TPrintForm::TPrintForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("PrintForm"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(QFont(QLatin1String(FontName), FontPoints));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 354, 13);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setGeometry(8, 27, 296, 86);
    CheckListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Button3 = MakeButton(this, "Button3", 310, 27, 75, 25);
    Button4 = MakeButton(this, "Button4", 310, 58, 75, 25);
    Button5 = MakeButton(this, "Button5", 8, 122, 73, 25);
    Button1 = MakeButton(this, "Button1", 229, 122, 75, 25);
    Button2 = MakeButton(this, "Button2", 310, 122, 75, 25);
    Button1->setDefault(true);
    for (int32_t kind = 0; kind < NoteExport::PartCount; ++kind) {
        auto record = std::make_unique<mPrintPart>();
        record->Kind = kind;
        Records.push_back(std::move(record));
    }
    // A check from the mouse or the space bar and every move of the current item alike.
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TPrintForm::CheckListBox1Click);
    connect(CheckListBox1, &QListWidget::currentRowChanged, this, &TPrintForm::CheckListBox1Click);
    connect(Button3, &QPushButton::clicked, this, &TPrintForm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TPrintForm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TPrintForm::Button5Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TPrintForm::~TPrintForm() { FreeParts(); }

const char* TPrintForm::PositionKey(int32_t kind)
{
    return kind >= 0 && kind < NoteExport::PartCount ? Keys[size_t(kind)].Position : nullptr;
}

const char* TPrintForm::SelectionKey(int32_t kind)
{
    return kind >= 0 && kind < NoteExport::PartCount ? Keys[size_t(kind)].Selection : nullptr;
}

std::vector<mPrintPart> TPrintForm::Parts() const
{
    std::vector<mPrintPart> parts;
    for (const mPrintPart* p : PartList) parts.push_back(*p);
    return parts;
}

void TPrintForm::ApplyLanguage()
{
    auto caption = [this](int n) { return Language ? Language->Captions.value(n) : QString(); };
    setWindowTitle(caption(CaptionFormTitle));
    Label1->setText(caption(CaptionPrompt));
    Button1->setText(caption(CaptionOk));
    Button2->setText(caption(CaptionCancel));
    Button5->setText(caption(CaptionPrinter));
    Button3->setText(caption(CaptionMoveUp));
    Button4->setText(caption(CaptionMoveDown));
    const QString names[] = {Language ? Language->TextsAndHints.value(HintHeader) : QString(),
                             Language ? Language->TextsAndHints.value(HintText) : QString(),
                             caption(CaptionDateAppearance),
                             Language ? Language->Dialogs.value(NoteExport::DialogModified) : QString()};
    for (int i = 0; i < CheckListBox1->count() && i < NoteExport::PartCount; ++i)
        CheckListBox1->item(i)->setText(names[i]);
}

mPrintPart* TPrintForm::RecordOf(int row) const
{
    const QListWidgetItem* item = CheckListBox1->item(row);
    if (!item) return nullptr;
    const int kind = item->data(KindRole).toInt();
    return kind >= 0 && kind < NoteExport::PartCount ? Records[size_t(kind)].get() : nullptr;
}

void TPrintForm::UpdateButtons()
{
    const int count = CheckListBox1->count();
    const int selected = CheckListBox1->currentRow();
    Button3->setEnabled(selected >= 1 && selected < count);
    Button4->setEnabled(selected >= 0 && selected < count - 1);
    bool anyChecked = false;
    for (int i = 0; i < count; ++i) anyChecked = anyChecked || CheckListBox1->item(i)->checkState() == Qt::Checked;
    Button1->setEnabled(anyChecked);
    if (!Vars) return;
    QPalette palette = CheckListBox1->palette();
    palette.setColor(QPalette::Base, tvQColor(anyChecked ? Vars->EditorBackColor : Vars->EditorErrorColor));
    palette.setColor(QPalette::Text, tvQColor(Vars->EditorTextColor));
    CheckListBox1->setPalette(palette);
}

void TPrintForm::LoadParts()
{
    const QSignalBlocker quiet(CheckListBox1);
    PartList.clear();
    CheckListBox1->clear();
    for (int i = 0; i < NoteExport::PartCount; ++i) {
        auto* item = new QListWidgetItem(CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setSizeHint(QSize(0, ItemHeight + 2));
    }
    ApplyLanguage();
    QStringList names;
    for (int i = 0; i < NoteExport::PartCount; ++i) names << CheckListBox1->item(i)->text();
    std::array<int32_t, NoteExport::PartCount> positions{};
    std::array<int32_t, NoteExport::PartCount> marks{};
    for (int32_t kind = 0; kind < NoteExport::PartCount; ++kind) {
        positions[size_t(kind)] = kind;
        marks[size_t(kind)] = 1;
        if (Vars && Vars->UiState) {
            Vars->UiState->GetInt32(QLatin1String(Keys[size_t(kind)].Position), positions[size_t(kind)]);
            Vars->UiState->GetInt32(QLatin1String(Keys[size_t(kind)].Selection), marks[size_t(kind)]);
        }
    }
    // An edited or damaged store may hold no order at all: then the parts stand in kind order.
    std::array<int32_t, NoteExport::PartCount> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < NoteExport::PartCount; ++i) {
        if (sorted[size_t(i)] != i) {
            for (int32_t kind = 0; kind < NoteExport::PartCount; ++kind) positions[size_t(kind)] = kind;
            break;
        }
    }
    for (int32_t kind = 0; kind < NoteExport::PartCount; ++kind) {
        QListWidgetItem* item = CheckListBox1->item(positions[size_t(kind)]);
        item->setText(names[kind]);
        item->setData(KindRole, kind);
        item->setCheckState(marks[size_t(kind)] != 0 ? Qt::Checked : Qt::Unchecked);
    }
    CheckListBox1->setCurrentRow(-1);
    UpdateButtons();
}

void TPrintForm::SaveParts()
{
    PartList.clear();
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        mPrintPart* record = RecordOf(i);
        if (!record) continue;
        record->Position = i;
        record->Selected = CheckListBox1->item(i)->checkState() == Qt::Checked;
        PartList.push_back(record);
        if (Vars && Vars->UiState) {
            Vars->UiState->SetInt32Value(QLatin1String(Keys[size_t(record->Kind)].Position), i);
            Vars->UiState->SetInt32Value(QLatin1String(Keys[size_t(record->Kind)].Selection), record->Selected ? 1 : 0);
        }
    }
}

void TPrintForm::FreeParts()
{
    PartList.clear();
    Records.clear();
}

void TPrintForm::FormShow()
{
    if (Loaded) return;
    Loaded = true;
    LoadParts();
    // The list would make its first item current when it took the focus.
    Button1->setFocus();
}

void TPrintForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TPrintForm::done(int result)
{
    if (Loaded) SaveParts();
    QDialog::done(result);
}

void TPrintForm::CheckListBox1Click() { UpdateButtons(); }

void TPrintForm::MoveSelected(int by)
{
    const int i = CheckListBox1->currentRow();
    const int to = i + by;
    if (i < 0 || to < 0 || to >= CheckListBox1->count()) return;
    {
        const QSignalBlocker quiet(CheckListBox1);
        QListWidgetItem* item = CheckListBox1->takeItem(i);
        CheckListBox1->insertItem(to, item);
        CheckListBox1->setCurrentRow(to);
    }
    UpdateButtons();
}

void TPrintForm::Button3Click() { MoveSelected(-1); }

void TPrintForm::Button4Click() { MoveSelected(1); }

void TPrintForm::Button5Click()
{
    if (Form1) Form1->RunPrintDialog(this);
}

std::unique_ptr<tvPrintFormView> tvPrintFormMaker::CreatePrintForm(QWidget* owner, MVARS* vars, MLanguage* language)
{
    auto* form = new TPrintForm(owner);
    form->Vars = vars;
    form->Language = language;
    return std::make_unique<PrintFormView>(form);
}

// ---- the notes editor's Save and Print ----

void SaveNotesAsText(QWidget* editor, MVARS* vars, MLanguage* language, TNote* notes, const QList<QByteArray>& uids)
{
    (void)language;
    if (!Form1 || !notes) return;
    // The editor may close while a save dialog is open; the boxes then have no owner.
    const QPointer<QWidget> owner(editor);
    QStringList lines;
    for (const QByteArray& uid : uids) {
        tvNoteList record;
        if (notes->GetNote(uid, record) != TNote::Ok) continue;
        QString name;
        Form1->BuildNoteTextLines(record, &lines, &name);
        Form1->SuspendTopmost();
        if (const std::optional<QString> path = Form1->RunSaveDialog(name)) {
            QString reason;
            if (!NoteExport::WriteTextFile(*path, lines, &reason)) NoteExport::ShowOutputError(vars, owner, *path, reason);
        }
        Form1->RestoreTopmost();
    }
}

void PrintNotes(QWidget* editor, MVARS* vars, MLanguage* language, TNote* notes, const QList<QByteArray>& uids,
                bool checkedRows)
{
    if (!Form1 || !notes || !PrintFormFactory) return;
    const QPointer<QWidget> owner(editor);
    std::unique_ptr<tvPrintFormView> form = PrintFormFactory->CreatePrintForm(editor, vars, language);
    Form1->SuspendTopmost();
    const bool confirmed = form->Execute();
    Form1->RestoreTopmost();
    if (!confirmed) return;
    const std::vector<mPrintPart> parts = form->Parts();
    QStringList lines;
    if (checkedRows) {
        QStringList document;
        for (const QByteArray& uid : uids) {
            tvNoteList record;
            if (notes->GetNote(uid, record) != TNote::Ok) continue;
            Form1->BuildPrintLines(record, parts, lines);
            document << lines << QString() << QLatin1String(NoteExport::NoteSeparator) << QString();
        }
        if (document.isEmpty()) return;
        document << NoteExport::DocumentEnd(vars, language);
        NoteExport::PrintDocument(Form1->Printer(), document, vars, owner);
        return;
    }
    for (const QByteArray& uid : uids) {
        tvNoteList record;
        if (notes->GetNote(uid, record) != TNote::Ok) continue;
        Form1->BuildPrintLines(record, parts, lines);
        NoteExport::PrintDocument(Form1->Printer(), lines << NoteExport::DocumentEnd(vars, language), vars, owner);
    }
}
