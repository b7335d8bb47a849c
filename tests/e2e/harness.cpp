/*
 * Drives a built program from outside, on its own X display and sound server, and judges it by
 * pixels, window sizes, recorded samples and printed text. XServer and AudioSink have to be
 * started first, because they supply the environment that Course::start hands to the program.
 * Course then sends input and finds windows through XServer::run, one short client process per
 * action. AudioSink meanwhile records into a raw file, which its other methods read back by frame
 * number. Waiting on other processes is done by polling with waitFor or by blocking calls, so no
 * Qt event loop is needed.
 */
#include "harness.h"

#include "engine/exerciselayout.h"
#include "engine/keyboardgeometry.h"
#include "media/soundmix.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>

namespace e2e {

namespace {

bool isBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

// How many pure-blue outline pixels lie on the border band of an outline rectangle.
int outlinePixels(const QImage& shot, const QRect& windowRect, const QRect& outline)
{
    // A score rather than an exact pixel count: the four points one pixel in from both edges at a
    // corner are visited by both loops. A fully blue 40 by 40 outline scores 160.
    int count = 0;
    // The outline is relative to the window but the picture is of the whole screen, so it is moved
    // by the window's position first.
    const QRect r = outline.translated(windowRect.topLeft());
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y : {r.top() + 1, r.bottom() - 1})
            count += isBlue(shot.pixel(x, y));
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x : {r.left() + 1, r.right() - 1})
            count += isBlue(shot.pixel(x, y));
    return count;
}

} // namespace

int outlinedShape(const QImage& shot, const Window& exercise, std::initializer_list<int> shapes)
{
    int found = 0;
    for (int shape : shapes) {
        // The threshold keeps a few stray blue pixels from passing as an outline; a complete 40 by
        // 40 one scores 160.
        if (outlinePixels(shot, exercise.geometry, KeyboardGeometry::outlineRect(shape, 1)) > 40) {
            if (found)
                return -1; // two outlines: not one target
            // 0 doubles as "none yet", so the shape numbers passed in must not be 0.
            found = shape;
        }
    }
    return found;
}

int waitForOneOutline(const Course& course, const Window& exercise, std::initializer_list<int> shapes,
                      const QString& step, int timeoutMs)
{
    int shape = 0;
    // Both 0 and -1 keep the polling going, so a picture caught with no outline or with two is
    // simply taken again. Every try uses the same step name, so the file that stays is the last
    // picture.
    waitFor([&] { return (shape = outlinedShape(course.screenshot(step), exercise, shapes)) > 0; }, timeoutMs);
    // A wait that timed out on several outlines (-1) is reported as 0, like one that saw none.
    return std::max(shape, 0);
}

bool capsLockNoticeShown(const QImage& shot, QPoint topLeft)
{
    const QRect notice = ExerciseLayout::kCapsLockNotice.rect.translated(topLeft);
    int red = 0;
    for (int y = notice.top(); y <= notice.bottom(); ++y)
        for (int x = notice.left(); x <= notice.right(); ++x) {
            // Each channel may be off by up to 7: red 0xb2 is 178, so 171 to 185 pass.
            const QColor c = shot.pixelColor(x, y);
            red += std::abs(c.red() - 0xb2) < 8 && std::abs(c.green() - 0x3a) < 8 && std::abs(c.blue() - 0x16) < 8;
        }
    // Most of the strip is its red ground; the text covers the rest.
    return red > notice.width() * notice.height() / 2;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so it runs at least once even with a timeout of 0.
    // A slow condition is not interrupted and can overrun the limit by its own length.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // This blocks the thread and handles no Qt events, so a condition has to fetch fresh state
        // itself.
        QThread::msleep(50);
    }
    return true;
}

Child::~Child()
{
    // Must come before the QProcess is destroyed, since its destructor kills a running process
    // outright and gives it no chance to exit in order.
    stop();
}

bool Child::start(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    // Each start gets a new QProcess; output of the previous run that was not yet read goes with
    // the old one.
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(env);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(program, arguments);
    // True means only that the program was launched, not that it is ready, so callers poll for a
    // sign of readiness.
    return process_->waitForStarted(10000);
}

void Child::stop()
{
    if (!process_ || process_->state() == QProcess::NotRunning)
        return;
    process_->terminate();
    // Three seconds to end by itself, then a kill and a second wait that collects the dead
    // process. A stop can therefore take about six seconds.
    if (!process_->waitForFinished(3000)) {
        process_->kill();
        process_->waitForFinished(3000);
    }
}

qint64 Child::pid() const
{
    return process_ ? process_->processId() : 0;
}

bool Child::running() const
{
    // Gives the state QProcess last learned of, which it updates in its blocking waits or in an
    // event loop.
    return process_ && process_->state() == QProcess::Running;
}

bool Child::waitForOutput(int timeoutMs)
{
    return process_ && process_->waitForReadyRead(timeoutMs);
}

QString Child::output()
{
    // Empties the buffer: each call returns only what arrived since the one before, so the caller
    // has to collect the pieces.
    return process_ ? QString::fromLocal8Bit(process_->readAll()) : QString();
}

bool XServer::start()
{
    // The X server's socket and lock are its own, in /tmp whatever TMPDIR says.
    for (int n = 90; n < 200; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(n);
        // Either file marks the number as taken.
        if (QFileInfo::exists(socket) || QFileInfo::exists(lock))
            continue;
        // Set before any client runs, because environment() passes it on as DISPLAY.
        display_ = QStringLiteral(":%1").arg(n);
        // If Xvfb cannot be launched at all, another display number would not help, so the search
        // ends here.
        if (!server_.start(QStringLiteral("Xvfb"),
                           {display_, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                            QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                           QProcessEnvironment::systemEnvironment()))
            return false;
        // With no socket after ten seconds, or a server no longer running, the next number is
        // tried: 91 after 90.
        if (!waitFor([&] { return QFileInfo::exists(socket) || !server_.running(); }, 10000) || !server_.running())
            continue;
        bool ok = false;
        // A socket file does not prove that the server answers, so a real client has to succeed
        // before the keyboard map is loaded.
        waitFor([&] {
            run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}, &ok);
            return ok;
        });
        // Overwrites ok, so the result of start() is whether the keyboard map was set.
        run(QStringLiteral("setxkbmap"), {QStringLiteral("pl")}, &ok);
        return ok;
    }
    return false;
}

QProcessEnvironment XServer::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // Either of these two variables, inherited from the caller, could make Qt choose a platform
    // other than X, and no window would appear on this display.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

QString XServer::run(const QString& program, const QStringList& arguments, bool* ok) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    // A client still running after 20 seconds is killed when process goes out of scope. Its output
    // so far is returned all the same, so only ok tells failure from an empty answer.
    const bool finished = process.waitForFinished(20000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool AudioSink::start()
{
    if (!runtime_.isValid())
        return false;
    QFile::setPermissions(runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = environment(QProcessEnvironment::systemEnvironment());
    // With -n the default modules stay out and only the two named here are loaded. Not daemonizing
    // keeps the server as the direct child that stop() can end, and the idle time of -1 keeps it
    // alive while no client is connected.
    if (!server_.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--disallow-exit"), QStringLiteral("--log-target=stderr"),
                        QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1"),
                        QStringLiteral("--load=module-null-sink sink_name=test_sink norewinds=1")},
                       env))
        return false;
    // The launched process is not yet a usable server; pactl info succeeds only once a client can
    // connect to the socket.
    return waitFor(
        [&] {
            QProcess info;
            info.setProcessEnvironment(env);
            info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
            return info.waitForFinished(3000) && info.exitCode() == 0 && server_.running();
        },
        15000);
}

QProcessEnvironment AudioSink::environment(QProcessEnvironment base) const
{
    // Only these three variables change, so this can be laid over the X display's environment, as
    // Course::start does. HOME points into the temporary folder to keep the user's own sound
    // settings out of the test.
    base.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    base.insert(QStringLiteral("HOME"), runtime_.path());
    base.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtime_.path() + QStringLiteral("/pulse/native"));
    return base;
}

QStringList AudioSink::streamStates(const QString& application) const
{
    QProcess list;
    list.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
    list.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")});
    list.waitForFinished(5000);
    QStringList states;
    const QString out = QString::fromUtf8(list.readAllStandardOutput());
    // pactl starts each stream with this heading, so each piece is one stream; text before the
    // first heading names no application and is passed over. The quotes in the match make it exact
    // at both ends.
    for (const QString& input : out.split(QStringLiteral("Sink Input #"), Qt::SkipEmptyParts)) {
        if (!input.contains(QStringLiteral("application.name = \"%1\"").arg(application)))
            continue;
        states << (input.contains(QStringLiteral("Corked: yes")) ? QStringLiteral("corked") : QStringLiteral("running"));
    }
    return states;
}

bool AudioSink::startCapture()
{
    captureFile_ = runtime_.path() + QStringLiteral("/capture.raw");
    QFile::remove(captureFile_);
    // parec writes raw samples to stdout; they go straight into the file.
    QProcess* p = new QProcess;
    p->setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment()));
    p->setStandardOutputFile(captureFile_);
    // Two channels of 16-bit samples make 4 bytes a frame, which capturedFrames(), captured() and
    // stopCapture() rely on. That is 176400 bytes a second, so the wait below for 44100 bytes
    // stands for a quarter of a second of sound.
    p->start(QStringLiteral("parec"), {QStringLiteral("--latency-msec=10"), QStringLiteral("--device=test_sink.monitor"),
                                      QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                                      QStringLiteral("--channels=2")});
    const bool started = p->waitForStarted(5000);
    captureProcess_.reset(p);
    // Give the recorder a moment to connect before anything plays.
    waitFor([&] { return QFileInfo(captureFile_).size() > 44100; }, 30000);
    return started;
}

int AudioSink::stopCapture(int skipMs)
{
    if (captureProcess_) {
        // The recorder is ended before the file is read, so that what it still holds can reach the
        // file.
        captureProcess_->terminate();
        captureProcess_->waitForFinished(3000);
        captureProcess_.reset();
    }
    QFile file(captureFile_);
    // -1 means there is no recording, as opposed to 0 for a silent one.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray raw = file.readAll();
    // In bytes: 500 ms gives 22050 frames, or 88200 bytes. The 64-bit type matters, as 60000 ms
    // times 44100 would overflow an int.
    const qint64 skip = qint64(skipMs) * 44100 / 1000 * 4;
    int peak = 0;
    const auto* samples = reinterpret_cast<const qint16*>(raw.constData());
    // Indexes 16-bit samples of both channels, hence the halving of byte counts. Widening to int
    // before abs lets -32768 become 32768.
    for (qint64 i = skip / 2; i < raw.size() / 2; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    return peak;
}

namespace {

// Must equal the rate given to parec, or the sample comparison in soundStarts() fails.
constexpr int kRate = 44100;
// 529 frames, the fraction dropped.
constexpr int kSkip = kRate * 12 / 1000;
// 617 frames; a clip therefore needs at least 529 + 617 = 1146 frames to be searched for.
constexpr int kProbe = kRate * 14 / 1000;

} // namespace

qint64 AudioSink::capturedFrames() const
{
    // Works while the recorder is still writing: a frame only partly written is rounded away, and
    // a missing file counts as 0.
    return QFileInfo(captureFile_).size() / 4;
}

std::vector<qint16> AudioSink::captured(qint64 from, qint64 to) const
{
    std::vector<qint16> left;
    QFile file(captureFile_);
    if (from >= to || !file.open(QIODevice::ReadOnly) || !file.seek(std::max<qint64>(from, 0) * 4))
        return left;
    // A negative start is treated as 0: from -100 to 50 reads 50 frames, or 200 bytes. An end
    // beyond the recording just gives a shorter result.
    const QByteArray raw = file.read((to - std::max<qint64>(from, 0)) * 4);
    const auto* samples = reinterpret_cast<const qint16*>(raw.constData());
    left.reserve(std::size_t(raw.size() / 4));
    // Samples alternate left and right, so every second one is kept; the bound leaves out an
    // incomplete last frame.
    for (qint64 i = 0; i + 1 < raw.size() / 2; i += 2)
        left.push_back(samples[i]);
    return left;
}

int AudioSink::capturedPeak(qint64 from, qint64 to) const
{
    int peak = 0;
    for (qint16 sample : captured(from, to))
        peak = std::max(peak, std::abs(int(sample)));
    return peak;
}

bool AudioSink::waitForFrames(qint64 frame, int timeoutMs) const
{
    return waitFor([&] { return capturedFrames() >= frame; }, timeoutMs);
}

qint64 AudioSink::framesOf(const QByteArray& wav)
{
    const auto clip = SoundMix::decodeWav(wav);
    // Takes one decoded sample as one frame; a clip that cannot be decoded has length 0.
    return clip ? qint64(clip->samples.size()) : 0;
}

QList<qint64> AudioSink::soundStarts(const QByteArray& wav, qint64 from) const
{
    QList<qint64> starts;
    const auto clip = SoundMix::decodeWav(wav);
    if (!clip || clip->samples.size() < std::size_t(kSkip + kProbe))
        return starts;
    // A snapshot up to now. A sound still being recorded is found as soon as its probed part is
    // there, which is why waitForSounds() also checks for its end.
    const std::vector<qint16> heard = captured(from, capturedFrames());
    const qint16* probe = clip->samples.data() + kSkip;
    for (std::size_t at = 0; at + kProbe <= heard.size(); ++at) {
        int i = 0;
        // Allows a difference of 4 per sample, and the first larger one ends the try at this
        // offset. The probed part must not be silent, or silence would match it.
        while (i < kProbe && std::abs(int(heard[at + std::size_t(i)]) - int(probe[i])) <= 4)
            ++i;
        if (i == kProbe) {
            // The match lies kSkip frames into the sound, so that is taken off again: from 10000
            // and a match at 3000 give 10000 + 3000 - 529 = 12471.
            starts << from + qint64(at) - kSkip;
            // Jumps over the matched part so that the same stretch is not counted twice.
            at += kProbe;
        }
    }
    return starts;
}

QList<qint64> AudioSink::waitForSounds(const QByteArray& wav, qint64 from, int count, int timeoutMs) const
{
    QList<qint64> starts;
    const qint64 length = framesOf(wav);
    waitFor(
        [&] {
            starts = soundStarts(wav, from);
            // The last sound must be recorded to its full length, not just recognised. The count
            // must be at least 1, because constLast() needs an entry.
            return starts.size() >= count && capturedFrames() >= starts.constLast() + length;
        },
        timeoutMs);
    // After a timeout this is what the last try found, possibly fewer than asked for, so callers
    // have to check the size.
    return starts;
}

// Nothing passed in is owned: the X server, the sink and the course whose folder is shared must
// all outlive this one.
Course::Course(XServer& x, AudioSink* audio, const Course* sharing) : x_(x), audio_(audio), sharing_(sharing)
{
}

Course::~Course()
{
    stop();
}

Course::Course(XServer& x, Launch launch) : x_(x), audio_(nullptr), launch_(std::move(launch))
{
}

bool Course::start()
{
    if (launch_) {
        QProcessEnvironment env = x_.environment();
        // A socket that does not exist keeps the program from reaching the machine's own sound
        // server.
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
        // Applied last, so these values can also replace DISPLAY and PULSE_SERVER.
        for (const QString& name : launch_->environment.keys()) {
            const QString value = launch_->environment.value(name);
            if (value.isEmpty())
                env.remove(name);
            else
                env.insert(name, value);
        }
        QStringList command = launch_->runAs;
        command << launch_->program << launch_->arguments;
        // The first word is what gets started and the rest are its arguments: runAs {a, b},
        // program p and argument q start a with b, p, q. With runAs empty, p starts directly.
        // pid() is the pid of that first process, and windows() searches by it.
        return program_.start(command.takeFirst(), command, env);
    }
    const QString built = QStringLiteral(ORBIKA_BUILT_PROGRAM_DIR);
    // Only an empty folder is filled, so a restart keeps the data the last run left. The first
    // start() must come before any write(), since a file already there would suppress the copy.
    if (!sharing_ && QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty()) {
        QProcess copy;
        // The trailing "/." copies the contents of the folder instead of the folder itself.
        copy.start(QStringLiteral("cp"), {QStringLiteral("-a"), built + QStringLiteral("/."), dir_.path()});
        if (!copy.waitForFinished(60000) || copy.exitCode() != 0)
            return false;
        // Data files lying in the built folder are dropped, so that a first run begins without
        // them.
        for (const char* data : {"konfig.dat", "wyniki.dat", "wyniki.tmp"})
            QFile::remove(dir_.path() + QLatin1Char('/') + QLatin1String(data));
    }
    QProcessEnvironment env = x_.environment();
    if (audio_)
        env = audio_->environment(env);
    else
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    // A sharing course copies nothing and runs from the other's folder, so that course must have
    // been started before.
    return program_.start(folder() + QStringLiteral("/orbika"), arguments_, env);
}

void Course::stop()
{
    program_.stop();
}

QByteArray Course::read(const QString& name) const
{
    QFile file(folder() + QLatin1Char('/') + name);
    // A missing file and an empty one look the same to the caller.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Course::write(const QString& name, const QByteArray& content) const
{
    QFile file(folder() + QLatin1Char('/') + name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

std::vector<Window> Course::windows() const
{
    std::vector<Window> result;
    // Without a running process there is no pid to search by.
    if (!program_.running())
        return result;
    const QStringList ids = x_.run(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                    QString::number(program_.pid())})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& id : ids) {
        const QString shell =
            x_.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        int x = 0, y = 0, w = 0, h = 0;
        for (const QString& line : shell.split(QLatin1Char('\n'))) {
            // Everything after the first "=": "WIDTH=640" gives 640.
            const QString value = line.section(QLatin1Char('='), 1);
            if (line.startsWith(QLatin1String("X=")))
                x = value.toInt();
            else if (line.startsWith(QLatin1String("Y=")))
                y = value.toInt();
            else if (line.startsWith(QLatin1String("WIDTH=")))
                w = value.toInt();
            else if (line.startsWith(QLatin1String("HEIGHT=")))
                h = value.toInt();
        }
        // Drops tiny helper windows, and also a window that closed after the search, whose size
        // stayed 0.
        if (w > 1 && h > 1)
            result.push_back({id, QRect(x, y, w, h)});
    }
    std::sort(result.begin(), result.end(), [](const Window& a, const Window& b) {
        return a.geometry.width() * a.geometry.height() > b.geometry.width() * b.geometry.height();
    });
    return result;
}

std::optional<Window> Course::window(int width, int height) const
{
    // Of several windows with the same size, the first in the list is returned.
    for (const Window& w : windows())
        if (w.geometry.width() == width && w.geometry.height() == height)
            return w;
    return std::nullopt;
}

bool Course::waitForWindow(int width, int height, int timeoutMs) const
{
    return waitFor([&] { return window(width, height).has_value(); }, timeoutMs);
}

bool Course::waitForNoWindow(int width, int height, int timeoutMs) const
{
    // Also true once the program has ended, because windows() is then empty; check running() where
    // that matters.
    return waitFor([&] { return !window(width, height).has_value(); }, timeoutMs);
}

void Course::moveTo(const Window& w, QPoint at) const
{
    // Uses the position stored in w, so a window that moved since has to be looked up again.
    const QPoint p = w.geometry.topLeft() + at;
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
}

void Course::click(const Window& w, QPoint at) const
{
    const QPoint p = w.geometry.topLeft() + at;
    // A small move first, so the window sees the pointer arrive (hover) before the press.
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x() - 2), QString::number(p.y() - 1)});
    // Move and press go in one command, so the button goes down exactly at the target point.
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                                       QStringLiteral("click"), QStringLiteral("1")});
}

void Course::clickCentre(const Window& w, const QRect& hotSpot) const
{
    click(w, hotSpot.center());
}

void Course::raise(const Window& w) const
{
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), w.id});
    // With --sync the call waits for the focus to change, so that keys sent next reach this
    // window.
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), w.id});
}

void Course::key(const QString& keysym) const
{
    // No window id is given, so the key goes to whichever window has the focus, like one from a
    // real keyboard.
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), keysym});
}

void Course::keys(const QString& keysym, int times) const
{
    // A single client sends all the presses, and they have to fit into the 20 seconds run()
    // allows.
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--repeat"), QString::number(times),
                                       QStringLiteral("--delay"), QStringLiteral("8"), keysym});
}

void Course::type(const QString& text) const
{
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("12"), text});
}

QString Course::title(const Window& w) const
{
    return x_.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), w.id}).trimmed();
}

QString Course::output()
{
    // Without an event loop here, the process's pipe is read only when asked.
    while (program_.running() && program_.waitForOutput(50))
        output_ += program_.output();
    // The loop ends after 50 ms of silence or when the program has exited; this last read fetches
    // what is still buffered. The text adds up over restarts of the same course.
    output_ += program_.output();
    return output_;
}

QString Course::artefactDir()
{
    return QStringLiteral(ORBIKA_E2E_ARTEFACTS);
}

QImage Course::screenshot(const QString& name) const
{
    QDir().mkpath(artefactDir());
    const QString path = artefactDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    // Writes the file first and loads it back, so the picture a test judged is the one kept. A
    // name used again overwrites the earlier picture.
    x_.run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    return QImage(path);
}

} // namespace e2e
