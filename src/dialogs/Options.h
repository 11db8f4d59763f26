#pragma once
// The options dialog: the program-wide settings on five pages. Most changes stay in the
// controls until OK; the four sound paths and the two note fonts are edited in the settings
// at once and put back by a close without OK.
#include "tvOptionsDialog.h"
#include "tvStructs.h"

#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class MLanguage;
class MVARS;
class TNote;
class QAction;
class QButtonGroup;
class QListWidget;
class QMenu;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class tvHotKeyEdit;
class tvOneNote;

// One About tip.
struct mTips {
    int32_t TextNumber = 0;
    QByteArray Title;
    QByteArray Body;
    int32_t Scheme = 0;
};

class TForm2 : public QDialog, public tvOptionsWindow {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 600, ClientHeight = 424;
    static constexpr int32_t HelpContext = 10;
    static constexpr int32_t TipTimerMs = 10000;
    static constexpr int32_t TipFirst = 54, TipLast = 62;
    static constexpr int32_t MaxSignatureLength = 512;
    static constexpr int32_t MinutesMin = 1, MinutesMax = 1200, SecondsMin = 3, SecondsMax = 300;
    static constexpr int32_t MsPerMinute = 60000;
    // Captions 101, the percent sign after a level.
    static constexpr int CaptionPercent = 101;

    explicit TForm2(QWidget* owner = nullptr);
    ~TForm2() override;

    // tvOptionsWindow
    void SelectPage(int32_t page) override;
    void ShowModeless() override;
    void PageControl1Change() override;
    void CloseWindow() override;
    bool NoteDialogOpen() const override { return NoteDialog != nullptr; }
    void ApplyLanguage() override;
    QWidget* Widget() override { return this; }

    // The conversions of the settings table.
    static int32_t AlphaToPosition(int32_t value);
    static int32_t PositionToAlpha(int32_t position);
    static int32_t SpeedToPosition(float speed);
    // The label text of a font: name, ",  ", size and "pt.".
    static QString FontLabelText(const TFontData& font);
    // A tip from its "Dialogs" text: the title before the first ".", the body from the second
    // character after it, each "|" a line break.
    static mTips SplitTip(int32_t number, const QString& text);

    // Every note playing exactly the old default, and every open window's note doing so,
    // takes the new one.
    void PropagateDefaultSound(const QString& oldSound, const QString& newSound);
    // 0, or the failure code of the reset (-1 to -4).
    int32_t ResetAllSettings();

    // Set by the creator.
    MVARS* Vars = nullptr;
    MLanguage* Language = nullptr;
    TNote* Notes = nullptr;
    bool FontsChanged = false;
    bool SoundsChanged = false;
    std::array<QString, 4> SavedSounds;
    bool OkPressed = false;
    std::array<tvFont, 2> SavedFonts;
    int32_t WorkAlphaMax = 0;
    int32_t WorkAlphaMin = 0;
    bool WorkUseAlpha = false;
    float WorkAlphaSpeed = 0.0f;
    QPlainTextEdit* WrapMemo = nullptr;
    std::unique_ptr<tvOneNote> DefaultNoteCopy;
    std::unique_ptr<tvOneNote> TipNote;
    std::vector<std::unique_ptr<mTips>> Tips;
    int32_t TipIndex = -1;
    int32_t ContextSkinItem = -1;
    bool FromContextMenu = false;
    QDialog* NoteDialog = nullptr;

    // Modal-answer seams (tests): each answers in place of its window. A message box gives
    // the button pressed; a font, colour or file dialog nothing when cancelled.
    std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& text)> MessageAnswer;
    std::function<std::optional<TFontData>(const TFontData& start)> FontAnswer;
    std::function<std::optional<int32_t>(int32_t startColor)> ColorAnswer;
    std::function<std::optional<QString>(const QString& filter)> OpenFileAnswer;

    // The closing steps ran; the object goes once none of its handlers runs.
    bool Closed() const { return CloseDone; }

    // Handlers.
    void FormShow();
    void FormActivate();
    void FormClose();
    void FormDestroy();
    void FormHelp();
    void Button1Click();
    void Button2Click();
    void Button15Click();
    void HelpExecute();
    void Label12Click();
    void Label14Click();
    void Label19Click();
    void RadioGroup1Click(int item);
    void CheckBox1Click();
    void CheckBox5Click();
    void TrackBar1Change();
    void TrackBar2Change();
    void TrackBar3Change();
    void CheckBox27Click();
    void CheckBox29Click();
    void Button16Click();
    void Button17Click();
    void Button18Click();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void Button14Click();
    void CheckBox26Click();
    void Button3Click();
    void Button4Click();
    void HotKey4Change();
    void Button10Click();
    void Button11Click();
    void ComboBox1Change();
    void Edit1Change();
    void Button5Click();
    void Button6Click();
    void Button7Click();

    // Skin Browser.
    void RefreshSkinBrowser() { SkUpdExecute(); }
    void SkUpdExecute();
    void SkinBoxUpdateExecute();
    void SkinButtonsUpdateExecute();
    void SkinApplyExecute();
    void ShowCurSkinInfoExecute();
    void TntListBox1Click();
    void TntListBox1ContextPopup(const QPoint& point);
    void SwitchSkin1Click();
    void TntButton3Click();
    void Exportskin1Click();
    void TntButton4Click();
    void Deleteskin1Click();
    void SkinExportExecute();
    void SkinImportExecute();
    // The outcome shown for a deletion: 0 deleted, -1 refused or failed, 1 ended silently.
    int32_t SkinDeleteExecute();
    void SkinDirExecute();
    void TntCheckBox1Click();
    void TntCheckBox2Click();
    // 0 with the catalogue index, or -1 with -1.
    int32_t SkinIndexOfItem(int32_t row, int32_t& index) const;
    int32_t ItemOfSkinIndex(int32_t index, int32_t& row) const;
    // The row text of a catalogue entry.
    static QString SkinRowText(const class tvSkinInfo& entry, bool builtIn);
    // A skin file that a deletion may remove: directly in the folder, ".tvs" in any case, a
    // regular file or a link.
    static bool MayDeleteSkinFile(const QString& path, const QString& folder);
    std::function<std::optional<QString>(const QString& start)> SaveFileAnswer;
    QListWidget* TntListBox1 = nullptr;
    QLineEdit *TntEdit1 = nullptr, *TntEdit2 = nullptr, *TntEdit3 = nullptr;
    QPlainTextEdit* TntMemo1 = nullptr;
    QMenu* TntPopupMenu1 = nullptr;
    QAction *SwitchSkin1 = nullptr, *Exportskin1 = nullptr, *Deleteskin1 = nullptr;

    // Default note and tips.
    static constexpr int Image2Width = 233, Image2Height = 129, Image3Width = 590, Image3Height = 193;
    static constexpr int32_t TipWidth = 230, TipHeight = 161, TipSchemeCount = 9;
    // Draws the note into the image at the note's left, top, width and height.
    void DrawNotePreview(QImage& image, const tvOneNote& note);
    // The note's text as the painter breaks it into lines at `width` pixels.
    static QStringList WrapLines(const QString& text, const QFont& font, int width);
    void TabSheet6Show();
    void Button12Click();
    void Button13Click();
    void ShowNextTip();
    void Image3Click();
    void TntLabel2Click();
    void TntLabel7Click();
    void CloseNoteDialog();
    const QImage& Image2Picture() const { return Image2Bitmap; }
    const QImage& Image3Picture() const { return Image3Bitmap; }
    // A uniform draw of 0 .. bound - 1 (bound > 0); the global generator when empty (tests
    // seed their own).
    std::function<uint32_t(uint32_t bound)> TipRandom;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet6 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet5 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button15 = nullptr;
    QTimer* Timer1 = nullptr;
    // General.
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLabel* Label4 = nullptr;
    QSpinBox* CSpinEdit2 = nullptr;
    QLabel* Label5 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioGroup1Items = nullptr;
    std::array<QRadioButton*, 3> RadioGroup1Buttons{};
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QLabel* Label32 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QLabel* Label24 = nullptr;
    QSlider* TrackBar2 = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label22 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label3 = nullptr;
    QSlider* TrackBar3 = nullptr;
    QLabel* Label26 = nullptr;
    QGroupBox* GroupBox8 = nullptr;
    QCheckBox* CheckBox27 = nullptr;
    QLabel* Label37 = nullptr;
    QSlider* TrackBar4 = nullptr;
    QLabel* Label38 = nullptr;
    QLabel* Label39 = nullptr;
    QGroupBox* GroupBox7 = nullptr;
    QCheckBox* CheckBox28 = nullptr;
    QCheckBox* CheckBox29 = nullptr;
    QSpinBox* CSpinEdit1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    // Environment.
    QGroupBox* GroupBox9 = nullptr;
    QPushButton* Button16 = nullptr;
    QPushButton* Button17 = nullptr;
    QPushButton* Button18 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLabel* Label40 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QPushButton* Button14 = nullptr;
    QCheckBox* CheckBox26 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label9 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QLabel* Label30 = nullptr;
    QLabel* Label31 = nullptr;
    QLabel* Image2 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button13 = nullptr;
    QCheckBox* CheckBox20 = nullptr;
    QCheckBox* CheckBox21 = nullptr;
    QCheckBox* CheckBox25 = nullptr;
    QCheckBox* CheckBox30 = nullptr;
    // Others.
    QGroupBox* GroupBox3 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label33 = nullptr;
    QLabel* Label35 = nullptr;
    QLabel* Label28 = nullptr;
    QLabel* Label29 = nullptr;
    // Shift, Alt, Ctrl of each row.
    QCheckBox *CheckBox8 = nullptr, *CheckBox9 = nullptr, *CheckBox10 = nullptr;
    QCheckBox *CheckBox11 = nullptr, *CheckBox12 = nullptr, *CheckBox13 = nullptr;
    QCheckBox *CheckBox14 = nullptr, *CheckBox15 = nullptr, *CheckBox16 = nullptr;
    QCheckBox *CheckBox17 = nullptr, *CheckBox18 = nullptr, *CheckBox19 = nullptr;
    QCheckBox *CheckBox22 = nullptr, *CheckBox23 = nullptr, *CheckBox24 = nullptr;
    tvHotKeyEdit* HotKey1 = nullptr;
    tvHotKeyEdit* HotKey2 = nullptr;
    tvHotKeyEdit* HotKey3 = nullptr;
    tvHotKeyEdit* HotKey4 = nullptr;
    tvHotKeyEdit* HotKey5 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button6 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button5 = nullptr;
    QGroupBox* GroupBox10 = nullptr;
    QCheckBox* TntCheckBox3 = nullptr;
    QCheckBox* TntCheckBox4 = nullptr;
    // Skin Browser.
    QLabel* TntLabel1 = nullptr;
    QPushButton* TntButton1 = nullptr;
    QCheckBox* TntCheckBox1 = nullptr;
    QGroupBox* TntGroupBox2 = nullptr;
    QLabel *TntLabel3 = nullptr, *TntLabel4 = nullptr, *TntLabel5 = nullptr, *TntLabel6 = nullptr;
    QGroupBox* TntGroupBox1 = nullptr;
    QPushButton *TntButton2 = nullptr, *TntButton3 = nullptr, *TntButton4 = nullptr;
    QLabel* TntStaticText1 = nullptr;
    QLabel *TntLabel2 = nullptr, *TntLabel7 = nullptr;
    QCheckBox* TntCheckBox2 = nullptr;
    // About.
    QLabel *Label15 = nullptr, *Label16 = nullptr, *Label17 = nullptr, *Label18 = nullptr;
    QLabel *Label11 = nullptr, *Label13 = nullptr, *Label19 = nullptr, *Label12 = nullptr;
    QLabel *Label14 = nullptr, *Label20 = nullptr;
    QLabel* Image3 = nullptr;

    // A hot-key row: the field and its Shift, Alt and Ctrl boxes.
    struct HotKeyRow {
        tvHotKeyEdit* Field;
        QCheckBox* Shift;
        QCheckBox* Alt;
        QCheckBox* Ctrl;
    };
    HotKeyRow RowOf(int32_t row) const; // 0..4 for HotKey1..HotKey5
    // The combination of a row: the field's key x 65536 plus the boxes' bits.
    int32_t RowCombination(int32_t row) const;

public:
    void done(int result) override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    class HandlerScope;
    void BuildGeneralPage();
    void BuildEnvironmentPage();
    void BuildOthersPage();
    void BuildSkinBrowserPage();
    void BuildAboutPage();
    void ConnectHandlers();
    // Runs a handler with the dialog kept alive until it returns.
    void Guarded(const std::function<void()>& handler);
    // The one close routine of every way out.
    void CloseForm();
    void FreeWhenIdle();
    void ShowHotKeyRow(int32_t row, int32_t combination);
    void ShowEditorPreview();
    void ShowSignatureFont();
    void Memo2Changed();
    // Message box on the dialog, caption Captions 0; the seam answers when set.
    QMessageBox::StandardButton Ask(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons);
    std::optional<TFontData> RunFontDialog(const TFontData& start);
    std::optional<int32_t> RunColorDialog(int32_t start);
    std::optional<QString> RunOpenDialog(const QString& filter);
    void BeginCommonDialog();
    void EndCommonDialog();
    void SetSound(int32_t index, const QString& path);
    int32_t ChosenSound() const;
    QString Caption(int n) const;
    QString Hint(int n) const;
    QString DialogText(int n) const;

    int HandlerDepth = 0;
    bool FreePending = false;
    bool CloseDone = false;
    bool Counted = false;
    bool OkRunning = false;
    // The modal window of a handler while it is open; a close ends it as Cancel.
    QPointer<QDialog> RunningModal;
    // The fonts and colours of the previews as the settings keep them.
    TFontData Memo3Font, Memo2Font;
    int32_t Memo3Color = 0, Edit3Color = 0;
    QString LastSignature;
    bool PageByCode = false;
    QImage Image2Bitmap, Image3Bitmap;
    bool ListByCode = false;
    void SelectRow(int32_t row);
    int32_t SelectedRow() const;
    class tvPanelSkin* Catalogue() const;
    uint32_t Draw(uint32_t bound);
};

// The panel's factory of options dialogs.
class tvOptionsDialogMaker : public tvOptionsDialogFactory {
public:
    tvOptionsWindow* CreateOptionsDialog() override;
};
