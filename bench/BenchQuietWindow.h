#pragma once
// A note window that does nothing, for benchmarks of the panel's own work.
#include "tvNoteWindowOps.h"

class QuietWindow : public tvNoteWindowOps {
public:
    QWidget* Handle() const override { return nullptr; }
    void Open() override { DisplayState = StateShown; }
    void StartQuickEdit() override {}
    void HideNote() override {}
    void Blink() override {}
    void LayoutAndPaint() override {}
    void SetAlpha(int32_t) override {}
    void HideWindow() override {}
    void RunEdgeAnimation() override {}
    void SetEdgeControlsVisible(bool) override {}
    void SetPanelHint(const QString&) override {}
    void SetTopmost() override {}
    void KeepOnMonitor() override {}
    void PrepareSlideBack() override {}
    void ApplyLook() override {}
    void SetNonTopmost() override {}
    void HideToEdge() override {}
    void RestoreFromEdge() override {}
    void BringToFront() override {}
};
