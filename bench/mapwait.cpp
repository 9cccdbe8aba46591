// Starts a program and reports how long it took until its window of a given
// title was mapped on the X display, until the end of that window's first
// paint burst (its first flush, as the XDamage extension reports damage),
// and how much memory the program held at the end of the settle time after
// mapping. The end of the first burst is not "fully painted": another window
// (Sharetide's splash) may still cover part of it. For the start-up measurement on a display without a
// window manager, where top-level windows are children of the root window.
//
//   sharetide_mapwait [--title TEXT] [--settle MS] [--timeout MS] [--trace 1] PROGRAM [ARGS...]
//
// With --trace, each damaged rectangle goes to the standard error. Prints one line: "mapped_ms=12.34 rss_kb=40000 hwm_kb=41000
// first_paint_ms=20.10 last_damage_ms=20.10 flushes=1 damage_rects=3 others_damaged=0", then ends the program.
// A flush is a run of damage with less than a millisecond between its parts;
// others_damaged counts such runs in the program's other windows (the splash
// and the progress window) from the start. Exits 1 when the window never came.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The window's title as the program set it: the UTF-8 one, else WM_NAME.
std::string TitleOf(Display* display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data && type == utf8) {
        title.assign(reinterpret_cast<char*>(data), count);
    } else {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    if (data)
        XFree(data);
    return title;
}

long StatusKb(pid_t pid, const char* key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0 && line.size() > length && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    return -1;
}

void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
}

// A window may be gone before its title is asked for; that is no failure.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: sharetide_mapwait [--title TEXT] [--settle MS] [--timeout MS] [--trace 1] PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string wanted = "Sharetide";
    double settleMs = 1000;
    double timeoutMs = 20000;
    bool trace = false;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
        if (first + 1 >= argc)
            return Usage();
        const std::string option = argv[first];
        if (option == "--title")
            wanted = argv[first + 1];
        else if (option == "--settle")
            settleMs = std::atof(argv[first + 1]);
        else if (option == "--timeout")
            timeoutMs = std::atof(argv[first + 1]);
        else if (option == "--trace")
            trace = std::atoi(argv[first + 1]) != 0;
        else
            return Usage();
    }
    if (first >= argc)
        return Usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "sharetide_mapwait: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "sharetide_mapwait: the display has no XDamage extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    // Every top-level window is watched from its creation, before anything
    // can be drawn in it; which one is the wanted window shows at its mapping.
    std::map<Window, Damage> damages;
    Window target = None;
    double lastDamage = -1;
    double firstBurstEnd = -1;
    double lastOther = -1;
    int flushes = 0;
    long rects = 0;
    long othersDamaged = 0;
    const auto handle = [&](const XEvent& event, double now) {
        if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display)) {
            damages[event.xcreatewindow.window]
                = XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (trace)
                std::fprintf(stderr, "%8.2f ms window 0x%lx%s: %d,%d %dx%d\n", now, damage.drawable,
                             damage.drawable == target ? " (mapped)" : "", damage.area.x, damage.area.y,
                             damage.area.width, damage.area.height);
            if (target != None && damage.drawable == target) {
                if (lastDamage < 0 || now - lastDamage >= 1.0)
                    ++flushes;
                lastDamage = now;
                if (flushes == 1)
                    firstBurstEnd = now;
                ++rects;
            } else if (now - lastOther >= 1.0 || lastOther < 0) {
                ++othersDamaged;
                lastOther = now;
            }
        }
    };

    const double start = NowMs();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::perror("sharetide_mapwait: cannot start the program");
        return 2;
    }

    double mapped = -1;
    while (mapped < 0) {
        while (mapped < 0 && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && TitleOf(display, event.xmap.window) == wanted) {
                mapped = NowMs() - start;
                target = event.xmap.window;
            }
            if (trace && event.type == MapNotify)
                std::fprintf(stderr, "%8.2f ms window 0x%lx mapped\n", NowMs() - start, event.xmap.window);
            handle(event, NowMs() - start);
        }
        if (mapped >= 0)
            break;
        const double left = timeoutMs - (NowMs() - start);
        int status = 0;
        if (left <= 0 || waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "sharetide_mapwait: no window titled \"%s\" was mapped\n", wanted.c_str());
            Stop(pid);
            return 1;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left < 50 ? left : 50));
    }

    // The damage that came before the map arrives after it; then whatever
    // painting the window does until the settle time is over.
    const double until = mapped + settleMs;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            handle(event, NowMs() - start);
        }
        const double left = until - (NowMs() - start);
        if (left <= 0)
            break;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left < 1 ? 1 : left));
    }
    const long rss = StatusKb(pid, "VmRSS");
    const long hwm = StatusKb(pid, "VmHWM");
    Stop(pid);
    XCloseDisplay(display);
    std::printf("mapped_ms=%.2f rss_kb=%ld hwm_kb=%ld first_paint_ms=%.2f last_damage_ms=%.2f flushes=%d "
                "damage_rects=%ld others_damaged=%ld\n",
                mapped, rss, hwm, firstBurstEnd < 0 ? mapped : firstBurstEnd, lastDamage < 0 ? mapped : lastDamage,
                flushes, rects, othersDamaged);
    return 0;
}
