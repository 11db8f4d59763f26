#include "tvFolderBrowserDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

bool tvFolderBrowserDialog::BrowseForFolder(const QString& title, const QString& initialFolder, QString& folder)
{
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), title, initialFolder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    const bool chosen = dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty();
    if (chosen) folder = dialog->selectedFiles().constFirst();
    delete dialog.data();
    return chosen;
}
