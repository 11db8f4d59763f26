#pragma once
// The monitors of the desktop: bounds, work areas, the primary flag and the rectangle of the
// whole virtual desktop, with a notification when the set or a geometry changes.
#include <QRect>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct MonitorInfo {
    int32_t Index = 0;   // place in the platform's order
    QRect Bounds;
    QRect WorkArea;      // the part not taken by panels and docks
    bool Primary = false;

    // Edges as the original platform counts them: Right = Left + Width, Bottom = Top + Height.
    int32_t Right() const { return Bounds.x() + Bounds.width(); }
    int32_t Bottom() const { return Bounds.y() + Bounds.height(); }
};

class ScreenList {
public:
    virtual ~ScreenList() = default;

    // In the platform's order.
    virtual std::vector<MonitorInfo> Monitors() const = 0;
    // The bounding rectangle of every monitor.
    virtual QRect VirtualDesktop() const;
    // The primary monitor's work area; the first monitor's when none is primary; empty when
    // there is no monitor.
    QRect PrimaryWorkArea() const;
    // The primary monitor's bounds, by the same choice.
    QRect PrimaryBounds() const;
    std::optional<MonitorInfo> PrimaryMonitor() const;

    // The handler runs on the GUI thread after a change; the id removes it again.
    int32_t AddChangeHandler(std::function<void()> handler);
    void RemoveChangeHandler(int32_t id);

    // The program's list: the redirection when one is set, else the screens of Qt.
    static ScreenList& Current();
    // Not owned; nullptr ends the redirection.
    static void Redirect(ScreenList* screens);

protected:
    void NotifyChanged();

private:
    std::map<int32_t, std::function<void()>> Handlers;
    int32_t NextHandlerId = 1;
};

// The screens that QGuiApplication lists.
class QtScreenList : public ScreenList {
public:
    QtScreenList();
    ~QtScreenList() override;
    std::vector<MonitorInfo> Monitors() const override;

private:
    class Watcher;
    std::unique_ptr<Watcher> TheWatcher;
};

// Monitors that a test sets; every change is notified.
class FakeScreenList : public ScreenList {
public:
    FakeScreenList() = default;
    // One primary monitor whose work area is `workArea` and whose bounds are as wide and
    // as high as the work area plus `taskbarHeight` below it.
    static FakeScreenList SingleMonitor(int32_t width, int32_t height, int32_t taskbarHeight = 0);
    std::vector<MonitorInfo> Monitors() const override { return List; }
    void SetMonitors(std::vector<MonitorInfo> monitors);
    void AddMonitor(const QRect& bounds, const QRect& workArea, bool primary);

private:
    std::vector<MonitorInfo> List;
};

// Redirects ScreenList::Current() for the lifetime of the object.
class ScopedScreenList {
public:
    explicit ScopedScreenList(ScreenList* screens) { ScreenList::Redirect(screens); }
    ~ScopedScreenList() { ScreenList::Redirect(nullptr); }
    ScopedScreenList(const ScopedScreenList&) = delete;
    ScopedScreenList& operator=(const ScopedScreenList&) = delete;
};
