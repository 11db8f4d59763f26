#pragma once
// The note dialog's desktop preview with its size and position edits, and the fitting of the
// working note to a monitor. The dialog runs these steps at their places in its show and OK.
#include "New_NoteBase.h"

#include "MVARS.h"

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class ScreenList;

class TFormNewPreview : public TFormNewBase {
    Q_OBJECT
public:
    // The paint box as designed, and how much wider and higher its frame is.
    static constexpr int32_t PaintBoxLeft = 8, PaintBoxTop = 5;
    static constexpr int32_t PaintBoxWidth = 110, PaintBoxHeight = 88;
    static constexpr int32_t BevelMargin = 5;
    static constexpr int32_t EditMaxLength = 4;
    // The part of the rectangle's bottom-right corner that resizes it.
    static constexpr int32_t GripSize = 5;
    // Below this width / height ratio the box keeps its height, above it its width.
    static constexpr double WideDesktopRatio = 1.25;
    static constexpr int32_t PreviewBackground = 0x808080;
    // COLOR_BACKGROUND, the desktop's colour.
    static constexpr int32_t clBackground = int32_t(0x80000001);

    explicit TFormNewPreview(QWidget* owner = nullptr);
    ~TFormNewPreview() override;

    // Show step 3: the paint box proportioned to the desktop.
    void ProportionPreview();
    // Show step 8: PreviewBitmap at the paint box's size.
    void CreatePreviewBitmap();
    void ComputeDesktopOrigin();
    void FitNoteToMonitor();
    // Show step 24 and OK step 9.
    void GeometryOnShow();
    void GeometryOnOk();
    void PaintPreview();
    // The panel's proportioning of every open dialog's preview.
    void FitPreview(double ratio) override;
    // Label6 and Label7 from the language lists; part of the dialog's ApplyLanguage.
    void ApplyPreviewLanguage();

    // Handlers of the paint box and of the four edits; X and Y in paint-box pixels.
    void TntPaintBox1Paint(QPainter& painter);
    void Image1MouseDown(int32_t X, int32_t Y);
    void Image1MouseMove(int32_t X, int32_t Y);
    void Image1MouseUp(int32_t X, int32_t Y);
    void TntEdit1Change();
    void TntEdit2Change();
    void TntEdit3Change();
    void TntEdit4Change();
    void TntEdit1KeyDown();
    void TntEdit1KeyUp();

    // The colours of the background, header and text swatches; the dialog gives those of
    // Edit8, Edit9 and Edit10. Without swatches, the working note's colours.
    virtual tvColorScheme SwatchColors() const;

    // On TabSheet5.
    QWidget* Panel12 = nullptr;
    QWidget* TntPaintBox1 = nullptr;
    QFrame* Bevel5 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* TntEdit3 = nullptr; // left
    QLineEdit* TntEdit4 = nullptr; // top
    QLabel* Label6 = nullptr;
    QLineEdit* TntEdit1 = nullptr; // width
    QLineEdit* TntEdit2 = nullptr; // height

private:
    // Width and height of the virtual desktop.
    struct DesktopSize {
        int64_t W = 0, H = 0;
    };
    DesktopSize Desktop() const;
    // The paint box's current size.
    int64_t PW() const;
    int64_t PH() const;
    // The working note's geometry in desktop pixels as the preview's rectangle gives it.
    int32_t PreviewToDesktopLeft() const;
    int32_t PreviewToDesktopTop() const;
    int32_t PreviewToDesktopWidth() const;
    int32_t PreviewToDesktopHeight() const;
    void RenderPreview();
    void SizeEditChanged(QLineEdit* edit, bool horizontal);
    void PlaceEditChanged(QLineEdit* edit, bool horizontal);
    void SetEditColor(QLineEdit* edit, bool valid);
    void OnDisplayChange();

    class PaintBox;
    class EditKeyWatcher;
    std::unique_ptr<EditKeyWatcher> KeyWatcher;
    ScreenList* WatchedScreens = nullptr;
    int32_t DisplayChangeHandler = 0;
};
