/*
 * Probes the X server with a trial connection, closed at once.
 */
#include "shell/platform/qt/x_display.h"

#include <X11/Xlib.h>

bool xDisplayAnswers() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    XCloseDisplay(display);
    return true;
}
