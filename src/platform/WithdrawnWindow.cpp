#include "WithdrawnWindow.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply)
{
    return {reply, &std::free};
}

} // namespace

bool PlaceWithdrawnWindow(WId window, QPoint place)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || window == 0) return true;
    const auto id = xcb_window_t(window);
    const auto tree = Owned(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
    if (!tree) return true;
    // Still inside the manager's frame: it has not let the window go yet.
    if (tree->parent != tree->root) return false;
    const auto geometry = Owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (geometry && geometry->x == place.x() && geometry->y == place.y()) return true;
    const uint32_t values[] = {uint32_t(place.x()), uint32_t(place.y())};
    xcb_configure_window(c, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c);
    return false;
}
