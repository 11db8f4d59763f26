#include "DateTimeStr.h"

#include <QDateTime>
#include <QLocale>

namespace DateUtils {

namespace {

// Drops the time-zone fields ("t" to "tttt") and the blanks before them; quoted text stays.
QString WithoutTimeZone(const QString& format)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) {
            while (out.endsWith(QLatin1Char(' '))) out.chop(1);
            while (i + 1 < format.size() && format[i + 1] == QLatin1Char('t')) ++i;
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

bool Decode(TDateTime value, QDate& date, QTime& time)
{
    DateParts p;
    if (!TryDecodeDateTime(value, p)) return false;
    date = QDate(p.Year, p.Month, p.Day);
    time = QTime(p.Hour, p.Minute, p.Second, p.MSec);
    return date.isValid() && time.isValid();
}

QString DateText(const QDate& date) { return QLocale().toString(date, QLocale().dateFormat(QLocale::ShortFormat)); }

QString TimeText(const QTime& time)
{
    return QLocale().toString(time, WithoutTimeZone(QLocale().timeFormat(QLocale::LongFormat)));
}

} // namespace

QString DateTimeToStr(TDateTime value)
{
    QDate date;
    QTime time;
    if (!Decode(value, date, time)) return QString();
    if (time == QTime(0, 0)) return DateText(date);
    return DateText(date) + QLatin1Char(' ') + TimeText(time);
}

QString DateToStr(TDateTime value)
{
    QDate date;
    QTime time;
    return Decode(value, date, time) ? DateText(date) : QString();
}

QString TimeToStr(TDateTime value)
{
    QDate date;
    QTime time;
    return Decode(value, date, time) ? TimeText(time) : QString();
}

} // namespace DateUtils
