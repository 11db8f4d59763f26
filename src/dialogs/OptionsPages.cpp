// The options dialog's pages: their controls, the handlers that keep them consistent, the
// common dialogs they open and the texts of every control.
#include "Options.h"

#include "MLanguage.h"
#include "MVARS.h"
#include "New_NoteBase.h"
#include "SelLang.h"
#include "SoundService.h"
#include "tvFolderBrowserDialog.h"
#include "tvFontColorDialog.h"
#include "tvTVMisc.h"
#include "tvHotKeyEdit.h"
#include "tvNotesMainClasses.h"
#include "tvOneNote.h"
#include "tvSystemMessage.h"
#include "tvTVPicture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

QCheckBox* Box(QWidget* parent, int x, int y, int w, bool checked = false)
{
    auto* box = new QCheckBox(parent);
    box->setGeometry(x, y, w, 17);
    box->setChecked(checked);
    return box;
}

QLabel* Text(QWidget* parent, int x, int y, int w, int h = 15)
{
    auto* label = new QLabel(parent);
    label->setGeometry(x, y, w, h);
    return label;
}

QPushButton* Button(QWidget* parent, int x, int y, int w, int h = 25)
{
    auto* button = new QPushButton(parent);
    button->setGeometry(x, y, w, h);
    return button;
}

QSlider* Bar(QWidget* parent, int x, int y, int w)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setRange(0, 100);
    bar->setTickInterval(5);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setGeometry(x, y, w, 24);
    return bar;
}

QGroupBox* Group(QWidget* parent, int x, int y, int w, int h)
{
    auto* group = new QGroupBox(parent);
    group->setGeometry(x, y, w, h);
    return group;
}

// A label that runs its handler on a left click, as a link.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), OnClick(std::move(onClick)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            OnClick();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> OnClick;
};

void OnClick(QWidget* widget, std::function<void()> handler)
{
    widget->installEventFilter(new ClickFilter(widget, std::move(handler)));
    widget->setCursor(Qt::PointingHandCursor);
}

void SetPreviewColors(QWidget* control, int32_t back, int32_t text)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, tvQColor(back));
    palette.setColor(QPalette::Text, tvQColor(text));
    control->setPalette(palette);
}

} // namespace

void TForm2::BuildGeneralPage()
{
    QWidget* page = TabSheet1;
    GroupBox2 = Group(page, 6, 4, 280, 118);
    CheckBox4 = Box(GroupBox2, 8, 18, 264);
    CheckBox3 = Box(GroupBox2, 8, 38, 264);
    CheckBox2 = Box(GroupBox2, 8, 58, 264);
    Label4 = Text(GroupBox2, 8, 86, 150);
    CSpinEdit2 = new QSpinBox(GroupBox2);
    CSpinEdit2->setGeometry(160, 82, 70, 22);
    CSpinEdit2->setRange(MinutesMin, MinutesMax);
    Label5 = Text(GroupBox2, 236, 86, 36);
    RadioGroup1 = Group(page, 6, 126, 140, 96);
    RadioGroup1Items = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        RadioGroup1Buttons[size_t(i)] = new QRadioButton(RadioGroup1);
        RadioGroup1Buttons[size_t(i)]->setGeometry(8, 20 + 22 * i, 126, 18);
        RadioGroup1Items->addButton(RadioGroup1Buttons[size_t(i)], i);
    }
    CheckBox1 = Box(page, 152, 140, 134);
    CheckBox6 = Box(page, 152, 162, 134);
    CheckBox7 = Box(page, 152, 184, 134);
    Label32 = Text(page, 6, 232, 80);
    ComboBox2 = new QComboBox(page);
    ComboBox2->setGeometry(90, 228, 196, 22);
    CheckBox5 = Box(page, 296, 6, 280);
    GroupBox5 = Group(page, 296, 26, 284, 110);
    Label24 = Text(GroupBox5, 8, 24, 70);
    TrackBar2 = Bar(GroupBox5, 80, 20, 150);
    Label25 = Text(GroupBox5, 236, 24, 44);
    Label22 = Text(GroupBox5, 8, 54, 70);
    TrackBar1 = Bar(GroupBox5, 80, 50, 150);
    Label23 = Text(GroupBox5, 236, 54, 44);
    Label3 = Text(GroupBox5, 8, 84, 70);
    TrackBar3 = Bar(GroupBox5, 80, 80, 150);
    Label26 = Text(GroupBox5, 236, 84, 44);
    for (QLabel* l : {Label23, Label25, Label26}) l->setText(QStringLiteral("0 %"));
    GroupBox8 = Group(page, 296, 140, 284, 84);
    CheckBox27 = Box(GroupBox8, 8, 18, 268);
    Label37 = Text(GroupBox8, 8, 38, 268);
    TrackBar4 = Bar(GroupBox8, 8, 54, 268);
    Label38 = Text(GroupBox8, 8, 66, 120, 14);
    Label39 = Text(GroupBox8, 160, 66, 116, 14);
    GroupBox7 = Group(page, 6, 256, 574, 92);
    CheckBox28 = Box(GroupBox7, 8, 18, 400);
    CheckBox29 = Box(GroupBox7, 8, 38, 330, true);
    CSpinEdit1 = new QSpinBox(GroupBox7);
    CSpinEdit1->setGeometry(342, 36, 60, 22);
    CSpinEdit1->setRange(SecondsMin, SecondsMax);
    Label2 = Text(GroupBox7, 408, 40, 100);
    Label1 = Text(GroupBox7, 8, 60, 558, 28);
    Label1->setWordWrap(true);
}

void TForm2::BuildEnvironmentPage()
{
    QWidget* page = TabSheet3;
    GroupBox9 = Group(page, 6, 4, 286, 250);
    Button16 = Button(GroupBox9, 8, 18, 130);
    Button17 = Button(GroupBox9, 8, 46, 130);
    Button18 = Button(GroupBox9, 8, 74, 130);
    Memo3 = new QPlainTextEdit(GroupBox9);
    Memo3->setGeometry(146, 18, 132, 50);
    Memo3->setReadOnly(true);
    Edit3 = new QLineEdit(GroupBox9);
    Edit3->setGeometry(146, 74, 132, 22);
    Edit3->setReadOnly(true);
    Label40 = Text(GroupBox9, 8, 108, 120);
    ToolButton1 = new QToolButton(GroupBox9);
    ToolButton2 = new QToolButton(GroupBox9);
    ToolButton3 = new QToolButton(GroupBox9);
    int x = 146;
    for (QToolButton* b : {ToolButton1, ToolButton2, ToolButton3}) {
        b->setCheckable(true);
        b->setAutoExclusive(false);
        b->setGeometry(x, 104, 23, 22);
        x += 24;
    }
    Button14 = Button(GroupBox9, 8, 134, 160);
    CheckBox26 = Box(GroupBox9, 176, 138, 104);
    Memo2 = new QPlainTextEdit(GroupBox9);
    Memo2->setGeometry(8, 164, 270, 78);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    GroupBox1 = Group(page, 6, 258, 286, 90);
    Button3 = Button(GroupBox1, 8, 20, 80);
    Label8 = Text(GroupBox1, 96, 20, 182, 25);
    Button4 = Button(GroupBox1, 8, 54, 80);
    Label9 = Text(GroupBox1, 96, 54, 182, 25);
    GroupBox4 = Group(page, 298, 4, 284, 344);
    Label30 = Text(GroupBox4, 8, 18, 268);
    Image2 = new QLabel(GroupBox4);
    Image2->setGeometry(8, 36, 233, 129);
    Label31 = Text(GroupBox4, 8, 172, 268);
    Button12 = Button(GroupBox4, 8, 190, 120);
    Button13 = Button(GroupBox4, 134, 190, 142);
    CheckBox20 = Box(GroupBox4, 8, 226, 268);
    CheckBox21 = Box(GroupBox4, 8, 248, 268);
    CheckBox25 = Box(GroupBox4, 8, 270, 268);
    CheckBox30 = Box(page, 0, 0, 10);
    CheckBox30->setVisible(false);
}

void TForm2::BuildOthersPage()
{
    QWidget* page = TabSheet6;
    GroupBox3 = Group(page, 6, 4, 574, 180);
    Label27 = Text(GroupBox3, 8, 22, 170);
    Label33 = Text(GroupBox3, 8, 50, 170);
    Label35 = Text(GroupBox3, 8, 78, 170);
    Label28 = Text(GroupBox3, 8, 106, 170);
    Label29 = Text(GroupBox3, 8, 134, 170);
    auto row = [this](int y, QCheckBox*& shift, QCheckBox*& alt, QCheckBox*& ctrl, tvHotKeyEdit*& field) {
        shift = Box(GroupBox3, 184, y, 56);
        alt = Box(GroupBox3, 244, y, 46);
        ctrl = Box(GroupBox3, 294, y, 50);
        field = new tvHotKeyEdit(GroupBox3);
        field->setGeometry(350, y - 3, 110, 22);
    };
    row(22, CheckBox8, CheckBox9, CheckBox10, HotKey1);
    row(50, CheckBox17, CheckBox18, CheckBox19, HotKey4);
    row(78, CheckBox22, CheckBox23, CheckBox24, HotKey5);
    row(106, CheckBox11, CheckBox12, CheckBox13, HotKey2);
    row(134, CheckBox14, CheckBox15, CheckBox16, HotKey3);
    Button10 = Button(GroupBox3, 466, 20, 100);
    Button11 = Button(GroupBox3, 466, 50, 100);
    GroupBox6 = Group(page, 6, 188, 574, 100);
    Label6 = Text(GroupBox6, 8, 24, 90);
    ComboBox1 = new QComboBox(GroupBox6);
    ComboBox1->setGeometry(100, 20, 200, 22);
    Button7 = Button(GroupBox6, 306, 18, 100);
    Button6 = Button(GroupBox6, 412, 18, 80);
    Label7 = Text(GroupBox6, 8, 60, 90);
    Edit1 = new QLineEdit(GroupBox6);
    Edit1->setGeometry(100, 56, 392, 22);
    Button5 = Button(GroupBox6, 498, 54, 70);
    GroupBox10 = Group(page, 6, 292, 574, 56);
    TntCheckBox3 = Box(GroupBox10, 8, 12, 558);
    TntCheckBox4 = Box(GroupBox10, 8, 32, 558);
}

void TForm2::BuildSkinBrowserPage()
{
    QWidget* page = TabSheet2;
    TntLabel1 = Text(page, 6, 6, 200);
    TntListBox1 = new QListWidget(page);
    TntListBox1->setGeometry(6, 24, 206, 270);
    TntListBox1->setSortingEnabled(true);
    TntListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    TntPopupMenu1 = new QMenu(this);
    SwitchSkin1 = TntPopupMenu1->addAction(QString());
    TntPopupMenu1->addSeparator();
    Exportskin1 = TntPopupMenu1->addAction(QString());
    Deleteskin1 = TntPopupMenu1->addAction(QString());
    TntButton1 = Button(page, 6, 300, 200);
    TntCheckBox1 = Box(page, 6, 330, 200);
    TntGroupBox2 = Group(page, 220, 4, 360, 140);
    TntLabel3 = Text(TntGroupBox2, 8, 22, 120);
    TntLabel4 = Text(TntGroupBox2, 8, 48, 120);
    TntLabel5 = Text(TntGroupBox2, 8, 74, 120);
    TntLabel6 = Text(TntGroupBox2, 8, 100, 120);
    TntEdit1 = new QLineEdit(TntGroupBox2);
    TntEdit2 = new QLineEdit(TntGroupBox2);
    TntEdit3 = new QLineEdit(TntGroupBox2);
    int y = 18;
    for (QLineEdit* e : {TntEdit1, TntEdit2, TntEdit3}) {
        e->setReadOnly(true);
        e->setGeometry(130, y, 222, 22);
        y += 26;
    }
    TntMemo1 = new QPlainTextEdit(TntGroupBox2);
    TntMemo1->setReadOnly(true);
    TntMemo1->setGeometry(130, 96, 222, 38);
    TntGroupBox1 = Group(page, 220, 150, 360, 120);
    TntButton2 = Button(TntGroupBox1, 8, 20, 100);
    TntButton3 = Button(TntGroupBox1, 126, 20, 100);
    TntButton4 = Button(TntGroupBox1, 244, 20, 100);
    TntStaticText1 = Text(TntGroupBox1, 8, 54, 344, 56);
    TntStaticText1->setWordWrap(true);
    TntLabel2 = Text(page, 220, 280, 170);
    TntLabel7 = Text(page, 400, 280, 170);
    TntCheckBox2 = Box(page, 220, 330, 360);
}

void TForm2::BuildAboutPage()
{
    QWidget* page = TabSheet5;
    Label16 = Text(page, 57, 9, 400, 24);
    Label15 = Text(page, 56, 8, 400, 24);
    Label17 = Text(page, 56, 36, 500);
    Label18 = Text(page, 8, 60, 180);
    Label19 = Text(page, 190, 60, 180);
    Label11 = Text(page, 8, 80, 180);
    Label12 = Text(page, 190, 80, 180);
    Label13 = Text(page, 8, 100, 180);
    Label14 = Text(page, 190, 100, 380);
    Label20 = Text(page, 8, 124, 570);
    Image3 = new QLabel(page);
    Image3->setGeometry(2, 150, 590, 193);
}

void TForm2::ConnectHandlers()
{
    auto bind = [this](auto* sender, auto signal, void (TForm2::*handler)()) {
        connect(sender, signal, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
    };
    bind(Button1, &QPushButton::clicked, &TForm2::Button1Click);
    bind(Button2, &QPushButton::clicked, &TForm2::Button2Click);
    bind(Button9, &QPushButton::clicked, &TForm2::HelpExecute);
    bind(Button15, &QPushButton::clicked, &TForm2::Button15Click);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!PageByCode) PageControl1Change();
    });
    connect(RadioGroup1Items, &QButtonGroup::idClicked, this,
            [this](int id) { Guarded([this, id] { RadioGroup1Click(id); }); });
    for (QCheckBox* box : {CheckBox1, CheckBox6, CheckBox7}) bind(box, &QCheckBox::toggled, &TForm2::CheckBox1Click);
    bind(CheckBox5, &QCheckBox::toggled, &TForm2::CheckBox5Click);
    bind(TrackBar1, &QSlider::valueChanged, &TForm2::TrackBar1Change);
    bind(TrackBar2, &QSlider::valueChanged, &TForm2::TrackBar2Change);
    bind(TrackBar3, &QSlider::valueChanged, &TForm2::TrackBar3Change);
    bind(CheckBox27, &QCheckBox::toggled, &TForm2::CheckBox27Click);
    bind(CheckBox29, &QCheckBox::toggled, &TForm2::CheckBox29Click);
    bind(Button16, &QPushButton::clicked, &TForm2::Button16Click);
    bind(Button17, &QPushButton::clicked, &TForm2::Button17Click);
    bind(Button18, &QPushButton::clicked, &TForm2::Button18Click);
    OnClick(Memo3->viewport(), [this] { Guarded([this] { Button17Click(); }); });
    OnClick(Edit3, [this] { Guarded([this] { Button18Click(); }); });
    bind(ToolButton1, &QToolButton::clicked, &TForm2::ToolButton1Click);
    bind(ToolButton2, &QToolButton::clicked, &TForm2::ToolButton2Click);
    bind(ToolButton3, &QToolButton::clicked, &TForm2::ToolButton3Click);
    bind(Button14, &QPushButton::clicked, &TForm2::Button14Click);
    bind(CheckBox26, &QCheckBox::toggled, &TForm2::CheckBox26Click);
    bind(Memo2, &QPlainTextEdit::textChanged, &TForm2::Memo2Changed);
    bind(Button3, &QPushButton::clicked, &TForm2::Button3Click);
    bind(Button4, &QPushButton::clicked, &TForm2::Button4Click);
    for (tvHotKeyEdit* field : {HotKey1, HotKey2, HotKey3, HotKey4, HotKey5})
        bind(field, &tvHotKeyEdit::KeyChanged, &TForm2::HotKey4Change);
    bind(Button10, &QPushButton::clicked, &TForm2::Button10Click);
    bind(Button11, &QPushButton::clicked, &TForm2::Button11Click);
    // Only the user's choice runs the handler; items set by code run nothing.
    bind(ComboBox1, &QComboBox::activated, &TForm2::ComboBox1Change);
    bind(Edit1, &QLineEdit::textChanged, &TForm2::Edit1Change);
    bind(Button5, &QPushButton::clicked, &TForm2::Button5Click);
    bind(Button6, &QPushButton::clicked, &TForm2::Button6Click);
    bind(Button7, &QPushButton::clicked, &TForm2::Button7Click);
    OnClick(Label14, [this] { Guarded([this] { Label14Click(); }); });
    OnClick(Label19, [this] { Guarded([this] { Label19Click(); }); });
    OnClick(Label12, [this] { Guarded([this] { Label12Click(); }); });
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { ShowNextTip(); }); });
    bind(Button12, &QPushButton::clicked, &TForm2::Button12Click);
    // Only the user's selection runs the click handler; one set by code runs nothing.
    connect(TntListBox1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!ListByCode) Guarded([this] { TntListBox1Click(); });
    });
    connect(TntListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        Guarded([this, point] { TntListBox1ContextPopup(point); });
    });
    bind(SwitchSkin1, &QAction::triggered, &TForm2::SwitchSkin1Click);
    bind(Exportskin1, &QAction::triggered, &TForm2::Exportskin1Click);
    bind(Deleteskin1, &QAction::triggered, &TForm2::Deleteskin1Click);
    bind(TntButton1, &QPushButton::clicked, &TForm2::SkinDirExecute);
    bind(TntButton2, &QPushButton::clicked, &TForm2::SkinImportExecute);
    bind(TntButton3, &QPushButton::clicked, &TForm2::TntButton3Click);
    bind(TntButton4, &QPushButton::clicked, &TForm2::TntButton4Click);
    bind(TntCheckBox1, &QCheckBox::clicked, &TForm2::TntCheckBox1Click);
    bind(TntCheckBox2, &QCheckBox::clicked, &TForm2::TntCheckBox2Click);
    bind(Button13, &QPushButton::clicked, &TForm2::Button13Click);
    OnClick(Image3, [this] { Guarded([this] { Image3Click(); }); });
    OnClick(TntLabel2, [this] { Guarded([this] { TntLabel2Click(); }); });
    OnClick(TntLabel7, [this] { Guarded([this] { TntLabel7Click(); }); });
}

// ---- handlers ----

void TForm2::RadioGroup1Click(int item)
{
    if (item == 0 || item == 1)
        for (QCheckBox* box : {CheckBox1, CheckBox6, CheckBox7}) box->setChecked(item == 1);
}

void TForm2::CheckBox1Click()
{
    const int checked = int(CheckBox1->isChecked()) + int(CheckBox6->isChecked()) + int(CheckBox7->isChecked());
    const int item = checked == 3 ? 1 : checked == 0 ? 0 : 2;
    RadioGroup1Buttons[size_t(item)]->setChecked(true);
}

void TForm2::CheckBox5Click()
{
    const bool on = CheckBox5->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBox5, Label22, Label3, Label23, Label24, Label25, Label26,
                                                      TrackBar1, TrackBar2, TrackBar3})
        w->setEnabled(on);
    WorkUseAlpha = on;
}

void TForm2::TrackBar1Change()
{
    WorkAlphaMax = PositionToAlpha(TrackBar1->value());
    Label23->setText(QString::number(TrackBar1->value()) + Caption(CaptionPercent));
}

void TForm2::TrackBar2Change()
{
    WorkAlphaMin = PositionToAlpha(TrackBar2->value());
    Label25->setText(QString::number(TrackBar2->value()) + Caption(CaptionPercent));
}

void TForm2::TrackBar3Change()
{
    WorkAlphaSpeed = float(TrackBar3->value() * 0.2);
    if (WorkAlphaSpeed == 0.0f) {
        // Its change runs this again with the position 1.
        TrackBar3->setValue(1);
        WorkAlphaSpeed = 0.2f;
    }
    Label26->setText(QString::number(TrackBar3->value()) + Caption(CaptionPercent));
}

void TForm2::CheckBox27Click()
{
    const bool on = CheckBox27->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label37, Label38, Label39, TrackBar4}) w->setEnabled(on);
}

void TForm2::CheckBox29Click()
{
    if (CheckBox29->isChecked()) {
        CSpinEdit1->setEnabled(true);
        return;
    }
    const QMessageBox::StandardButton answer =
        Ask(QMessageBox::Warning, Hint(81), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (CloseDone) return;
    if (answer == QMessageBox::Yes) {
        CSpinEdit1->setEnabled(false);
        return;
    }
    const QSignalBlocker quiet(CheckBox29);
    CheckBox29->setChecked(true);
    CSpinEdit1->setEnabled(true);
}

void TForm2::ShowEditorPreview()
{
    for (QWidget* preview : std::initializer_list<QWidget*>{Memo3, Edit3}) preview->setFont(tvQFontFromFontData(Memo3Font));
    SetPreviewColors(Memo3, Memo3Color, Memo3Font.Color);
    SetPreviewColors(Edit3, Edit3Color, Memo3Font.Color);
}

void TForm2::ShowSignatureFont()
{
    Memo2->setFont(tvQFontFromFontData(Memo2Font));
    QPalette palette = Memo2->palette();
    palette.setColor(QPalette::Text, tvQColor(Memo2Font.Color));
    Memo2->setPalette(palette);
}

void TForm2::Button16Click()
{
    if (const std::optional<TFontData> font = RunFontDialog(Memo3Font)) {
        Memo3Font = *font;
        ShowEditorPreview();
    }
}

void TForm2::Button17Click()
{
    if (const std::optional<int32_t> color = RunColorDialog(Memo3Color)) {
        Memo3Color = *color;
        ShowEditorPreview();
    }
}

void TForm2::Button18Click()
{
    if (const std::optional<int32_t> color = RunColorDialog(Edit3Color)) {
        Edit3Color = *color;
        ShowEditorPreview();
    }
}

namespace {

void AlignMemo(QPlainTextEdit* memo, Qt::Alignment alignment)
{
    QTextOption option = memo->document()->defaultTextOption();
    option.setAlignment(alignment);
    memo->document()->setDefaultTextOption(option);
}

} // namespace

void TForm2::ToolButton1Click()
{
    ToolButton1->setChecked(true);
    ToolButton2->setChecked(false);
    ToolButton3->setChecked(false);
    AlignMemo(Memo3, Qt::AlignLeft);
}

void TForm2::ToolButton2Click()
{
    ToolButton1->setChecked(false);
    ToolButton2->setChecked(true);
    ToolButton3->setChecked(false);
    AlignMemo(Memo3, Qt::AlignHCenter);
}

void TForm2::ToolButton3Click()
{
    ToolButton1->setChecked(false);
    ToolButton2->setChecked(false);
    ToolButton3->setChecked(true);
    AlignMemo(Memo3, Qt::AlignRight);
}

void TForm2::Button14Click()
{
    if (const std::optional<TFontData> font = RunFontDialog(Memo2Font)) {
        Memo2Font = *font;
        ShowSignatureFont();
    }
}

void TForm2::CheckBox26Click() { Memo2->setEnabled(CheckBox26->isChecked()); }

void TForm2::Memo2Changed()
{
    const QString text = Memo2->toPlainText();
    // Typing stops at the limit; a longer stored signature is kept whole.
    if (text.size() > MaxSignatureLength && text.size() > LastSignature.size()) {
        const QSignalBlocker quiet(Memo2);
        const int position = std::min<int>(Memo2->textCursor().position(), int(LastSignature.size()));
        Memo2->setPlainText(LastSignature);
        QTextCursor cursor = Memo2->textCursor();
        cursor.setPosition(std::max(0, position - int(text.size() - LastSignature.size())));
        Memo2->setTextCursor(cursor);
        return;
    }
    LastSignature = text;
}

void TForm2::Button3Click()
{
    if (!Vars) return;
    const std::optional<TFontData> font = RunFontDialog(Vars->HeaderFont.Font);
    if (!font || CloseDone) return;
    Vars->HeaderFont.AssignFrom(*font);
    FontsChanged = true;
    Label8->setFont(tvQFontFromFontData(*font));
    Label8->setText(FontLabelText(*font));
    if (DefaultNoteCopy) DefaultNoteCopy->HeaderFont = Vars->HeaderFont;
    TabSheet6Show();
    update();
}

void TForm2::Button4Click()
{
    if (!Vars) return;
    const std::optional<TFontData> font = RunFontDialog(Vars->TextFont.Font);
    if (!font || CloseDone) return;
    Vars->TextFont.AssignFrom(*font);
    FontsChanged = true;
    Label9->setFont(tvQFontFromFontData(*font));
    Label9->setText(FontLabelText(*font));
    if (DefaultNoteCopy) DefaultNoteCopy->TextFont = Vars->TextFont;
    TabSheet6Show();
    update();
}

void TForm2::HotKey4Change()
{
    // The fields hold the key alone by construction; the modifiers are the boxes'.
}

void TForm2::Button10Click()
{
    for (int32_t row = 0; row < MVARS::HotKeyCount; ++row) ShowHotKeyRow(row, 0);
}

void TForm2::Button11Click()
{
    if (!Vars) return;
    for (int32_t row = 0; row < MVARS::HotKeyCount; ++row) ShowHotKeyRow(row, Vars->DefaultHotKeys[size_t(row)]);
}

int32_t TForm2::ChosenSound() const
{
    const int index = ComboBox1->currentIndex();
    return index >= 0 && index < MVARS::SoundCount ? index : 0;
}

void TForm2::SetSound(int32_t index, const QString& path)
{
    if (Vars && index >= 0 && index < MVARS::SoundCount) Vars->Sounds[size_t(index)] = path;
}

void TForm2::ComboBox1Change()
{
    if (Vars) Edit1->setText(Vars->Sounds[size_t(ChosenSound())]);
}

void TForm2::Edit1Change()
{
    SetSound(ChosenSound(), Edit1->text());
    SoundsChanged = true;
}

void TForm2::Button5Click()
{
    const std::optional<QString> file = RunOpenDialog(QStringLiteral("Windows waveform (WAV) (*.wav)"));
    if (!file || CloseDone) return;
    Edit1->setText(*file);
    SetSound(ChosenSound(), *file);
    SoundsChanged = true;
}

void TForm2::Button6Click()
{
    // Only a regular file is handed on: a folder or a pipe would play nothing or block.
    const QString path = Edit1->text();
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    SoundService::Current().Play(path);
}

void TForm2::Button7Click()
{
    if (!Vars) return;
    const int32_t index = ChosenSound();
    const QString path = Vars->DefaultSounds[size_t(index)];
    Edit1->setText(path);
    SetSound(index, path);
    SoundsChanged = true;
}

// ---- common dialogs ----

std::optional<TFontData> TForm2::RunFontDialog(const TFontData& start)
{
    const QPointer<TForm2> self(this);
    BeginCommonDialog();
    std::optional<TFontData> answer;
    if (FontAnswer) {
        answer = FontAnswer(start);
    } else {
        const QPointer<tvFontColorDialog> dialog = new tvFontColorDialog(start, this);
        RunningModal = dialog.data();
        if (dialog->exec() == QDialog::Accepted && dialog && !CloseDone) answer = dialog->Chosen();
        delete dialog.data();
    }
    if (!self) return std::nullopt;
    EndCommonDialog();
    return CloseDone ? std::nullopt : answer;
}

std::optional<int32_t> TForm2::RunColorDialog(int32_t start)
{
    BeginCommonDialog();
    std::optional<int32_t> answer;
    if (ColorAnswer) {
        answer = ColorAnswer(start);
    } else {
        const QPointer<QColorDialog> dialog = new QColorDialog(tvQColor(start), this);
        RunningModal = dialog.data();
        if (dialog->exec() == QDialog::Accepted && dialog && !CloseDone && dialog->selectedColor().isValid())
            answer = tvTColor(dialog->selectedColor());
        delete dialog.data();
    }
    EndCommonDialog();
    return CloseDone ? std::nullopt : answer;
}

std::optional<QString> TForm2::RunOpenDialog(const QString& filter)
{
    BeginCommonDialog();
    std::optional<QString> answer;
    if (OpenFileAnswer) {
        answer = OpenFileAnswer(filter);
    } else {
        const QPointer<QFileDialog> dialog = new QFileDialog(this, QString(), QString(), filter);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setDefaultSuffix(QStringLiteral("wav"));
        RunningModal = dialog.data();
        if (dialog->exec() == QDialog::Accepted && dialog && !CloseDone && !dialog->selectedFiles().isEmpty())
            answer = dialog->selectedFiles().constFirst();
        delete dialog.data();
    }
    EndCommonDialog();
    return CloseDone ? std::nullopt : answer;
}

// ---- texts ----

void TForm2::ApplyLanguage()
{
    if (!Language) return;
    auto c = [this](int n) { return Caption(n); };
    auto t = [this](int n) { return Hint(n); };
    auto blank = [](const QString& s) { return s + u' '; };
    setWindowTitle(c(78));
    Button1->setText(c(147));
    Button2->setText(c(148));
    Button9->setText(c(146));
    Button9->setToolTip(t(65));
    Button15->setText(c(500));
    Button15->setToolTip(c(501));
    PageControl1->setTabText(PageGeneral, c(79));
    PageControl1->setTabText(PageEnvironment, t(82));
    PageControl1->setTabText(PageOthers, c(81));
    PageControl1->setTabText(PageSkinBrowser, c(368));
    PageControl1->setTabText(PageAbout, c(84));
    GroupBox2->setTitle(blank(c(85)));
    CheckBox4->setText(c(86));
    CheckBox3->setText(c(87));
    CheckBox2->setText(c(88));
    Label4->setText(c(89));
    Label5->setText(c(90));
    RadioGroup1->setTitle(blank(c(119)));
    for (int i = 0; i < 3; ++i) RadioGroup1Buttons[size_t(i)]->setText(c(120 + i));
    CheckBox1->setText(c(123));
    CheckBox6->setText(c(124));
    CheckBox7->setText(c(125));
    Label32->setText(c(102));
    {
        const QSignalBlocker quiet(ComboBox2);
        const QString chosen = ComboBox2->currentText();
        ComboBox2->clear();
        ComboBox2->addItems(SortedLanguageNames(Language->Captions));
        const int again = ComboBox2->findText(chosen, Qt::MatchExactly);
        ComboBox2->setCurrentIndex(again >= 0 ? again : 0);
    }
    CheckBox5->setText(c(96));
    CheckBox5->setToolTip(t(30));
    GroupBox5->setTitle(blank(c(97)));
    Label24->setText(c(98));
    Label22->setText(c(99));
    Label3->setText(c(100));
    CheckBox27->setText(c(34));
    GroupBox8->setTitle(c(78));
    Label37->setText(c(37));
    Label38->setText(c(38));
    Label39->setText(c(39));
    Label39->adjustSize();
    Label39->move(GroupBox8->width() - Label39->width() - 8, Label39->y());
    GroupBox7->setTitle(blank(t(78)));
    CheckBox28->setText(t(76));
    CheckBox29->setText(t(79));
    Label2->setText(t(80));
    Label1->setText(t(75));
    GroupBox9->setTitle(blank(t(83)));
    Button16->setText(t(84));
    Button17->setText(t(85));
    Button18->setText(t(86));
    Memo3->setPlainText(t(87));
    Edit3->setText(t(87));
    Label40->setText(t(56));
    ToolButton1->setToolTip(c(163));
    ToolButton2->setToolTip(c(164));
    ToolButton3->setToolTip(c(165));
    Button14->setText(c(159));
    CheckBox26->setText(c(160));
    GroupBox1->setTitle(blank(c(91)));
    Button3->setText(c(92));
    Button4->setText(c(93));
    Button3->setToolTip(t(28));
    Button4->setToolTip(t(29));
    GroupBox4->setTitle(blank(c(269)));
    Label30->setText(c(270));
    Label31->setText(c(271));
    Button12->setText(c(272));
    Button13->setText(c(273));
    CheckBox20->setText(c(274));
    CheckBox21->setText(c(275));
    CheckBox25->setText(c(161));
    CheckBox30->setText(c(80));
    GroupBox3->setTitle(blank(c(115)));
    Label27->setText(c(116));
    Label33->setText(c(151));
    Label35->setText(c(162));
    Label28->setText(c(117));
    Label29->setText(c(118));
    for (QCheckBox* b : {CheckBox8, CheckBox17, CheckBox22, CheckBox11, CheckBox14}) b->setText(c(166));
    for (QCheckBox* b : {CheckBox9, CheckBox18, CheckBox23, CheckBox12, CheckBox15}) b->setText(c(167));
    for (QCheckBox* b : {CheckBox10, CheckBox19, CheckBox24, CheckBox13, CheckBox16}) b->setText(c(168));
    Button10->setText(c(267));
    Button11->setText(c(268));
    GroupBox6->setTitle(blank(c(266)));
    Label6->setText(c(126));
    Label7->setText(c(131));
    {
        const QSignalBlocker quiet(ComboBox1);
        const int chosen = ComboBox1->currentIndex();
        ComboBox1->clear();
        for (int i = 127; i <= 130; ++i) ComboBox1->addItem(c(i));
        ComboBox1->setCurrentIndex(chosen >= 0 ? chosen : 0);
    }
    Button7->setText(c(132));
    Button6->setText(c(133));
    Button5->setText(c(134));
    Button7->setToolTip(t(31));
    Button6->setToolTip(t(32));
    Button5->setToolTip(t(22));
    TntCheckBox3->setText(c(424));
    TntCheckBox4->setText(c(490));
    TntLabel1->setText(c(350));
    TntButton1->setText(c(351));
    TntCheckBox1->setText(c(352));
    TntGroupBox2->setTitle(blank(c(353)));
    TntLabel3->setText(c(354));
    TntLabel4->setText(c(355));
    TntLabel5->setText(c(356));
    TntLabel6->setText(c(357));
    TntGroupBox1->setTitle(blank(c(359)));
    TntButton2->setText(c(360));
    TntButton3->setText(c(361));
    TntButton4->setText(c(362));
    TntStaticText1->setText(c(363));
    TntLabel2->setText(c(358));
    TntLabel7->setText(c(367));
    TntCheckBox2->setText(c(21));
    TntListBox1->setToolTip(t(57));
    SwitchSkin1->setText(c(364));
    Exportskin1->setText(c(365));
    Deleteskin1->setText(c(366));
    TntButton1->setToolTip(t(58));
    TntCheckBox1->setToolTip(t(59));
    TntButton2->setToolTip(t(60));
    TntButton3->setToolTip(t(61));
    TntButton4->setToolTip(t(62));
    TntLabel2->setToolTip(t(63));
    TntLabel7->setToolTip(t(64));
    TntCheckBox2->setToolTip(t(66));
    Label15->setText(c(0));
    Label16->setText(c(0));
    Label17->setText(c(138));
    Label18->setText(c(140));
    Label11->setText(c(141));
    Label13->setText(c(142));
    Label19->setText(c(143));
    Label12->setText(c(144));
    Label14->setText(c(145));
    Label20->setText(c(139));
    Image3->setToolTip(t(44));
    // The tips follow a language change once they exist.
    for (auto& tip : Tips)
        if (tip) {
            const int32_t scheme = tip->Scheme;
            *tip = SplitTip(tip->TextNumber, DialogText(tip->TextNumber));
            tip->Scheme = scheme;
        }
}

tvOptionsWindow* tvOptionsDialogMaker::CreateOptionsDialog()
{
    tvNotesMainClasses* core = Form1 ? Form1->MainClasses() : nullptr;
    if (!core) return nullptr;
    // The skins folder is chosen with Qt's folder dialog.
    static tvFolderBrowserDialog folders;
    if (core->Vars && core->Vars->Misc) core->Vars->Misc->SetFolderBrowser(&folders);
    auto* dialog = new TForm2(nullptr);
    dialog->Vars = core->Vars.get();
    dialog->Language = core->Language.get();
    dialog->Notes = core->Notes.get();
    return dialog;
}
