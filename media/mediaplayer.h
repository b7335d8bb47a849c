#pragma once
// A media player as the windows use it: holds at most one open file, plays it
// from the start asynchronously and reports the end with notify(). Every
// failure is swallowed: the player then stays silent and the caller goes on.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class QMediaPlayer;
class QAudioOutput;
class QVideoWidget;
class QWidget;

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    MediaPlayer(QObject* parent, const QString& name);
    ~MediaPlayer() override;

    // Full path of a WAV or AVI file.
    void setFileName(const QString& fullPath);
    const QString& fileName() const { return fileName_; }
    // Closes the previous file first. False when the file is missing.
    bool open();
    // Films only: draw into `window` at `rect` (client coordinates).
    void setDisplay(QWidget* window, const QRect& rect);
    // From the beginning of the opened file; notify() follows the end.
    bool play();
    void stop();
    void close();
    bool isOpen() const { return open_; }
    bool isPlaying() const;

signals:
    // The playback of the opened file has ended (or could not go on).
    void notify();

private:
    void ensurePlayer();
    void startWhenLoaded();

    QString fileName_;
    bool open_ = false;
    bool playRequested_ = false;
    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QPointer<QVideoWidget> video_;
};

// Fire-and-forget sound of the message window: a later call replaces a sound
// still playing; a missing file plays the course's default sound instead.
void PlaySoundAsync(const QString& relativeFile);

// Plays a film on `player` into `window` at the given rectangle.
void PlayFilm(MediaPlayer& player, const QString& relativeFile, QWidget* window, int left, int top, int width,
              int height);
