#pragma once
// The note properties dialog's members and pages, shared by its parts: the main page with the
// preview, the alarm settings and the actions page.
#include "tvNoteDialogs.h"
#include "tvOneNote.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class Launcher;
class MLanguage;
class MVARS;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QWidget;
class TNote;

// Form operations of the note dialog's unit: a form out of or into the topmost layer at its
// own place and size, shown.
void ShowFormNonTopmost(QWidget* form);
void ShowFormTopmost(QWidget* form);

class TFormNewBase : public QDialog, public tvNoteDialogView {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 509;
    static constexpr int ClientHeight = 385;
    static constexpr int MaxSelectedDates = 32;

    explicit TFormNewBase(QWidget* owner = nullptr);
    ~TFormNewBase() override;

    // Set by the creator.
    MVARS* Vars = nullptr;
    MLanguage* Language = nullptr;
    TNote* Notes = nullptr;

    int32_t PreviewTop = 0, PreviewLeft = 0, PreviewWidth = 0, PreviewHeight = 0;
    int32_t DragDeltaX = 0, DragDeltaY = 0;
    int32_t LastMouseY = 0, LastMouseX = 0;
    bool Moving = false, Resizing = false;
    int32_t MonitorIndex = -1;
    QRect MonitorRect;
    tvOneNote Note;
    TNoteFormMode Mode = nfmNew;
    bool ClosedByMainForm = false;
    int32_t SelectedDateCount = 0;
    std::array<double, MaxSelectedDates> SelectedDates{};
    bool WizardMode = false;
    bool ActionsChanged = false;
    std::unique_ptr<QImage> PreviewBitmap;
    bool EditsFollowPreview = false;
    int32_t DesktopOriginLeft = 0, DesktopOriginTop = 0;

    // Not owned; the panel's when null (else the system clock).
    const Clock* ClockSource = nullptr;
    // Starts the actions' programs; the program's desktop launcher when null.
    Launcher* ActionLauncher = nullptr;
    const Clock& TheClock() const;
    Launcher& TheLauncher();

    // Modal-answer seams: when set, they answer in place of the common dialogs (tests).
    // Each returns nothing for a cancelled dialog.
    std::function<std::optional<int32_t>(int32_t startColor)> ColorAnswer;
    std::function<std::optional<QString>(const QString& title, const QString& filter)> OpenFileAnswer;
    // The colour dialog (TColor in and out) and an open-file dialog for an existing file,
    // each inside the common-dialog bracket.
    std::optional<int32_t> RunColorDialog(int32_t startColor);
    std::optional<QString> RunOpenDialog(const QString& title, const QString& filter, const QString& defaultSuffix);
    // Answers the failure box in place of the message box when set (tests).
    std::function<void(const QString& caption, const QString& text)> ErrorBoxAnswer;

    // Page sizes: PageControl1 fills the client above the buttons; PageControl3 sits on the
    // main page below the memo.
    static constexpr int PageControl1Height = 352;
    static constexpr int PageControl3Left = 2, PageControl3Top = 150, PageControl3Width = 497,
                         PageControl3Height = 176;

    // Pages. PageControl1: TabSheet1 "Main", TabSheet8 "Actions", TabSheet2 "Alarm Wizard";
    // PageControl3 on the main page: TabSheet5 "General", TabSheet11 "Multimedia",
    // TabSheet7 "Reminder", TabSheet12 "Advanced". Controls sit at fixed places on them.
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet8 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QTabWidget* PageControl3 = nullptr;
    QWidget* TabSheet5 = nullptr;
    QWidget* TabSheet11 = nullptr;
    QWidget* TabSheet7 = nullptr;
    QWidget* TabSheet12 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // Turns a page by code: the page's OnShow runs (TabSheetShow), the control's OnChange does
    // not, as with the VCL's ActivePage.
    void SetPage(QTabWidget* control, QWidget* page);
    // Controls that do not take the form's key handler (Shift+Enter runs OK): each part adds its own.
    std::vector<QWidget*> FormKeyExclusions;

protected:
    // A page became the visible one of PageControl1 or PageControl3, by code or by the user.
    virtual void TabSheetShow(QWidget* page) { (void)page; }
    // The user turned PageControl1 (OnChange).
    virtual void PageControl1Change() {}

    // ShowFormNonTopmost and the panel's SuspendTopmost before a common dialog; the reverse
    // after it.
    void BeginCommonDialog();
    void EndCommonDialog();

private:
    // The end of the bracket; false when the dialog went meanwhile (only the panel's part ran).
    static bool EndCommonDialogFor(const QPointer<TFormNewBase>& self);
    bool PageByCode = false;
};
