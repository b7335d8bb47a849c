/*
 * Starts and stops the private servers a test runs against, and turns the recorded sound into
 * frames a test can place in time. HeadlessEnvironment starts the sound server, then the X server,
 * and sets the variables Qt reads when the application object is built, so it has to be built
 * first. The reasons the servers give for not starting together become the skip reason. A capture
 * runs parec into a pipe; a reader thread fills samples_ and chunks_ under mutex_, and the query
 * methods read them under the same lock.
 */
#include "support/headless.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Set by the HeadlessEnvironment constructor; current() needs one to have been built.
HeadlessEnvironment* currentEnvironment = nullptr;

// Ends a process we started, by its id: politely first.
void endProcess(pid_t pid)
{
    // A server that never started has the id 0. kill() would take 0 as our own process group and
    // -1 as every process we may signal.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    // 100 turns of 20 ms give about two seconds before SIGKILL.
    for (int i = 0; i < 100; ++i) {
        // waitpid reaps a child of ours. A daemonized server is not our child, so there waitpid
        // fails and ESRCH from signal 0 tells that it is gone.
        if (::waitpid(pid, nullptr, WNOHANG) == pid || (::kill(pid, 0) != 0 && errno == ESRCH))
            return;
        QThread::msleep(20);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

} // namespace

XvfbServer::XvfbServer()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        failure_ = QStringLiteral("Xvfb is not installed");
        return;
    }
    process_ = std::make_unique<QProcess>();
    // -displayfd: the server picks a free display number and writes it to stdout.
    process_->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    if (!process_->waitForStarted(30000)) {
        failure_ = QStringLiteral("Xvfb does not start");
        return;
    }
    QByteArray out;
    // The number may arrive in pieces, so reading goes on to the newline; the 60 seconds bound
    // each wait, not the whole loop.
    while (!out.contains('\n') && process_->waitForReadyRead(60000))
        out += process_->readAllStandardOutput();
    const QByteArray number = out.trimmed();
    if (number.isEmpty()) {
        failure_ = QStringLiteral("Xvfb gave no display number");
        return;
    }
    // Set last, as isRunning() goes by it: each return above leaves it empty. "99" becomes ":99".
    display_ = QLatin1Char(':') + QString::fromLatin1(number);
}

XvfbServer::~XvfbServer()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        endProcess(static_cast<pid_t>(process_->processId()));
        process_->waitForFinished(2000);
    }
}

qint64 XvfbServer::pid() const
{
    return process_ ? process_->processId() : 0;
}

NullAudioSink::NullAudioSink()
{
    if (QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty()) {
        failure_ = QStringLiteral("parec is not installed");
        return;
    }
    // Mode 0700: a runtime folder has to be closed to other users.
    QFile::setPermissions(runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Every client of this process (Qt's audio, parec) finds the server here.
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    // PULSE_SERVER would lead clients to another server in spite of the runtime folder, and
    // PULSE_SINK to another sink than the recorded one.
    qunsetenv("PULSE_SERVER");
    qunsetenv("PULSE_SINK");
    const QString pipewire = qEnvironmentVariable("ORBIKA_TEST_PIPEWIRE");
    if (!pipewire.isEmpty())
        startPipeWire(pipewire);
    else
        startPulseAudio();
}

void NullAudioSink::startPulseAudio()
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulseaudio.isEmpty()) {
        failure_ = QStringLiteral("pulseaudio is not installed");
        return;
    }
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    // A single null sink without rewinds: recordings keep every chunk. (A
    // sink that rewinds, for measuring only: ORBIKA_TEST_SINK_REWINDS=1.)
    const bool rewinds = qEnvironmentVariableIntValue("ORBIKA_TEST_SINK_REWINDS") == 1;
    // -n skips the default script, so only the modules named here are loaded at the start. With
    // --daemonize=yes the started process ends once the daemon is up or has failed: its exit code
    // tells the result, and the daemon's own id has to come from the pid file.
    server.start(pulseaudio, {QStringLiteral("-n"), QStringLiteral("--daemonize=yes"),
                              QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                              QStringLiteral("--use-pid-file=yes"),
                              QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1"),
                              rewinds ? QStringLiteral("--load=module-null-sink sink_name=test_sink")
                                      : QStringLiteral("--load=module-null-sink sink_name=test_sink norewinds=1")});
    if (!server.waitForFinished(60000) || server.exitCode() != 0) {
        failure_ = QStringLiteral("pulseaudio does not start: ") + QString::fromLocal8Bit(server.readAll());
        return;
    }
    QFile pidFile(runtime_.path() + QStringLiteral("/pulse/pid"));
    if (!pidFile.open(QIODevice::ReadOnly)) {
        failure_ = QStringLiteral("pulseaudio wrote no pid file");
        return;
    }
    pid_ = pidFile.readAll().trimmed().toLongLong();
    serverPids_ = {pid_};
}

void NullAudioSink::startPipeWire(const QString& unpacked)
{
    if (!QFile::exists(unpacked + QStringLiteral("/.complete"))) {
        failure_ = QStringLiteral("PipeWire is not unpacked in %1 (scripts/pipewire-unpack.sh)").arg(unpacked);
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty()) {
        failure_ = QStringLiteral("dbus-daemon or pactl is not installed");
        return;
    }
    pipeWire_ = true;
    const QByteArray script = QByteArrayLiteral(ORBIKA_SOURCE_DIR "/scripts/pipewire-server.sh");
    const QByteArray root = unpacked.toLocal8Bit();
    const QByteArray runtime = runtime_.path().toLocal8Bit();
    // These pointers borrow from the three byte arrays above, which must live until posix_spawn
    // returns.
    const char* args[] = {script.constData(), root.constData(), runtime.constData(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, script.constData(), nullptr, nullptr, const_cast<char**>(args), environ) != 0) {
        failure_ = QStringLiteral("cannot run ") + QString::fromLocal8Bit(script);
        return;
    }
    pid_ = pid;
    // The script writes the servers' ids once the sink is the default one; a
    // minute only bounds a server that never comes up.
    QFile pidFile(runtime_.path() + QStringLiteral("/servers.pid"));
    // Waiting ends when the pid file appears, and fails when time runs out or the script ends
    // first. WNOHANG lets waitpid look for that without blocking.
    for (QDeadlineTimer deadline(60000); !pidFile.exists();) {
        if (deadline.hasExpired() || ::waitpid(pid, nullptr, WNOHANG) == pid) {
            if (deadline.hasExpired())
                endProcess(pid);
            // Zero makes isRunning() false and keeps the destructor from signalling an id that is
            // no longer ours.
            pid_ = 0;
            failure_ = QStringLiteral("PipeWire does not start (logs in %1)").arg(runtime_.path());
            // The failure text points to the logs, so the folder has to outlive this object.
            runtime_.setAutoRemove(false);
            return;
        }
        QThread::msleep(20);
    }
    if (!pidFile.open(QIODevice::ReadOnly))
        return;
    // The D-Bus daemon is not a sound server; pipewire, wireplumber and
    // pipewire-pulse all are.
    const QList<QByteArray> lines = pidFile.readAll().split('\n');
    // Starts at 1 to pass over the D-Bus daemon's line. "11\n12\n13\n" gives 12 and 13; the empty
    // piece after the last newline converts to 0 and is dropped.
    for (int i = 1; i < lines.size(); ++i)
        if (const qint64 server = lines[i].trimmed().toLongLong(); server > 0)
            serverPids_ << server;
}

NullAudioSink::~NullAudioSink()
{
    // The recorder goes before its server. This also joins the reader thread: destroying a
    // std::thread that is still joinable ends the program.
    stopCapture();
    endProcess(static_cast<pid_t>(pid_));
}

QString NullAudioSink::runtimeDir() const
{
    return runtime_.path();
}

bool NullAudioSink::startCapture()
{
    // Refused while a capture runs, since assigning to reader_ while it holds a thread would end
    // the program.
    if (!isRunning() || capturePid_ > 0)
        return false;
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // readLoop() relies on this format: 16-bit mono makes two bytes one frame, low byte first. The
    // rate must equal kRate, or the conversions between frames and times go wrong.
    const char* args[] = {"parec", "--latency-msec=10", "--device=test_sink.monitor", "--format=s16le",
                          "--rate=44100", "--channels=1", nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "parec", &actions, nullptr, const_cast<char**>(args), environ);
    // Our copy of the write end is closed next: while it stayed open, the reader would see no end
    // of file after parec ends.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return false;
    }
    capturePid_ = pid;
    // The thread owns the read end from here on and closes it when its loop ends.
    reader_ = std::thread([this, fd = fds[0]] { readLoop(fd); });
    // Recording has begun once the first chunk of (silent) sound arrived; a
    // minute is only the bound that turns a recorder that never starts into
    // a failure.
    for (QDeadlineTimer deadline(60000); frameCount() == 0 && !deadline.hasExpired();)
        QThread::msleep(20);
    return frameCount() > 0;
}

void NullAudioSink::stopCapture()
{
    if (capturePid_ <= 0)
        return;
    // Ending parec closes the write end of the pipe, so the blocked read() returns 0 and the
    // thread finishes. Joining before that would wait without end.
    endProcess(capturePid_);
    capturePid_ = 0;
    if (reader_.joinable())
        reader_.join();
}

void NullAudioSink::readLoop(int fd)
{
    char buffer[4096];
    // A read may stop in the middle of a sample. Its low byte then waits here for the next read;
    // -1 means none is waiting.
    qint64 pendingByte = -1;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        // Taken before the lock, so that waiting for a query does not make the chunk look later.
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(mutex_);
        ssize_t i = 0;
        if (pendingByte >= 0) {
            samples_.push_back(static_cast<qint16>((static_cast<quint8>(buffer[0]) << 8) | pendingByte));
            pendingByte = -1;
            i = 1;
        }
        // The bytes 0x34, 0x12 give 0x1234, or 4660. Without the quint8 casts a negative low byte
        // would overwrite the high one with its sign bits.
        for (; i + 1 < n; i += 2)
            samples_.push_back(static_cast<qint16>((static_cast<quint8>(buffer[i + 1]) << 8) |
                                                   static_cast<quint8>(buffer[i])));
        // Five bytes with none pending give two samples and leave the fifth for later.
        if (i < n)
            pendingByte = static_cast<quint8>(buffer[i]);
        // endFrame is one past the chunk's last frame. Neither field ever decreases from chunk to
        // chunk, which the binary searches below need.
        chunks_.push_back({static_cast<qint64>(samples_.size()), now});
    }
    ::close(fd);
}

qint64 NullAudioSink::frameCount() const
{
    std::lock_guard lock(mutex_);
    return static_cast<qint64>(samples_.size());
}

qint64 NullAudioSink::frameAt(Clock::time_point time) const
{
    std::lock_guard lock(mutex_);
    if (chunks_.empty())
        return 0;
    // The last chunk that had arrived by then, and the frames played since.
    auto after = std::upper_bound(chunks_.begin(), chunks_.end(), time,
                                  [](Clock::time_point t, const Chunk& c) { return t < c.arrived; });
    if (after == chunks_.begin())
        return 0;
    const Chunk& last = *(after - 1);
    const auto since = std::chrono::duration<double>(time - last.arrived).count();
    // If the last chunk ended at frame 44100 and arrived 0.5 s before `time`, the result is 44100
    // + 22050 = 66150. It may lie beyond frameCount().
    return last.endFrame + static_cast<qint64>(since * kRate);
}

NullAudioSink::Clock::time_point NullAudioSink::timeOf(qint64 frame) const
{
    std::lock_guard lock(mutex_);
    // Finds the first chunk that ends after the frame: with ends 441 and 882, frame 441 belongs to
    // the second.
    auto chunk = std::upper_bound(chunks_.begin(), chunks_.end(), frame,
                                  [](qint64 f, const Chunk& c) { return f < c.endFrame; });
    // A frame not recorded yet gets the newest chunk's arrival, or the present time when there are
    // no chunks.
    if (chunk == chunks_.end())
        return chunks_.empty() ? Clock::now() : chunks_.back().arrived;
    // A frame reached us with its chunk; the frames after it in the chunk were
    // played later, so it was played that much earlier than the chunk arrived.
    const double earlier = static_cast<double>(chunk->endFrame - frame) / kRate;
    // Frame 441 in a chunk ending at 882 is 441 / 44100 s, or 10 ms, before the arrival.
    return chunk->arrived - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(earlier));
}

qint64 NullAudioSink::firstLoudFrame(qint64 from, qint64 to, int threshold) const
{
    std::lock_guard lock(mutex_);
    to = std::min<qint64>(to, static_cast<qint64>(samples_.size()));
    // The range is cut to what is recorded. Widening to int gives -32768 its magnitude 32768,
    // which qint16 cannot hold.
    for (qint64 i = std::max<qint64>(from, 0); i < to; ++i)
        if (std::abs(int(samples_[static_cast<std::size_t>(i)])) >= threshold)
            return i;
    return -1;
}

int NullAudioSink::peak(qint64 from, qint64 to) const
{
    std::lock_guard lock(mutex_);
    to = std::min<qint64>(to, static_cast<qint64>(samples_.size()));
    // Stays 0 for an empty range, the same as for silence.
    int best = 0;
    for (qint64 i = std::max<qint64>(from, 0); i < to; ++i)
        best = std::max(best, std::abs(int(samples_[static_cast<std::size_t>(i)])));
    return best;
}

std::vector<qint16> NullAudioSink::samples(qint64 from, qint64 to) const
{
    std::lock_guard lock(mutex_);
    from = std::max<qint64>(from, 0);
    to = std::min<qint64>(to, static_cast<qint64>(samples_.size()));
    // Cutting can leave the range empty or reversed, and a vector cannot be built from reversed
    // iterators.
    if (to <= from)
        return {};
    return {samples_.begin() + from, samples_.begin() + to};
}

HeadlessEnvironment::HeadlessEnvironment(bool display, bool audio)
{
    currentEnvironment = this;
    QStringList missing;
    if (audio) {
        audio_ = std::make_unique<NullAudioSink>();
        if (!audio_->isRunning())
            missing << audio_->failure();
    }
    if (display) {
        x_ = std::make_unique<XvfbServer>();
        if (x_->isRunning()) {
            qputenv("DISPLAY", x_->display().toLocal8Bit());
            qputenv("QT_QPA_PLATFORM", "xcb");
        } else {
            missing << x_->failure();
        }
    }
    // The application must start without an X server too, so that a sound-only test can run and a
    // test lacking its display can reach its skip.
    if (!display || !x_->isRunning())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Empty when all that was asked for runs; two failures read like "parec is not installed; Xvfb
    // is not installed".
    skipReason_ = missing.join(QStringLiteral("; "));
}

HeadlessEnvironment& HeadlessEnvironment::current()
{
    return *currentEnvironment;
}
