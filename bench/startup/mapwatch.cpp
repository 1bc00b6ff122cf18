// Starts a program under the X display and measures it the same way for any
// program: `mapwatch <title> <program> [args...]` prints
//   mapped_ms=<time from exec to the map of a top-level window titled
//              <title>> rss_kb=<resident memory> threads=<thread count>
// where the last two are read 3 s after the start; then ends the program.
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Compares the window's WM_NAME, fetched with XFetchName, with the wanted title by exact string
// match; a window without a name never matches, and the fetched string is freed only when one came
// back.
bool titled(Display *display, Window window, const char *title)
{
    char *name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

// Returns the number after the first line of /proc/<pid>/status that starts with "field:", so
// "VmRSS:   51200 kB" gives 51200 (stol skips the leading blanks and stops at the unit); -1 when
// the file can't be read or no line matches.
long statusField(pid_t pid, const char *field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mapwatch <window title> <program> [args...]\n");
        return 2;
    }
    const char *title = argv[1];
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "mapwatch: no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    // Selecting SubstructureNotify on the root window makes the server report the MapNotify of
    // every new top-level window; XSync makes sure the selection is in place before the clock
    // starts and the child can map anything.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    // The clock starts before fork, so mapped_ms includes the fork and exec of the program.
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // execv does no PATH lookup, so the program must be given as a path; if exec fails the
        // child leaves with 127 through _exit, which skips the stdio buffers it shares with the
        // parent.
        execv(argv[2], argv + 2);
        _exit(127);
    }
    if (child < 0)
        return 1;

    long mappedMs = -1;
    const Clock::time_point giveUp = start + std::chrono::seconds(30);
    while (mappedMs < 0 && Clock::now() < giveUp) {
        if (!XPending(display)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            // A child that exits without mapping its window would otherwise keep the loop waiting
            // for the full 30 s.
            if (waitpid(child, nullptr, WNOHANG) == child) {
                std::fprintf(stderr, "mapwatch: the program ended before its window was mapped\n");
                return 1;
            }
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // Other windows' maps are skipped; only an exact title match sets mapped_ms and ends the
        // loop.
        if (event.type == MapNotify && titled(display, event.xmap.window, title))
            mappedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    }
    // Memory and threads are sampled 3 s after the start; if mapping took longer, this returns at
    // once.
    std::this_thread::sleep_until(start + std::chrono::seconds(3));
    const long rss = statusField(child, "VmRSS");
    const long threads = statusField(child, "Threads");
    kill(child, SIGKILL);
    // Reaping the killed child keeps it from staying a zombie while the display closes.
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    std::printf("mapped_ms=%ld rss_kb=%ld threads=%ld\n", mappedMs, rss, threads);
    // The line is printed even on failure, with mapped_ms=-1, but the exit status is then 1.
    return mappedMs < 0 ? 1 : 0;
}
