/*
 * Plays one opened file at a time: a WAV on the shared sound stream, a film on a frame timer here
 * or through ForeignFilm. open() has to succeed before play(), and setDisplay() goes between the
 * two because it ignores a player without an open film. The end of a sound, of the frame timer or
 * of the foreign film arrives at finished(), which emits notify() only while playing_ is set. The
 * free functions at the end chain these calls for callers that need no result.
 */
#include "media/mediaplayer.h"

#include "common/programfolder.h"
#include "media/filmview.h"
#include "media/foreignfilm.h"
#include "media/soundoutput.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Goes by the extension alone, so BELL.WAV is a sound while the desktop's bell.oga takes the film
// way.
bool isSound(const QString& path)
{
    return path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
}

// Decoded sounds, shared by every player (user-interface thread only).
SoundMix::ClipCache& clips()
{
    static SoundMix::ClipCache cache;
    return cache;
}

} // namespace

MediaPlayer::MediaPlayer(QObject* parent, const QString& name) : QObject(parent)
{
    setObjectName(name);
}

MediaPlayer::~MediaPlayer()
{
    // Cuts off the voice on the shared stream, which does not belong to this player and would
    // outlast it.
    close();
}

void MediaPlayer::setFileName(const QString& fullPath)
{
    fileName_ = fullPath;
}

bool MediaPlayer::open()
{
    // Comes before the checks, so a failed open leaves the player closed instead of on the
    // previous file.
    close();
    const QFileInfo info(fileName_);
    if (fileName_.isEmpty() || !info.isFile())
        return false;
    kind_ = isSound(fileName_) ? Kind::Sound : Kind::Film;
    open_ = true;
    return true;
}

void MediaPlayer::startSound(bool reportEnd)
{
    const std::shared_ptr<const SoundMix::Clip> clip = clips().load(fileName_);
    if (!clip) {
        playing_ = false; // not a sound we can play: silence, no notice
        return;
    }
    SoundOutput& output = SoundOutput::instance();
    if (!reportEnd) {
        if (output.available())
            voice_ = output.play(clip, false);
        // Set with or without a voice, so isPlaying() holds for the clip's length. A clip under 45
        // samples rounds to 0 ms, hence the minimum of 1.
        unnoticedEnd_.setRemainingTime(std::max(1, clip->durationMs()));
        return;
    }
    if (output.available()) {
        // One connection serves all later sounds; without the flag each play would add another.
        if (!listening_) {
            listening_ = true;
            connect(&output, &SoundOutput::ended, this, [this](SoundMix::Mixer::Voice voice) {
                // The signal carries the voices of all players, and a replaced sound may still
                // report its end late.
                if (voice != voice_)
                    return;
                // Cleared before finished(): a slot on notify() may start the next sound, whose
                // voice must not be wiped afterwards.
                voice_ = 0;
                finished();
            });
        }
        voice_ = output.play(clip);
        if (voice_)
            return;
    }
    // Played in silence: the notice comes after the sound's length.
    if (!silentEnd_) {
        silentEnd_ = new QTimer(this);
        silentEnd_->setSingleShot(true);
        connect(silentEnd_, &QTimer::timeout, this, &MediaPlayer::finished);
    }
    silentEnd_->start(std::max(1, clip->durationMs()));
}

void MediaPlayer::retireSound()
{
    // Asks for the existing output only, so stopping never creates one, not even after it was
    // destroyed at exit.
    if (!voice_)
        return;
    if (SoundOutput* output = SoundOutput::existing())
        output->stop(voice_);
    voice_ = 0;
}

bool MediaPlayer::ensureFilmPlayer()
{
    if (film_)
        return true;
    // The callbacks may capture this because the player owns film_. A null result is not
    // remembered: the next film tries again.
    film_ = ForeignFilm::create({[this](QImage frame) {
                                     if (video_)
                                         video_->showImage(std::move(frame));
                                 },
                                 [this] { finished(); }, [this] { filmFailed(); }});
    return film_ != nullptr;
}

void MediaPlayer::filmFailed()
{
    // Not a film we can play: nothing is drawn, no notice follows.
    playing_ = false;
    if (video_)
        video_->hide();
}

void MediaPlayer::startFilm()
{
    frames_ = MjpegAvi::read(fileName_);
    if (frames_) {
        framesFile_.close();
        framesFile_.setFileName(fileName_);
        if (framesFile_.open(QIODevice::ReadOnly)) {
            if (video_)
                video_->clear(); // no last frame of the previous film
            if (!frameTimer_) {
                frameTimer_ = new QTimer(this);
                frameTimer_->setTimerType(Qt::PreciseTimer);
                connect(frameTimer_, &QTimer::timeout, this, &MediaPlayer::showNextFrame);
            }
            nextFrame_ = 0;
            frameTimer_->start(frames_->frameMs);
            // The first picture does not wait for a tick. Three pictures at 40 ms appear at 0, 40
            // and 80 ms, and the tick at 120 ms reports the end.
            showNextFrame();
            return;
        }
        frames_.reset();
    }
    if (!ensureFilmPlayer()) {
        filmFailed();
        return;
    }
    if (video_)
        video_->clear(); // no last frame of the previous film
    film_->play(fileName_);
}

void MediaPlayer::showNextFrame()
{
    if (!frames_ || nextFrame_ >= frames_->frames.size()) {
        // All is put away before finished(), since a slot on notify() may start another film on
        // the same members.
        frameTimer_->stop();
        framesFile_.close();
        frames_.reset();
        finished(); // the last picture stays on show
        return;
    }
    // Advances before anything can fail, so a picture that cannot be read or shown costs only its
    // own slot and the film keeps its pace.
    const MjpegAvi::Frame frame = frames_->frames[nextFrame_++];
    if (!video_ || !framesFile_.seek(frame.offset))
        return;
    QImage picture;
    if (picture.loadFromData(framesFile_.read(frame.size), "JPEG"))
        video_->showImage(std::move(picture).convertToFormat(QImage::Format_RGB32));
}

void MediaPlayer::setDisplay(QWidget* window, const QRect& rect)
{
    if (!open_ || kind_ != Kind::Film || !window)
        return;
    // The window owns the view and may delete it, which turns video_ null. A view in another
    // window is replaced, not moved.
    if (!video_ || video_->parentWidget() != window) {
        delete video_;
        video_ = new FilmView(window);
        video_->setObjectName(objectName() + QStringLiteral("Video"));
        video_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    video_->setGeometry(rect);
    video_->raise();
    video_->show();
}

bool MediaPlayer::play()
{
    if (!open_)
        return false;
    stop();
    // Raised after stop(), which clears it, and before the start, which clears it again when the
    // file cannot be played. The result is true even then.
    playing_ = true;
    if (kind_ == Kind::Sound)
        startSound(true);
    else
        startFilm();
    return true;
}

bool MediaPlayer::playUnnoticed()
{
    if (!open_ || kind_ != Kind::Sound)
        return play();
    // playing_ stays false from here on; isPlaying() goes by unnoticedEnd_ instead.
    stop();
    startSound(false);
    return true;
}

void MediaPlayer::stop()
{
    // The flag goes first: stopping must not pass for the end of playback.
    playing_ = false;
    // A default deadline has already expired, so it no longer counts as playing.
    unnoticedEnd_ = QDeadlineTimer();
    if (silentEnd_)
        silentEnd_->stop();
    retireSound();
    if (frameTimer_)
        frameTimer_->stop();
    if (film_)
        film_->pause();
}

void MediaPlayer::close()
{
    stop();
    open_ = false;
    frames_.reset();
    framesFile_.close();
    if (film_)
        film_->stop();
    if (video_) {
        // The last frame is not kept for a film that is over.
        video_->hide();
        video_->clear();
    }
}

bool MediaPlayer::isPlaying() const
{
    return playing_ || !unnoticedEnd_.hasExpired();
}

void MediaPlayer::finished()
{
    if (!playing_)
        return;
    // Lowered before the signal, so a slot may call play() and keep the flag that sets.
    playing_ = false;
    emit notify();
}

void playFile(MediaPlayer& player, const QString& relativeFile)
{
    player.setFileName(ProgramFolder::file(relativeFile));
    if (player.open())
        player.play();
}

QString desktopDefaultSound()
{
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("sounds/freedesktop/stereo/bell.oga"));
}

void PlaySoundAsync(const QString& relativeFile)
{
    // One player for all calls is what lets a later sound replace an earlier one. The application
    // object owns it, so the pointer turns null with it.
    static QPointer<MediaPlayer> player;
    if (!player)
        player = new MediaPlayer(QCoreApplication::instance(), QStringLiteral("SoundAsync"));
    const QString file = ProgramFolder::file(relativeFile);
    if (QFileInfo(file).isFile()) {
        player->setFileName(file);
    } else {
        // As a missing file does on the desktop: its own default sound.
        player->setFileName(desktopDefaultSound());
        if (player->fileName().isEmpty()) {
            // Cuts off the previous call's sound, as open() would have done.
            player->close();
            QApplication::beep();
            return;
        }
    }
    if (player->open())
        player->play();
}

void PlayFilm(MediaPlayer& player, const QString& relativeFile, QWidget* window, int left, int top, int width,
              int height)
{
    player.setFileName(ProgramFolder::file(relativeFile));
    if (!player.open())
        return;
    // Needs the film already open, and comes before play() so that the first picture finds a view.
    player.setDisplay(window, QRect(left, top, width, height));
    player.play();
}
