// The notes editor's one job of many checked notes, built and printed to a PDF file, beside
// Qt's own print of the same text.
#include "OffscreenMain.h"
#include "Clock.h"
#include "MLanguage.h"
#include "tvNoteExport.h"
#include "tvNoteList.h"
#include "tvNotePrint.h"
#include "tvScheduleBlock.h"
#include "tvStructs.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

constexpr int NoteCount = 1000;

class FixedClock : public Clock {
public:
    TDateTime Now() const override { return 45726.5; }
    int64_t MonotonicMs() const override { return 0; }
};

struct Job {
    QTemporaryDir Dir;
    MLanguage Language;
    FixedClock Time;
    std::vector<tvNoteList> Notes;
    std::vector<mPrintPart> Parts{{0, 0, true}, {1, 1, true}, {2, 2, true}, {3, 3, true}};
    TFontData Font;

    Job()
    {
        Language.LoadBuiltIn();
        Font.Name = QStringLiteral("DejaVu Sans Mono");
        Font.SetSize(10);
        for (int i = 0; i < NoteCount; ++i) {
            tvNoteList n;
            n.Note.Header = QStringLiteral("Note %1").arg(i);
            n.Note.Text = QStringLiteral("first line of %1\r\nsecond line\r\nthird line").arg(i);
            n.Note.RemindLaterTicks = -1;
            tvScheduleBlock block(n.Note.Alarm.Schedule);
            block.SetAddModificationDate(1);
            block.SetModificationTime(45726.6);
            Notes.push_back(n);
        }
    }

    // As the editor builds it for its checked rows.
    QStringList Lines()
    {
        QStringList document, lines;
        for (const tvNoteList& n : Notes) {
            NoteExport::BuildPrintLines(n, Parts, lines, &Language, Time);
            document << lines << QString() << QLatin1String(NoteExport::NoteSeparator) << QString();
        }
        return document << QString() << Language.Captions.value(0);
    }

    void Setup(QPrinter& printer, const QString& name)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Dir.filePath(name));
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        printer.setFullPage(true);
    }
};

Job& TheJob()
{
    static Job job;
    return job;
}

void BM_EditorJobOfThousandCheckedNotes(benchmark::State& state)
{
    Job& job = TheJob();
    QPrinter printer(QPrinter::HighResolution);
    job.Setup(printer, "editor.pdf");
    for (auto _ : state) {
        const QStringList lines = job.Lines();
        const bool printed = NoteExport::PrintLines(printer, lines, job.Font, QStringLiteral("bench"), nullptr, nullptr);
        benchmark::DoNotOptimize(printed);
        state.counters["lines"] = double(lines.size());
    }
}
BENCHMARK(BM_EditorJobOfThousandCheckedNotes)->Unit(benchmark::kMillisecond);

void BM_QtPrintOfTheSameText(benchmark::State& state)
{
    Job& job = TheJob();
    QPrinter printer(QPrinter::HighResolution);
    job.Setup(printer, "qt.pdf");
    const QString text = job.Lines().join(QLatin1Char('\n'));
    QFont font(job.Font.Name);
    font.setPointSize(job.Font.GetSize());
    for (auto _ : state) {
        QTextDocument document;
        document.setDefaultFont(font);
        document.setPlainText(text);
        document.print(&printer);
    }
}
BENCHMARK(BM_QtPrintOfTheSameText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
