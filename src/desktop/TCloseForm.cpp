#include "TCloseForm.h"

#include "CMSDNHelp.h"
#include "MLanguage.h"
#include "MVARS.h"
#include "ScreenList.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {
constexpr int FormWidth = 385, FormHeight = 124;
constexpr int IconSize = 32;
constexpr int ButtonWidth = 97, ButtonHeight = 25;
} // namespace

TCloseForm::TCloseForm(QWidget* owner, MLanguage* language, MVARS* settings)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), Vars(settings), Language(language)
{
    setObjectName("CloseForm");
    setFixedSize(FormWidth, FormHeight);
    Image1 = new QLabel(this);
    Image1->setGeometry(8, 8, IconSize, IconSize);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(IconSize, IconSize));
    TntLabel1 = new QLabel(this);
    TntLabel1->setObjectName("TntLabel1");
    TntLabel1->setTextFormat(Qt::PlainText);
    TntLabel1->setWordWrap(true);
    TntLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TntLabel1->setGeometry(8 + IconSize + 4, 8, FormWidth - IconSize - 20, LabelHeight);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 8 + LabelHeight + 6, FormWidth - 16, 2);
    Button1 = new QPushButton(this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(FormWidth / 2 - ButtonWidth - 4, FormHeight - ButtonHeight - 12, ButtonWidth, ButtonHeight);
    Button1->setDefault(true);
    Button2 = new QPushButton(this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(FormWidth / 2 + 4, FormHeight - ButtonHeight - 12, ButtonWidth, ButtonHeight);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TCloseForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TCloseForm::Button2Click);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(TimerIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TCloseForm::Timer1Timer);
}

TCloseForm::~TCloseForm()
{
    Timer1->stop();
    FormClose();
}

QString TCloseForm::Hint(int32_t n) const { return Language ? Language->TextsAndHints.value(n) : QString(); }

QString TCloseForm::ContinueText() const
{
    return Hint(HintContinue) + QStringLiteral(" [") + QString::number(SecondsLeft) + QStringLiteral("]");
}

void TCloseForm::ApplyLanguage()
{
    setWindowTitle(Hint(HintCaption));
    Button1->setText(Hint(HintStop));
    Button2->setText(ContinueText());
    const QChar quote(u'"');
    TntLabel1->setText(Hint(HintExplanation) + " " + quote + Hint(HintStop) + quote + " " + Hint(HintCancelPart) + " " +
                       quote + Hint(HintContinue) + quote + " " + Hint(HintTurnOffPart));
}

void TCloseForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TCloseForm::FormShow()
{
    if (Counted || Ended) return;
    // An older settings file may hold a negative count: the first tick turns off.
    SecondsLeft = Vars ? std::max(Vars->TurnOffSeconds, 0) : 0;
    ApplyLanguage();
    const QRect screen = ScreenList::Current().PrimaryBounds();
    if (!screen.isEmpty()) {
        const QSize size = frameGeometry().size();
        move(screen.x() + (screen.width() - size.width()) / 2, screen.y() + (screen.height() - size.height()) / 2);
    }
    Button1->setFocus();
    Timer1->start();
    if (Vars) {
        ++Vars->OpenDialogCount;
        Counted = true;
    }
}

void TCloseForm::Timer1Timer()
{
    if (Ended) return;
    if (SecondsLeft > 0) --SecondsLeft;
    Button2->setText(ContinueText());
    if (SecondsLeft == 0) {
        Timer1->stop();
        Button2Click();
    }
}

void TCloseForm::Button2Click()
{
    if (Ended) return;
    Timer1->stop();
    if (!TurnedOff) {
        TurnedOff = true;
        if (Vars) Vars->ShutdownComputer(false, Force);
    }
    done(ResultContinue);
}

void TCloseForm::Button1Click()
{
    if (Ended) return;
    done(ResultStop);
}

void TCloseForm::reject() { Button1Click(); }

void TCloseForm::done(int result)
{
    Timer1->stop();
    Ended = true;
    FormClose();
    QDialog::done(result);
}

void TCloseForm::FormClose()
{
    if (!Counted) return;
    Counted = false;
    if (Vars && Vars->OpenDialogCount > 0) --Vars->OpenDialogCount;
}

bool TCloseForm::FormHelp()
{
    if (HelpContext <= 0 || !Vars || !Vars->Help) return false;
    return Vars->Help->ShowHelpContext(HelpContext, Vars->HelpFile);
}

void TCloseForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        event->accept();
        FormHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}
