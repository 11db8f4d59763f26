#include "New_NoteBase.h"

#include "Clock.h"
#include "Launcher.h"
#include "tvMainPanel.h"
#include "tvTVPicture.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

TFormNewBase::TFormNewBase(QWidget* owner) : QDialog(owner)
{
    setFixedSize(ClientWidth, ClientHeight);
    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    TabSheet8 = new QWidget;
    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Main"));
    PageControl1->addTab(TabSheet8, QStringLiteral("Actions"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Alarm Wizard"));
    PageControl3 = new QTabWidget(TabSheet1);
    TabSheet5 = new QWidget;
    TabSheet11 = new QWidget;
    TabSheet7 = new QWidget;
    TabSheet12 = new QWidget;
    PageControl3->addTab(TabSheet5, QStringLiteral("General"));
    PageControl3->addTab(TabSheet11, QStringLiteral("Multimedia"));
    PageControl3->addTab(TabSheet7, QStringLiteral("Reminder"));
    PageControl3->addTab(TabSheet12, QStringLiteral("Advanced"));
    PageControl1->setGeometry(0, 0, ClientWidth, PageControl1Height);
    PageControl3->setGeometry(PageControl3Left, PageControl3Top, PageControl3Width, PageControl3Height);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setGeometry(345, 357, 75, 25);
    Button2->setGeometry(427, 357, 75, 25);
    for (QTabWidget* control : {PageControl1, PageControl3}) {
        connect(control, &QTabWidget::currentChanged, this, [this, control](int index) {
            if (QWidget* page = control->widget(index)) TabSheetShow(page);
            if (control == PageControl1 && !PageByCode) PageControl1Change();
        });
    }
}

void TFormNewBase::SetPage(QTabWidget* control, QWidget* page)
{
    if (!control || !page) return;
    PageByCode = true;
    control->setCurrentWidget(page);
    PageByCode = false;
}

TFormNewBase::~TFormNewBase() = default;

const Clock& TFormNewBase::TheClock() const
{
    if (ClockSource) return *ClockSource;
    if (Form1 && Form1->TheClock()) return *Form1->TheClock();
    return SystemClock::Instance();
}

Launcher& TFormNewBase::TheLauncher()
{
    static DesktopLauncher desktop;
    return ActionLauncher ? *ActionLauncher : desktop;
}

void TFormNewBase::BeginCommonDialog()
{
    ShowFormNonTopmost(this);
    if (Form1) Form1->SuspendTopmost();
}

void TFormNewBase::EndCommonDialog()
{
    if (Form1) Form1->RestoreTopmost();
    ShowFormTopmost(this);
}

std::optional<int32_t> TFormNewBase::RunColorDialog(int32_t startColor)
{
    // The panel may close and free this dialog while the common dialog waits (shut-down):
    // then the answer goes nowhere.
    const QPointer<TFormNewBase> self(this);
    BeginCommonDialog();
    std::optional<int32_t> answer;
    if (ColorAnswer) {
        answer = ColorAnswer(startColor);
    } else {
        const QColor start = tvQColor(startColor);
        const QPointer<QColorDialog> dialog = new QColorDialog(start, this);
        const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
        if (accepted && dialog->selectedColor().isValid()) {
            const QColor chosen = dialog->selectedColor();
            answer = tvTColor(chosen);
        }
        delete dialog.data();
    }
    return EndCommonDialogFor(self) ? answer : std::nullopt;
}

std::optional<QString> TFormNewBase::RunOpenDialog(const QString& title, const QString& filter,
                                                   const QString& defaultSuffix)
{
    const QPointer<TFormNewBase> self(this);
    BeginCommonDialog();
    std::optional<QString> answer;
    if (OpenFileAnswer) {
        answer = OpenFileAnswer(title, filter);
    } else {
        const QPointer<QFileDialog> dialog = new QFileDialog(this, title, QString(), filter);
        dialog->setFileMode(QFileDialog::ExistingFile);
        if (!defaultSuffix.isEmpty()) dialog->setDefaultSuffix(defaultSuffix);
        const bool accepted = dialog->exec() == QDialog::Accepted && dialog && !dialog->selectedFiles().isEmpty();
        if (accepted) answer = dialog->selectedFiles().constFirst();
        delete dialog.data();
    }
    return EndCommonDialogFor(self) ? answer : std::nullopt;
}

bool TFormNewBase::EndCommonDialogFor(const QPointer<TFormNewBase>& self)
{
    if (self) {
        self->EndCommonDialog();
        return true;
    }
    if (Form1) Form1->RestoreTopmost();
    return false;
}
