#include "ScreenList.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <atomic>

namespace {
std::atomic<ScreenList*> Redirection{nullptr};
}

QRect ScreenList::VirtualDesktop() const
{
    QRect all;
    for (const MonitorInfo& m : Monitors()) all = all.united(m.Bounds);
    return all;
}

std::optional<MonitorInfo> ScreenList::PrimaryMonitor() const
{
    const std::vector<MonitorInfo> list = Monitors();
    for (const MonitorInfo& m : list)
        if (m.Primary) return m;
    if (list.empty()) return std::nullopt;
    return list.front();
}

QRect ScreenList::PrimaryWorkArea() const
{
    const std::optional<MonitorInfo> primary = PrimaryMonitor();
    return primary ? primary->WorkArea : QRect();
}

QRect ScreenList::PrimaryBounds() const
{
    const std::optional<MonitorInfo> primary = PrimaryMonitor();
    return primary ? primary->Bounds : QRect();
}

int32_t ScreenList::AddChangeHandler(std::function<void()> handler)
{
    const int32_t id = NextHandlerId++;
    Handlers.emplace(id, std::move(handler));
    return id;
}

void ScreenList::RemoveChangeHandler(int32_t id) { Handlers.erase(id); }

void ScreenList::NotifyChanged()
{
    // A handler may remove itself or others while it runs.
    const auto handlers = Handlers;
    for (const auto& [id, handler] : handlers)
        if (Handlers.count(id) && handler) handler();
}

ScreenList& ScreenList::Current()
{
    if (ScreenList* screens = Redirection.load()) return *screens;
    static QtScreenList desktop;
    return desktop;
}

void ScreenList::Redirect(ScreenList* screens) { Redirection.store(screens); }

// Follows Qt's screen signals, including those of screens added later.
class QtScreenList::Watcher : public QObject {
public:
    explicit Watcher(QtScreenList* owner) : Owner(owner)
    {
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!app) return;
        connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* s) { Watch(s); Owner->NotifyChanged(); });
        connect(app, &QGuiApplication::screenRemoved, this, [this](QScreen*) { Owner->NotifyChanged(); });
        connect(app, &QGuiApplication::primaryScreenChanged, this, [this](QScreen*) { Owner->NotifyChanged(); });
        for (QScreen* s : QGuiApplication::screens()) Watch(s);
    }

private:
    void Watch(QScreen* screen)
    {
        connect(screen, &QScreen::geometryChanged, this, [this](const QRect&) { Owner->NotifyChanged(); });
        connect(screen, &QScreen::availableGeometryChanged, this, [this](const QRect&) { Owner->NotifyChanged(); });
    }
    QtScreenList* Owner;
};

QtScreenList::QtScreenList() : TheWatcher(std::make_unique<Watcher>(this)) {}

QtScreenList::~QtScreenList() = default;

std::vector<MonitorInfo> QtScreenList::Monitors() const
{
    std::vector<MonitorInfo> list;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return list;
    const QScreen* primary = QGuiApplication::primaryScreen();
    int32_t index = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        MonitorInfo m;
        m.Index = index++;
        m.Bounds = s->geometry();
        m.WorkArea = s->availableGeometry();
        m.Primary = s == primary;
        list.push_back(m);
    }
    return list;
}

FakeScreenList FakeScreenList::SingleMonitor(int32_t width, int32_t height, int32_t taskbarHeight)
{
    FakeScreenList screens;
    screens.AddMonitor(QRect(0, 0, width, height + taskbarHeight), QRect(0, 0, width, height), true);
    return screens;
}

void FakeScreenList::SetMonitors(std::vector<MonitorInfo> monitors)
{
    List = std::move(monitors);
    for (size_t i = 0; i < List.size(); ++i) List[i].Index = int32_t(i);
    NotifyChanged();
}

void FakeScreenList::AddMonitor(const QRect& bounds, const QRect& workArea, bool primary)
{
    MonitorInfo m;
    m.Index = int32_t(List.size());
    m.Bounds = bounds;
    m.WorkArea = workArea;
    m.Primary = primary;
    List.push_back(m);
    NotifyChanged();
}
