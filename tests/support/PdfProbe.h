#pragma once
// What a printed PDF holds, read with poppler's tools: its text and its words with their
// boxes in points.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace PdfProbe {

inline QString RunTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The printed words with their boxes in points, in reading order.
struct Word {
    QString Text;
    double XMin, YMin, XMax, YMax;
    int Page;
};

inline std::vector<Word> WordsOf(const QString& pdf)
{
    const QString html = RunTool("pdftotext", {"-bbox", pdf, "-"});
    std::vector<Word> words;
    int page = 0;
    static const QRegularExpression item(
        R"re(<page|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = item.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        words.push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), page});
    }
    return words;
}

} // namespace PdfProbe
