#pragma once
// The note properties dialog: makes a new note, edits the note of a note window or of the
// notes editor, or the options' default-note template. Its controls work on the working note
// only; OK hands it to the collection, and closing reschedules the stored note.
#include "New_NoteActions.h"
#include "tvNoteMemo.h"

#include <QImage>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;

class TFormNew : public TFormNewActions {
    Q_OBJECT
public:
    // Help contexts of the dialog and its pages.
    static constexpr int32_t HelpDialog = 5, HelpMain = 6, HelpActions = 7, HelpWizard = 8;
    static constexpr int32_t SkinTileSize = 20;
    static constexpr int32_t SchemeOther = 8;

    explicit TFormNew(QWidget* owner = nullptr);
    ~TFormNew() override;

    // tvNoteDialogView
    QByteArray NoteUID() const override { return Note.UID; }
    void SetClosedByMainForm() override { ClosedByMainForm = true; }
    void CloseDialog() override;
    void ShowModeless() override;
    void BringToFront() override;
    void ApplyLanguage() override;
    QWidget* Widget() override { return this; }

    // Centred on the work area of the monitor at the point; the primary work area when none.
    void PlaceCentredAt(int32_t x, int32_t y);
    // nfmDefaultNote: shows the dialog modally and returns its result.
    int RunModal();

    // Handlers.
    void FormShow();
    void Button1Click();
    void Button2Click();
    void FormClose();
    void FormHelp();
    void FormKeyDown(QKeyEvent* event);
    void Memo1KeyDown(QKeyEvent* event);
    void N1Click();
    void N2Click();
    void N3Click();
    void Leftalign1Click();
    void Centeralign1Click();
    void Rightalign1Click();
    void ComboBox1Change();
    void Edit8Click(QLineEdit* sender);
    void CheckBox5Click();
    void ComboBox3Change();
    void CheckBox2Click();
    void Button3Click();
    void Button4Click();

    void BeginEdit();
    void EndEdit();
    void InitHelpContexts();
    void UpdateHelpContext();
    void MatchColorScheme();

    // Swatch colour (TColor) of Edit8, Edit9 or Edit10.
    static int32_t SwatchColor(const QLineEdit* swatch);
    static void SetSwatchColor(QLineEdit* swatch, int32_t color);
    // The preview draws the note in the swatches' colours, which OK only then stores.
    tvColorScheme SwatchColors() const override
    {
        return {SwatchColor(Edit8), SwatchColor(Edit9), SwatchColor(Edit10)};
    }
    // Checks a box or radio button by code; its click handler runs when the state changes.
    static void SetChecked(QAbstractButton* box, bool checked);

    int32_t HelpContext() const { return CurrentHelpContext; }
    // The image index of the two alignment tool buttons (ImageList1 numbering).
    int HeaderAlignImage() const { return HeaderImage; }
    int TextAlignImage() const { return TextImage; }
    const QImage& SkinSample() const { return Image2Picture; }
    // The close steps ran.
    bool Closed() const { return CloseDone; }

    // Main page.
    QLabel* Label2 = nullptr;
    tvNoteMemo* Memo1 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* N1 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* Leftalign1 = nullptr;
    QAction* Centeralign1 = nullptr;
    QAction* Rightalign1 = nullptr;
    // General tab.
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLineEdit* Edit10 = nullptr;
    // Multimedia tab.
    QCheckBox* CheckBox5 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QLabel* Image2 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button3 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void PageControl1Change() override;

public:
    // Every way out ends here: accept, reject, done, Close and the close box.
    void done(int result) override;
    void reject() override;

private:
    void BuildMainPage();
    void BuildGeneralTab();
    void BuildMultimediaTab();
    void SetHeaderImage(int image);
    void SetTextImage(int image);
    void PaintSkinSample(const QColor& fill, bool frame);
    void ShowSkinSample();
    void SetHelpContextOnAll(int32_t context);
    void InstallFormKeys();
    // The close steps once, then the dialog hides: freed (modeless) or the modal loop ends.
    void CloseWith(int result);
    void ShowFailureBox();
    // Stores the working note as a new note; false when the collection refused it.
    bool AddWorkingNote();
    QString Caption(int n) const;
    QString DialogText(int n) const;
    QString Hint(int n) const;

    int HeaderImage = 1;
    int TextImage = 3;
    QImage Image2Picture;
    int32_t CurrentHelpContext = 0;
    bool ShowDone = false;
    bool OkRunning = false;
    bool OkDone = false;
    bool CloseDone = false;
    bool Counted = false;
    QWidget* Owner = nullptr;
};

// The creators that are no panel command: the notes editor's edit and the options dialog's
// default note. The editor's dialog is registered with the panel and shown; the default-note
// dialog runs modally, and on OK its working note is copied back into `note`.
TFormNew* CreateEditorNoteDialog(QWidget* owner, const tvOneNote& note);
int RunDefaultNoteDialog(QWidget* owner, tvOneNote& note);

// The panel's factory of note dialogs.
class tvNoteDialogMaker : public tvNoteDialogFactory {
public:
    tvNoteDialogView* CreateNoteDialog(QWidget* owner, TNoteFormMode mode, const tvOneNote& note) override;
};
