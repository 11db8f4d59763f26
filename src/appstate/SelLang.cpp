#include "SelLang.h"

#include "CMSDNHelp.h"
#include "FileReplacer.h"
#include "FileSecurity.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "SystemFolders.h"
#include "tvTVRegistry.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

namespace {

constexpr uint32_t OwnerOnlyFolderMode = 0700;

// The Captions items of the dialog's texts and of the language names it lists.
constexpr qsizetype CaptionTitle = 0, CaptionSelectLanguage = 18, CaptionCancel = 33, CaptionSelect = 94;
constexpr qsizetype LanguageItems[] = {403, 402, 401, 399, 400, 397, 398, 103, 104, 105, 106, 107, 108, 109, 110,
                                       111, 112, 113, 114, 369, 370, 371, 372, 373, 374, 375, 394, 395, 396};

QString Item(const QStringList& list, qsizetype i) { return i < list.size() ? list[i] : QString(); }

int32_t WriteCounter(tvTVRegistry& registry, uint32_t value)
{
    const int32_t rc = registry.WriteDWord(QString::fromLatin1(RunCounterValue), value);
    registry.CloseKey();
    return rc == tvTVRegistry::Ok ? int32_t(value) : -1;
}

QString EscapeExecArgument(const QString& argument)
{
    // Inside a quoted argument these four take a backslash; "%" would start a field code.
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        if (c == u'%') quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    // Then the escapes of every string value of a desktop entry.
    QString value;
    for (QChar c : quoted) {
        switch (c.unicode()) {
        case u'\\': value += QStringLiteral("\\\\"); break;
        case u'\n': value += QStringLiteral("\\n"); break;
        case u'\t': value += QStringLiteral("\\t"); break;
        case u'\r': value += QStringLiteral("\\r"); break;
        default: value += c;
        }
    }
    return value;
}

} // namespace

int32_t UpdateRunCounter()
{
    try {
        tvTVRegistry registry;
        return UpdateRunCounter(registry);
    } catch (...) {
        return -1;
    }
}

int32_t UpdateRunCounter(tvTVRegistry& registry)
{
    try {
        const QString key = QString::fromLatin1(ProgramRegistryKey);
        const QString name = QString::fromLatin1(RunCounterValue);
        if (registry.OpenKey(RegistryRoot::CurrentUser, key, true) != tvTVRegistry::Ok) return -1;
        // The wrapper tells a missing value from a failed read no more than the read does: both
        // start the count again, and a store that cannot be written then gives -1.
        uint32_t value = 0;
        if (registry.ValueExists(name) != tvTVRegistry::Ok || registry.ReadDWord(name, value) != tvTVRegistry::Ok)
            return WriteCounter(registry, 0);
        // The count stops at the largest result rather than wrap to "first start" or to -1.
        const uint32_t next = value >= uint32_t(INT32_MAX) ? uint32_t(INT32_MAX) : value + 1;
        return WriteCounter(registry, next);
    } catch (...) {
        registry.CloseKey();
        return -1;
    }
}

QString AutostartExecValue(const QString& programPath) { return EscapeExecArgument(programPath); }

void SetRunAtStartup(bool on) { SetRunAtStartup(on, QCoreApplication::applicationFilePath()); }

void SetRunAtStartup(bool on, const QString& programPath)
{
    try {
        const QString folder = SystemFolders::Current().AutostartFolder();
        const QString target = folder + u'/' + QString::fromLatin1(AutostartEntryName);
        if (!on) {
            QFile::remove(target);
            return;
        }
        // A folder made here is the user's own, like the entry in it.
        if (!FileSecurity::MakeFolders(folder, OwnerOnlyFolderMode)) return;
        const QByteArray entry = QStringLiteral("[Desktop Entry]\n"
                                                "Type=Application\n"
                                                "Name=Tolvane Notes\n"
                                                "Exec=%1\n"
                                                "Terminal=false\n"
                                                "X-GNOME-Autostart-enabled=true\n")
                                     .arg(AutostartExecValue(programPath))
                                     .toUtf8();
        const QString newPath = target + QStringLiteral(".new");
        QFile::remove(newPath);
        FileReplacer& replacer = FileReplacer::Default();
        const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
        if (!replacer.WriteNewFile(newPath, entry) || !QFile::setPermissions(newPath, ownerOnly) ||
            !replacer.RenameOver(newPath, target)) {
            QFile::remove(newPath);
            return;
        }
        // The rename keeps an older entry's mode; the entry is the user's own.
        QFile::setPermissions(target, ownerOnly);
    } catch (...) {
    }
}

TLangF::TLangF(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("LangF"));
    setWindowTitle(QStringLiteral("Language"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 265, 33);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 48, 265, 201);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });

    Button1 = new QPushButton(QStringLiteral("Select"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(8, 256, 129, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(144, 256, 131, 25);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TLangF::~TLangF() = default;

void TLangF::ApplyLanguage()
{
    if (!Vars || !Language) return;
    Language->LoadByFileName(Vars->DefaultLanguageFile);
    const QStringList& captions = Language->Captions;
    setWindowTitle(Item(captions, CaptionTitle));
    if (Vars->DefaultLanguageFile != MLanguage::EnglishFile) {
        Label1->setText(QStringLiteral("Select your preferred language (") + Item(captions, CaptionSelectLanguage) +
                        QStringLiteral("):"));
        Button1->setText(QStringLiteral("Select (") + Item(captions, CaptionSelect) + u')');
        Button2->setText(QStringLiteral("Cancel (") + Item(captions, CaptionCancel) + u')');
    } else {
        Label1->setText(Item(captions, CaptionSelectLanguage));
        Button1->setText(Item(captions, CaptionSelect));
        Button2->setText(Item(captions, CaptionCancel));
    }
    ListBox1->clear();
    ListBox1->addItems(SortedLanguageNames(captions));
}

QStringList SortedLanguageNames(const QStringList& captions)
{
    QStringList names;
    for (qsizetype i : LanguageItems) names << Item(captions, i);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

void TLangF::InitHelpContexts()
{
    FormHelpFile.clear();
    FormHelpContext = HelpContext;
}

QString TLangF::SelectedLanguage() const
{
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

void TLangF::FormShow()
{
    InitHelpContexts();
    ApplyLanguage();
    if (ListBox1->count() > 0) {
        int selected = 0;
        if (Language)
            for (int i = 0; i < ListBox1->count(); ++i)
                if (ListBox1->item(i)->text().toUtf8() == Language->Name) {
                    selected = i;
                    break;
                }
        ListBox1->setCurrentRow(selected);
    }
    if (Vars && !Counted) {
        ++Vars->OpenDialogCount;
        Counted = true;
    }
}

// The dialog is a normal window with a taskbar entry of its own, and the panel a tool window
// without one, so activation has no taskbar button to show or hide.
void TLangF::FormActivate() {}

void TLangF::FormClose()
{
    if (Vars && Counted) --Vars->OpenDialogCount;
    Counted = false;
}

void TLangF::ListBox1DblClick()
{
    if (!ListBox1->selectedItems().isEmpty()) accept();
}

bool TLangF::FormHelp()
{
    if (!Vars || !Vars->Help) return false;
    return Vars->Help->ShowHelpContext(FormHelpContext, Vars->HelpFile);
}

void TLangF::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        FormShow();
    }
    QDialog::showEvent(event);
}

bool TLangF::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QDialog::event(event);
}

void TLangF::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        FormHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TLangF::done(int result)
{
    FormClose();
    QDialog::done(result);
}
