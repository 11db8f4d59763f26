#include "tvMainPanel.h"

#include "Clock.h"
#include "tvNoteExport.h"
#include "tvNotesMainClasses.h"

#include <QByteArray>

tvMainPanel* Form1 = nullptr;

QByteArray tvNoteWindowView::UID() const { return {}; }

namespace {

MLanguage* CoreLanguage(tvMainPanel& panel)
{
    tvNotesMainClasses* core = panel.MainClasses();
    return core ? core->Language.get() : nullptr;
}

const Clock& PanelClock(tvMainPanel& panel)
{
    const Clock* clock = panel.TheClock();
    return clock ? *clock : SystemClock::Instance();
}

} // namespace

void tvMainPanel::BuildNoteTextLines(const tvNoteList& note, QStringList* lines, QString* fileName)
{
    NoteExport::BuildNoteTextLines(note, lines, fileName, CoreLanguage(*this));
}

void tvMainPanel::BuildPrintLines(const tvNoteList& note, const std::vector<mPrintPart>& parts, QStringList& lines)
{
    NoteExport::BuildPrintLines(note, parts, lines, CoreLanguage(*this), PanelClock(*this));
}

void tvMainPanel::BuildReminderText(const tvNoteList& note, QString& text)
{
    text = NoteExport::BuildReminderText(note, CoreLanguage(*this), PanelClock(*this));
}
