#include "SDialog.h"

#include "CMSDNHelp.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "New_NoteBase.h"
#include "Note_List.h"
#include "tvNotesEditorForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

TSearch::TSearch(TNotesEditorF* owner) : QDialog(owner), Editor(owner)
{
    setObjectName(QStringLiteral("Search"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(383, 136);
    // The form's font as the form gives it; the platform picks a stand-in where it is missing.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QFont bold = font();
    bold.setBold(true);
    QPalette navy = palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));

    Label1 = new QLabel(this);
    Label1->setGeometry(8, 13, 73, 13);
    Label1->setFont(bold);
    Label1->setPalette(navy);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(88, 8, 193, 21);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setGeometry(8, 40, 273, 17);
    CheckBox1->setFont(bold);
    CheckBox1->setPalette(navy);
    Button3 = new QPushButton(this);
    Button3->setGeometry(288, 8, 89, 25);
    Button1 = new QPushButton(this);
    Button1->setGeometry(288, 38, 89, 25);
    Button4 = new QPushButton(this);
    Button4->setGeometry(288, 67, 89, 25);
    Button2 = new QPushButton(this);
    Button2->setGeometry(288, 102, 89, 25);
    Button3->setDefault(true);
    for (QPushButton* b : {Button1, Button4, Button2}) b->setAutoDefault(false);
    Label1->setBuddy(Edit1);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        if (Vars && Vars->Help) Vars->Help->ShowHelpContext(HelpContextId, Vars->HelpFile);
    });

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    Beep = [] { QApplication::beep(); };
    EndMessage = [](const QString& title, const QString& text) {
        QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
    };
}

QString TSearch::Caption(int n) const { return MLanguage::Item(Language, &MLanguage::Captions, n); }
QString TSearch::DialogText(int n) const { return MLanguage::Item(Language, &MLanguage::Dialogs, n); }
QString TSearch::Hint(int n) const { return MLanguage::Item(Language, &MLanguage::TextsAndHints, n); }

void TSearch::ApplyLanguage()
{
    setWindowTitle(Caption(30));
    Label1->setText(Caption(28));
    CheckBox1->setText(Caption(29));
    Button3->setText(Caption(31));
    Button3->setToolTip(Hint(5));
    Button1->setText(Caption(32));
    Button1->setToolTip(Hint(6));
    Button2->setText(Caption(33));
    Button4->setText(Caption(242));
    Button4->setToolTip(Caption(243));
}

void TSearch::InitHelpContexts()
{
    setProperty("HelpContext", HelpContextId);
    for (QWidget* control : findChildren<QWidget*>()) control->setProperty("HelpContext", HelpContextId);
}

void TSearch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (ShowDone) return;
    ShowDone = true;
    FormShow();
}

void TSearch::FormShow()
{
    InitHelpContexts();
    ApplyLanguage();
    if (Vars) Vars->ApplyEditorFontToForm(this);
    // Topmost in place: the window stays mapped and keeps the activation it was shown with.
    ShowFormTopmost(this);
    const bool text = !Edit1->text().isEmpty();
    for (QPushButton* b : {Button3, Button1, Button4}) b->setEnabled(text);
    WordsDirty = true;
}

void TSearch::Edit1Change()
{
    const bool text = !Edit1->text().isEmpty();
    Button3->setEnabled(text);
    Button4->setEnabled(text);
    if (LastIndex >= 0) {
        LastIndex = -1;
        Button1->setEnabled(false);
    }
    WordsDirty = true;
}

QString TSearch::Upper(const QString& text) { return QLocale().toUpper(text); }

QString TSearch::Searched(const QString& text)
{
    const qsizetype end = text.indexOf(QChar(0));
    return end < 0 ? text : text.left(end);
}

void TSearch::SplitSearchWords()
{
    // The text stays UTF-16 throughout: no character is lost on the way.
    const QString s = Edit1->text();
    Words.clear();
    Words << s;
    Words << s.split(u' ', Qt::KeepEmptyParts);
    UpperWords.clear();
    for (const QString& w : Words) UpperWords << Upper(Searched(w));
    WordsDirty = false;
}

void TSearch::FindNextNote(bool movingMark)
{
    if (WordsDirty || UpperWords.size() != Words.size()) SplitSearchWords();
    const QStringList& upper = UpperWords;
    const bool whole = CheckBox1->isChecked();
    bool hit = false;
    for (int32_t i = LastIndex + 1; Notes && i < Notes->Count(); ++i) {
        const tvNoteList* note = Notes->Notes[size_t(i)].get();
        if (!note || note->IsInTrash() != (TrashMode == 1)) continue;
        const QString header = Upper(Searched(note->Note.Header));
        // The text is upper-cased only when the header did not hold the word.
        QString text;
        bool textReady = false;
        const auto occurs = [&](const QString& word) {
            if (word.isEmpty()) return false;
            if (header.contains(word)) return true;
            if (!textReady) {
                text = Upper(Searched(note->Note.Text));
                textReady = true;
            }
            return text.contains(word);
        };
        if (whole) {
            hit = occurs(upper.value(0));
        } else {
            for (qsizetype j = 1; j < upper.size() && !hit; ++j) hit = occurs(upper[j]);
        }
        if (!hit) continue;
        if (movingMark && Editor) Editor->MarkSearchResult(LastUID, false, false);
        LastUID = note->Note.UID;
        LastIndex = i;
        break;
    }
    if (hit) {
        Button1->setEnabled(true);
        // Select All selects its first mark once at the end rather than scrolling to every hit.
        if (Editor) Editor->MarkSearchResult(LastUID, true, movingMark);
        return;
    }
    if (Beep) Beep();
    Button1->setEnabled(false);
    QPointer<TSearch> self(this);
    ShowFormNonTopmost(this);
    if (EndMessage) EndMessage(Caption(0), DialogText(7));
    // The editor, and this dialog with it, may have closed while the message waited.
    if (!self) return;
    ShowFormTopmost(this);
    LastIndex = -1;
    LastUID = NoHit;
}

void TSearch::Button3Click()
{
    if (Editor && Editor->FindDialog == this) Editor->ClearSearchMarks();
    LastIndex = -1;
    FindNextNote(true);
}

void TSearch::Button1Click() { FindNextNote(true); }

void TSearch::Button4Click()
{
    LastIndex = -1;
    if (Editor && Editor->FindDialog == this) Editor->ClearSearchMarks();
    QPointer<TSearch> self(this);
    do {
        FindNextNote(false);
    } while (self && LastIndex != -1);
    if (self && Editor && Editor->FindDialog == this) Editor->SelectFirstMark();
}

void TSearch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSearch::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TSearch::FormClose()
{
    if (CloseDone) return;
    CloseDone = true;
    // Only the editor's own find dialog gives the editor back its state.
    if (Editor && Editor->FindDialog == this) {
        Editor->FindDialog = nullptr;
        Editor->UpdateActions();
    }
    Words.clear();
}
