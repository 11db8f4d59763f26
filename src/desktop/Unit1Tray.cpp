// The panel's tray icon and its clicks, the window manager's minimize and restore of the
// panel, screen changes, and the drag of the panel by its background.
#include "Unit1.h"

#include "MLanguage.h"
#include "MVARS.h"
#include "tvImageControl.h"
#include "tvReminderContext.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace {

constexpr int TrayImage = 0;
constexpr int TrayTipTextNumber = 10;

} // namespace

QString TForm1::TrayTip(const QString& title)
{
    // The tip goes through the 8-bit code page and back, as the tray's record holds it.
    QString tip = QString::fromUtf8(title.toUtf8());
    if (tip.size() <= TrayTipLength) return tip;
    int cut = TrayTipLength;
    if (tip.at(cut - 1).isHighSurrogate()) --cut;
    return tip.left(cut);
}

bool TForm1::UpdateTrayIcon(int32_t operation)
{
    if (BusyCount > 0 || !TrayIconPtr) return false;
    if (operation == tvReminderContext::NIM_DELETE) {
        const bool wasThere = TrayAdded;
        TrayAdded = false;
        TrayIconPtr->hide();
        TrayIconPtr->setIcon(QIcon());
        TrayIconPtr->setToolTip(QString());
        return wasThere;
    }
    if (operation != tvReminderContext::NIM_ADD && operation != tvReminderContext::NIM_MODIFY) return false;
    // A tray that went away took the icon with it; only an add puts it into the next one.
    if (!TrayHostPresent || !TrayHostPresent()) return false;
    if (operation == tvReminderContext::NIM_MODIFY && !TrayAdded) return false;
    if (ImageList1Ptr.Count() <= TrayImage) return false;
    TrayIconPtr->setIcon(QIcon(QPixmap::fromImage(ImageList1Ptr.Images[TrayImage])));
    TrayIconPtr->setToolTip(TrayTip(Hint(TrayTipTextNumber)));
    if (operation == tvReminderContext::NIM_ADD) {
        TrayIconPtr->show();
        TrayAdded = true;
    }
    return true;
}

void TForm1::WMTrayIcon(QSystemTrayIcon::ActivationReason reason)
{
    // The second click of a double click is a click of its own, as the tray reports releases.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
        if (PanelShown) {
            // Cleared even when a running slide refuses to start another.
            PanelShown = false;
            SlidePanelOut();
        } else {
            SlidePanelIn();
            ApplyTaskbarRule();
        }
    } else if (reason == QSystemTrayIcon::Context) {
        QPoint at;
        if (!ReminderSide->CursorPos(at)) return;
        if (isVisible()) {
            raise();
            activateWindow();
        }
        PopupMenu1->popup(at);
    }
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || UndoingMinimize) return;
    const bool wasMinimized = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    const bool minimized = windowState() & Qt::WindowMinimized;
    // The panel has no taskbar button to come back by: a minimize slides it away instead,
    // once the window manager's own handling of the request has returned.
    if (minimized && !wasMinimized) {
        QTimer::singleShot(0, this, &TForm1::MinimizedByWindowManager);
    } else if (wasMinimized && !minimized) {
        QTimer::singleShot(0, this, [this] {
            if (!PanelShown) SlidePanelIn();
        });
    }
}

void TForm1::MinimizedByWindowManager()
{
    if (!(windowState() & Qt::WindowMinimized)) return;
    UndoingMinimize = true;
    setWindowState(windowState() & ~Qt::WindowMinimized);
    UndoingMinimize = false;
    if (PanelShown) SlidePanelOut();
}

void TForm1::ScreensChanged() { FitNoteDialogPreviews(); }

void TForm1::Label1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    // The grip is where the background was taken, so the panel does not jump under the mouse.
    DragGrip = Image1Ptr->mapTo(this, QPoint(x, y));
    PanelDragging = true;
    // Moves without a button must come too, to see a release that went to another window.
    Image1Ptr->setMouseTracking(true);
}

void TForm1::EndPanelDrag()
{
    if (!PanelDragging) return;
    PanelDragging = false;
    Image1Ptr->setMouseTracking(false);
    if (MVARS* vars = Vars()) {
        vars->PanelX = Placed.x();
        vars->PanelY = Placed.y();
        vars->SaveSettings();
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Image1Ptr) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (PanelDragging) return true;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        Label1MouseDown(mouse->button(), mouse->modifiers(), at.x(), at.y());
        return true;
    }
    case QEvent::MouseMove: {
        if (!PanelDragging) break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release taken by a menu or another grab ends the drag at the next move.
        if (mouse->buttons() == Qt::NoButton) {
            EndPanelDrag();
            return true;
        }
        PlacePanel(mouse->globalPosition().toPoint() - DragGrip);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!PanelDragging) break;
        EndPanelDrag();
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
