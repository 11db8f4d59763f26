#pragma once

#include <QPoint>
#include <QWindow>

// Window managers keep a mapped window on the screen and put it back where their frame was when
// they let it go. This puts a hidden window at its own place once the manager has let it go.
// Returns true when the window is no longer managed and stands at `place` (or when there is no
// X11 display, where nothing else places it).
bool PlaceWithdrawnWindow(WId window, QPoint place);

// Asks for no taskbar entry. Set on an unmapped window, before each show: managers drop the
// window's state when they let it go.
void SkipTaskbarOnNextMap(WId window);

// Moves a window into or out of the topmost layer in place. QWidget::setWindowFlags would
// hide and recreate the window; the native window changes its state while it stays mapped.
// Returns the flags the window now has, for the widget to take over.
Qt::WindowFlags SetWindowStaysOnTop(QWindow* window, Qt::WindowFlags flags, bool on);

// The window the window manager calls active (_NET_ACTIVE_WINDOW); 0 when there is none or
// no X11 display.
quint64 ActiveX11Window();
// Asks the window manager to activate the window; nothing without X11 or for 0.
void ActivateX11Window(quint64 window);
