// The note menu's export to a text file and its print, and the panel's save and print dialogs.
#include "Unit1.h"

#include "AList.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SystemFolders.h"
#include "tvModalScope.h"
#include "tvNoteExport.h"
#include "tvNotePrint.h"
#include "tvPrintForms.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <utility>

namespace {

constexpr const char* SaveDialogTitle = "Save note as text document";
constexpr const char* SaveDialogFilter = "Text Documents (TXT) (*.txt)";
constexpr const char* SaveDialogSuffix = "txt";

} // namespace

void TForm1::ConnectNoteOutput()
{
    SaveNoteText->setEnabled(true);
    PrintNote->setEnabled(true);
    connect(SaveNoteText, &QAction::triggered, this, &TForm1::Exporttotext1Click, Qt::UniqueConnection);
    connect(PrintNote, &QAction::triggered, this, &TForm1::Printnote1Click, Qt::UniqueConnection);
    // The menu may already hand these items to their actions: one connection each, so that a
    // click runs its command once.
    for (const auto& [item, action] : {std::pair{Exporttotext1, SaveNoteText}, std::pair{Printnote1, PrintNote}}) {
        disconnect(item, &QAction::triggered, action, nullptr);
        connect(item, &QAction::triggered, action, &QAction::trigger);
    }
}

void TForm1::Exporttotext1Click()
{
    AList* entry = nullptr;
    if (Reminders->FindCurrentNoteWindow(entry) != tvReminderLoop::Ok || !entry || !entry->Window) return;
    tvOneNote copy;
    LockNoteWindows();
    entry->Window->GetNote(copy);
    const QString name = NoteExport::DefaultFileName(copy.Header, Language());
    UnlockNoteWindows();
    SuspendTopmost();
    if (const std::optional<QString> path = RunSaveDialog(name)) {
        QString reason;
        if (!NoteExport::WriteTextFile(*path, NoteExport::ExportLines(copy, Language()), &reason)) {
            const ModalScope modal(ModalDepth);
            NoteExport::ShowOutputError(Vars(), this, *path, reason);
        }
    }
    RestoreTopmost();
}

void TForm1::Printnote1Click()
{
    AList* entry = nullptr;
    if (Reminders->FindCurrentNoteWindow(entry) != tvReminderLoop::Ok || !entry || !entry->Window) return;
    // The dialog lets the tick run, which may destroy the window: only the UID goes on.
    const QByteArray uid = entry->Window->Note.UID;
    entry = nullptr;
    TNote* notes = Notes();
    if (!PrintFormFactory || !notes) return;
    const std::unique_ptr<tvPrintFormView> form = PrintFormFactory->CreatePrintForm(this, Vars(), Language());
    SuspendTopmost();
    bool confirmed = false;
    {
        const ModalScope modal(ModalDepth);
        confirmed = form->Execute();
    }
    RestoreTopmost();
    if (!confirmed) return;
    tvNoteList record;
    if (notes->GetNote(uid, record) != TNote::Ok) return;
    QStringList lines;
    BuildPrintLines(record, form->Parts(), lines);
    lines << NoteExport::DocumentEnd(Vars(), Language());
    const ModalScope modal(ModalDepth);
    NoteExport::PrintDocument(Printer(), lines, Vars(), this);
}

std::optional<QString> TForm1::RunSaveDialog(const QString& name)
{
    const QString folder = SaveFolder.isEmpty() ? SystemFolders::Current().DocumentsFolder() : SaveFolder;
    std::optional<QString> chosen;
    const ModalScope modal(ModalDepth);
    if (SaveDialogAnswer) {
        chosen = SaveDialogAnswer(folder, name);
    } else {
        QFileDialog dialog(this, QString::fromLatin1(SaveDialogTitle), folder, QString::fromLatin1(SaveDialogFilter));
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QString::fromLatin1(SaveDialogSuffix));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // A name with a slash would choose a folder, not name a file.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/'))) dialog.selectFile(name);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (chosen) SaveFolder = QFileInfo(*chosen).absolutePath();
    return chosen;
}

QPrinter* TForm1::Printer()
{
    if (!PrinterPtr) PrinterPtr = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return PrinterPtr.get();
}

bool TForm1::RunPrintDialog(QWidget* parent)
{
    QPrinter* printer = Printer();
    const ModalScope modal(ModalDepth);
    if (PrintDialogAnswer) return PrintDialogAnswer(*printer);
    QPrintDialog dialog(printer, parent ? parent : this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}
