// Another program's global key: grabs one key on the root window, as a hot-key tool would.
//   tv-e2e-grabkey KEYSYM MODIFIERS [hold]
// KEYSYM in hex (0xffc7 is F10), MODIFIERS the X mask (1 Shift, 4 Control, 8 Alt). Prints
// "grabbed" or "taken" (exit 3). With "hold" it keeps the key, printing "pressed" for each
// press, until it is ended; else it lets the key go and ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s KEYSYM MODIFIERS [hold]\n", argv[0]);
        return 2;
    }
    const auto keysym = xcb_keysym_t(std::strtoul(argv[1], nullptr, 16));
    const auto modifiers = uint16_t(std::strtoul(argv[2], nullptr, 10));
    const bool hold = argc > 3 && std::strcmp(argv[3], "hold") == 0;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t key = codes ? codes[0] : 0;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    if (key == 0) {
        xcb_disconnect(c);
        return 1;
    }
    xcb_generic_error_t* error = xcb_request_check(
        c, xcb_grab_key_checked(c, 0, root, modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (error) {
        std::free(error);
        std::puts("taken");
        xcb_disconnect(c);
        return 3;
    }
    std::puts("grabbed");
    std::fflush(stdout);
    if (!hold) {
        xcb_ungrab_key(c, key, root, modifiers);
        xcb_disconnect(c);
        return 0;
    }
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        if ((event->response_type & ~0x80) == XCB_KEY_PRESS) {
            std::puts("pressed");
            std::fflush(stdout);
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}
