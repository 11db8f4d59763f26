#pragma once
// Prints lines of plain text on a printer in the print font, inside the page rectangle,
// flowing onto as many pages as they need; a line is never split between two pages.
#include <QString>
#include <QStringList>

class MVARS;
class QPrinter;
class QWidget;
struct TFontData;

namespace NoteExport {

// The font's size in points, kept within what a page can print.
constexpr int MinPrintPoints = 1, MaxPrintPoints = 500;

// One job titled `title`. False, with `reason` and the printer's name in `what`, when
// nothing or not all of it could be printed.
bool PrintLines(QPrinter& printer, const QStringList& lines, const TFontData& font, const QString& title,
                QString* what, QString* reason);

// One job of `lines` in MVARS::PrintFont titled with the program title; a failure, or no
// printer at all, is told in the output-error box. True when the job was printed.
bool PrintDocument(QPrinter* printer, const QStringList& lines, MVARS* vars, QWidget* owner);

} // namespace NoteExport
