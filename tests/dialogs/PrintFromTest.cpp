#include "PrintFrom.h"

#include "../appstate/StandInPanel.h"
#include "../support/FakeClock.h"
#include "../support/PdfProbe.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "Note_List.h"
#include "ScreenList.h"
#include "tvNoteList.h"
#include "tvNotesMainClasses.h"
#include "tvProgramOptions.h"
#include "tvScheduleBlock.h"
#include "tvTVMessageDlg.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace PdfProbe;

constexpr TDateTime Monday = 45726; // 10 March 2025
constexpr TDateTime HalfPastTwo = 52205.0 / 86400;

class PrintPanel : public StandInPanel {
public:
    std::optional<QString> RunSaveDialog(const QString& name) override
    {
        Asked << name;
        if (Answers.isEmpty()) return std::nullopt;
        const QString answer = Answers.takeFirst();
        if (answer.isEmpty()) return std::nullopt;
        return answer;
    }
    QPrinter* Printer() override { return &Pdf; }
    bool RunPrintDialog(QWidget*) override
    {
        ++PrintDialogs;
        return true;
    }
    void SuspendTopmost() override { ++Suspends; }
    void RestoreTopmost() override { ++Restores; }
    const Clock* TheClock() override { return &Time; }

    QStringList Asked, Answers;
    QPrinter Pdf{QPrinter::HighResolution};
    FakeClock Time{Monday + 0.5};
    int PrintDialogs = 0, Suspends = 0, Restores = 0;
};

class PrintFormTest : public ::testing::Test {
protected:
    PrintFormTest() : Screens(FakeScreenList::SingleMonitor(1920, 1080)), ScreensScope(&Screens)
    {
        QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
        Core = std::make_unique<tvNotesMainClasses>();
        EXPECT_EQ(Core->Notes->Load(), 0);
        Vars().OpenUiState();
        Vars().OpenSettings();
        Vars().LoadSettings();
        Vars().PrintFont->Name = QStringLiteral("DejaVu Sans Mono");
        Vars().PrintFont->SetSize(10);
        Panel.Core = Core.get();
        Panel.Pdf.setOutputFormat(QPrinter::PdfFormat);
        Panel.Pdf.setResolution(600);
        Panel.Pdf.setPageSize(QPageSize(QPageSize::A4));
        Panel.Pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        Panel.Pdf.setFullPage(true);
        Panel.Pdf.setOutputFileName(Pdf());
        PrintFormFactory = &Forms;
    }
    ~PrintFormTest() override
    {
        PrintFormFactory = nullptr;
        QLocale::setDefault(QLocale::c());
    }

    MVARS& Vars() { return *Core->Vars; }
    TNote& Notes() { return *Core->Notes; }
    QString Pdf() const { return Temp.filePath("out.pdf"); }

    std::unique_ptr<TPrintForm> ShownForm()
    {
        auto form = std::make_unique<TPrintForm>(nullptr);
        form->Vars = &Vars();
        form->Language = Core->Language.get();
        form->show();
        QApplication::processEvents();
        return form;
    }

    static QStringList Texts(const TPrintForm& form)
    {
        QStringList texts;
        for (int i = 0; i < form.CheckListBox1->count(); ++i) {
            const QListWidgetItem* item = form.CheckListBox1->item(i);
            texts << item->text() + (item->checkState() == Qt::Checked ? " [x]" : " [ ]");
        }
        return texts;
    }

    int32_t Stored(const char* key)
    {
        int32_t value = -100;
        Vars().UiState->GetInt32(QLatin1String(key), value);
        return value;
    }

    QByteArray AddNote(const QString& header, const QString& text)
    {
        tvOneNote note;
        note.Header = header;
        note.Text = text;
        note.RemindLaterTicks = -1;
        tvScheduleBlock block(note.Alarm.Schedule);
        block.SetAddModificationDate(1);
        block.SetModificationTime(Monday + HalfPastTwo);
        return Notes().AddNewNote(note);
    }

    // Runs `step` on the print-parts dialog once it is open, then presses its OK button.
    void WhenDialogOpens(const std::function<void(TPrintForm&)>& step = {}, bool ok = true)
    {
        QTimer::singleShot(0, [step, ok] {
            auto* form = qobject_cast<TPrintForm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            if (step) step(*form);
            QTest::mouseClick(ok ? form->Button1 : form->Button2, Qt::LeftButton);
        });
    }

    QStringList PdfLines()
    {
        QStringList lines = RunTool("pdftotext", {"-layout", Pdf(), "-"}).split('\n');
        for (QString& l : lines) l = l.trimmed();
        while (!lines.isEmpty() && (lines.last().isEmpty() || lines.last() == "\f")) lines.removeLast();
        return lines;
    }

    FakeScreenList Screens;
    ScopedScreenList ScreensScope;
    QTemporaryDir Temp;
    std::unique_ptr<tvNotesMainClasses> Core;
    PrintPanel Panel;
    tvPrintFormMaker Forms;
};

TEST_F(PrintFormTest, FirstUse)
{
    auto form = ShownForm();
    EXPECT_EQ(Texts(*form), (QStringList{"Header [x]", "Text [x]", "Date appearance [x]", "Date Modified: [x]"}));
    EXPECT_TRUE(form->Button1->isEnabled());
    EXPECT_EQ(form->CheckListBox1->currentRow(), -1);
    EXPECT_FALSE(form->Button3->isEnabled());
    EXPECT_FALSE(form->Button4->isEnabled());
    EXPECT_EQ(form->windowTitle(), "Print Selection");
    EXPECT_EQ(form->Button5->text(), "Printer...");
    const std::pair<QWidget*, QRect> places[] = {
        {form->Label1, {8, 8, 354, 13}},      {form->CheckListBox1, {8, 27, 296, 86}},
        {form->Button3, {310, 27, 75, 25}},   {form->Button4, {310, 58, 75, 25}},
        {form->Button5, {8, 122, 73, 25}},    {form->Button1, {229, 122, 75, 25}},
        {form->Button2, {310, 122, 75, 25}},
    };
    for (const auto& [widget, rect] : places) EXPECT_EQ(widget->geometry(), rect) << widget->objectName().toStdString();
    EXPECT_EQ(form->size(), QSize(391, 159));
    EXPECT_TRUE(form->Parts().empty());
}

TEST_F(PrintFormTest, NothingCheckedStopsOk)
{
    auto form = ShownForm();
    for (int i = 0; i < 4; ++i) form->CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(form->Button1->isEnabled());
    EXPECT_EQ(form->CheckListBox1->palette().color(QPalette::Base), QColor(0xFF, 0xC1, 0xC1));
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->result(), 0);
    // The keyboard: a row made current, then the space bar checks it.
    form->CheckListBox1->setFocus();
    QTest::keyClick(form->CheckListBox1, Qt::Key_Home);
    EXPECT_EQ(form->CheckListBox1->currentRow(), 0);
    EXPECT_FALSE(form->Button3->isEnabled());
    EXPECT_TRUE(form->Button4->isEnabled());
    QTest::keyClick(form->CheckListBox1, Qt::Key_Space);
    EXPECT_TRUE(form->Button1->isEnabled());
    EXPECT_NE(form->CheckListBox1->palette().color(QPalette::Base), QColor(0xFF, 0xC1, 0xC1));
}

TEST_F(PrintFormTest, MovedAndCancelledOrderIsStoredAndShownNextTime)
{
    {
        auto form = ShownForm();
        form->CheckListBox1->setCurrentRow(3);
        for (int i = 0; i < 3; ++i) QTest::mouseClick(form->Button3, Qt::LeftButton);
        EXPECT_FALSE(form->Button3->isEnabled());
        EXPECT_EQ(form->CheckListBox1->currentRow(), 0);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        EXPECT_EQ(form->result(), QDialog::Rejected);
    }
    EXPECT_EQ(Stored("PF_Modif_Pos"), 0);
    EXPECT_EQ(Stored("PF_Header_Pos"), 1);
    EXPECT_EQ(Stored("PF_Text_Pos"), 2);
    EXPECT_EQ(Stored("PF_Appear_Pos"), 3);
    {
        auto form = ShownForm();
        EXPECT_EQ(Texts(*form), (QStringList{"Date Modified: [x]", "Header [x]", "Text [x]", "Date appearance [x]"}));
        // Esc stores too.
        form->CheckListBox1->item(2)->setCheckState(Qt::Unchecked);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        const std::vector<mPrintPart> parts = form->Parts();
        ASSERT_EQ(parts.size(), 4u);
        EXPECT_EQ(parts[0].Kind, 3);
        EXPECT_EQ(parts[2].Kind, 1);
        EXPECT_FALSE(parts[2].Selected);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(parts[size_t(i)].Position, i);
    }
    EXPECT_EQ(Stored("PF_Text_Sel"), 0);
    EXPECT_EQ(Stored("PF_Header_Sel"), 1);
}

TEST_F(PrintFormTest, DamagedStoredOrderFallsBackKeepingTheMarks)
{
    for (const auto& positions : {std::array{0, 0, 1, 2}, std::array{-1, 1, 2, 3}, std::array{0, 1, 2, 4}}) {
        Vars().UiState->SetInt32Value("PF_Header_Pos", positions[0]);
        Vars().UiState->SetInt32Value("PF_Text_Pos", positions[1]);
        Vars().UiState->SetInt32Value("PF_Appear_Pos", positions[2]);
        Vars().UiState->SetInt32Value("PF_Modif_Pos", positions[3]);
        Vars().UiState->SetInt32Value("PF_Text_Sel", 0);
        auto form = ShownForm();
        EXPECT_EQ(Texts(*form), (QStringList{"Header [x]", "Text [ ]", "Date appearance [x]", "Date Modified: [x]"}));
        form->close();
        EXPECT_EQ(Stored("PF_Modif_Pos"), 3);
    }
}

TEST_F(PrintFormTest, PrinterButtonRunsThePrintDialogOnce)
{
    auto form = ShownForm();
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    EXPECT_EQ(Panel.PrintDialogs, 1);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PrintFormTest, EditorSaveAsksForEveryNote)
{
    const QByteArray a = AddNote("A", "one");
    const QByteArray gone = AddNote("Gone", "x");
    const QByteArray b = AddNote("B", "two");
    Notes().DeleteNote(gone);
    const QString path = Temp.filePath("b.txt");
    Panel.Answers = {"", path};
    SaveNotesAsText(nullptr, &Vars(), Core->Language.get(), &Notes(), {a, gone, b});
    EXPECT_EQ(Panel.Asked, (QStringList{"Note_A", "Note_B"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("B\r\ntwo\r\n\r\nDate Modified:: 10/03/2025 14:30:05\r\n"));
    EXPECT_EQ(Panel.Suspends, 2);
    EXPECT_EQ(Panel.Restores, 2);
    // A write error: one box, and the next note is still asked for.
    Panel.Asked.clear();
    Panel.Answers = {Temp.path(), ""};
    Vars().MessageDlg->QueueNextAnswer(tvTVMessageDlg::IdOk);
    SaveNotesAsText(nullptr, &Vars(), Core->Language.get(), &Notes(), {a, b});
    EXPECT_EQ(Vars().MessageDlg->QueuedAnswers(), 0u);
    EXPECT_EQ(Panel.Asked, (QStringList{"Note_A", "Note_B"}));
}

TEST_F(PrintFormTest, EditorPrintOfCheckedRowsIsOneJob)
{
    const QByteArray a = AddNote("A", "one");
    const QByteArray b = AddNote("B", "two");
    const QByteArray c = AddNote("C", "three");
    Vars().PrintSign = "signed";
    WhenDialogOpens([](TPrintForm& form) {
        form.CheckListBox1->item(2)->setCheckState(Qt::Unchecked);
        form.CheckListBox1->item(3)->setCheckState(Qt::Unchecked);
    });
    PrintNotes(nullptr, &Vars(), Core->Language.get(), &Notes(), {a, b, c}, true);
    const QString hyphens(27, '-');
    EXPECT_EQ(PdfLines(), (QStringList{"A", "one", "", hyphens, "", "B", "two", "", hyphens, "", "C", "three", "", hyphens,
                                       "", "", "Tolvane Notes 3.69", "signed"}));
    EXPECT_EQ(Panel.Suspends, 1);
    EXPECT_EQ(Panel.Restores, 1);
    // No checked note left: no job at all.
    QFile::remove(Pdf());
    Notes().DeleteNote(a);
    WhenDialogOpens();
    PrintNotes(nullptr, &Vars(), Core->Language.get(), &Notes(), {a}, true);
    EXPECT_FALSE(QFile::exists(Pdf()));
    // Cancelled: nothing either.
    WhenDialogOpens({}, false);
    PrintNotes(nullptr, &Vars(), Core->Language.get(), &Notes(), {b}, true);
    EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(PrintFormTest, EditorClosedWhileItsPrintDialogIsOpenPrintsNothing)
{
    const QByteArray b = AddNote("B", "two");
    auto* editor = new QWidget;
    editor->show();
    QTimer::singleShot(0, [editor] {
        ASSERT_NE(qobject_cast<TPrintForm*>(QApplication::activeModalWidget()), nullptr);
        delete editor;
    });
    PrintNotes(editor, &Vars(), Core->Language.get(), &Notes(), {b}, false);
    EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(PrintFormTest, EditorPrintOfTheSelectedRowEndsWithTitleAndSignature)
{
    const QByteArray b = AddNote("B", "two");
    Vars().PrintUseSign = false;
    WhenDialogOpens([](TPrintForm& form) { form.CheckListBox1->item(2)->setCheckState(Qt::Unchecked); });
    PrintNotes(nullptr, &Vars(), Core->Language.get(), &Notes(), {b}, false);
    EXPECT_EQ(PdfLines(), (QStringList{"B", "two", "Date Modified:: 10/03/2025 14:30:05", "--", "", "Tolvane Notes 3.69"}));
}

} // namespace
