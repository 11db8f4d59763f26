#include "SelLang.h"

#include "../notes/FakeLauncher.h"
#include "CMSDNHelp.h"
#include "LanguageTestSupport.h"
#include "SystemFolders.h"
#include "tvTVRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString Key = QString::fromLatin1(ProgramRegistryKey);
const QString Counter = QString::fromLatin1(RunCounterValue);

// A real store whose writes and key creations can be made to fail.
class BrokenStore : public RegistryStore {
public:
    explicit BrokenStore(RegistryStore& inner) : Inner(inner) {}
    bool FailWrites = false;
    bool FailCreate = false;
    RegistryResult KeyExists(RegistryRoot r, const QString& p) override { return Inner.KeyExists(r, p); }
    bool CreateKey(RegistryRoot r, const QString& p) override { return !FailCreate && Inner.CreateKey(r, p); }
    bool WriteValue(RegistryRoot r, const QString& p, const QString& n, const RegistryValue& v) override
    {
        return !FailWrites && Inner.WriteValue(r, p, n, v);
    }
    RegistryResult ReadValue(RegistryRoot r, const QString& p, const QString& n, RegistryValue& v) override
    {
        return Inner.ReadValue(r, p, n, v);
    }
    RegistryResult DeleteValue(RegistryRoot r, const QString& p, const QString& n) override
    {
        return Inner.DeleteValue(r, p, n);
    }
    bool RunInTransaction(const std::function<bool()>& steps) override { return Inner.RunInTransaction(steps); }

private:
    RegistryStore& Inner;
};

class RunCounterTest : public ::testing::Test {
protected:
    uint32_t Stored()
    {
        tvTVRegistry reader(false, &Store);
        uint32_t value = 12345;
        EXPECT_EQ(reader.OpenKey(RegistryRoot::CurrentUser, Key, false), tvTVRegistry::Ok);
        EXPECT_EQ(reader.ReadDWord(Counter, value), tvTVRegistry::Ok);
        return value;
    }
    QTemporaryDir Dir;
    SqliteRegistryStore Store{Dir.path() + "/registry.db"};
    tvTVRegistry Registry{false, &Store};
};

// Splits an Exec value as a desktop launcher does: string escapes first, then quoted
// arguments with their backslash escapes and "%%".
QStringList ParseExec(const QString& value)
{
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next == u'r' ? QChar(u'\r')
                       : next == u's' ? QChar(u' ') : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList arguments;
    QString current;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted) {
            if (c == u'"') quoted = false;
            else if (c == u'\\' && i + 1 < unescaped.size()) current += unescaped[++i];
            else if (c == u'%' && i + 1 < unescaped.size() && unescaped[i + 1] == u'%') current += unescaped[++i];
            else current += c;
        } else if (c == u'"') {
            quoted = any = true;
        } else if (c == u' ') {
            if (any) arguments << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) arguments << current;
    return arguments;
}

QString ExecLine(const QString& entryPath)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("Exec=")) return QString::fromUtf8(line.mid(5));
    return QString();
}

} // namespace

TEST_F(RunCounterTest, CountsFromZeroOnTheFirstStart)
{
    EXPECT_EQ(UpdateRunCounter(Registry), 0);
    EXPECT_EQ(Stored(), 0u);
    EXPECT_EQ(UpdateRunCounter(Registry), 1);
    EXPECT_EQ(UpdateRunCounter(Registry), 2);
    EXPECT_EQ(Stored(), 2u);
    EXPECT_FALSE(Registry.IsKeyOpen());
}

TEST_F(RunCounterTest, StoredValuesCountOnOrStartAgain)
{
    const struct {
        const char* Name;
        RegistryValue Value;
        int32_t Result;
    } cases[] = {
        {"41", {RegistryValueType::DWord, QByteArray("\x29\0\0\0", 4)}, 42},
        {"string", {RegistryValueType::String, QByteArray("4\0", 2)}, 0},
        {"short dword", {RegistryValueType::DWord, QByteArray("\x05", 1)}, 0},
        // The count stops at the largest result instead of wrapping to a first start.
        {"largest", {RegistryValueType::DWord, QByteArray("\xff\xff\xff\x7f", 4)}, INT32_MAX},
        {"beyond", {RegistryValueType::DWord, QByteArray("\xff\xff\xff\xff", 4)}, INT32_MAX},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Store.CreateKey(RegistryRoot::CurrentUser, Key));
        ASSERT_TRUE(Store.WriteValue(RegistryRoot::CurrentUser, Key, Counter, c.Value));
        EXPECT_EQ(UpdateRunCounter(Registry), c.Result) << c.Name;
        EXPECT_EQ(Stored(), uint32_t(c.Result)) << c.Name;
    }
}

TEST_F(RunCounterTest, AStoreThatCannotBeWrittenGivesMinusOne)
{
    BrokenStore broken(Store);
    tvTVRegistry registry(false, &broken);
    broken.FailCreate = true;
    EXPECT_EQ(UpdateRunCounter(registry), -1);
    broken.FailCreate = false;
    broken.FailWrites = true;
    EXPECT_EQ(UpdateRunCounter(registry), -1);
    broken.FailWrites = false;
    EXPECT_EQ(UpdateRunCounter(registry), 0);
    broken.FailWrites = true;
    EXPECT_EQ(UpdateRunCounter(registry), -1);
    EXPECT_EQ(Stored(), 0u); // a failed count leaves the old one
}

TEST(RunCounter, UsesTheUserStoreOfTheRunningProgram)
{
    QTemporaryDir dir;
    RedirectedSystemFolders folders(dir.path());
    ScopedSystemFolders scope(&folders);
    EXPECT_EQ(UpdateRunCounter(), 0);
    EXPECT_EQ(UpdateRunCounter(), 1);
    EXPECT_TRUE(QFileInfo::exists(folders.ConfigFolder()));
}

class AutostartTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    RedirectedSystemFolders Folders{Dir.path()};
    ScopedSystemFolders Scope{&Folders};
    QString Entry = Folders.AutostartFolder() + "/tolvane-notes.desktop";
};

TEST_F(AutostartTest, EntryIsWrittenRewrittenAndRemoved)
{
    const QString awkward = "/opt/My Apps/tv \"notes\" $HOME `id` 100%/back\\slash/tolvane-notes";
    SetRunAtStartup(true, awkward);
    ASSERT_TRUE(QFileInfo::exists(Entry));
    // Nothing for the group or others.
    EXPECT_EQ(QFileInfo(Entry).permissions() & 0x00FF, QFile::Permissions());
    EXPECT_TRUE(QFileInfo(Entry).permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner));
    // The autostart folder did not exist: it is made for the owner alone.
    EXPECT_EQ(QFileInfo(Folders.AutostartFolder()).permissions() & 0x00FF, QFile::Permissions());
    EXPECT_EQ(ParseExec(ExecLine(Entry)), QStringList{awkward});
    QFile file(Entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));

    SetRunAtStartup(true, "/usr/bin/tolvane-notes");
    EXPECT_EQ(ExecLine(Entry), "\"/usr/bin/tolvane-notes\"");
    EXPECT_EQ(QDir(Folders.AutostartFolder()).entryList(QDir::Files), QStringList{"tolvane-notes.desktop"});

    SetRunAtStartup(false, "/usr/bin/tolvane-notes");
    EXPECT_FALSE(QFileInfo::exists(Entry));
    SetRunAtStartup(false);
    EXPECT_FALSE(QFileInfo::exists(Entry));
}

TEST_F(AutostartTest, AFailedWriteKeepsTheOldEntry)
{
    SetRunAtStartup(true, "/old/tolvane-notes");
    // The new file cannot be made where a folder that cannot go stands in its place.
    ASSERT_TRUE(QDir().mkpath(Entry + ".new/keep"));
    SetRunAtStartup(true, "/new/tolvane-notes");
    EXPECT_EQ(ExecLine(Entry), "\"/old/tolvane-notes\"");
}

TEST(AutostartExec, PathsParseBack)
{
    for (const QString& path : {QString("/usr/bin/tolvane-notes"), QString("/a b/c\td\ne"), QString("/x/\"q\"/'s'"),
                                QString("/$v/`c`/\\/%f")})
        EXPECT_EQ(ParseExec(AutostartExecValue(path)), QStringList{path}) << path.toStdString();
}

class LangDialogTest : public LanguageFixture {
protected:
    void SetUp() override
    {
        LanguageFixture::SetUp();
        Dialog.Vars = Vars.get();
        Dialog.Language = &Language;
    }
    void WriteGerman()
    {
        QByteArray text = "[Program]\nName=Tolvane Notes\nVersion=1\nLanguage=Deutsch (German)\n[Captions]\nCount=600\n"
                          "0=Tolvane Notizen\n18=W\xc3\xa4hlen Sie Ihre Sprache:\n33=Abbrechen\n94=Ausw\xc3\xa4hlen\n";
        for (const MLanguage::LanguageEntry& row : MLanguage::LanguageTable())
            text += QByteArray::number(row.CaptionsItem) + "=" + row.DisplayName + "\n";
        WriteLanguageFile("German.txt", text);
    }
    QStringList Items()
    {
        QStringList items;
        for (int i = 0; i < Dialog.ListBox1->count(); ++i) items << Dialog.ListBox1->item(i)->text();
        return items;
    }
    QString Selected() { return Dialog.SelectedLanguage(); }

    TLangF Dialog;
};

TEST_F(LangDialogTest, SuggestedFileMissingShowsEnglishInBothHalves)
{
    for (const char* file : {"German.txt", ""}) {
        Vars->DefaultLanguageFile = file;
        Dialog.show();
        EXPECT_EQ(Dialog.windowTitle(), "Tolvane Notes 3.69");
        EXPECT_EQ(Dialog.Label1->text(), "Select your preferred language (Select your preferred language:):");
        EXPECT_EQ(Dialog.Button1->text(), "Select (Select)");
        EXPECT_EQ(Dialog.Button2->text(), "Cancel (Cancel)");
        EXPECT_EQ(Language.Name, "English");
        EXPECT_EQ(Selected(), "English");
        const QStringList items = Items();
        ASSERT_EQ(items.size(), 29);
        EXPECT_EQ(items.front(), "Arabic (Arabic)");
        EXPECT_TRUE(items.contains(QString::fromUtf8("中文 (Chinese)")));
        EXPECT_LT(items.indexOf("Danish (Danish)"), items.indexOf("Deutsch (German)"));
        EXPECT_EQ(Vars->OpenDialogCount, 1);
        Dialog.reject();
        EXPECT_EQ(Vars->OpenDialogCount, 0);
    }
}

TEST_F(LangDialogTest, SuggestedFilePresentShowsItsLanguageBesideEnglish)
{
    WriteGerman();
    Vars->DefaultLanguageFile = "German.txt";
    Dialog.show();
    EXPECT_EQ(Dialog.windowTitle(), "Tolvane Notizen");
    EXPECT_EQ(Dialog.Label1->text(), QString::fromUtf8("Select your preferred language (Wählen Sie Ihre Sprache:):"));
    EXPECT_EQ(Dialog.Button1->text(), QString::fromUtf8("Select (Auswählen)"));
    EXPECT_EQ(Dialog.Button2->text(), "Cancel (Abbrechen)");
    EXPECT_EQ(Items().size(), 29);
    EXPECT_EQ(Selected(), "Deutsch (German)");

    // Enter on the default button closes with OK and the selection as the answer.
    QTest::keyClick(Dialog.ListBox1, Qt::Key_Return);
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Selected(), "Deutsch (German)");
    EXPECT_EQ(Vars->OpenDialogCount, 0);
}

TEST_F(LangDialogTest, EnglishSuggestionShowsTheTextsAlone)
{
    Vars->DefaultLanguageFile = "English.txt";
    Dialog.show();
    EXPECT_EQ(Dialog.Label1->text(), "Select your preferred language:");
    EXPECT_EQ(Dialog.Button1->text(), "Select");
    EXPECT_EQ(Dialog.Button2->text(), "Cancel");
    EXPECT_EQ(Dialog.size(), QSize(282, 289));
}

TEST_F(LangDialogTest, DoubleClickClosesOnlyOnAnItem)
{
    Vars->DefaultLanguageFile = "English.txt";
    Dialog.show();
    Dialog.ListBox1->clearSelection();
    Dialog.ListBox1DblClick();
    EXPECT_TRUE(Dialog.isVisible());

    QListWidgetItem* item = Dialog.ListBox1->item(3);
    const QPoint centre = Dialog.ListBox1->visualItemRect(item).center();
    QTest::mouseClick(Dialog.ListBox1->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(Dialog.ListBox1->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_EQ(Dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Selected(), item->text());
}

TEST_F(LangDialogTest, F1OpensTheProgramHelp)
{
    FakeLauncher launcher;
    Vars->Help = std::make_unique<TCMSDNHelp>(&launcher);
    QFile help(Vars->HelpFile);
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    Vars->DefaultLanguageFile = "English.txt";
    Dialog.show();
    QTest::keyClick(&Dialog, Qt::Key_F1);
    ASSERT_EQ(launcher.Calls.size(), 1u);
    EXPECT_EQ(launcher.Calls[0].Url, QUrl::fromLocalFile(QFileInfo(Vars->HelpFile).absoluteFilePath()));
    EXPECT_TRUE(Dialog.isVisible());
}
