// The built program driven from outside, as a learner drives it, on an X
// server: real pointer and key events (XTest), the windows found and watched
// through the X server, memory and CPU read from /proc. No hook in the program.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_session startup [runs]
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_session session
//
// startup: launch to the first window mapped, and launch to the main menu
//   answering the pointer (its first item's highlight on screen) after the
//   intro is skipped with a key as soon as the intro window is there.
// session: resident memory at the menu; idle CPU at the menu, before and after
//   a lesson panel has slid into place; one exercise typed to its end; every
//   window opened from the menu; peak resident memory after each step.
//   CPU is reported for three processes: the program, the X server and the
//   sound server (a PulseAudio server of the bench's own with one null sink,
//   as a learner's desktop has one): per key while typing, net of their rest
//   in the running exercise, and at rest on every screen.
//
// Each run uses a copy of the program in a temporary folder (the asset folders
// linked in), so the built program folder keeps no settings or results.
// ORBIKA_BENCH_PROGRAM_DIR names another program folder to copy instead;
// ORBIKA_BENCH_NO_FILMS=1 leaves the presentation films unplayed.

#include "app/menulayout.h"
#include "engine/exerciselayout.h"
#include "game/gamelayout.h"
#include "presentation/presentationlayout.h"
#include "results/messagelayout.h"
#include "results/resultslayout.h"
#include "settings/configlayout.h"

// Before Xlib, which defines Button2 as a macro.
constexpr QRect kConfigCancel = ConfigLayout::kCancel.rect;

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---- the X server -----------------------------------------------------------

struct XTest {
    int (*motion)(Display*, int, int, int, unsigned long) = nullptr;
    int (*button)(Display*, unsigned, Bool, unsigned long) = nullptr;
    int (*key)(Display*, unsigned, Bool, unsigned long) = nullptr;
};

Display* display = nullptr;
XTest xtest;

// Windows come and go while they are looked at: a window that is gone by the
// time it is asked about is simply not there.
int ignoreVanishedWindows(Display*, XErrorEvent*)
{
    return 0;
}

void openDisplay()
{
    XSetErrorHandler(ignoreVanishedWindows);
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        std::exit(2);
    }
    void* lib = dlopen("libXtst.so.6", RTLD_NOW);
    if (!lib) {
        std::fprintf(stderr, "libXtst.so.6 is needed for real input events\n");
        std::exit(2);
    }
    xtest.motion = reinterpret_cast<decltype(xtest.motion)>(dlsym(lib, "XTestFakeMotionEvent"));
    xtest.button = reinterpret_cast<decltype(xtest.button)>(dlsym(lib, "XTestFakeButtonEvent"));
    xtest.key = reinterpret_cast<decltype(xtest.key)>(dlsym(lib, "XTestFakeKeyEvent"));
}

struct Window_ {
    Window id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::string title;
};

long windowPid(Window w)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// The viewable top-level windows of `pid`, bottom to top.
std::vector<Window_> windowsOf(pid_t pid)
{
    std::vector<Window_> found;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable)
            continue;
        if (windowPid(children[i]) != pid)
            continue;
        Window_ w{children[i], a.x, a.y, a.width, a.height, {}};
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            w.title = name;
            XFree(name);
        }
        found.push_back(w);
    }
    if (children)
        XFree(children);
    return found;
}

// The topmost viewable window of `pid` of this size, waiting up to `timeoutMs`.
std::optional<Window_> waitForWindow(pid_t pid, int width, int height, int timeoutMs,
                                     Window exclude = 0)
{
    const auto start = Clock::now();
    do {
        const std::vector<Window_> all = windowsOf(pid);
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->width == width && it->height == height && it->id != exclude)
                return *it;
        sleepMs(1);
    } while (msSince(start) < timeoutMs);
    return std::nullopt;
}

bool waitUntilGone(Window id, pid_t pid, int timeoutMs)
{
    const auto start = Clock::now();
    do {
        bool present = false;
        for (const Window_& w : windowsOf(pid))
            present |= w.id == id;
        if (!present)
            return true;
        sleepMs(5);
    } while (msSince(start) < timeoutMs);
    return false;
}

void pointTo(int x, int y)
{
    xtest.motion(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

void clickAt(const Window_& w, QPoint local)
{
    pointTo(w.x + local.x(), w.y + local.y());
    xtest.button(display, 1, True, CurrentTime);
    xtest.button(display, 1, False, CurrentTime);
    XSync(display, False);
}

void pressKey(KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(display, sym);
    xtest.key(display, code, True, CurrentTime);
    xtest.key(display, code, False, CurrentTime);
    XSync(display, False);
}

void closeWindow(Window id)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, id, False, NoEventMask, &event);
    XSync(display, False);
}

// A hash of what the screen shows in a rectangle of a window.
std::size_t screenHash(const Window_& w, const QRect& r)
{
    XImage* image = XGetImage(display, w.id, r.x(), r.y(), unsigned(r.width()), unsigned(r.height()), AllPlanes,
                              ZPixmap);
    if (!image)
        return 0;
    std::size_t h = 1469598103934665603ull;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            h = (h ^ XGetPixel(image, x, y)) * 1099511628211ull;
    XDestroyImage(image);
    return h;
}

// ---- the servers ----------------------------------------------------------------

// The X server of DISPLAY: the Xvfb or Xorg process given that display.
pid_t xServerPid()
{
    const char* env = std::getenv("DISPLAY");
    if (!env)
        return 0;
    std::string display = env;
    display = display.substr(0, display.find('.'));
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream cmdline(e.path() / "cmdline");
        std::string all((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        std::stringstream split(all);
        for (std::string arg; std::getline(split, arg, '\0');)
            args.push_back(arg);
        if (args.empty())
            continue;
        const std::string program = fs::path(args[0]).filename();
        if (program != "Xvfb" && program != "Xorg" && program != "X")
            continue;
        if (std::find(args.begin(), args.end(), display) != args.end())
            return static_cast<pid_t>(std::stol(name));
    }
    return 0;
}

// PulseAudio with one null sink in a runtime folder of its own; the program
// started afterwards plays into it.
struct SoundServer {
    pid_t pid = 0;
    fs::path runtime;

    bool start()
    {
        char pattern[] = "/tmp/orbika-bench-pulse-XXXXXX";
        runtime = mkdtemp(pattern);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const std::string socket = "unix:" + (runtime / "pulse" / "native").string();
        setenv("PULSE_SERVER", socket.c_str(), 1);
        unsetenv("PULSE_SINK");
        pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                   "--load=module-native-protocol-unix auth-anonymous=1",
                   "--load=module-null-sink sink_name=bench_sink norewinds=1", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 300; ++i) {
            if (fs::exists(runtime / "pulse" / "native"))
                return true;
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                break;
            sleepMs(10);
        }
        pid = 0;
        return false;
    }

    ~SoundServer()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (!runtime.empty())
            fs::remove_all(runtime);
    }
};

pid_t xServer = 0;
pid_t soundServer = 0;

// ---- the program --------------------------------------------------------------

// The program folder to copy: the built one, or another given on the command
// line (to compare two builds).
fs::path sourceProgramDir = ORBIKA_BUILT_PROGRAM_DIR;

fs::path builtProgramDir()
{
    return sourceProgramDir;
}

// A fresh program folder: a copy of the program, the assets linked in.
fs::path makeProgramFolder()
{
    char pattern[] = "/tmp/orbika-bench-XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    for (const fs::directory_entry& e : fs::directory_iterator(builtProgramDir())) {
        const std::string name = e.path().filename();
        if (name == "konfig.dat" || name == "wyniki.dat" || name == "wyniki.tmp" || name.starts_with("historia.sqlite"))
            continue;
        if (name == "orbika")
            fs::copy_file(e.path(), folder / name);
        else
            fs::create_symlink(e.path(), folder / name);
    }
    return folder;
}

pid_t launch(const fs::path& folder)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string program = (folder / "orbika").string();
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void finish(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        sleepMs(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

long statusKiB(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    return -1;
}

// CPU time of every thread of the process, in nanoseconds, and the main
// thread's wake-ups (context switches).
struct CpuSample {
    double ns = 0;
    long wakeups = 0;
};

CpuSample cpuOf(pid_t pid)
{
    CpuSample s;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const fs::directory_entry& t : fs::directory_iterator(tasks)) {
        std::ifstream schedstat(t.path() / "schedstat");
        double onCpu = 0;
        schedstat >> onCpu;
        s.ns += onCpu;
    }
    s.wakeups = statusKiB(pid, "voluntary_ctxt_switches") + statusKiB(pid, "nonvoluntary_ctxt_switches");
    return s;
}

// CPU time in ns of the program, the X server and the sound server (0 for a
// server that is not there).
struct Three {
    double program = 0, x = 0, sound = 0;
    Three operator-(const Three& o) const { return {program - o.program, x - o.x, sound - o.sound}; }
    Three operator*(double f) const { return {program * f, x * f, sound * f}; }
};

Three cpuOfThree(pid_t program)
{
    return {cpuOf(program).ns, xServer > 0 ? cpuOf(xServer).ns : 0, soundServer > 0 ? cpuOf(soundServer).ns : 0};
}

struct Idle {
    double cpuPercent;
    double wakeupsPerSecond;
    double xPercent, soundPercent;
};

Idle measureIdle(pid_t pid, int seconds)
{
    const CpuSample before = cpuOf(pid);
    const Three servers = cpuOfThree(pid);
    sleepMs(seconds * 1000);
    const CpuSample after = cpuOf(pid);
    const Three used = cpuOfThree(pid) - servers;
    return {100.0 * (after.ns - before.ns) / (seconds * 1e9), double(after.wakeups - before.wakeups) / seconds,
            100.0 * used.x / (seconds * 1e9), 100.0 * used.sound / (seconds * 1e9)};
}

void printIdle(const char* where, const Idle& idle)
{
    std::printf("idle %-44s program %.3f %% (%.1f wake-ups/s), X server %.3f %%, sound server %.3f %%\n", where,
                idle.cpuPercent, idle.wakeupsPerSecond, idle.xPercent, idle.soundPercent);
    std::fflush(stdout);
}

double mib(long kib)
{
    return kib / 1024.0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- start-up -------------------------------------------------------------------

namespace M = MenuLayout;

struct StartupRun {
    double firstWindowMs = -1, menuMappedMs = -1, menuAnswersMs = -1;
    // CPU time the program had used (all threads) when its window appeared:
    // the cost of the start, whatever else the machine is doing.
    double firstWindowCpuMs = -1, menuMappedCpuMs = -1;
};

StartupRun startOnce(const fs::path& folder, bool keepRunning, pid_t* running = nullptr)
{
    StartupRun run;
    const auto start = Clock::now();
    const pid_t pid = launch(folder);
    std::optional<Window_> intro;
    while (msSince(start) < 10000) {
        const std::vector<Window_> all = windowsOf(pid);
        if (!all.empty()) {
            intro = all.back();
            break;
        }
        usleep(200);
    }
    if (!intro) {
        finish(pid);
        return run;
    }
    run.firstWindowMs = msSince(start);
    run.firstWindowCpuMs = cpuOf(pid).ns / 1e6;
    // Skip the intro at once: the pointer into it, a letter key.
    pointTo(intro->x + intro->width / 2, intro->y + intro->height / 2);
    pressKey(XK_z);
    const std::optional<Window_> menu = waitForWindow(pid, M::kWidth, M::kHeight, 10000);
    if (menu) {
        run.menuMappedMs = msSince(start);
        run.menuMappedCpuMs = cpuOf(pid).ns / 1e6;
        // The pointer onto the first item: the menu answers when its
        // highlight is on the screen.
        const QRect highlight = M::kItems[M::KlawiaturaPc].highlight.rect;
        pointTo(menu->x + M::kItems[M::KlawiaturaPc].spot.rect.center().x(),
                menu->y + M::kItems[M::KlawiaturaPc].spot.rect.center().y());
        std::vector<std::pair<double, std::size_t>> seen;
        while (msSince(start) < run.menuMappedMs + 1500) {
            seen.emplace_back(msSince(start), screenHash(*menu, highlight));
            usleep(300);
        }
        const std::size_t hovered = screenHash(*menu, highlight);
        pointTo(menu->x + 140, menu->y + 210); // the background
        sleepMs(300);
        if (screenHash(*menu, highlight) != hovered)
            for (const auto& [ms, hash] : seen)
                if (hash == hovered) {
                    run.menuAnswersMs = ms;
                    break;
                }
    }
    if (keepRunning && running)
        *running = pid;
    else
        finish(pid);
    return run;
}

int startup(int runs)
{
    const fs::path folder = makeProgramFolder();
    startOnce(folder, false); // first start: creates konfig.dat; warms the caches
    std::vector<double> first, mapped, answers, firstCpu, mappedCpu;
    for (int i = 0; i < runs; ++i) {
        const StartupRun r = startOnce(folder, false);
        std::printf("run %2d: first window %6.1f ms (CPU %6.1f ms), menu mapped %6.1f ms (CPU %6.1f ms), "
                    "menu answers %6.1f ms\n",
                    i + 1, r.firstWindowMs, r.firstWindowCpuMs, r.menuMappedMs, r.menuMappedCpuMs, r.menuAnswersMs);
        first.push_back(r.firstWindowMs);
        mapped.push_back(r.menuMappedMs);
        answers.push_back(r.menuAnswersMs);
        firstCpu.push_back(r.firstWindowCpuMs);
        mappedCpu.push_back(r.menuMappedCpuMs);
    }
    std::printf("median of %d starts: first window %.1f ms (CPU %.1f ms), menu mapped %.1f ms (CPU %.1f ms), "
                "menu answers %.1f ms\n",
                runs, median(first), median(firstCpu), median(mapped), median(mappedCpu), median(answers));
    fs::remove_all(folder);
    return 0;
}

// ---- one session through every window -------------------------------------------

namespace E = ExerciseLayout;
namespace G = GameLayout;
namespace Msg = MessageLayout;
namespace P = PresentationLayout;
namespace R = ResultsWindowLayout;

// A presentation: the film of its first page for three seconds (unless
// ORBIKA_BENCH_NO_FILMS is set), then every page in turn, then back to the menu.
void leafThrough(const Window_& w)
{
    if (!std::getenv("ORBIKA_BENCH_NO_FILMS")) {
        clickAt(w, P::kFilmButton.rect.center());
        sleepMs(3000);
    }
    for (int page = 0; page < 40; ++page) {
        clickAt(w, P::kNext.rect.center());
        sleepMs(150);
    }
    clickAt(w, P::kBackToMenu.rect.center());
}

void report(const char* step, pid_t pid)
{
    // Shared memory is mostly the window surfaces shared with the X server.
    std::printf("%-40s VmRSS %6.1f MiB (anonymous %5.1f, files %5.1f, shared %4.1f)   VmHWM %6.1f MiB\n", step,
                mib(statusKiB(pid, "VmRSS")), mib(statusKiB(pid, "RssAnon")), mib(statusKiB(pid, "RssFile")),
                mib(statusKiB(pid, "RssShmem")), mib(statusKiB(pid, "VmHWM")));
    std::fflush(stdout);
}

void acknowledgeMessage(pid_t pid)
{
    if (const auto box = waitForWindow(pid, Msg::kWidth, Msg::kHeight, 5000)) {
        // OK may wait for the window's sound: pressed until the window goes.
        for (int attempt = 0; attempt < 20; ++attempt) {
            sleepMs(300);
            clickAt(*box, Msg::kOk.rect.center());
            if (waitUntilGone(box->id, pid, 500))
                return;
        }
        std::printf("  (the message window stays)\n");
    } else {
        std::printf("  (no message window)\n");
    }
}

// Opens a window from the menu item, lets it settle, closes it again.
void visit(const Window_& menu, pid_t pid, int item, const char* what, const std::function<void(const Window_&)>& use)
{
    const std::vector<Window_> before = windowsOf(pid);
    clickAt(menu, M::kItems[static_cast<std::size_t>(item)].spot.rect.center());
    std::optional<Window_> opened;
    const auto start = Clock::now();
    while (!opened && msSince(start) < 3000) {
        for (const Window_& w : windowsOf(pid)) {
            bool known = false;
            for (const Window_& b : before)
                known |= b.id == w.id;
            if (!known)
                opened = w;
        }
        sleepMs(5);
    }
    if (!opened) {
        std::printf("%-48s no window opened; shown:", what);
        for (const Window_& w : windowsOf(pid))
            std::printf(" \"%s\" %dx%d", w.title.c_str(), w.width, w.height);
        std::printf("\n");
        return;
    }
    sleepMs(1500);
    printIdle((std::string("in the ") + what + " (5 s)").c_str(), measureIdle(pid, 5));
    use(*opened);
    if (!waitUntilGone(opened->id, pid, 3000))
        std::printf("  (\"%s\" still open)\n", opened->title.c_str());
    sleepMs(300);
    report(what, pid);
}

// The menu after the intro film has played for a while.
void menuAfterTheFilm(const fs::path& folder, int seconds)
{
    const pid_t pid = launch(folder);
    const auto start = Clock::now();
    std::vector<Window_> all;
    while (all.empty() && msSince(start) < 10000) {
        all = windowsOf(pid);
        sleepMs(1);
    }
    if (!all.empty()) {
        pointTo(all.back().x + all.back().width / 2, all.back().y + all.back().height / 2);
        sleepMs(seconds * 1000);
        pressKey(XK_z);
        if (waitForWindow(pid, M::kWidth, M::kHeight, 10000)) {
            sleepMs(1000);
            const std::string step = "main menu, intro film watched " + std::to_string(seconds) + " s";
            report(step.c_str(), pid);
        }
    }
    finish(pid);
}

int session()
{
    SoundServer sound;
    if (sound.start())
        soundServer = sound.pid;
    else
        std::printf("(no PulseAudio: the program plays in silence, no sound server figures)\n");
    xServer = xServerPid();
    if (!xServer)
        std::printf("(the X server's process is not found: no X server figures)\n");
    const fs::path folder = makeProgramFolder();
    startOnce(folder, false); // first start: the settings file
    menuAfterTheFilm(folder, 3);
    pid_t pid = 0;
    startOnce(folder, true, &pid);
    const std::optional<Window_> menuFound = waitForWindow(pid, M::kWidth, M::kHeight, 5000);
    if (!menuFound)
        return 1;
    const Window_ menu = *menuFound;
    sleepMs(1000);
    report("main menu, intro skipped", pid);

    pointTo(menu.x + 140, menu.y + 210);
    sleepMs(500);
    printIdle("at the menu (10 s)", measureIdle(pid, 10));
    clickAt(menu, M::kItems[M::Lekcja1].spot.rect.center());
    pointTo(menu.x + 140, menu.y + 210);
    sleepMs(1500); // the panel slides in within 0.3 s
    printIdle("at the menu, lesson panel in place (10 s)", measureIdle(pid, 10));
    // The click's sound has long ended: the sound stream has been closed.
    sleepMs(3000);
    printIdle("at the menu, 5 s after the last sound (10 s)", measureIdle(pid, 10));
    report("main menu, lesson 1 panel open", pid);

    // Exercise 1 of lesson 1, typed to its end at ten keys a second.
    clickAt(menu, M::line(0).center());
    const std::optional<Window_> exercise = waitForWindow(pid, E::kWidth, E::kHeight, 5000);
    if (!exercise)
        return 1;
    sleepMs(500);
    clickAt(*exercise, E::kStartStop.rect.center());
    sleepMs(300);
    pointTo(exercise->x + exercise->width / 2, exercise->y + exercise->height / 2);
    // The run waits for its first key: what the three do at rest in it.
    const Three restStart = cpuOfThree(pid);
    const auto restClock = Clock::now();
    sleepMs(5000);
    const Three rest = (cpuOfThree(pid) - restStart) * (1.0 / msSince(restClock));
    const Three typingStart = cpuOfThree(pid);
    const auto typingClock = Clock::now();
    // 149 keys: the 150th would end the run and open the message window.
    constexpr int kTyped = 149;
    const KeySym keys[] = {XK_f, XK_j, XK_d, XK_k, XK_s, XK_l, XK_a, XK_space};
    for (int i = 0; i < kTyped; ++i) {
        pressKey(keys[i % 8]);
        sleepMs(100);
    }
    const Three typed = (cpuOfThree(pid) - typingStart - rest * msSince(typingClock)) * (1.0 / kTyped / 1e6);
    std::printf("exercise 1, %d keys at 10/s, CPU per key net of rest: program %.3f ms, X server %.3f ms, "
                "sound server %.3f ms, all three %.3f ms\n",
                kTyped, typed.program, typed.x, typed.sound, typed.program + typed.x + typed.sound);
    pressKey(keys[kTyped % 8]);
    acknowledgeMessage(pid);
    clickAt(*exercise, E::kBackToMenu.rect.center());
    waitUntilGone(exercise->id, pid, 3000);
    sleepMs(300);
    report("after a full exercise", pid);

    visit(menu, pid, M::KlawiaturaPc, "keyboard presentation", leafThrough);
    visit(menu, pid, M::StanowiskoPracy, "workstation presentation", leafThrough);
    visit(menu, pid, M::Gra, "game (one round of 3 s)", [pid](const Window_& w) {
        clickAt(w, G::kStartStop.rect.center());
        sleepMs(3000);
        clickAt(w, G::kStartStop.rect.center());
        acknowledgeMessage(pid);
        clickAt(w, G::kBackToMenu.rect.center());
    });
    visit(menu, pid, M::ZestawienieWynikow, "results table",
          [](const Window_& w) { clickAt(w, R::kBackToMenu.rect.center()); });
    visit(menu, pid, M::Konfiguracja, "configuration dialog",
          [](const Window_& w) { clickAt(w, kConfigCancel.center()); });
    visit(menu, pid, M::OProgramie, "About window", [](const Window_& w) { closeWindow(w.id); });
    report("after visiting every window", pid);

    finish(pid);
    fs::remove_all(folder);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    openDisplay();
    const std::string mode = argc > 1 ? argv[1] : "startup";
    if (const char* folder = std::getenv("ORBIKA_BENCH_PROGRAM_DIR"))
        sourceProgramDir = folder;
    if (mode == "startup")
        return startup(argc > 2 ? std::max(1, std::atoi(argv[2])) : 15);
    if (mode == "session")
        return session();
    std::fprintf(stderr, "usage: bench_session startup [runs] | session\n");
    return 2;
}
