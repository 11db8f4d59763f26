// The options dialog's Skin Browser: the panel skins of the catalogue listed, switched,
// imported, exported and deleted, each change applied and saved at once.
#include "Options.h"

#include "MVARS.h"
#include "TStream.h"
#include "tvPanelSkin.h"
#include "tvTVMisc.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int DialogExported = 3, DialogImported = 4, DialogExportFailed = 5, DialogImportFailed = 6,
              DialogDeleteQuestion = 8, DialogDeleted = 9, DialogFailed = 10;
constexpr int CaptionSaveTitle = 19, CaptionOpenTitle = 20;
const char* const SkinFilter = "Tolvane Soft Skins (*.tvs *.TVS *.Tvs *.tVs *.tvS *.TVs *.TvS *.tVS)";
constexpr int EntryRole = Qt::UserRole;

// Rows sort by their text without regard to case, locale-free; the built-in row's extra
// blank puts it first.
class SkinRow : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override
    {
        return QString::compare(text(), other.text(), Qt::CaseInsensitive) < 0;
    }
};

QString WithSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

} // namespace

tvPanelSkin* TForm2::Catalogue() const { return Vars ? Vars->PanelSkin.get() : nullptr; }

QString TForm2::SkinRowText(const tvSkinInfo& entry, bool builtIn)
{
    const QString name = entry.Name.isEmpty() ? QStringLiteral("[No name]") : entry.Name;
    return (builtIn ? QStringLiteral(" ") : QString()) + name + u' ' + entry.VersionText;
}

bool TForm2::MayDeleteSkinFile(const QString& path, const QString& folder)
{
    const QFileInfo file(path);
    if (!file.fileName().endsWith(QStringLiteral(".tvs"), Qt::CaseInsensitive)) return false;
    // The link itself is what goes, never its target.
    if (!file.isSymLink() && !file.isFile()) return false;
    const QString parent = QDir::cleanPath(file.absolutePath());
    return parent == QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

int32_t TForm2::SkinIndexOfItem(int32_t row, int32_t& index) const
{
    index = -1;
    const tvPanelSkin* skins = Catalogue();
    if (!skins || row < 0 || row >= TntListBox1->count()) return -1;
    const auto key = TntListBox1->item(row)->data(EntryRole).value<quintptr>();
    for (size_t i = 0; i < skins->Entries.size(); ++i)
        if (quintptr(skins->Entries[i].get()) == key) {
            index = int32_t(i);
            return 0;
        }
    return -1;
}

int32_t TForm2::ItemOfSkinIndex(int32_t index, int32_t& row) const
{
    row = -1;
    const tvPanelSkin* skins = Catalogue();
    if (!skins || index < 0 || index >= int32_t(skins->Entries.size())) return -1;
    const auto key = quintptr(skins->Entries[size_t(index)].get());
    for (int32_t r = 0; r < TntListBox1->count(); ++r)
        if (TntListBox1->item(r)->data(EntryRole).value<quintptr>() == key) {
            row = r;
            return 0;
        }
    return -1;
}

int32_t TForm2::SelectedRow() const
{
    const QList<QListWidgetItem*> chosen = TntListBox1->selectedItems();
    return chosen.isEmpty() ? -1 : TntListBox1->row(chosen.first());
}

void TForm2::SelectRow(int32_t row)
{
    ListByCode = true;
    TntListBox1->clearSelection();
    if (row >= 0 && row < TntListBox1->count()) {
        TntListBox1->setCurrentRow(row);
        TntListBox1->item(row)->setSelected(true);
    }
    ListByCode = false;
}

void TForm2::SkUpdExecute()
{
    for (QLineEdit* e : {TntEdit1, TntEdit2, TntEdit3}) e->clear();
    TntMemo1->clear();
    ContextSkinItem = -1;
    FromContextMenu = false;
    if (!Vars) return;
    TntCheckBox1->setChecked(Vars->RandomSkin);
    TntCheckBox2->setChecked(Vars->WarnOnSkinDelete);
    if (tvPanelSkin* skins = Catalogue()) {
        // The current skin survives the rescan as the catalogue's current file.
        skins->Rescan();
        SkinBoxUpdateExecute();
        int32_t row = -1;
        ItemOfSkinIndex(skins->CurrentIndex, row);
        SelectRow(row);
    }
    ShowCurSkinInfoExecute();
    SkinButtonsUpdateExecute();
}

void TForm2::SkinBoxUpdateExecute()
{
    ListByCode = true;
    TntListBox1->clear();
    if (const tvPanelSkin* skins = Catalogue())
        for (size_t i = 0; i < skins->Entries.size(); ++i) {
            auto* row = new SkinRow(SkinRowText(*skins->Entries[i], i == 0));
            row->setData(EntryRole, QVariant::fromValue(quintptr(skins->Entries[i].get())));
            TntListBox1->addItem(row);
        }
    TntListBox1->clearSelection();
    ListByCode = false;
}

void TForm2::SkinButtonsUpdateExecute()
{
    const int32_t row = SelectedRow();
    TntButton3->setEnabled(row > 0);
    TntButton4->setEnabled(row > 0);
    Exportskin1->setEnabled(ContextSkinItem > 0);
    Deleteskin1->setEnabled(ContextSkinItem > 0);
}

void TForm2::SkinApplyExecute()
{
    tvPanelSkin* skins = Catalogue();
    const int32_t row = SelectedRow();
    if (!skins || row < 0) return;
    int32_t index = 0;
    if (SkinIndexOfItem(row, index) != 0) index = 0;
    int32_t mean = 0;
    if (skins->SelectAndApply(index, Vars->PanelSkinParts.get(), mean) < 0) {
        skins->Rescan();
        SkinBoxUpdateExecute();
        TntListBox1Click();
        return;
    }
    Vars->SkinFileName = skins->CurrentFile;
    ShowCurSkinInfoExecute();
    if (Form1) Form1->PanelSkinApplied(mean);
}

void TForm2::TntListBox1Click()
{
    if (SelectedRow() >= 0) {
        SkinApplyExecute();
        if (Form1) Form1->SaveSettings();
    }
    SkinButtonsUpdateExecute();
}

void TForm2::ShowCurSkinInfoExecute()
{
    const tvPanelSkin* skins = Catalogue();
    const tvTNSkin* skin = skins ? (skins->ActiveSkin ? skins->ActiveSkin.get() : skins->BuiltInSkin.get()) : nullptr;
    if (!skin) return;
    TntEdit1->setText(skin->Author);
    TntEdit2->setText(skin->EMail);
    TntEdit3->setText(skin->Contact);
    TntMemo1->setPlainText(skin->Comments);
}

void TForm2::TntListBox1ContextPopup(const QPoint& point)
{
    QListWidgetItem* hit = TntListBox1->itemAt(point);
    ContextSkinItem = hit ? TntListBox1->row(hit) : -1;
    SkinButtonsUpdateExecute();
    int32_t index = -1;
    const tvPanelSkin* skins = Catalogue();
    SwitchSkin1->setEnabled(hit && SkinIndexOfItem(ContextSkinItem, index) == 0 && skins &&
                            index != skins->CurrentIndex);
    TntPopupMenu1->popup(TntListBox1->viewport()->mapToGlobal(point));
}

void TForm2::SwitchSkin1Click()
{
    if (ContextSkinItem < 0 || ContextSkinItem >= TntListBox1->count()) return;
    SelectRow(ContextSkinItem);
    TntListBox1Click();
}

void TForm2::TntCheckBox1Click()
{
    if (!Vars) return;
    Vars->RandomSkin = TntCheckBox1->isChecked();
    if (Form1) Form1->SaveSettings();
}

void TForm2::TntCheckBox2Click()
{
    if (!Vars) return;
    Vars->WarnOnSkinDelete = TntCheckBox2->isChecked();
    if (Form1) Form1->SaveSettings();
}

void TForm2::SkinDirExecute()
{
    tvPanelSkin* skins = Catalogue();
    if (!Vars || !skins) return;
    if (Form1) Form1->SuspendTopmost();
    QString chosen;
    const bool picked = Vars->Misc && Vars->Misc->BrowseForFolder(TntButton1->text(), Vars->SkinsFolder, chosen);
    if (CloseDone) {
        if (Form1) Form1->RestoreTopmost();
        return;
    }
    // Compared and stored in the catalogue's form, with the trailing "/".
    if (picked && !chosen.isEmpty() && WithSlash(chosen) != WithSlash(Vars->SkinsFolder) && QFileInfo(chosen).isDir()) {
        Vars->SkinsFolder = WithSlash(chosen);
        skins->Folder = Vars->SkinsFolder;
        skins->Rescan();
        SkinBoxUpdateExecute();
        int32_t row = -1;
        ItemOfSkinIndex(0, row);
        SelectRow(row);
        TntListBox1Click();
        SkinButtonsUpdateExecute();
        if (Form1) Form1->SaveSettings();
    }
    if (Form1) Form1->RestoreTopmost();
}

void TForm2::SkinImportExecute()
{
    tvPanelSkin* skins = Catalogue();
    if (!skins) return;
    if (Form1) Form1->SuspendTopmost();
    std::optional<QString> file;
    if (OpenFileAnswer) {
        file = OpenFileAnswer(QString::fromLatin1(SkinFilter));
    } else {
        const QPointer<QFileDialog> dialog = new QFileDialog(this, Caption(CaptionOpenTitle), QString(),
                                                             QString::fromLatin1(SkinFilter));
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setDefaultSuffix(QStringLiteral("tvs"));
        RunningModal = dialog.data();
        if (dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty())
            file = dialog->selectedFiles().constFirst();
        delete dialog.data();
    }
    if (file && !CloseDone) {
        bool known = false;
        for (const auto& entry : skins->Entries) known = known || (!entry->Path.isEmpty() && entry->Path == *file);
        int32_t index = -1;
        if (known) {
            Ask(QMessageBox::Information, DialogText(DialogImported), QMessageBox::Ok);
        } else if (skins->ImportSkin(*file, index) != 0) {
            Ask(QMessageBox::Critical, DialogText(DialogImportFailed), QMessageBox::Ok);
        } else {
            SkinBoxUpdateExecute();
            int32_t row = -1;
            if (ItemOfSkinIndex(index, row) != 0) row = 0;
            SelectRow(row);
            TntListBox1Click();
            SkinButtonsUpdateExecute();
            Ask(QMessageBox::Information, DialogText(DialogImported), QMessageBox::Ok);
        }
    }
    if (Form1) Form1->RestoreTopmost();
}

void TForm2::TntButton3Click()
{
    FromContextMenu = false;
    SkinExportExecute();
}

void TForm2::Exportskin1Click()
{
    FromContextMenu = true;
    SkinExportExecute();
}

void TForm2::SkinExportExecute()
{
    tvPanelSkin* skins = Catalogue();
    if (!skins) return;
    if (Form1) Form1->SuspendTopmost();
    const int32_t row = FromContextMenu ? ContextSkinItem : SelectedRow();
    int32_t index = -1;
    if (SkinIndexOfItem(row, index) != 0) {
        Ask(QMessageBox::Critical, DialogText(DialogExportFailed), QMessageBox::Ok);
        if (Form1) Form1->RestoreTopmost();
        return;
    }
    const QString start = skins->Entries[size_t(index)]->Path;
    std::optional<QString> target;
    if (SaveFileAnswer) {
        target = SaveFileAnswer(start);
    } else {
        const QPointer<QFileDialog> dialog = new QFileDialog(this, Caption(CaptionSaveTitle), start,
                                                             QString::fromLatin1(SkinFilter));
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDefaultSuffix(QStringLiteral("tvs"));
        RunningModal = dialog.data();
        if (dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty())
            target = dialog->selectedFiles().constFirst();
        delete dialog.data();
    }
    if (target && !CloseDone) {
        if (skins->ExportSkin(index, *target) != 0) {
            Ask(QMessageBox::Critical, DialogText(DialogExportFailed), QMessageBox::Ok);
        } else {
            int32_t selected = -1;
            SkinIndexOfItem(SelectedRow(), selected);
            for (size_t i = 0; i < skins->Entries.size(); ++i) {
                tvSkinInfo& entry = *skins->Entries[i];
                if (entry.Path.isEmpty() || entry.Path != *target) continue;
                QFile file(entry.Path);
                if (file.open(QIODevice::ReadOnly)) {
                    TDeviceStream stream(&file);
                    entry.ReadHeader(stream);
                }
                if (int32_t(i) == selected) {
                    skins->ActiveSkin.reset();
                    skins->CurrentIndex = 0;
                    skins->Selected = false;
                    skins->CurrentFile.clear();
                    SkinApplyExecute();
                }
            }
            Ask(QMessageBox::Information, DialogText(DialogExported), QMessageBox::Ok);
        }
    }
    if (Form1) Form1->RestoreTopmost();
}

void TForm2::TntButton4Click()
{
    FromContextMenu = false;
    if (Form1) Form1->SuspendTopmost();
    SkinDeleteExecute();
    if (Form1) Form1->RestoreTopmost();
    SkinButtonsUpdateExecute();
}

void TForm2::Deleteskin1Click()
{
    FromContextMenu = true;
    SkinDeleteExecute();
    SkinButtonsUpdateExecute();
}

int32_t TForm2::SkinDeleteExecute()
{
    tvPanelSkin* skins = Catalogue();
    if (!skins || !Vars) return -1;
    const int32_t selectedRow = SelectedRow();
    int32_t selectedIndex = -1;
    SkinIndexOfItem(selectedRow, selectedIndex);
    const QString selectedPath = selectedIndex >= 0 ? skins->Entries[size_t(selectedIndex)]->Path : QString();
    const int32_t row = FromContextMenu ? ContextSkinItem : selectedRow;
    int32_t index = -1;
    bool deleted = false;
    bool refused = SkinIndexOfItem(row, index) != 0 || index < 1;
    if (!refused) {
        const QString path = skins->Entries[size_t(index)]->Path;
        if (Vars->WarnOnSkinDelete &&
            Ask(QMessageBox::Question, DialogText(DialogDeleteQuestion), QMessageBox::Yes | QMessageBox::No) !=
                QMessageBox::Yes)
            return 1;
        if (CloseDone) return 1;
        const QFileInfo file(path);
        if (!file.exists() && !file.isSymLink()) return 1;
        if (!MayDeleteSkinFile(path, skins->Folder))
            refused = true;
        else
            deleted = QFile::remove(path);
        const bool otherRow = row != selectedRow;
        skins->Rescan();
        SkinBoxUpdateExecute();
        int32_t again = std::min<int32_t>(selectedRow, TntListBox1->count() - 1);
        // Another row deleted from the menu: the selected skin stays selected where it now is.
        if (otherRow && !selectedPath.isEmpty()) {
            for (size_t i = 0; i < skins->Entries.size(); ++i)
                if (skins->Entries[i]->Path == selectedPath) ItemOfSkinIndex(int32_t(i), again);
        } else if (otherRow && selectedIndex == 0) {
            ItemOfSkinIndex(0, again);
        }
        SelectRow(again);
        TntListBox1Click();
    }
    if (deleted) {
        Ask(QMessageBox::Information, DialogText(DialogDeleted), QMessageBox::Ok);
        return 0;
    }
    Ask(QMessageBox::Critical, DialogText(DialogFailed), QMessageBox::Ok);
    return -1;
}
