// SPDX-License-Identifier: GPL-3.0-or-later
// accords_bench_mapwatch TITLE PROGRAM [ARGS...]
//
// Starts PROGRAM and prints, in milliseconds, the time from just before its exec to the
// mapping of its first window named TITLE on the X display ($DISPLAY); then prints the
// child's process id and waits for it to end. With no window manager, top-level windows
// are children of the root window, whose substructure events report their mapping.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

double nowMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool hasTitle(Display *display, Window window, const char *title)
{
    XTextProperty property{};
    bool same = false;
    // Qt sets the title before mapping; read _NET_WM_NAME-less WM_NAME.
    if (XGetWMName(display, window, &property) && property.value) {
        same = std::strcmp(reinterpret_cast<const char *>(property.value), title) == 0;
        XFree(property.value);
    }
    return same;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TITLE PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMilliseconds();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    bool mapped = false;
    while (!mapped) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && hasTitle(display, event.xmap.window, argv[1])) {
            std::printf("mapped %.3f\npid %d\n", nowMilliseconds() - start, static_cast<int>(child));
            std::fflush(stdout);
            mapped = true;
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
