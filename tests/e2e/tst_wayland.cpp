// The course in a Wayland session: Weston (its X11 back end inside Xvfb,
// drawn by pixman) with and without XWayland. Input goes in as real key and
// pointer events through Xvfb; Weston's own screenshots show what is on top.
// Natively the course cannot learn where the compositor put its windows:
// Weston's scene graph (its debug protocol) says where each one is.

#include "harness.h"

#include "app/aboutlayout.h"
#include "app/menulayout.h"
#include "common/binrecord.h"
#include "common/dialogtitlelayout.h"
#include "engine/exerciselayout.h"
#include "settings/configlayout.h"

#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

using namespace e2e;

namespace {

constexpr QSize kScreen{1280, 800};
constexpr int kPanelHeight = 32; // Weston's panel along the top
constexpr QSize kMenu{768, 536};
constexpr QSize kExercise{771, 540};
constexpr QSize kMessage{500, 191};
constexpr QRect kLessonItem[3] = {{28, 225, 197, 25}, {24, 266, 195, 27}, {21, 309, 196, 27}};
constexpr int kSubmenuTops[8] = {144, 164, 184, 204, 222, 240, 258, 276};
constexpr QRect submenuLine(int k) { return {448, kSubmenuTops[k - 1], 209, 17}; }
constexpr QRect kOk{182, 145, 154, 29};
constexpr QSize kAbout = AboutLayout::kSize;
constexpr QSize kConfig{ConfigLayout::kWidth, ConfigLayout::kHeight};
// A small dialog with the course's title row above its layout table's place.
constexpr QSize withTitleRow(QSize size) { return {size.width(), size.height() + DialogTitleLayout::kHeight}; }
// The caption of "odgłos stukania klawiszy" on the dialog's first page (below
// the tab bar): its tick is byte 2 of konfig.dat.
constexpr QPoint kKeyClickOption{230, 321};
constexpr int kKeyClickByte = 2;

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// What a screenshot shows of the course's title row across the top of a
// dialog at `window`; empty when it is all there: the row's teal on either
// side of the title (Qt's decoration, drawn around the window, is grey), a
// title written in white, and the close box's white cross at its place.
QString titleRowProblem(const QImage& shot, const QRect& window)
{
    const QColor teal(31, 111, 107);
    const QRect title = DialogTitleLayout::title(window.width()).translated(window.topLeft());
    const QRect closeBox = DialogTitleLayout::closeBox(window.width()).rect.translated(window.topLeft());
    for (const QPoint p : {window.topLeft() + QPoint(2, DialogTitleLayout::kHeight - 3),
                           QPoint(closeBox.left() - 4, closeBox.center().y())})
        if (!near(shot.pixelColor(p), teal, 16))
            return QStringLiteral("no teal row at (%1, %2)").arg(p.x() - window.left()).arg(p.y() - window.top());
    int white = 0;
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            white += near(shot.pixelColor(x, y), Qt::white, 40);
    if (white < 60)
        return QStringLiteral("no title written in the row (%1 white pixels)").arg(white);
    if (!near(shot.pixelColor(closeBox.center()), Qt::white, 60))
        return QStringLiteral("no close box at the row's right end");
    return {};
}

// Whether a region shows the same picture in two screenshots. Weston shades
// an X window by a level or two when the keyboard moves away from it; a
// window covered by another differs almost everywhere.
bool samePixels(const QImage& a, const QImage& b, const QRect& region)
{
    int differing = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differing += std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                         std::abs(qBlue(p) - qBlue(q)) > 8;
        }
    return differing * 100 < region.width() * region.height();
}

} // namespace

// Weston on the X11 back end inside an Xvfb, with its own runtime folder.
class Weston {
public:
    bool start(XServer& x, bool xwayland)
    {
        runtime_ = std::make_unique<QTemporaryDir>(Course::artefactDir() + QStringLiteral("/../wl-XXXXXX"));
        if (!runtime_->isValid())
            return false;
        QFile::setPermissions(runtime_->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = x.environment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_->path());
        log_ = runtime_->path() + QStringLiteral("/weston.log");
        // No fading or zooming: a picture taken is the picture that stays.
        const QString config = runtime_->path() + QStringLiteral("/weston.ini");
        QFile ini(config);
        if (!ini.open(QIODevice::WriteOnly) ||
            ini.write("[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\n"
                      "focus-animation=none\n") < 0)
            return false;
        ini.close();
        QStringList arguments{QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                              QStringLiteral("--width=%1").arg(kScreen.width()),
                              QStringLiteral("--height=%1").arg(kScreen.height()), QStringLiteral("--socket=") + kSocket,
                              QStringLiteral("--debug"), QStringLiteral("--idle-time=0"), QStringLiteral("--log=") + log_,
                              QStringLiteral("--config=") + config};
        if (xwayland)
            arguments << QStringLiteral("--xwayland");
        if (!weston_.start(QStringLiteral("weston"), arguments, env))
            return false;
        const QString socket = runtime_->path() + QLatin1Char('/') + kSocket;
        if (!waitFor([&] { return QFile::exists(socket) || !weston_.running(); }) || !weston_.running())
            return false;
        if (xwayland && !waitFor([&] { return !xDisplay().isEmpty(); }))
            return false;
        // The back end passes the pointer on as relative motion: once at a
        // known place, absolute moves on Xvfb land where they say.
        x.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
        return true;
    }

    // XWayland's display, from Weston's log.
    QString xDisplay() const
    {
        QFile file(log_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("listening on display (:\\d+)")).match(QString::fromLocal8Bit(file.readAll()));
        return m.hasMatch() ? m.captured(1) : QString();
    }

    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_->path());
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        return env;
    }

    // The places of the windows of `size` Weston shows, topmost first (its
    // scene graph, as the debug protocol gives it).
    QList<QRect> windows(QSize size) const
    {
        QProcess debug;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_->path());
        debug.setProcessEnvironment(env);
        debug.start(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
        debug.waitForFinished(20000);
        const QString graph = QString::fromLocal8Bit(debug.readAllStandardOutput());
        // A view's place; an X window's view has Weston's frame around it,
        // a margin with a one-pixel border inside its opaque part.
        static const QRegularExpression place(QStringLiteral(
            "position: \\((-?\\d+), (-?\\d+)\\) -> \\((-?\\d+), (-?\\d+)\\)\\s*(?:\\[opaque: \\((-?\\d+), (-?\\d+)\\) -> \\((-?\\d+), (-?\\d+)\\)\\])?"));
        QList<QRect> found;
        for (auto it = place.globalMatch(graph); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            auto rect = [&](int first) {
                return QRect(QPoint(m.captured(first).toInt(), m.captured(first + 1).toInt()),
                             QPoint(m.captured(first + 2).toInt() - 1, m.captured(first + 3).toInt() - 1));
            };
            const QRect view = rect(1);
            const QRect framed = m.captured(5).isEmpty() ? QRect() : rect(5).adjusted(1, 1, -1, -1);
            if (view.size() == size)
                found << view;
            else if (framed.size() == size)
                found << framed;
        }
        return found;
    }

    // Weston's picture of its output, kept as a test artefact.
    QImage screenshot(const QString& name) const
    {
        QTemporaryDir dir(runtime_->path() + QStringLiteral("/shot-XXXXXX"));
        QProcess shooter;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), kSocket);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_->path());
        shooter.setProcessEnvironment(env);
        shooter.setWorkingDirectory(dir.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        shooter.waitForFinished(20000);
        QDirIterator it(dir.path(), {QStringLiteral("*.png")});
        if (!it.hasNext())
            return {};
        const QString file = it.next();
        const QString kept = Course::artefactDir() + QStringLiteral("/") + name + QStringLiteral(".png");
        QDir().mkpath(Course::artefactDir());
        QFile::remove(kept);
        QFile::copy(file, kept);
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

private:
    static constexpr const char* kSocketName = "orbika-test";
    const QString kSocket = QString::fromLatin1(kSocketName);
    std::unique_ptr<QTemporaryDir> runtime_;
    QString log_;
    Child weston_;
};

class WaylandSession : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void courseRunsOnXWaylandUnlessAskedOtherwise();
    void screensStayOnTop_data();
    void screensStayOnTop();
    void capsLockOnUnderXWaylandCountsKeysAsMeant();
    void nativelyTheDialogsHaveTheCourseTitleRow();
    void underXWaylandTheDialogsKeepTheWindowManagersTitleBar();

private:
    // A fresh copy of the course started in the session (as an X client
    // when `xwayland`, natively when asked with --platform), with DISPLAY
    // naming `display` instead of XWayland's when one is given.
    bool startCourse(Weston& weston, bool native, const QString& display = QString());
    // A file of the course's folder.
    QByteArray read(const QString& name) const;
    // The platform library the running course loaded: "xcb", "wayland" or empty.
    QString platformInUse() const;
    // The intro, then a key to the menu: the menu's place on the screen.
    QRect toMenu(const Weston& weston, const QString& step);
    // Waits for a window of `size` to come: its place.
    QRect waitForWindow(const Weston& weston, QSize size, const QImage& before, const QString& step);
    void click(QPoint at) const;
    void key(const QString& keysym) const;
    void type(const QString& text) const;
    // Clicks a menu item until the menu shows its answer: the first click on
    // a window that has just come may only give it the keyboard.
    QImage clickMenu(const Weston& weston, const QRect& menu, QPoint at, const QString& step);
    // The pointer out of the pictures, over Weston's panel.
    void pointerAway() const;
    // A point of the backdrop outside all of `windows`.
    QPoint backdropPoint(const QList<QRect>& windows, bool xwayland) const;
    // Weston (with XWayland unless `native`) and the course in it, natively
    // or as an X client, at its main menu: the menu's place, none if any of
    // it did not come.
    QRect startAtMenu(Weston& weston, bool native, const QString& step);
    // Clicks menu item `item` until a window of `size` comes: its place.
    QRect openFromMenu(const Weston& weston, const QRect& menu, int item, QSize size, const QString& step);
    // Holds the left button down at `from`, takes the pointer by `by` and
    // lets go once the window of `size` has followed it: its place then.
    QRect drag(const Weston& weston, QSize size, QPoint from, QPoint by);

    XServer x_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<Course> course_;
    bool xwayland_ = false;
};

void WaylandSession::initTestCase()
{
    for (const char* tool : {"Xvfb", "xdotool", "setxkbmap", "weston", "weston-screenshooter", "Xwayland"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so")))
        QSKIP("Qt's Wayland platform (qt6-wayland) is not installed");
    QVERIFY2(x_.start(), "Xvfb did not start");
}

bool WaylandSession::startCourse(Weston& weston, bool native, const QString& display)
{
    course_.reset();
    folder_ = std::make_unique<QTemporaryDir>();
    QProcess copy;
    copy.start(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(ORBIKA_BUILT_PROGRAM_DIR "/."), folder_->path()});
    if (!copy.waitForFinished(60000) || copy.exitCode() != 0)
        return false;
    for (const char* data : {"konfig.dat", "wyniki.dat"})
        QFile::remove(folder_->path() + QLatin1Char('/') + QLatin1String(data));
    Launch launch;
    launch.program = folder_->path() + QStringLiteral("/orbika");
    if (native)
        launch.arguments = {QStringLiteral("--platform"), QStringLiteral("wayland")};
    launch.environment = weston.clientEnvironment();
    const QString xDisplay = display.isEmpty() ? weston.xDisplay() : display;
    // No XWayland: no DISPLAY at all (an empty value removes it).
    launch.environment.insert(QStringLiteral("DISPLAY"), xDisplay.isEmpty() ? QStringLiteral("") : xDisplay);
    xwayland_ = !native && !xDisplay.isEmpty();
    course_ = std::make_unique<Course>(x_, launch);
    return course_->start();
}

QByteArray WaylandSession::read(const QString& name) const
{
    QFile file(folder_->path() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString WaylandSession::platformInUse() const
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(course_->pid()));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    const QByteArray loaded = maps.readAll();
    if (loaded.contains("libqwayland"))
        return QStringLiteral("wayland");
    if (loaded.contains("libqxcb"))
        return QStringLiteral("xcb");
    return {};
}

void WaylandSession::click(QPoint at) const
{
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x() - 2), QString::number(at.y() - 1)});
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                       QStringLiteral("click"), QStringLiteral("1")});
}

void WaylandSession::key(const QString& keysym) const
{
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), keysym});
}

void WaylandSession::type(const QString& text) const
{
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("12"), text});
}

QImage WaylandSession::clickMenu(const Weston& weston, const QRect& menu, QPoint at, const QString& step)
{
    pointerAway();
    const QImage before = weston.screenshot(step);
    QImage after;
    for (int attempt = 0; attempt < 3; ++attempt) {
        click(menu.topLeft() + at);
        pointerAway();
        if (waitFor([&] { return !samePixels(before, after = weston.screenshot(step), menu); }, 5000))
            break;
    }
    return after;
}

void WaylandSession::pointerAway() const
{
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("1")});
}

QPoint WaylandSession::backdropPoint(const QList<QRect>& windows, bool xwayland) const
{
    // Under XWayland the backdrop lies beside Weston's panel on the left too.
    const int left = xwayland ? kPanelHeight + 8 : 8;
    for (const QPoint p : {QPoint(left, kScreen.height() - 8), QPoint(kScreen.width() - 8, kScreen.height() - 8),
                           QPoint(left, kPanelHeight + 8), QPoint(kScreen.width() - 8, kPanelHeight + 8)})
        if (std::none_of(windows.cbegin(), windows.cend(), [&](const QRect& w) { return w.adjusted(-30, -30, 30, 30).contains(p); }))
            return p;
    return {};
}

QRect WaylandSession::toMenu(const Weston& weston, const QString& step)
{
    // The intro: black over the screen.
    if (!waitFor([&] { return weston.screenshot(step + QStringLiteral("-intro")).pixelColor(640, 400) == Qt::black; }))
        return {};
    click({640, 400});
    const QRect menu = waitForWindow(weston, kMenu, QImage(), step + QStringLiteral("-menu"));
    return menu;
}

QRect WaylandSession::waitForWindow(const Weston& weston, QSize size, const QImage& before, const QString& step)
{
    QRect found;
    waitFor([&] {
        pointerAway();
        const QList<QRect> places = weston.windows(size);
        found = places.isEmpty() ? QRect() : places.constFirst();
        // Shown, and drawn: its picture differs from what was there before.
        return found.isValid() &&
               (before.isNull() || !samePixels(before, weston.screenshot(step), found));
    });
    weston.screenshot(step);
    return found;
}

QRect WaylandSession::startAtMenu(Weston& weston, bool native, const QString& step)
{
    if (!weston.start(x_, !native) || !startCourse(weston, native))
        return {};
    return toMenu(weston, step);
}

QRect WaylandSession::openFromMenu(const Weston& weston, const QRect& menu, int item, QSize size, const QString& step)
{
    // The first click on a window that has just come may only give it the keyboard.
    for (int attempt = 0; attempt < 3; ++attempt) {
        click(menu.topLeft() + MenuLayout::kItems[item].spot.rect.center());
        pointerAway();
        if (waitFor([&] { return !weston.windows(size).isEmpty(); }, 5000))
            break;
    }
    return waitForWindow(weston, size, QImage(), step);
}

QRect WaylandSession::drag(const Weston& weston, QSize size, QPoint from, QPoint by)
{
    const QList<QRect> before = weston.windows(size);
    if (before.isEmpty())
        return {};
    const QPoint expected = before.constFirst().topLeft() + by;
    auto xdotool = [this](const QStringList& arguments) { x_.run(QStringLiteral("xdotool"), arguments); };
    xdotool({QStringLiteral("mousemove"), QString::number(from.x() - 2), QString::number(from.y())});
    xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()), QStringLiteral("mousedown"),
             QStringLiteral("1")});
    // The compositor's move starts when the course asks for it; the pointer
    // keeps moving meanwhile, a pixel to and fro at the end of the way, so
    // that the window follows the pointer's last motion whenever that was.
    int wiggle = 0;
    const QPoint to = from + by;
    QRect found;
    waitFor([&] {
        xdotool({QStringLiteral("mousemove"), QString::number(to.x() + (wiggle++ % 2)), QString::number(to.y())});
        xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
        const QList<QRect> places = weston.windows(size);
        found = places.isEmpty() ? QRect() : places.constFirst();
        return found.topLeft() == expected;
    }, 15000);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    return found;
}

void WaylandSession::courseRunsOnXWaylandUnlessAskedOtherwise()
{
    Weston weston;
    QVERIFY2(weston.start(x_, true), "Weston with XWayland did not start");
    for (const bool native : {false, true}) {
        QVERIFY2(startCourse(weston, native), "the course did not start");
        QVERIFY2(waitFor([&] { return !platformInUse().isEmpty(); }), "the course loaded no platform");
        QCOMPARE(platformInUse(), native ? QStringLiteral("wayland") : QStringLiteral("xcb"));
        course_->stop();
    }
    // An X display that cannot be reached (XWayland gone, or not ours to
    // use): the course comes up natively instead of ending at once.
    int unused = 4242;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused)))
        ++unused;
    QVERIFY2(startCourse(weston, false, QStringLiteral(":%1").arg(unused)), "the course did not start");
    QVERIFY2(waitFor([&] { return !platformInUse().isEmpty(); }),
             "the course loaded no platform (it ends when the X display refuses it)");
    QCOMPARE(platformInUse(), QStringLiteral("wayland"));
    QVERIFY2(toMenu(weston, QStringLiteral("wl-unreachable-x")).isValid(), "no intro and menu natively");
    course_->stop();
}

void WaylandSession::screensStayOnTop_data()
{
    QTest::addColumn<bool>("xwayland");
    QTest::newRow("XWayland") << true;
    QTest::newRow("native") << false;
}

// A click on the backdrop, on the menu beside a screen or on the screen a
// message window disables leaves the screen the learner is on where it was:
// on top, unchanged.
void WaylandSession::screensStayOnTop()
{
    QFETCH(bool, xwayland);
    const QString step = QStringLiteral("wl-%1").arg(xwayland ? QStringLiteral("x") : QStringLiteral("native"));
    Weston weston;
    QVERIFY2(weston.start(x_, xwayland), "Weston did not start");
    QVERIFY2(startCourse(weston, !xwayland), "the course did not start");
    QVERIFY2(waitFor([&] { return !platformInUse().isEmpty(); }), "the course loaded no platform");
    QCOMPARE(platformInUse(), xwayland ? QStringLiteral("xcb") : QStringLiteral("wayland"));

    const QRect menu = toMenu(weston, step);
    QVERIFY2(menu.isValid(), "the main menu was not found on the screen");
    const QImage atMenu = weston.screenshot(step + QStringLiteral("-menu"));
    click(backdropPoint({menu}, xwayland));
    pointerAway();
    QVERIFY2(samePixels(atMenu, weston.screenshot(step + QStringLiteral("-menu-backdrop-click")), menu),
             "a click on the backdrop changed the menu");

    const QImage submenu = clickMenu(weston, menu, kLessonItem[0].center(), step + QStringLiteral("-submenu"));
    click(menu.topLeft() + submenuLine(1).center());
    const QRect exercise = waitForWindow(weston, kExercise, submenu, step + QStringLiteral("-exercise"));
    QVERIFY2(exercise.isValid(), "the exercise screen was not found on the screen");
    const QImage atExercise = weston.screenshot(step + QStringLiteral("-exercise"));
    click(backdropPoint({menu, exercise}, xwayland));
    // The menu, where the compositor left some of it beside the screen.
    // Natively only: Weston's X window manager hands X windows every click,
    // whatever their input shape, and brings the one clicked forward.
    const QRegion menuBeside = QRegion(menu) - QRegion(exercise.adjusted(-30, -30, 30, 30));
    if (!xwayland && !menuBeside.isEmpty())
        click(menuBeside.boundingRect().center());
    pointerAway();
    QVERIFY2(samePixels(atExercise, weston.screenshot(step + QStringLiteral("-exercise-clicks")), exercise),
             "a click beside the exercise screen changed it");

    click(exercise.topLeft() + ExerciseLayout::kStartStop.rect.center());
    pointerAway();
    key(QStringLiteral("Escape"));
    const QRect message = waitForWindow(weston, kMessage, atExercise, step + QStringLiteral("-message"));
    QVERIFY2(message.isValid(), "the message window was not found on the screen");
    const QImage atMessage = weston.screenshot(step + QStringLiteral("-message"));
    // The disabled screen around the message, then the backdrop.
    const QRegion screenBeside = QRegion(exercise) - QRegion(message.adjusted(-30, -30, 30, 30));
    QVERIFY(!screenBeside.isEmpty());
    click(screenBeside.begin()->center());
    click(backdropPoint({menu, exercise, message}, xwayland));
    pointerAway();
    const QImage afterClicks = weston.screenshot(step + QStringLiteral("-message-clicks"));
    QVERIFY2(samePixels(atMessage, afterClicks, message), "the message window did not stay on top");
    QVERIFY2(samePixels(atMessage, afterClicks, exercise), "the disabled exercise screen changed");

    click(message.topLeft() + kOk.center());
    QVERIFY2(waitFor([&] {
                 pointerAway();
                 return !samePixels(atMessage, weston.screenshot(step + QStringLiteral("-after-ok")), message);
             }),
             "OK did not close the message window");
}

// Caps Lock on under Weston: XWayland hands the course the compositor's lock
// state, so switching it off does not last. Typed as usual, a text drill
// still ends at full precision, and the screen says Caps Lock is on until
// it is off.
void WaylandSession::capsLockOnUnderXWaylandCountsKeysAsMeant()
{
    const QString step = QStringLiteral("wl-caps");
    Weston weston;
    QVERIFY2(weston.start(x_, true), "Weston with XWayland did not start");
    QVERIFY2(startCourse(weston, false), "the course did not start");
    auto capsOn = [&] {
        return x_.run(QStringLiteral("xset"), {QStringLiteral("q")}).contains(QRegularExpression(QStringLiteral("Caps Lock:\\s+on")));
    };
    const auto switchOff = qScopeGuard([&] {
        if (capsOn())
            key(QStringLiteral("Caps_Lock"));
    });
    const QRect menu = toMenu(weston, step);
    QVERIFY2(menu.isValid(), "the main menu was not found on the screen");
    key(QStringLiteral("Caps_Lock"));
    QVERIFY2(waitFor(capsOn), "Caps Lock could not be switched on");

    const QImage submenu = clickMenu(weston, menu, kLessonItem[2].center(), step + QStringLiteral("-submenu"));
    click(menu.topLeft() + submenuLine(8).center());
    const QRect exercise = waitForWindow(weston, kExercise, submenu, step + QStringLiteral("-exercise"));
    QVERIFY2(exercise.isValid(), "the exercise screen was not found on the screen");
    click(exercise.topLeft() + ExerciseLayout::kStartStop.rect.center());
    pointerAway();

    const QByteArray lessons = read(QStringLiteral("zdania.fas"));
    QVERIFY(lessons.size() >= 2 * 1266);
    for (int i = 0; i < 6; ++i) {
        const QString line = Record::readShortString(lessons, 1266 + 211 * i, 210);
        if (!line.isEmpty())
            type(line);
        if (i == 0)
            QVERIFY2(capsLockNoticeShown(weston.screenshot(step + QStringLiteral("-typing")), exercise.topLeft()),
                     "no Caps Lock notice while typing with Caps Lock on");
        key(QStringLiteral("Return"));
    }
    QVERIFY2(capsOn(), "Caps Lock went off during the run");
    const QRect message = waitForWindow(weston, kMessage, QImage(), step + QStringLiteral("-message"));
    QVERIFY2(message.isValid(), "no message window at the end");
    click(message.topLeft() + kOk.center());
    QVERIFY2(waitFor([&] { return weston.windows(kMessage).isEmpty(); }), "OK did not close the message window");
    const QByteArray results = read(QStringLiteral("wyniki.dat"));
    QCOMPARE(Record::readShortString(results, 23 * 180 + 75, 10), QStringLiteral("100.0%"));

    // The screen has the keyboard again: Caps Lock off, the notice goes.
    click(exercise.topLeft() + QPoint(300, 150));
    key(QStringLiteral("Caps_Lock"));
    QVERIFY2(waitFor([&] { return !capsOn(); }), "Caps Lock could not be switched off");
    QVERIFY2(waitFor([&] {
                 pointerAway();
                 return !capsLockNoticeShown(weston.screenshot(step + QStringLiteral("-caps-off")), exercise.topLeft());
             }),
             "the Caps Lock notice stays after Caps Lock went off");
}

// Natively Qt would draw its own title bars on the two small dialogs, with
// minimise and maximise buttons: there the About window and the configuration
// dialog have the course's title row instead, above their layout tables'
// place, with one close box that closes the window as a window manager's
// does, and the row moves the window.
void WaylandSession::nativelyTheDialogsHaveTheCourseTitleRow()
{
    const QString step = QStringLiteral("wl-dialogs-native");
    Weston weston;
    const QRect menu = startAtMenu(weston, true, step);
    QVERIFY2(menu.isValid(), "the course's main menu did not come natively");

    // The About window: its surface is the window alone (Qt's decoration
    // would make it larger) and shows the row.
    QRect about = openFromMenu(weston, menu, MenuLayout::OProgramie, withTitleRow(kAbout), step + QStringLiteral("-about"));
    QVERIFY2(about.isValid(), "no About window with a title row of the course's own");
    QString problem = titleRowProblem(weston.screenshot(step + QStringLiteral("-about")), about);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // Dragged by its title, towards the middle of the screen.
    const QPoint by(about.center().x() < kScreen.width() / 2 ? 120 : -120,
                    about.center().y() < kScreen.height() / 2 ? 70 : -70);
    const QRect moved = drag(weston, withTitleRow(kAbout), about.topLeft() + QPoint(about.width() / 3, 15), by);
    QVERIFY2(moved.topLeft() == about.topLeft() + by,
             qPrintable(QStringLiteral("the drag took the About window from (%1, %2) to (%3, %4), not by (%5, %6)")
                            .arg(about.x()).arg(about.y()).arg(moved.x()).arg(moved.y()).arg(by.x()).arg(by.y())));
    about = moved;
    problem = titleRowProblem(weston.screenshot(step + QStringLiteral("-about-moved")), about);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    click(about.topLeft() + DialogTitleLayout::closeBox(about.width()).rect.center());
    pointerAway();
    QVERIFY2(waitFor([&] { return weston.windows(withTitleRow(kAbout)).isEmpty(); }),
             "the close box did not close the About window");

    // Escape closes it as before.
    about = openFromMenu(weston, menu, MenuLayout::OProgramie, withTitleRow(kAbout), step + QStringLiteral("-about-again"));
    QVERIFY2(about.isValid(), "the About window did not come again");
    click(about.topLeft() + QPoint(about.width() / 2, about.height() / 2));
    key(QStringLiteral("Escape"));
    QVERIFY2(waitFor([&] { return weston.windows(withTitleRow(kAbout)).isEmpty(); }), "Escape did not close the About window");

    // The dialog: its controls below the row, where its layout table puts
    // them. One option applied, one more changed, then the close box: the
    // dialog closes with the file as applied ("Anuluj" would have put back
    // the file as it was when the dialog opened).
    const QRect dialog = openFromMenu(weston, menu, MenuLayout::Konfiguracja, withTitleRow(kConfig), step + QStringLiteral("-config"));
    QVERIFY2(dialog.isValid(), "no configuration dialog with a title row of the course's own");
    problem = titleRowProblem(weston.screenshot(step + QStringLiteral("-config")), dialog);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QPoint content = dialog.topLeft() + QPoint(0, DialogTitleLayout::kHeight);
    const QByteArray atOpen = read(QStringLiteral("konfig.dat"));
    QVERIFY(atOpen.size() > kKeyClickByte);
    QCOMPARE(int(atOpen.at(kKeyClickByte)), 1);
    click(content + kKeyClickOption);
    click(content + ConfigLayout::kApply.rect.center());
    QVERIFY2(waitFor([&] { return read(QStringLiteral("konfig.dat")).at(kKeyClickByte) == 0; }),
             "\"Zastosuj\" below the title row did not apply the option");
    const QByteArray applied = read(QStringLiteral("konfig.dat"));
    click(content + kKeyClickOption);
    weston.screenshot(step + QStringLiteral("-config-changed"));
    click(dialog.topLeft() + DialogTitleLayout::closeBox(dialog.width()).rect.center());
    pointerAway();
    QVERIFY2(waitFor([&] { return weston.windows(withTitleRow(kConfig)).isEmpty(); }),
             "the close box did not close the configuration dialog");
    QCOMPARE(read(QStringLiteral("konfig.dat")), applied);
    weston.screenshot(step + QStringLiteral("-closed"));
}

// As an X client the dialogs keep the window manager's title bar: the
// window is its layout table's size, without a row of the course's own, and
// closes as before (Escape, "OK").
void WaylandSession::underXWaylandTheDialogsKeepTheWindowManagersTitleBar()
{
    const QString step = QStringLiteral("wl-dialogs-x");
    Weston weston;
    const QRect menu = startAtMenu(weston, false, step);
    QVERIFY2(menu.isValid(), "the course's main menu did not come under XWayland");
    const struct {
        int item;
        QSize size;
        const char* name;
    } dialogs[] = {{MenuLayout::OProgramie, kAbout, "about"}, {MenuLayout::Konfiguracja, kConfig, "config"}};
    for (const auto& d : dialogs) {
        const QString shot = step + QLatin1Char('-') + QLatin1String(d.name);
        const QRect window = openFromMenu(weston, menu, d.item, d.size, shot);
        QVERIFY2(window.isValid(), d.name);
        QVERIFY2(weston.windows(withTitleRow(d.size)).isEmpty(), d.name);
        if (d.item == MenuLayout::Konfiguracja) {
            click(window.topLeft() + ConfigLayout::kOk.rect.center());
        } else {
            click(window.center());
            key(QStringLiteral("Escape"));
        }
        pointerAway();
        QVERIFY2(waitFor([&] { return weston.windows(d.size).isEmpty(); }), d.name);
    }
}

QTEST_GUILESS_MAIN(WaylandSession)
#include "tst_wayland.moc"
