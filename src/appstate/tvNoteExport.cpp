#include "tvNoteExport.h"

#include "Clock.h"
#include "DateTimeStr.h"
#include "FileReplacer.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "tvNoteList.h"
#include "tvScheduleBlock.h"
#include "tvScheduleEvaluator.h"
#include "tvTVMessageDlg.h"
#include "tvTVMisc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <limits>

namespace NoteExport {

namespace {

constexpr int32_t WarningIcon = 3;
constexpr const char* LineEnd = "\r\n";
// Alarm kinds beyond the three-bit code, as the notes editor numbers them.
constexpr int32_t AlarmDontShow = 8, AlarmAnniversary = 9;
constexpr int32_t StatusNone = 0, StatusEditing = 1, StatusShown = 2, StatusLater = 3;
constexpr uint8_t AppearAtStartup = 1, AppearOnceADay = 2;

bool NotInFileName(char32_t c)
{
    switch (c) {
    case U'\\': case U'|': case U'/': case U':': case U'?': case U'*': case U'"': case U'<': case U'>':
    case U'\r': case U'\n': case U'\t': case U'\0':
        return true;
    default:
        return false;
    }
}

// What the 8-bit code page keeps of a text.
QString ThroughEightBit(const QString& text) { return QString::fromUtf8(text.toUtf8()); }

QString ModifiedLine(const tvOneNote& note, const MLanguage* language, const char* separator)
{
    return Dialog(language, DialogModified) + QLatin1String(separator) +
           DateUtils::DateTimeToStr(note.Alarm.Block().ModificationTime());
}

bool Dated(const tvOneNote& note) { return note.Alarm.Block().AddModificationDate() == 1; }

int32_t AlarmKind(const tvOneNote& note)
{
    const int32_t code = note.Alarm.QuickCode();
    if (code != tvQuickAlarm::CodeExtended) return code;
    const uint8_t sub = note.Alarm.Block().QuickSubMode();
    if (sub == tvQuickAlarm::SubModeDontShow) return AlarmDontShow;
    if (sub == tvQuickAlarm::SubModeAnniversary) return AlarmAnniversary;
    return code;
}

int32_t Status(const tvNoteList& n)
{
    if (n.InEditor) return StatusEditing;
    if (n.Note.RemindLaterTicks != -1 || n.Note.Alarm.Block().ReminderOn() == 1) return StatusLater;
    if (n.Shown) return StatusShown;
    return StatusNone;
}

// The next due time of a copy evaluated from the day after `today` as at a start-up.
TDateTime NextDueAfter(const tvNoteList& note, TDateTime today, const Clock& clock)
{
    tvNoteList copy;
    copy.Assign(&note);
    tvScheduleEvaluator(clock).ComputeNextReminder(copy, today + 1.0, true);
    return copy.NextDue;
}

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

QString Caption(const MLanguage* language, int n) { return language ? language->Captions.value(n) : QString(); }

QString Dialog(const MLanguage* language, int n) { return language ? language->Dialogs.value(n) : QString(); }

QString DefaultFileName(const QString& header, const MLanguage* language)
{
    const QString source = Caption(language, CaptionNotePrefix) + header;
    const qsizetype room = MaxFileNameBytes - qsizetype(std::strlen(TextSuffix));
    QString name;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        QString point;
        if (c.isHighSurrogate() && i + 1 < source.size() && source[i + 1].isLowSurrogate()) {
            point = source.mid(i++, 2);
        } else if (!c.isSurrogate() && !NotInFileName(c.unicode())) {
            // A lone surrogate has no place in a file name either.
            point = c;
        } else {
            continue;
        }
        const qsizetype size = point.toUtf8().size();
        if (bytes + size > room) break;
        bytes += size;
        name += point;
    }
    if (name == QLatin1String(".") || name == QLatin1String("..")) return QString();
    return name;
}

QStringList ExportLines(const tvOneNote& note, const MLanguage* language)
{
    QStringList lines;
    if (!note.Header.isEmpty()) lines << note.Header;
    if (!note.Text.isEmpty()) lines << note.Text;
    if (Dated(note)) lines << QString() << ModifiedLine(note, language, " ");
    lines << QString() << Caption(language, CaptionTitle);
    return lines;
}

void BuildNoteTextLines(const tvNoteList& note, QStringList* lines, QString* fileName, const MLanguage* language)
{
    if (!lines) return;
    lines->clear();
    const tvOneNote& n = note.Note;
    if (!n.Header.isEmpty()) *lines << n.Header;
    if (!n.Text.isEmpty()) *lines << n.Text;
    if (Dated(n)) *lines << QString() << ModifiedLine(n, language, ": ");
    if (fileName) *fileName = DefaultFileName(n.Header, language);
}

tvAppearKind AppearKindOf(const tvNoteList& note, const Clock& clock)
{
    const int32_t alarm = AlarmKind(note.Note);
    const int32_t status = Status(note);
    tvAppearKind result;
    if (note.DuePending) {
        result.Kind = 0;
        if (note.DueHasDate) {
            result.Time = DateUtils::DateOf(note.NextDue);
            if (!note.DueHasTime) result.Kind = 1;
        }
        if (note.DueHasTime) {
            if (note.DueHasDate) {
                result.Time = DateUtils::ComposeDateTime(result.Time, DateUtils::TimeOf(note.NextDue));
            } else {
                result.Time = DateUtils::TimeOf(note.NextDue);
                result.Kind = 2;
            }
        }
        // A damaged due time shows as no time rather than as the first day of the calendar.
        if (!DateUtils::IsValidDateTime(note.NextDue)) result.Time = std::numeric_limits<double>::quiet_NaN();
    } else {
        result.Kind = alarm == tvQuickAlarm::CodeNow || alarm == tvQuickAlarm::CodeEveryStartup ? 4 : 3;
    }
    const uint8_t mode = note.Note.Alarm.Block().AppearMode();
    if (alarm == tvQuickAlarm::CodeExtended && status == StatusNone && (mode == AppearAtStartup || mode == AppearOnceADay)) {
        const TDateTime today = DateUtils::DateOf(clock.Now());
        if (note.NextDue == today) {
            result.Time = NextDueAfter(note, today, clock);
            result.Kind = 1;
        }
        if (mode == AppearAtStartup) {
            result.Time = NextDueAfter(note, today, clock);
            result.Kind = 7;
        }
    }
    if (status == StatusShown) result.Kind = 5;
    else if (status == StatusEditing) result.Kind = 6;
    else if (status == StatusLater && note.Note.RemindLaterTicks != -1) {
        result.Kind = 0;
        result.Time = clock.Now() + double(note.Note.RemindLaterTicks) / DateUtils::SecsPerDay;
    }
    return result;
}

QString AppearText(const tvAppearKind& appear, const MLanguage* language)
{
    switch (appear.Kind) {
    case 0: return DateUtils::DateTimeToStr(appear.Time);
    case 1: return DateUtils::DateToStr(appear.Time);
    case 2: return DateUtils::TimeToStr(appear.Time);
    case 3: return Caption(language, CaptionNeverShown);
    case 4: return Caption(language, CaptionNextStartup);
    case 5: return Caption(language, CaptionOnDesktop);
    case 6: return Caption(language, CaptionEditing);
    case 7: return DateUtils::DateToStr(appear.Time) + QStringLiteral(" / ") + Caption(language, CaptionNextStartup);
    default: return QString();
    }
}

QString BuildReminderText(const tvNoteList& note, const MLanguage* language, const Clock& clock)
{
    return ThroughEightBit(Caption(language, CaptionAppear) + QStringLiteral(": ") +
                           AppearText(AppearKindOf(note, clock), language));
}

void BuildPrintLines(const tvNoteList& note, const std::vector<mPrintPart>& parts, QStringList& lines,
                     const MLanguage* language, const Clock& clock)
{
    lines.clear();
    const tvOneNote& n = note.Note;
    const auto count = int32_t(parts.size());
    for (int32_t p = 0; p < count; ++p) {
        for (const mPrintPart& part : parts) {
            if (part.Position != p || !part.Selected) continue;
            switch (part.Kind) {
            case PartHeader:
                if (const QString h = ThroughEightBit(n.Header); !h.isEmpty()) lines << h;
                break;
            case PartText:
                if (const QString t = ThroughEightBit(n.Text); !t.isEmpty()) lines << t;
                break;
            case PartAppear:
                lines << BuildReminderText(note, language, clock) << QLatin1String(PartSeparator);
                break;
            case PartModified:
                if (Dated(n)) lines << ModifiedLine(n, language, ": ") << QLatin1String(PartSeparator);
                break;
            default:
                break;
            }
        }
    }
}

QStringList DocumentEnd(const MVARS* vars, const MLanguage* language)
{
    QStringList end{QString(), Caption(language, CaptionTitle)};
    if (vars && vars->PrintUseSign) end << vars->PrintSign;
    return end;
}

QRect PageRect(int width, int height)
{
    const int w = width - 1, h = height - 1;
    return QRect(QPoint(10 * (w / 100), 5 * (h / 100)), QPoint(w - 5 * (w / 100), h - 5 * (h / 100)));
}

QByteArray TextFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toUtf8() + LineEnd;
    return bytes;
}

bool WriteTextFile(const QString& path, const QStringList& lines, QString* reason, FileReplacer& replacer)
{
    auto fail = [&](const QString& why) {
        if (reason) *reason = why;
        return false;
    };
    const QFileInfo target(path);
    if (path.isEmpty()) return fail(SystemReason(ENOENT));
    if (target.isDir()) return fail(SystemReason(EISDIR));
    if (!target.absoluteDir().exists()) return fail(SystemReason(ENOENT));
    QString sibling;
    if (tvTVMisc().MakeUniqueFileName(path + QStringLiteral(".new"), QString(), sibling) != 0)
        return fail(SystemReason(EACCES));
    errno = 0;
    if (!replacer.WriteNewFile(sibling, TextFileBytes(lines))) {
        const int error = errno ? errno : EIO;
        QFile::remove(sibling);
        return fail(SystemReason(error));
    }
    errno = 0;
    if (!replacer.RenameOver(sibling, path)) {
        const int error = errno ? errno : EIO;
        QFile::remove(sibling);
        return fail(SystemReason(error));
    }
    return true;
}

bool WriteTextFile(const QString& path, const QStringList& lines, QString* reason)
{
    return WriteTextFile(path, lines, reason, FileReplacer::Default());
}

void ShowOutputError(MVARS* vars, QWidget* owner, const QString& what, const QString& reason)
{
    if (!vars || !vars->MessageDlg) return;
    const MLanguage* language = vars->Language;
    QStringList text{Dialog(language, DialogError)};
    if (!what.isEmpty()) text << what;
    if (!reason.isEmpty()) text << reason;
    vars->MessageDlg->Show(owner, WarningIcon, Caption(language, CaptionTitle), text.join(QStringLiteral("\r\n")),
                           tvSMButtonSet{tvTVMessageDlg::SetOk}, tvTVMessageDlg::IdOk);
}

} // namespace NoteExport
