#pragma once
// The note dialog's actions page: the programs and addresses a note starts when it shows.
#include "New_NoteAlarm.h"

class TFormNewActions : public TFormNewAlarm {
    Q_OBJECT
public:
    explicit TFormNewActions(QWidget* owner = nullptr) : TFormNewAlarm(owner) {}

    // Texts of the page's controls, from the language lists.
    void ApplyActionsLanguage() {}
    // The page from and to the working note.
    void LoadActionsPage() {}
    void StoreActions() {}
};
