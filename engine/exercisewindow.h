#pragma once
// The exercise screen: all 24 exercises run here, one at a time.

#include "engine/exerciserun.h"
#include "engine/typedkey.h"
#include "results/message.h"
#include "settings/learner.h"
#include "settings/settingsrecord.h"

#include <QWidget>
#include <array>
#include <memory>

class CuePlayer;
class Gauge;
class HotSpot;
class HoverTable;
class KeyMissMarks;
class MediaPlayer;
class QPainterPath;
class Picture;
class QMovie;
class QTimer;
class RandomSource;
class Shape;
class TextLabel;
class TitleBar;

class ExerciseWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExerciseWindow(QWidget* parent = nullptr);
    ~ExerciseWindow() override;

    // Prepares exercise `exercise` (1..24) before the screen is shown: an idle
    // run of it, the keyboard, outlines, lock keys and colours as konfig.dat
    // asks, and the title with the copy's learner. Opening again starts afresh.
    // A picture that cannot be loaded throws IoError and the opening stops.
    void open(int exercise);

    // START / STOP: starts a run, or abandons the one under way (a click from
    // code: every call counts; the learner's presses go through startStopPressed).
    void startStopClicked();
    // Each applies what the run answers to the screen: a typed key (its
    // Windows-1250 byte) and a tick of the run clock.
    void keyTyped(unsigned char c);
    void clockTicked();
    // The text-set draw of exercises 21..24.
    void drawClicked();
    // The key feedback of the settings: the right key's click or the wrong
    // key's sound, each only when the settings switch it on.
    void playKeySound(bool right);

    const ExerciseState& state() const { return run_.state(); }
    bool running() const { return run_.running(); }
    // The key outlines are shown only while the settings ask for the keyboard preview.
    bool keyboardPreviewOn() const { return keyboardPreviewOn_; }
    void setKeyboardPreviewOn(bool on) { keyboardPreviewOn_ = on; }
    const SettingsRecord& settings() const { return settings_; }
    // The copy's learner, named in the title. Without one the screen keeps a
    // learner of its own.
    void setLearner(const Learner& learner) { learner_ = &learner; }
    // Draws of the drills; tests put a scripted source here.
    void setRandomSource(std::unique_ptr<RandomSource> random);

    // The outline control ShapeN (N = 10..61, 66), or nullptr.
    Shape* outline(int shapeNumber) const;

    // The Polish letters the keyboard layout in use cannot type (empty: all
    // are there). An exercise that asks for any of them says so on its board
    // until START.
    void setMissingLetters(const QString& missing);
    // Runs wait for the class server: a short line above the keyboard says
    // they will be sent later.
    void setClassNotice(bool shown);
    const QString& missingLetters() const { return missingLetters_; }

    // Caps Lock as the screen last saw it (switching it off, a key press,
    // the Caps Lock key): while it is on, keys count as if it were off and
    // a notice asks the learner to switch it off.
    bool capsLockOn() const { return capsLockOn_; }
    static QString capsLockNotice();

signals:
    // The About icon was clicked.
    void aboutRequested();
    // The run ended (finished, abandoned or over the time limit): the course
    // has it recorded, then shown on the message window.
    void runEnded(const Message& message);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // The screen has no controls to move between: Tab is a typed key like any other.
    bool focusNextPrevChild(bool) override { return false; }
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void createControls();
    void connectControls();
    // A press on START / STOP: the second press of a double click that
    // started the run is ignored (ExerciseRun::ignoresPress).
    void startStopPressed(std::optional<ExerciseRun::Press> press);
    // Hides every key outline.
    void hideOutlines();
    // The steps of open(): the exercise's board and letters, then what
    // konfig.dat says (keyboard picture, outline places, lock keys, colours).
    void selectExercise(int exercise);
    void applySettings();
    // The controls of an idle screen.
    void resetScreen();
    void prepareTextDrill();
    // Outlines, sound, error count, target and text lines of one answer of the run.
    void applyAnswer(const ExerciseRun::Answer& answer);
    void showVerdict(const Scoring::Verdict& verdict);
    // Shows (only while the preview is on) or hides one outline; shape 47
    // stands for the Enter key, outlined by showEnterOutline.
    void showOutline(int shapeNumber, bool shown);
    // Enter: the one-row Shape47 when the backslash key sits above it (its
    // outline Shape60 is 50 px wide), otherwise the L-shaped enterOutline_.
    void showEnterOutline();
    // Escape, a second START / STOP press and the time limit: reset and report.
    void endRunEarly(MessageMode mode);
    void openMessageWindow(MessageMode mode, const QString& grade, const QString& precision, const QString& speed);
    // The layout notice: shown while the screen is idle and the exercise
    // needs a letter the layout lacks.
    void updateLayoutNotice();
    // Caps Lock as a key press carries it, noted for the notice.
    TypedKey::CapsLock capsLockOf(const QKeyEvent& event);
    // Caps Lock as the display says now, where it can say.
    void readCapsLock();
    void setCapsLockOn(bool on);
    // konfig.dat asks for Caps Lock off: tried once the screen has the
    // keyboard (a compositor sets its own lock state on a window that takes
    // focus), then read back.
    void switchCapsLockOff();
    // After a finished run: the keys it missed, marked on the keyboard.
    void markMissedKeys();
    // The outline of one key as the marks draw it, in window coordinates.
    QPainterPath keyShape(int shapeNumber) const;
    // What leaving the screen tidies up, however it is closed.
    void leave();
    void backToMenuClicked();
    // The drawn number is written once the draw's animation has started.
    void drawDisplayTicked();
    // The draw's sound has ended: the drawn number replaces the animation.
    void drawSoundEnded();
    // Opens a file on the key player. A draw's sound it cuts short counts as
    // ended (drawSoundEnded).
    bool openOnKeyPlayer(const QString& file);
    // The number of a draw whose display is not written yet, written now.
    void writePendingDrawnNumber();
    // Nothing of a draw runs on unseen: the animation and the number's timer
    // stop with a reset and when the screen is left or hidden.
    void stopDrawAnimation();

    ExerciseRun run_;
    SettingsRecord settings_;
    bool keyboardPreviewOn_ = true;
    QString exerciseLetters_; // the Polish letters the selected exercise asks for
    QString missingLetters_;
    const Learner* learner_ = nullptr;
    Learner ownLearner_;
    bool capsLockOn_ = false;
    bool capsLockOffPending_ = false; // opened with CapsLockOff, the keyboard not had yet

    Picture* background_ = nullptr;
    TextLabel* title_ = nullptr;
    TitleBar* titleBar_ = nullptr; // help, About and back to the menu
    Picture* keyboard_ = nullptr;
    Picture* enterOutline_ = nullptr;
    Shape* board_ = nullptr;
    Picture* boardShadowBelow_ = nullptr;
    Picture* boardShadowRight_ = nullptr;
    TextLabel* target_ = nullptr;
    std::array<TextLabel*, 6> textLines_{};
    Picture* lessonBoard_ = nullptr;
    Gauge* progress_ = nullptr;
    Gauge* errors_ = nullptr;
    TextLabel* errorCount_ = nullptr;
    HotSpot* startStop_ = nullptr;
    Picture* startStopArrow_ = nullptr;
    Picture* resultsHeader_ = nullptr;
    TextLabel* speed_ = nullptr;
    TextLabel* precision_ = nullptr;
    TextLabel* grade_ = nullptr;
    TextLabel* comment_ = nullptr;
    Picture* drawPanel_ = nullptr;
    TextLabel* textSetNumber_ = nullptr;
    Picture* drawAnimation_ = nullptr;
    QMovie* drawAnimationMovie_ = nullptr;
    HotSpot* draw_ = nullptr;
    Picture* drawHighlight_ = nullptr;
    QTimer* runClock_ = nullptr;
    QTimer* drawDisplay_ = nullptr;
    bool drawSounding_ = false; // the draw's sound plays, its end not yet seen
    MediaPlayer* keySounds_ = nullptr; // the key feedback and the draw's sound
    CuePlayer* cues_ = nullptr;
    HoverTable* hover_ = nullptr;
    TextLabel* layoutNotice_ = nullptr;
    TextLabel* classNotice_ = nullptr;
    TextLabel* capsLockNotice_ = nullptr;
    KeyMissMarks* missMarks_ = nullptr;
    std::array<Shape*, 67> outlines_{}; // indexed by shape number
};
