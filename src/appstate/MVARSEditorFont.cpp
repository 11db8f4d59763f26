// The editor font, colours and alignment on the memos, one-line edits and list views of the
// program's windows.
#include "MVARS.h"

#include "tvMainPanel.h"
#include "tvTVPicture.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QTreeWidget>

namespace {

QColor ColorOf(int32_t color) { return QColor::fromRgb(tvColorToPixel(color)); }

// Style, size, name, colour and character set, and nothing else; the character set has no
// counterpart here, fontconfig picks the glyphs.
void CopyFont(QWidget* target, const TFontData* font)
{
    if (!target || !font) return;
    QFont f = target->font();
    f.setBold(font->Style & fsBold);
    f.setItalic(font->Style & fsItalic);
    f.setUnderline(font->Style & fsUnderline);
    f.setStrikeOut(font->Style & fsStrikeOut);
    const int32_t size = font->GetSize();
    if (size > 0) f.setPointSize(size);
    f.setFamily(font->Name);
    target->setFont(f);
    QPalette p = target->palette();
    p.setColor(QPalette::Text, ColorOf(font->Color));
    target->setPalette(p);
}

void SetBackground(QWidget* control, int32_t color)
{
    QPalette p = control->palette();
    p.setColor(QPalette::Base, ColorOf(color));
    control->setPalette(p);
}

// Nothing for a value outside the three alignments.
bool AlignmentOf(int32_t editorAlignment, Qt::Alignment& alignment)
{
    switch (editorAlignment) {
    case MVARS::AlignLeft: alignment = Qt::AlignLeft; return true;
    case MVARS::AlignCentre: alignment = Qt::AlignHCenter; return true;
    case MVARS::AlignRight: alignment = Qt::AlignRight; return true;
    default: return false;
    }
}

// The line edit inside a spin box or a combo box belongs to that control.
bool IsOwnEdit(const QLineEdit* edit)
{
    const QWidget* parent = edit->parentWidget();
    return !qobject_cast<const QAbstractSpinBox*>(parent) && !qobject_cast<const QComboBox*>(parent);
}

bool IsListView(const QWidget* w) { return qobject_cast<const QTreeWidget*>(w) || qobject_cast<const QListWidget*>(w); }

void AlignItems(QTreeWidgetItem* item, int column, Qt::Alignment alignment)
{
    item->setTextAlignment(column, alignment | Qt::AlignVCenter);
    for (int i = 0; i < item->childCount(); ++i) AlignItems(item->child(i), column, alignment);
}

} // namespace

void MVARS::ApplyEditorFontToMemo(QPlainTextEdit* memo, const TFontData* font)
{
    if (!memo) return;
    CopyFont(memo, font);
    Qt::Alignment alignment;
    if (!AlignmentOf(EditorAlignment, alignment)) return;
    QTextOption option = memo->document()->defaultTextOption();
    option.setAlignment(alignment);
    memo->document()->setDefaultTextOption(option);
}

void MVARS::ApplyEditorFontToList(QWidget* listView, const TFontData* font) { CopyFont(listView, font); }

void MVARS::ApplyEditorFontToEdit(QLineEdit* edit, const TFontData* font) { CopyFont(edit, font); }

int32_t MVARS::ApplyEditorFontToForm(QObject* component)
{
    if (!component) return 0;
    // Every widget below the form, inside panels too, in the order they were made.
    const QList<QWidget*> controls = component->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
            ApplyEditorFontToMemo(memo, EditorFont.get());
            SetBackground(memo, EditorBackColor);
        } else if (auto* edit = qobject_cast<QLineEdit*>(control); edit && IsOwnEdit(edit)) {
            ApplyEditorFontToEdit(edit, EditorFont.get());
            SetBackground(edit, EditorBackColor);
        } else if (IsListView(control)) {
            ApplyEditorFontToList(control, EditorFont.get());
            SetBackground(control, EditorBackColor);
            ApplyColumnAlignment(control);
        }
    }
    return 0;
}

int32_t MVARS::ApplyEditorFontToAll()
{
    if (!Form1) return 0;
    ApplyEditorFontToForm(Form1->PanelWidget());
    Form1->ApplyEditorFontToNoteDialogs();
    Form1->LockNoteWindows();
    for (tvNoteWindowView* window : Form1->NoteWindows())
        if (window) window->ApplyEditorFont();
    Form1->UnlockNoteWindows();
    if (tvNotesEditorView* editor = Form1->NotesEditor()) {
        ApplyEditorFontToForm(editor->Widget());
        if (tvPanelWindow* search = editor->SearchForm()) ApplyEditorFontToForm(search->Widget());
    }
    if (tvPanelWindow* remind = Form1->RemindForm()) ApplyEditorFontToForm(remind->Widget());
    return 0;
}

int32_t MVARS::ApplyColumnAlignment(QWidget* listView)
{
    Qt::Alignment alignment;
    if (!listView || !AlignmentOf(EditorAlignment, alignment)) return 0;
    if (auto* tree = qobject_cast<QTreeWidget*>(listView)) {
        for (int column = 0; column < tree->columnCount(); ++column) {
            if (QTreeWidgetItem* header = tree->headerItem())
                header->setTextAlignment(column, alignment | Qt::AlignVCenter);
            for (int i = 0; i < tree->topLevelItemCount(); ++i) AlignItems(tree->topLevelItem(i), column, alignment);
        }
    } else if (auto* list = qobject_cast<QListWidget*>(listView)) {
        for (int i = 0; i < list->count(); ++i) list->item(i)->setTextAlignment(alignment | Qt::AlignVCenter);
    }
    return 0;
}
