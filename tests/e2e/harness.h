#pragma once
// The end-to-end harness: the built course in a fresh copy of its program
// folder, under a real X server (Xvfb) with a Polish keyboard map and a null
// audio sink, driven only by real input events (xdotool) at the positions of
// the layout tables. Every process it starts is ended by PID.

#include "support/headless.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace e2e {

// Polls `condition` every 50 ms until it holds; `timeoutMs` is only an upper
// bound that turns a fault into a failure instead of a hang.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 30000);

// A child process ended (SIGTERM, then SIGKILL) when the object goes.
class Child {
public:
    Child() = default;
    ~Child();
    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& env);
    void stop();
    qint64 pid() const;
    bool running() const;
    // How the program ended: its exit code or the signal that ended it.
    QString ending() const;
    QString output();
    bool waitForOutput(int timeoutMs);

private:
    std::unique_ptr<QProcess> process_;
};

// Xvfb on a free display number, started with -noreset so the lock-key state
// survives clients coming and going; keyboard map "pl".
class XServer {
public:
    bool start();
    const QString& display() const { return display_; }
    // Runs an X client (xdotool, setxkbmap, import) on this display.
    QString run(const QString& program, const QStringList& arguments, bool* ok = nullptr) const;
    QProcessEnvironment environment() const;

private:
    std::unique_ptr<XvfbServer> server_;
    QString display_;
};

// PulseAudio with one null sink, private to the test; parec records its monitor.
class AudioSink {
public:
    bool start();
    QProcessEnvironment environment(QProcessEnvironment base) const;
    bool startCapture();
    // Stops the capture and returns the peak absolute sample seen after `skipMs`.
    int stopCapture(int skipMs = 0);
    // The playback streams of `application` on the server, each "corked" or
    // "running" (pactl list sink-inputs).
    QStringList streamStates(const QString& application) const;

    // While capturing: frames recorded so far (the sink's own clock paces
    // them, however busy the machine is), and the left channel's samples.
    qint64 capturedFrames() const;
    std::vector<qint16> captured(qint64 from, qint64 to) const;
    int capturedPeak(qint64 from, qint64 to) const;
    // Waits until the recording holds `frame`.
    bool waitForFrames(qint64 frame, int timeoutMs = 60000) const;
    // Where the recording after `from` holds the sound of `wav` (a WAV file's
    // bytes) sample for sample, from 12 ms into it (past the fade of a sound
    // it cuts off): the frames where those sounds start.
    QList<qint64> soundStarts(const QByteArray& wav, qint64 from) const;
    // Waits until `count` such sounds have been recorded, each whole; their starts.
    QList<qint64> waitForSounds(const QByteArray& wav, qint64 from, int count, int timeoutMs = 60000) const;
    // The length of `wav` in frames.
    static qint64 framesOf(const QByteArray& wav);

private:
    QTemporaryDir runtime_;
    Child server_;
    std::unique_ptr<QProcess> captureProcess_;
    QString captureFile_;
};

struct Window {
    QString id;
    QRect geometry;
};

// A course started otherwise than from a fresh copy of the built program
// folder: an installed copy, run by another account, with arguments.
struct Launch {
    QString program;
    QStringList arguments;
    QStringList runAs;               // the command that runs the program, e.g. setpriv and its options
    QProcessEnvironment environment; // set on top of the display's; an empty value removes the variable
};

// The course started from a fresh copy of the built program folder; with
// `sharing`, a second copy started from another course's folder (the two then
// share their data files); or as `Launch` says.
class Course {
public:
    explicit Course(XServer& x, AudioSink* audio = nullptr, const Course* sharing = nullptr);
    Course(XServer& x, Launch launch);
    ~Course();
    bool start();
    void stop();
    // The arguments the next start() gives a course from a program folder.
    void setArguments(const QStringList& arguments) { arguments_ = arguments; }
    bool running() const { return program_.running(); }
    qint64 pid() const { return program_.pid(); }
    QString folder() const { return sharing_ ? sharing_->folder() : dir_.path(); }
    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& content) const;

    // Visible windows of the course, largest first.
    std::vector<Window> windows() const;
    // The visible window of exactly this size.
    std::optional<Window> window(int width, int height) const;
    bool waitForWindow(int width, int height, int timeoutMs = 30000) const;
    bool waitForNoWindow(int width, int height, int timeoutMs = 30000) const;

    // Real input at a point of a window (client coordinates).
    void click(const Window& w, QPoint at) const;
    void clickCentre(const Window& w, const QRect& hotSpot) const;
    // Brings a window above the others and gives it the keyboard (there is no
    // window manager, and the course sets the focus itself whenever it shows a window).
    void raise(const Window& w) const;
    void moveTo(const Window& w, QPoint at) const;
    void key(const QString& keysym) const;
    void keys(const QString& keysym, int times) const;
    void type(const QString& text) const;

    // The title of a window.
    QString title(const Window& w) const;
    // What the program printed so far (standard output and error).
    QString output() const;
    // Whether the program runs (or how it ended), its visible windows and
    // the end of what it printed: said when a wait for a window fails.
    QString state() const;

    // A screenshot of the whole screen, kept as a test artefact.
    QImage screenshot(const QString& name) const;
    static QString artefactDir();

private:
    XServer& x_;
    AudioSink* audio_;
    std::optional<Launch> launch_;
    const Course* sharing_ = nullptr;
    QTemporaryDir dir_;
    mutable Child program_;
    mutable QString output_;
    QStringList arguments_;
};

// The one shape of `shapes` whose key outline (at its layout 1 place) shows
// on the exercise screen in `shot`; 0 when none shows, -1 when several do.
int outlinedShape(const QImage& shot, const Window& exercise, std::initializer_list<int> shapes);

// Waits until the exercise screen shows exactly one outline among `shapes`
// (a run started shows its first target); that shape, or 0.
int waitForOneOutline(const Course& course, const Window& exercise, std::initializer_list<int> shapes,
                      const QString& step, int timeoutMs = 30000);

// Whether the exercise screen at `topLeft` in `shot` shows the Caps Lock
// notice: its red strip above the keyboard.
bool capsLockNoticeShown(const QImage& shot, QPoint topLeft);

// A short random token for artefact file names within one run.

} // namespace e2e
