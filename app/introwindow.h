#pragma once
// The intro screen: black over the whole screen, the course's film in the
// middle, then the hand-over to the main menu. It is the application's main
// window and stays behind everything, grey and disabled, until the end.

#include <QWidget>

class MediaPlayer;
class QTimer;

class IntroWindow : public QWidget {
    Q_OBJECT
public:
    explicit IntroWindow(QWidget* parent = nullptr);

    // The hand-over to the main menu: runs once, on the first key, click or
    // the end of the film.
    void endIntro();
    bool introEnded() const { return introEnded_; }

signals:
    // The intro is over and has become the backdrop: the main menu takes over.
    void ended();

protected:
    bool event(QEvent* event) override;
    QPaintEngine* paintEngine() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void activated();
    // The pause before the film is over: the pointer comes back, the film starts.
    void startDelayEnded();
    // Plays the intro film into the middle of the screen.
    void playFilm();
    void becomeBackdrop();

    QTimer* startDelay_ = nullptr;
    MediaPlayer* film_ = nullptr;

    bool introEnded_ = false;
    bool activationHidPointer_ = false;
    // The X server paints the backdrop: the window has no surface of its own.
    bool paintedByServer_ = false;
};
