#pragma once
// The note dialog's actions page: the programs and addresses a note starts when it shows.
#include "New_NoteAlarm.h"

#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

class TFormNewActions : public TFormNewAlarm {
    Q_OBJECT
public:
    // Items of the language's Captions that the page shows.
    static constexpr int CaptionSelectAction = 246;
    static constexpr int CaptionStartProgramsKind = 247;
    static constexpr int CaptionOpenUrlKind = 248;
    static constexpr int CaptionProgramsTab = 250;
    static constexpr int CaptionSitesTab = 251;
    static constexpr int CaptionFile = 253;
    static constexpr int CaptionParameters = 254;
    static constexpr int CaptionBrowse = 255;
    static constexpr int CaptionAddAction = 256;
    static constexpr int CaptionTestAction = 257;
    static constexpr int CaptionApplications = 258;
    static constexpr int CaptionRemove = 259;
    static constexpr int CaptionWebSite = 260;
    static constexpr int CaptionAddSite = 261;
    static constexpr int CaptionTestSite = 262;
    static constexpr int CaptionBrowserNote = 263;
    static constexpr int CaptionSites = 264;
    static constexpr int CaptionRemoveSite = 265;

    // Items of CheckListBox7.
    static constexpr int KindPrograms = 0;
    static constexpr int KindSites = 1;

    // A row of ListView1 or ListView2: what it shows, and the action it stands for.
    struct ActionRow {
        QString Text;
        QString Target;
        QString Parameters;
    };
    // A row loaded from a note or added with "Add Action": the target, "|" and the
    // parameters, each kept as given, so a "|" inside the target survives.
    static ActionRow ProgramRow(const QString& target, const QString& parameters);
    // A row added with "Add Site": the bare address, taken as target and parameters at its
    // first "|".
    static ActionRow SiteRow(const QString& address);

    explicit TFormNewActions(QWidget* owner = nullptr);

    // Texts of the page's controls, from the language lists; items keep their check marks.
    // The page's own tab caption is the dialog's.
    void ApplyActionsLanguage();
    // The page from and to the working note.
    void LoadActionsPage();
    void StoreActions();

    // The rows of a list, in order.
    static QList<ActionRow> Rows(const QListWidget* list);

    QLabel* Label19 = nullptr;
    QListWidget* CheckListBox7 = nullptr;
    QTabWidget* PageControl4 = nullptr;
    QWidget* TabSheet9 = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label21 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button9 = nullptr;
    QLabel* Label22 = nullptr;
    QListWidget* ListView1 = nullptr;
    QPushButton* Button8 = nullptr;
    QWidget* TabSheet10 = nullptr;
    QLabel* Label23 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QPushButton* Button15 = nullptr;
    QPushButton* Button10 = nullptr;
    QLabel* Label24 = nullptr;
    QListWidget* ListView2 = nullptr;
    QPushButton* Button11 = nullptr;
    QLabel* Label25 = nullptr;

public slots:
    void TabSheet8Show();
    void CheckListBox7ClickCheck();
    void TabSheet9Show();
    void TabSheet10Show();
    void Button7Click();
    void Button12Click();
    void Button15Click();
    void Button8Click();
    void Button11Click();
    void Button9Click();
    void Button10Click();

protected:
    void TabSheetShow(QWidget* shown) override;

private:
    bool KindChecked(int kind) const;
    // Sets a check mark from code: no click handler runs.
    void SetKindChecked(int kind, bool checked);
    // TabSheet9 as a tab iff programs are checked, TabSheet10 iff sites are.
    void ShowTabsByKinds();
    // The OnShow of PageControl4's page that is now the visible one.
    void ShowCurrentActionsTab();
    static void AddRow(QListWidget* list, const ActionRow& row);
    static void RemoveSelectedRows(QListWidget* list);
};
