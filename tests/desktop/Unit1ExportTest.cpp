#include "Unit1.h"

#include "DesktopFakes.h"

#include "AList.h"
#include "MVARS.h"
#include "Note_List.h"
#include "SelLang.h"
#include "ScreenList.h"
#include "SystemFolders.h"
#include "tvNotesMainClasses.h"
#include "tvPrintForms.h"
#include "tvScheduleBlock.h"
#include "tvTVMessageDlg.h"
#include "PdfProbe.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DesktopFakes;
using namespace PdfProbe;

namespace {

constexpr TDateTime Monday = 45726; // 10 March 2025
constexpr TDateTime HalfPastTwo = 52205.0 / 86400;

// The parts as a first use leaves them, and what runs while the dialog is open.
class FakePrintForms : public tvPrintFormFactory {
public:
    class Form : public tvPrintFormView {
    public:
        explicit Form(FakePrintForms* owner) : Owner(owner) {}
        bool Execute() override
        {
            ++Owner->Runs;
            if (Owner->WhileOpen) Owner->WhileOpen();
            return Owner->Confirm;
        }
        std::vector<mPrintPart> Parts() const override { return Owner->PartList; }
        FakePrintForms* Owner;
    };
    std::unique_ptr<tvPrintFormView> CreatePrintForm(QWidget*, MVARS*, MLanguage*) override
    {
        return std::make_unique<Form>(this);
    }
    std::vector<mPrintPart> PartList{{0, 0, true}, {1, 1, true}, {2, 2, true}, {3, 3, true}};
    bool Confirm = true;
    int Runs = 0;
    std::function<void()> WhileOpen;
};

class ExportTest : public ::testing::Test {
protected:
    FakeScreenList Screens = FakeScreenList::SingleMonitor(1920, 1080, 40);
    ScopedScreenList RedirectScreens{&Screens};
    QTemporaryDir Root;
    RedirectedSystemFolders Folders{Root.path()};
    ScopedSystemFolders Scoped{&Folders};
    WindowSet Alive;
    std::unique_ptr<TForm1> Panel;
    FakePrintForms Forms;
    QStringList Asked;

    void SetUp() override
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
        tvNotesMainClasses core;
        ASSERT_FALSE(core.Vars->QuitRequested);
        UpdateRunCounter();
        PrintFormFactory = &Forms;
        Panel = std::make_unique<TForm1>();
        Form1 = Panel.get();
        Panel->ReminderSide->WindowMaker = [this] {
            auto window = std::make_unique<FakeNoteWindow>(&Alive);
            window->Vars = Panel->Vars();
            window->Notes = Panel->Notes();
            return window;
        };
        Panel->FormCreate();
        Panel->Timer1->stop();
        MVARS* vars = Panel->Vars();
        vars->AskBeforeClose = false;
        vars->PrintFont->Name = "DejaVu Sans Mono";
        vars->PrintFont->SetSize(10);
        QDir().mkpath(Root.path() + "/Documents");
    }

    void TearDown() override
    {
        Panel.reset();
        Form1 = nullptr;
        PrintFormFactory = nullptr;
        QLocale::setDefault(QLocale::c());
    }

    TNote& Notes() { return *Panel->Notes(); }

    // A note shown on the desktop in a window of its own, made the menu's current note.
    QByteArray ShowNote(const QString& header, const QString& text, bool dated = true)
    {
        tvOneNote note;
        note.Header = header;
        note.Text = text;
        note.Width = 200;
        note.Height = 100;
        note.OnTop = 1;
        note.RemindLaterTicks = -1;
        note.Alarm.SetQuickCode(tvQuickAlarm::CodeExtended);
        tvScheduleBlock block(note.Alarm.Schedule);
        block.SetQuickSubMode(tvQuickAlarm::SubModeDontShow);
        block.SetAddModificationDate(dated ? 1 : 0);
        block.SetModificationTime(Monday + HalfPastTwo);
        const QByteArray uid = Notes().AddNewNote(note);
        Panel->Reminders->OpenNoteWindow(uid, false);
        Panel->Reminders->CurrentNoteId = uid;
        return uid;
    }

    FakeNoteWindow* WindowOf(const QByteArray& uid)
    {
        AList* entry = nullptr;
        if (Panel->Reminders->FindNoteWindow(uid, entry) != tvReminderLoop::Ok || !entry) return nullptr;
        return static_cast<FakeNoteWindow*>(entry->Window.get());
    }

    void DestroyWindow(const QByteArray& uid)
    {
        AList* entry = nullptr;
        ASSERT_EQ(Panel->Reminders->FindNoteWindow(uid, entry), tvReminderLoop::Ok);
        std::unique_ptr<AList> taken;
        Panel->Reminders->RemoveNoteWindow(entry, taken);
        taken.reset();
    }

    // Save answers in turn; an empty text cancels.
    void AnswerSaves(QStringList answers)
    {
        Panel->SaveDialogAnswer = [this, answers](const QString& folder, const QString& name) mutable
            -> std::optional<QString> {
            Asked << folder + "|" + name;
            if (answers.isEmpty() || answers.first().isEmpty()) {
                if (!answers.isEmpty()) answers.removeFirst();
                return std::nullopt;
            }
            return answers.takeFirst();
        };
    }

    QString PdfPrinter(const QString& path)
    {
        QPrinter* printer = Panel->Printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setResolution(600);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageMargins(QMarginsF(0, 0, 0, 0));
        printer->setFullPage(true);
        return path;
    }

    size_t Boxes() { return Panel->Vars()->MessageDlg->QueuedAnswers(); }
    void ExpectOneBox() { Panel->Vars()->MessageDlg->QueueNextAnswer(tvTVMessageDlg::IdOk); }

    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ExportTest, MenuExportWritesTheNoteAndRemembersTheFolder)
{
    const QByteArray uid = ShowNote("Shop", "milk\r\neggs");
    const QString path = Root.filePath("Documents/shop.txt");
    AnswerSaves({path, ""});
    FakeNoteWindow* window = WindowOf(uid);
    const int topmost = window->Topmost;
    Panel->Exporttotext1->trigger();
    EXPECT_EQ(Read(path),
              QByteArray("Shop\r\nmilk\r\neggs\r\n\r\nDate Modified: 10/03/2025 14:30:05\r\n\r\nTolvane Notes 3.69\r\n"));
    EXPECT_EQ(window->Topmost, topmost + 1);
    // Cancelled: no file, topmost given back all the same; the folder is the last save's.
    QFile::remove(path);
    Panel->SaveNoteText->trigger();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(window->Topmost, topmost + 2);
    EXPECT_EQ(Asked, (QStringList{Root.filePath("Documents") + "|Note_Shop", Root.filePath("Documents") + "|Note_Shop"}));
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(ExportTest, OneClickOneRunAlsoWhenTheMenuBoundTheItemsItself)
{
    ShowNote("Shop", "milk");
    AnswerSaves({});
    QAction* action = Panel->SaveNoteText;
    QObject::connect(Panel->Exporttotext1, &QAction::triggered, action, [action] { action->trigger(); });
    Panel->ConnectNoteOutput();
    Panel->Exporttotext1->trigger();
    EXPECT_EQ(Asked.size(), 1);
    PdfPrinter(Root.filePath("once.pdf"));
    Panel->Printnote1->trigger();
    EXPECT_EQ(Forms.Runs, 1);
}

TEST_F(ExportTest, MenuExportWithoutAWindowDoesNothing)
{
    ShowNote("Shop", "milk");
    Panel->Reminders->CurrentNoteId = "gone";
    AnswerSaves({Root.filePath("x.txt")});
    Panel->Exporttotext1Click();
    Panel->Printnote1Click();
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(Forms.Runs, 0);
}

TEST_F(ExportTest, MenuExportWritesTheCopyWhenTheWindowGoesDuringTheDialog)
{
    const QByteArray uid = ShowNote("Shop", "", false);
    const QString path = Root.filePath("Documents/shop.txt");
    Panel->SaveDialogAnswer = [&](const QString&, const QString&) -> std::optional<QString> {
        DestroyWindow(uid);
        Notes().DeleteNote(uid);
        return path;
    };
    Panel->Exporttotext1Click();
    EXPECT_EQ(Read(path), QByteArray("Shop\r\n\r\nTolvane Notes 3.69\r\n"));
}

TEST_F(ExportTest, FailedExportKeepsTheOldFileAndSaysSo)
{
    ShowNote("Shop", "milk");
    const QString old = Root.filePath("old.txt");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old\r\n");
    f.close();
    for (const QString& target : {Root.path(), Root.filePath("gone/note.txt")}) {
        SCOPED_TRACE(target.toStdString());
        AnswerSaves({target});
        ExpectOneBox();
        Panel->Exporttotext1Click();
        EXPECT_EQ(Boxes(), 0u);
        EXPECT_EQ(Read(old), QByteArray("old\r\n"));
    }
    // Read-only folder: the rename has nowhere to go.
    const QString locked = Root.filePath("locked");
    QDir().mkpath(locked);
    QFile::copy(old, locked + "/old.txt");
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    if (!QFileInfo(locked).isWritable()) {
        AnswerSaves({locked + "/old.txt"});
        ExpectOneBox();
        Panel->Exporttotext1Click();
        EXPECT_EQ(Boxes(), 0u);
        EXPECT_EQ(Read(locked + "/old.txt"), QByteArray("old\r\n"));
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ExportTest, MenuPrintMakesThePdf)
{
    const QByteArray uid = ShowNote("Shop", "milk\r\neggs");
    tvNoteList record;
    ASSERT_EQ(Notes().GetNote(uid, record), TNote::Ok);
    ASSERT_TRUE(record.Shown);
    const QString pdf = PdfPrinter(Root.filePath("menu.pdf"));
    Panel->Printnote1->trigger();
    EXPECT_EQ(Forms.Runs, 1);
    EXPECT_EQ(Boxes(), 0u);
    const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
    QStringList lines = text.split('\n');
    for (QString& l : lines) l = l.trimmed();
    while (!lines.isEmpty() && (lines.last().isEmpty() || lines.last() == "\f")) lines.removeLast();
    EXPECT_EQ(lines, (QStringList{"Shop", "milk", "eggs", "Appear: On the desktop now", "--",
                                  "Date Modified:: 10/03/2025 14:30:05", "--", "", "Tolvane Notes 3.69",
                                  "Tolvane Notes 3.69"}));
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Title:\\s+Tolvane Notes 3.69")));
    const std::vector<Word> words = WordsOf(pdf);
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(words[0].Text, "Shop");
    EXPECT_NEAR(words[0].XMin, 58.8, 0.5);
    EXPECT_NEAR(words[0].YMin, 42.0, 0.5);
    const double pitch = words[1].YMin - words[0].YMin;
    EXPECT_GE(pitch, 10.0);
    EXPECT_LE(pitch, 13.0);
}

TEST_F(ExportTest, LongPrintFlowsOntoPagesInsideTheRectangle)
{
    QStringList body;
    for (int i = 0; i < 150; ++i) body << QString("line%1").arg(i, 3, 10, QChar('0'));
    body[70] = QString(500, 'w');
    body[71] = "<b>x</b>";
    ShowNote("", body.join("\r\n"), false);
    Forms.PartList = {{1, 0, true}, {0, 1, false}, {2, 2, false}, {3, 3, false}};
    const QString pdf = PdfPrinter(Root.filePath("long.pdf"));
    Panel->Printnote1Click();
    const std::vector<Word> words = WordsOf(pdf);
    ASSERT_FALSE(words.empty());
    EXPECT_GE(words.back().Page, 2);
    QStringList numbered;
    bool tagSeen = false;
    for (const Word& w : words) {
        EXPECT_LE(w.XMax, 565.4 + 0.5) << w.Text.toStdString();
        EXPECT_LE(w.YMax, 799.9 + 0.5) << w.Text.toStdString();
        if (w.Text.startsWith("line")) numbered << w.Text;
        if (w.Text == "<b>x</b>") tagSeen = true;
    }
    QStringList expected = body;
    expected.removeAt(71);
    expected.removeAt(70);
    EXPECT_EQ(numbered.join(' ').toStdString(), expected.join(' ').toStdString());
    EXPECT_TRUE(tagSeen);
}

TEST_F(ExportTest, PrintFailuresSaySo)
{
    ShowNote("Shop", "milk");
    // Into a missing folder.
    PdfPrinter(Root.filePath("gone/out.pdf"));
    ExpectOneBox();
    Panel->Printnote1Click();
    EXPECT_EQ(Boxes(), 0u);
    // No printer at all.
    Panel->Printer()->setOutputFormat(QPrinter::NativeFormat);
    Panel->Printer()->setPrinterName(QString());
    ExpectOneBox();
    Panel->Printnote1Click();
    EXPECT_EQ(Boxes(), 0u);
    // No line fits the page: the box, and no endless run of empty pages.
    for (const double side : {1.0, 8.0}) {
        PdfPrinter(Root.filePath("tiny.pdf"));
        Panel->Printer()->setPageSize(QPageSize(QSizeF(side, side), QPageSize::Point));
        ExpectOneBox();
        Panel->Printnote1Click();
        EXPECT_EQ(Boxes(), 0u);
    }
    EXPECT_EQ(Forms.Runs, 4);
}

TEST_F(ExportTest, PrintFontSizesOutsideOneToFiveHundredPointsStillPrint)
{
    ShowNote("Shop", "milk");
    for (const int points : {0, 10000}) {
        SCOPED_TRACE(points);
        const QString pdf = PdfPrinter(Root.filePath(QString("size%1.pdf").arg(points)));
        Panel->Vars()->PrintFont->SetSize(points);
        Panel->Printnote1Click();
        EXPECT_EQ(Boxes(), 0u);
        // At 500 points a word breaks between its letters, one or two to a page.
        EXPECT_TRUE(RunTool("pdftotext", {pdf, "-"}).remove(QRegularExpression("\\s")).startsWith("Shopmilk"));
    }
}

TEST_F(ExportTest, PrintReadsTheNoteAfterTheDialog)
{
    const QByteArray uid = ShowNote("Shop", "milk");
    const QString pdf = PdfPrinter(Root.filePath("gone-window.pdf"));
    Forms.WhileOpen = [&] { DestroyWindow(uid); };
    Panel->Printnote1Click();
    EXPECT_TRUE(RunTool("pdftotext", {pdf, "-"}).contains("milk"));
    // The note itself gone: nothing printed.
    const QByteArray other = ShowNote("Other", "x");
    const QString none = PdfPrinter(Root.filePath("gone-note.pdf"));
    Forms.WhileOpen = [&] {
        DestroyWindow(other);
        Notes().DeleteNote(other);
    };
    Panel->Printnote1Click();
    EXPECT_FALSE(QFile::exists(none));
    // Cancelled: nothing printed either.
    ShowNote("Third", "y");
    Forms.WhileOpen = nullptr;
    Forms.Confirm = false;
    Panel->Printnote1Click();
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_EQ(Boxes(), 0u);
}

} // namespace
