#include "tvNotePrint.h"

#include "MVARS.h"
#include "tvNoteExport.h"
#include "tvStructs.h"
#include "tvTVPicture.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <algorithm>

namespace NoteExport {

namespace {

// Fixed texts: the printing system gives none of its own for these.
constexpr const char* NoPrinterText = "No printer is set up.";
constexpr const char* PrinterRefusedText = "The printer did not accept the job.";
constexpr const char* NoRoomText = "The page has no room for a line of text.";

QFont PrintQFont(const TFontData& data)
{
    QFont font(data.Name);
    font.setPointSize(std::clamp(data.GetSize(), MinPrintPoints, MaxPrintPoints));
    font.setBold(data.Style & fsBold);
    font.setItalic(data.Style & fsItalic);
    font.setUnderline(data.Style & fsUnderline);
    font.setStrikeOut(data.Style & fsStrikeOut);
    return font;
}

QString PrinterName(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) return printer.outputFileName();
    return printer.printerName();
}

} // namespace

bool PrintLines(QPrinter& printer, const QStringList& lines, const TFontData& font, const QString& title,
                QString* what, QString* reason)
{
    auto fail = [&](const char* why) {
        if (what) *what = PrinterName(printer);
        if (reason) *reason = QString::fromLatin1(why);
        return false;
    };
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    if (!toFile && (printer.printerName().isEmpty() || !printer.isValid())) return fail(NoPrinterText);
    if (toFile && !QFileInfo(printer.outputFileName()).absoluteDir().exists()) return fail(PrinterRefusedText);

    const QRect area = PageRect(printer.width(), printer.height());
    const QFont qfont = PrintQFont(font);
    const qreal lineHeight = QFontMetricsF(qfont, &printer).lineSpacing();
    if (area.width() <= 0 || area.height() <= lineHeight) return fail(NoRoomText);

    QTextDocument document;
    document.documentLayout()->setPaintDevice(&printer);
    document.setDefaultFont(qfont);
    document.setDocumentMargin(0);
    // A note's own breaks are CR LF; a CR left in a line would print as a glyph of its own.
    QString text = lines.join(QLatin1Char('\n'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    document.setPlainText(text);
    document.setPageSize(QSizeF(area.width(), area.height()));

    printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer)) return fail(PrinterRefusedText);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, tvQColor(font.Color));
    const int pages = document.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage()) break;
        const QRectF slice(0, qreal(page) * area.height(), area.width(), area.height());
        painter.save();
        painter.translate(area.left(), qreal(area.top()) - slice.top());
        painter.setClipRect(slice);
        // Only the lines of this page: one starting on the boundary belongs to the next.
        context.clip = slice.adjusted(0, 1, 0, -1);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    const bool ended = painter.end();
    if (!ended || printer.printerState() == QPrinter::Error) return fail(PrinterRefusedText);
    return true;
}

bool PrintDocument(QPrinter* printer, const QStringList& lines, MVARS* vars, QWidget* owner)
{
    if (!vars || !vars->PrintFont) return false;
    QString what, reason;
    if (!printer) {
        reason = QString::fromLatin1(NoPrinterText);
    } else if (PrintLines(*printer, lines, *vars->PrintFont, Caption(vars->Language, CaptionTitle), &what, &reason)) {
        return true;
    }
    ShowOutputError(vars, owner, what, reason);
    return false;
}

} // namespace NoteExport
