// The notes editor's Save and Print, over the print-parts dialog's seams.
#include "tvNotesEditorForm.h"

#include "PrintFrom.h"
#include "tvNotesEditorRows.h"

#include <QPointer>

void TNotesEditorF::SaveNoteExecute()
{
    const std::vector<QByteArray> uids = TakeChosen(SaveNote);
    const QPointer<TNotesEditorF> self(this);
    SaveNotesAsText(this, Vars, Language, Notes, QList<QByteArray>(uids.begin(), uids.end()));
    if (!self) return;
    Activate();
    UpdateActions();
}

void TNotesEditorF::PrintNoteExecute()
{
    const bool checkedRows = !ApplyToSelected && CurrentRows()->HasChecked();
    const std::vector<QByteArray> uids = TakeChosen(PrintNote);
    const QPointer<TNotesEditorF> self(this);
    PrintNotes(this, Vars, Language, Notes, QList<QByteArray>(uids.begin(), uids.end()), checkedRows);
    if (!self) return;
    Activate();
    UpdateActions();
}
