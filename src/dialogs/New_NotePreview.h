#pragma once
// The note dialog's desktop preview with its size and position edits, and the fitting of the
// working note to a monitor. The dialog runs these steps at their places in its show and OK.
#include "New_NoteBase.h"

class TFormNewPreview : public TFormNewBase {
    Q_OBJECT
public:
    explicit TFormNewPreview(QWidget* owner = nullptr) : TFormNewBase(owner) {}

    // Show step 3: the paint box proportioned to the desktop.
    void ProportionPreview() {}
    // Show step 8: PreviewBitmap at the paint box's size.
    void CreatePreviewBitmap() {}
    void ComputeDesktopOrigin() {}
    void FitNoteToMonitor() {}
    // Show step 24 and OK step 9.
    void GeometryOnShow() {}
    void GeometryOnOk() {}
    void PaintPreview() {}
    // The panel's proportioning of every open dialog's preview.
    void FitPreview(double ratio) override { (void)ratio; }
};
