// cursor_probe: prints the X server's current cursor as "width height hotx hoty", the cursor the
// window under the pointer asked for, as the player sees it.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cursor_probe: no X display\n");
        return 2;
    }
    int events = 0, errors = 0;
    XFixesCursorImage* cursor =
        XFixesQueryExtension(display, &events, &errors) ? XFixesGetCursorImage(display) : nullptr;
    if (!cursor) {
        std::fprintf(stderr, "cursor_probe: the server tells no cursor image\n");
        XCloseDisplay(display);
        return 3;
    }
    std::printf("%d %d %d %d\n", cursor->width, cursor->height, cursor->xhot, cursor->yhot);
    XFree(cursor);
    XCloseDisplay(display);
    return 0;
}
