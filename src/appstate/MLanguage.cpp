#include "MLanguage.h"

#include "MVARS.h"
#include "tvIniFile.h"
#include "tvMainPanel.h"
#include "tvTVMessageDlg.h"

#include <QWidget>
#include <algorithm>

// The resource library is static, so its resources are registered by hand; this must sit
// outside every namespace.
static void RegisterLanguageResources() { Q_INIT_RESOURCE(lang); }

namespace {

const QString BuiltInResource = QStringLiteral(":/lang/English.lng");
const QString ProgramSection = QStringLiteral("Program");
const QString CountKey = QStringLiteral("Count");
const QString DialogsSection = QStringLiteral("Dialogs");
const QString CaptionsSection = QStringLiteral("Captions");
const QString TextsAndHintsSection = QStringLiteral("Texts & Hints");

const MLanguage::LanguageEntry Languages[] = {
    {"English", nullptr, 103},
    {"Русский (Russian)", "Russian.txt", 104},
    {"Deutsch (German)", "German.txt", 105},
    {"Nederlands (Dutch)", "Dutch.txt", 106},
    {"Polski (Polish)", "Polish.txt", 107},
    {"中文 (Chinese)", "ChineseSmpl.txt", 108},
    {"Українська (Ukrainian)", "Ukrainian.txt", 109},
    {"Français (French)", "French.txt", 110},
    {"Español (Spanish)", "Spanish.txt", 111},
    {"Malti (Maltese)", "Maltese.txt", 112},
    {"繁體中文 (Chinese Traditional)", "ChineseBig5.txt", 113},
    {"Ελληνικά (Greek)", "Greek.txt", 114},
    {"Português (Portuguese)", "Portuguese.txt", 369},
    {"한국어 (Korean)", "Korean.txt", 370},
    {"Italiano (Italian)", "Italian.txt", 371},
    {"Română (Romanian)", "Romanian.txt", 372},
    {"Serbian Latin (Serbian)", "Serbian.txt", 375},
    {"Suomi (Finnish)", "Finnish.txt", 374},
    {"Danish (Danish)", "Danish.txt", 373},
    {"Čeština (Czech)", "Czech.txt", 394},
    {"Magyar (Hungarian)", "Hungarian.txt", 403},
    {"Slovenščina (Slovenian)", "Slovenian.txt", 395},
    {"Български (Bulgarian)", "Bulgarian.txt", 396},
    {"Indonesia (Indonesian)", "Indonesian.txt", 397},
    {"עברית (Hebrew)", "Hebrew.txt", 398},
    {"Hrvatski (Croatian)", "Croatian.txt", 399},
    {"Türkçe (Turkish)", "Turkish.txt", 400},
    {"Slovenčina (Slovak)", "Slovak.txt", 401},
    {"Arabic (Arabic)", "Arabic.txt", 402},
};

// Reads one list: "Count" items, a missing key giving an empty item, then empty items up to
// the built-in size. False, with the list untouched, when the count is beyond the limit.
bool ReadList(const tvIniFile& ini, const QString& section, qsizetype builtInCount, QStringList& list)
{
    const int32_t count = ini.ReadInteger(section, CountKey, 0);
    if (count > MLanguage::MaxItemCount) return false;
    QStringList items;
    items.reserve(std::max<qsizetype>(count, builtInCount));
    for (int32_t i = 0; i < count; ++i) items << ini.ReadString(section, QString::number(i), QString());
    while (items.size() < builtInCount) items << QString();
    list = std::move(items);
    return true;
}

struct Lists {
    QStringList Dialogs, Captions, TextsAndHints;
};

bool ReadLists(const tvIniFile& ini, Lists& lists)
{
    return ReadList(ini, DialogsSection, MLanguage::BuiltInDialogsCount, lists.Dialogs) &&
           ReadList(ini, CaptionsSection, MLanguage::BuiltInCaptionsCount, lists.Captions) &&
           ReadList(ini, TextsAndHintsSection, MLanguage::BuiltInTextsAndHintsCount, lists.TextsAndHints);
}

const Lists& BuiltInLists()
{
    static const Lists lists = [] {
        RegisterLanguageResources();
        Lists read;
        ReadLists(tvIniFile(BuiltInResource), read);
        return read;
    }();
    return lists;
}

void Repaint(QWidget* widget)
{
    if (widget) widget->repaint();
}

void ApplyAndRepaint(tvPanelWindow* window)
{
    window->ApplyLanguage();
    Repaint(window->Widget());
}

} // namespace

std::span<const MLanguage::LanguageEntry> MLanguage::LanguageTable() { return Languages; }

QByteArray MLanguage::FileForDisplayName(const QByteArray& displayName)
{
    for (const LanguageEntry& e : Languages)
        if (displayName == e.DisplayName) return e.FileName ? QByteArray(e.FileName) : QByteArray();
    return QByteArray();
}

MLanguage::MLanguage() = default;

QString MLanguage::Item(const MLanguage* language, const QStringList MLanguage::*list, int n)
{
    if (!language) return {};
    const QStringList& items = language->*list;
    return n >= 0 && n < items.size() ? items.at(n) : QString();
}
MLanguage::~MLanguage() = default;

QString MLanguage::LangFolder() const
{
    QString folder = QString::fromUtf8(Vars->LangFolder);
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    return folder;
}

void MLanguage::LoadBuiltIn()
{
    Name = EnglishName;
    const Lists& lists = BuiltInLists();
    Dialogs = lists.Dialogs;
    Captions = lists.Captions;
    TextsAndHints = lists.TextsAndHints;
}

int32_t MLanguage::LoadFromFile(const QByteArray& fileName)
{
    // Without the state object's Lang folder a relative name would be read from wherever the
    // program was started.
    if (!Vars || Vars->LangFolder.isEmpty()) return -1;
    const tvIniFile ini(LangFolder() + QString::fromUtf8(fileName));
    if (ini.ReadString(ProgramSection, QStringLiteral("Name"), QStringLiteral("Error")).toUtf8() != ProgramName)
        return -1;
    if (ini.ReadInteger(ProgramSection, QStringLiteral("Version"), -1) != FileVersion) return -1;
    const QByteArray language =
        ini.ReadString(ProgramSection, QStringLiteral("Language"), QString::fromLatin1(UnknownLanguage)).toUtf8();
    if (language == UnknownLanguage) {
        Name = language;
        return -1;
    }
    Lists lists;
    if (!ReadLists(ini, lists)) return -1;
    Name = language;
    Dialogs = std::move(lists.Dialogs);
    Captions = std::move(lists.Captions);
    TextsAndHints = std::move(lists.TextsAndHints);
    return 0;
}

int32_t MLanguage::LoadByFileName(const QByteArray& fileName)
{
    const QByteArray before = Name;
    const int32_t r = fileName == EnglishFile ? -1 : LoadFromFile(fileName);
    if (r != 0) LoadBuiltIn();
    if (Name != before || r != 0) ReapplyToOpenWindows(false);
    return 0;
}

int32_t MLanguage::SelectLanguage(const QByteArray& displayName)
{
    const QByteArray before = Name;
    if (Name == displayName) return 0;
    int32_t h = -1;
    if (displayName != EnglishName) {
        const QByteArray file = FileForDisplayName(displayName);
        if (!file.isEmpty()) h = LoadFromFile(file);
    }
    if (h != 0) LoadBuiltIn();
    if (Name != before || h != 0) {
        Name = displayName;
        if (Vars && Vars->MessageDlg)
            Vars->MessageDlg->SetButtonCaptions(Captions.mid(ButtonCaptionsFirst, ButtonCaptionsCount));
        ReapplyToOpenWindows(true);
    }
    return 0;
}

void MLanguage::ReapplyToOpenWindows(bool includeFolderWizard)
{
    if (!Form1) return;
    Form1->ApplyLanguage();
    Form1->LockNoteWindows();
    for (tvNoteWindowView* window : Form1->NoteWindows())
        if (window) window->ApplyLanguage();
    Form1->UnlockNoteWindows();
    Form1->ApplyLanguageToNoteDialogs();
    Repaint(Form1->PanelWidget());
    if (tvNotesEditorView* editor = Form1->NotesEditor()) {
        ApplyAndRepaint(editor);
        if (tvPanelWindow* search = editor->SearchForm()) ApplyAndRepaint(search);
    }
    if (tvPanelWindow* options = Form1->OptionsForm()) ApplyAndRepaint(options);
    if (tvPanelWindow* remind = Form1->RemindForm()) ApplyAndRepaint(remind);
    if (includeFolderWizard)
        if (tvPanelWindow* wizard = Form1->FolderForm()) wizard->ApplyLanguage();
}
