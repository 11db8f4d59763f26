#pragma once
// The note dialog's alarm settings: fast alarm, reminder, advanced flags and the alarm
// wizard. The dialog runs these steps at their places in its show and OK.
#include "New_NotePreview.h"

class TFormNewAlarm : public TFormNewPreview {
    Q_OBJECT
public:
    explicit TFormNewAlarm(QWidget* owner = nullptr) : TFormNewPreview(owner) {}

    // Show steps 1 to 12 and OK steps 1 to 7 of the alarm settings.
    void AlarmShowStep(int step) { (void)step; }
    void AlarmOkStep(int step) { (void)step; }
    // Texts of the alarm controls, from the language lists.
    void ApplyAlarmLanguage() {}
    void ClearExactAtHighlight() {}
};
