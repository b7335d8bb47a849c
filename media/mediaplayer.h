#pragma once
// A media player as the windows use it: holds at most one open file, plays it
// from the start asynchronously and reports the end with notify(). Every
// failure is swallowed: the player then stays silent and the caller goes on.
//
// The kind of file chooses the device. WAV sounds are decoded once and mixed
// into the program's one sound stream (SoundOutput), so a key sound costs
// neither a new stream nor a new decoder. Films of JPEG pictures (the course's
// own) are decoded here into a film view; other films and anything else play
// on the media framework's player (ForeignFilm) drawing into the film view,
// created when first needed, so the framework is loaded only for them.
//
// With no sound device at all a sound plays in silence: the completion notice
// still arrives after the sound's length, so screens that wait for the end of
// a sound work the same way with or without a sound card.

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include "media/mjpegavi.h"

#include <QFile>

#include <cstdint>
#include <memory>
#include <optional>

class ForeignFilm;
class QTimer;
class FilmView;
class QWidget;

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    MediaPlayer(QObject* parent, const QString& name);
    ~MediaPlayer() override;

    // Full path of a WAV or AVI file.
    void setFileName(const QString& fullPath);
    const QString& fileName() const { return fileName_; }
    // Closes the previous file first (cutting off what it still plays). False
    // when the file is missing.
    bool open();
    // Films only: draw into `window` at `rect` (client coordinates).
    void setDisplay(QWidget* window, const QRect& rect);
    // From the beginning of the opened file; notify() follows its end.
    bool play();
    // A sound from its beginning that nobody waits for: no notice follows and
    // the player counts as playing for the sound's length. The next file it
    // opens still cuts the sound off. Its end wakes nobody.
    bool playUnnoticed();
    // Halts playback; the file stays open. No notice follows.
    void stop();
    // Releases the file. Never fails; no notice follows.
    void close();
    bool isOpen() const { return open_; }
    bool isPlaying() const;

signals:
    // The playback of the opened file has come to its end.
    void notify();

private:
    enum class Kind { Sound, Film };

    void startSound(bool reportEnd);
    void retireSound();
    void startFilm();
    void showNextFrame();
    bool ensureFilmPlayer();
    void filmFailed();
    void finished();

    QString fileName_;
    Kind kind_ = Kind::Sound;
    bool open_ = false;
    bool playing_ = false;
    // Sounds: the voice on the sound stream, or the timer standing in for it
    // when there is no sound server.
    std::uint64_t voice_ = 0;
    bool listening_ = false;
    QDeadlineTimer unnoticedEnd_; // the end of a sound played unnoticed
    QTimer* silentEnd_ = nullptr;
    // Films: the course's own (JPEG pictures in an AVI file) decoded here,
    // frame by frame on a timer; any other on a media player.
    std::optional<MjpegAvi::Index> frames_;
    QFile framesFile_;
    std::size_t nextFrame_ = 0;
    QTimer* frameTimer_ = nullptr;
    std::unique_ptr<ForeignFilm> film_;
    QPointer<FilmView> video_;
};

// Opens `relativeFile` of the program folder on `player` and plays it; any
// failure is swallowed.
void playFile(MediaPlayer& player, const QString& relativeFile);

// Fire-and-forget sound of the message window: a later call replaces a sound
// still playing; a missing file plays the desktop's own default sound
// instead (the freedesktop sound theme's bell, or the system bell).
void PlaySoundAsync(const QString& relativeFile);

// The desktop's default sound file, or an empty string when no sound theme is
// installed.
QString desktopDefaultSound();

// Plays a film on `player` into `window` at the given rectangle.
void PlayFilm(MediaPlayer& player, const QString& relativeFile, QWidget* window, int left, int top, int width,
              int height);
