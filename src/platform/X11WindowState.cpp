#include "X11WindowState.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <memory>
#include <xcb/xcb.h>

namespace {

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply)
{
    return {reply, &std::free};
}

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const auto reply = Owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

} // namespace

bool PlaceWithdrawnWindow(WId window, QPoint place)
{
    xcb_connection_t* c = Connection();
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

void SkipTaskbarOnNextMap(WId window)
{
    xcb_connection_t* c = Connection();
    if (!c || window == 0) return;
    const auto id = xcb_window_t(window);
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t skip = Atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
    std::vector<xcb_atom_t> atoms;
    const auto reply = Owned(xcb_get_property_reply(c, xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(data, data + xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t)));
    }
    for (xcb_atom_t a : atoms)
        if (a == skip) return;
    atoms.push_back(skip);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()), atoms.data());
    xcb_flush(c);
}

Qt::WindowFlags SetWindowStaysOnTop(QWindow* window, Qt::WindowFlags flags, bool on)
{
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (window) window->setFlags(flags);
    return flags;
}

quint64 ActiveX11Window()
{
    xcb_connection_t* c = Connection();
    if (!c) return 0;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_t* screen = setup ? xcb_setup_roots_iterator(setup).data : nullptr;
    const xcb_atom_t active = Atom(c, "_NET_ACTIVE_WINDOW");
    if (!screen || active == XCB_ATOM_NONE) return 0;
    const auto reply =
        Owned(xcb_get_property_reply(c, xcb_get_property(c, 0, screen->root, active, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

void ActivateX11Window(quint64 window)
{
    xcb_connection_t* c = Connection();
    if (!c || window == 0) return;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_t* screen = setup ? xcb_setup_roots_iterator(setup).data : nullptr;
    const xcb_atom_t active = Atom(c, "_NET_ACTIVE_WINDOW");
    if (!screen || active == XCB_ATOM_NONE) return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = active;
    event.data.data32[0] = 2; // from a pager: the request of the user
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}
