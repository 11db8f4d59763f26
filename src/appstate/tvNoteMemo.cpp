#include "tvNoteMemo.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Line ends as the stored text has them.
QString WithCrLf(QString text)
{
    text.replace(CrLf, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QStringLiteral("\n"), CrLf);
    return text;
}

} // namespace

tvNoteMemo::tvNoteMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes on to the next control, as in every other box of the dialog.
    setTabChangesFocus(true);
}

QString tvNoteMemo::Text() const
{
    // Raw text keeps no-break spaces; only the block separators change.
    return WithCrLf(document()->toRawText());
}

void tvNoteMemo::SetText(const QString& text)
{
    QString plain = WithCrLf(text);
    plain.replace(CrLf, QStringLiteral("\n"));
    setPlainText(plain);
}

int tvNoteMemo::Length() const { return int(Text().size()); }

QString tvNoteMemo::FirstRow() const
{
    const QTextBlock block = document()->firstBlock();
    if (!block.isValid() || block.length() <= 1) return {};
    if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout()))
        layout->ensureBlockLayout(block);
    const QTextLayout* lines = block.layout();
    if (!lines || lines->lineCount() == 0) return block.text();
    const QTextLine row = lines->lineAt(0);
    return block.text().mid(row.textStart(), row.textLength());
}

void tvNoteMemo::CaretToFirstRowEnd()
{
    QTextCursor cursor(document());
    cursor.setPosition(int(FirstRow().size()));
    setTextCursor(cursor);
}

QString tvNoteMemo::JoinText(const QString& header, const QString& text)
{
    QString whole = header + CrLf;
    if (!text.isEmpty()) whole += text + CrLf;
    return whole;
}

QString tvNoteMemo::TextAfterHeader(const QString& whole, int headerLength)
{
    QString text = whole.mid(headerLength);
    if (text.startsWith(CrLf)) text.remove(0, 2);
    if (text.endsWith(CrLf)) text.chop(2);
    return text;
}

QString tvNoteMemo::Fitting(const QString& text) const
{
    const QTextCursor cursor = textCursor();
    const QString selected = WithCrLf(cursor.selectedText());
    const qsizetype room = qsizetype(MaxLength) - Length() + selected.size();
    QString fitting = WithCrLf(text);
    if (room <= 0) return {};
    if (fitting.size() <= room) return fitting;
    qsizetype cut = room;
    // Neither half of a surrogate pair nor of a line end is left alone.
    if (cut > 0 && fitting.at(cut - 1).isHighSurrogate()) --cut;
    if (cut > 0 && fitting.at(cut - 1) == u'\r') --cut;
    return fitting.left(cut);
}

void tvNoteMemo::keyPressEvent(QKeyEvent* event)
{
    if (KeyDown) {
        SwallowKey = false;
        KeyDown(event);
        if (SwallowKey) {
            SwallowKey = false;
            return;
        }
    }
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn) {
        if (!isReadOnly() && Fitting(CrLf).size() == 2) textCursor().insertBlock();
        return;
    }
    const QString typed = event->text();
    // A tab and a character beyond the basic plane (a surrogate pair) are typed text too.
    const bool inserts = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0).isHighSurrogate() ||
                                              typed.at(0) == u'\t');
    if (inserts && !(event->modifiers() & Qt::ControlModifier)) {
        const QString fitting = Fitting(typed);
        if (fitting.size() < typed.size()) {
            if (!fitting.isEmpty()) insertPlainText(fitting);
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void tvNoteMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText() || isReadOnly()) return;
    const QString fitting = Fitting(source->text());
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertText(fitting);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void tvNoteMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (!committed.isEmpty()) {
        const QString fitting = Fitting(committed);
        if (fitting.size() < committed.size()) {
            QInputMethodEvent shortened(event->preeditString(), event->attributes());
            shortened.setCommitString(fitting, event->replacementStart(), event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&shortened);
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}
