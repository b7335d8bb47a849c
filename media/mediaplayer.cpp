#include "media/mediaplayer.h"

#include "common/programfolder.h"
#include "media/filmview.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

namespace {

bool haveSoundDevice()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

bool isSound(const QString& path)
{
    return path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
}

// The playing time of a PCM WAV file in milliseconds, from its header; 0 when
// the header cannot be read.
int wavDurationMs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(4096);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return 0;
    quint32 byteRate = 0;
    for (int at = 12; at + 8 <= head.size();) {
        const QByteArray id = head.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + at + 4);
        if (id == "fmt " && at + 20 <= head.size())
            byteRate = qFromLittleEndian<quint32>(head.constData() + at + 16);
        if (id == "data")
            return byteRate ? static_cast<int>(qint64(size) * 1000 / byteRate) : 0;
        at += 8 + static_cast<int>(size) + (size & 1);
    }
    return 0;
}

} // namespace

MediaPlayer::MediaPlayer(QObject* parent, const QString& name) : QObject(parent)
{
    setObjectName(name);
}

MediaPlayer::~MediaPlayer()
{
    close();
}

void MediaPlayer::setFileName(const QString& fullPath)
{
    fileName_ = fullPath;
}

bool MediaPlayer::open()
{
    close();
    const QFileInfo info(fileName_);
    if (fileName_.isEmpty() || !info.isFile())
        return false;
    kind_ = isSound(fileName_) ? Kind::Sound : Kind::Film;
    open_ = true;
    return true;
}

void MediaPlayer::startSound()
{
    if (!haveSoundDevice()) {
        // Played in silence: the notice comes after the sound's length.
        if (!silentEnd_) {
            silentEnd_ = new QTimer(this);
            silentEnd_->setSingleShot(true);
            connect(silentEnd_, &QTimer::timeout, this, &MediaPlayer::finished);
        }
        const int length = wavDurationMs(fileName_);
        if (length > 0)
            silentEnd_->start(length);
        else
            playing_ = false; // not a sound we can play: silence, no notice
        return;
    }
    auto* effect = new QSoundEffect(this);
    sound_ = effect;
    connect(effect, &QSoundEffect::statusChanged, this, [this, effect] {
        if (effect != sound_ || !playing_)
            return;
        if (effect->status() == QSoundEffect::Ready && !effect->isPlaying())
            effect->play();
        else if (effect->status() == QSoundEffect::Error)
            playing_ = false; // not a sound we can play: silence, no notice
    });
    connect(effect, &QSoundEffect::playingChanged, this, [this, effect] {
        if (effect == sound_ && !effect->isPlaying())
            finished();
    });
    // Decoded samples are shared between effects of one file, so the source
    // is usually ready at once.
    effect->setSource(QUrl::fromLocalFile(fileName_));
    if (effect->status() == QSoundEffect::Ready)
        effect->play();
}

void MediaPlayer::retireSound()
{
    if (!sound_)
        return;
    QSoundEffect* effect = sound_;
    sound_ = nullptr;
    effect->disconnect(this);
    effect->stop();
    effect->deleteLater();
}

void MediaPlayer::ensureFilmPlayer()
{
    if (film_)
        return;
    film_ = new QMediaPlayer(this);
    if (haveSoundDevice())
        film_->setAudioOutput(new QAudioOutput(film_));
    connect(film_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (!playing_)
            return;
        if (status == QMediaPlayer::LoadedMedia && film_->playbackState() != QMediaPlayer::PlayingState)
            film_->play();
        else if (status == QMediaPlayer::EndOfMedia)
            finished();
        else if (status == QMediaPlayer::InvalidMedia)
            filmFailed();
    });
    connect(film_, &QMediaPlayer::errorOccurred, this, &MediaPlayer::filmFailed);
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
    ensureFilmPlayer();
    // Replaying a finished source is unreliable on this backend; setting the
    // source afresh and starting on LoadedMedia plays every time.
    film_->setSource(QUrl());
    if (video_)
        video_->clear(); // no last frame of the previous film
    film_->setSource(QUrl::fromLocalFile(fileName_));
}

void MediaPlayer::setDisplay(QWidget* window, const QRect& rect)
{
    if (!open_ || kind_ != Kind::Film || !window)
        return;
    ensureFilmPlayer();
    if (!video_ || video_->parentWidget() != window) {
        delete video_;
        video_ = new FilmView(window);
        video_->setObjectName(objectName() + QStringLiteral("Video"));
        video_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    video_->setGeometry(rect);
    video_->raise();
    video_->show();
    film_->setVideoSink(video_->videoSink());
}

bool MediaPlayer::play()
{
    if (!open_)
        return false;
    stop();
    playing_ = true;
    if (kind_ == Kind::Sound)
        startSound();
    else
        startFilm();
    return true;
}

void MediaPlayer::stop()
{
    // The flag goes first: stopping must not pass for the end of playback.
    playing_ = false;
    if (silentEnd_)
        silentEnd_->stop();
    retireSound();
    if (film_)
        film_->pause();
}

void MediaPlayer::close()
{
    stop();
    open_ = false;
    if (film_) {
        film_->stop();
        film_->setVideoSink(nullptr);
        film_->setSource(QUrl());
    }
    if (video_)
        video_->hide();
}

bool MediaPlayer::isPlaying() const
{
    return playing_;
}

void MediaPlayer::finished()
{
    if (!playing_)
        return;
    playing_ = false;
    emit notify();
}

void playFile(MediaPlayer& player, const QString& relativeFile)
{
    player.setFileName(ProgramFolder::file(relativeFile));
    if (player.open())
        player.play();
}

void PlaySoundAsync(const QString& relativeFile)
{
    static QPointer<MediaPlayer> player;
    if (!player)
        player = new MediaPlayer(QCoreApplication::instance(), QStringLiteral("SoundAsync"));
    QString file = relativeFile;
    if (!QFileInfo(ProgramFolder::file(file)).isFile())
        file = QStringLiteral("fx_snd/default.wav");
    playFile(*player, file);
}

void PlayFilm(MediaPlayer& player, const QString& relativeFile, QWidget* window, int left, int top, int width,
              int height)
{
    player.setFileName(ProgramFolder::file(relativeFile));
    if (!player.open())
        return;
    player.setDisplay(window, QRect(left, top, width, height));
    player.play();
}
