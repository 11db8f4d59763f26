#include "New_NoteBase.h"

#include "Clock.h"
#include "Launcher.h"
#include "tvMainPanel.h"

#include <QColorDialog>
#include <QFileDialog>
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
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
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
    if (Form1) Form1->SuspendTopmost();
}

void TFormNewBase::EndCommonDialog()
{
    if (Form1) Form1->RestoreTopmost();
}

std::optional<int32_t> TFormNewBase::RunColorDialog(int32_t startColor)
{
    if (ColorAnswer) return ColorAnswer(startColor);
    BeginCommonDialog();
    const QColor start(startColor & 0xFF, (startColor >> 8) & 0xFF, (startColor >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, this);
    EndCommonDialog();
    if (!chosen.isValid()) return std::nullopt;
    return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
}

std::optional<QString> TFormNewBase::RunOpenDialog(const QString& title, const QString& filter,
                                                   const QString& defaultSuffix)
{
    if (OpenFileAnswer) return OpenFileAnswer(title, filter);
    BeginCommonDialog();
    QFileDialog dialog(this, title, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!defaultSuffix.isEmpty()) dialog.setDefaultSuffix(defaultSuffix);
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    EndCommonDialog();
    if (!accepted) return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
