#include "media/mediaplayer.h"

#include "common/programfolder.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

MediaPlayer::MediaPlayer(QObject* parent, const QString& name) : QObject(parent)
{
    setObjectName(name);
}

MediaPlayer::~MediaPlayer() = default;

void MediaPlayer::setFileName(const QString& fullPath)
{
    fileName_ = fullPath;
}

void MediaPlayer::ensurePlayer()
{
    if (player_)
        return;
    player_ = new QMediaPlayer(this);
    audio_ = new QAudioOutput(this);
    player_->setAudioOutput(audio_);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia && playRequested_) {
            playRequested_ = false;
            player_->play();
        } else if (status == QMediaPlayer::EndOfMedia && open_) {
            emit notify();
        }
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString&) {
        playRequested_ = false;
    });
}

bool MediaPlayer::open()
{
    close();
    if (fileName_.isEmpty() || !QFileInfo(fileName_).isFile())
        return false;
    ensurePlayer();
    open_ = true;
    return true;
}

void MediaPlayer::setDisplay(QWidget* window, const QRect& rect)
{
    if (!open_ || !window)
        return;
    if (!video_ || video_->parentWidget() != window) {
        delete video_;
        video_ = new QVideoWidget(window);
        video_->setObjectName(objectName() + QStringLiteral("Video"));
        video_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    video_->setGeometry(rect);
    video_->show();
    player_->setVideoOutput(video_);
}

bool MediaPlayer::play()
{
    if (!open_)
        return false;
    // Replaying a finished source is unreliable on this backend; setting the
    // source afresh and starting on LoadedMedia plays every time.
    playRequested_ = true;
    player_->setSource(QUrl());
    player_->setSource(QUrl::fromLocalFile(fileName_));
    return true;
}

void MediaPlayer::stop()
{
    playRequested_ = false;
    if (player_)
        player_->stop();
}

void MediaPlayer::close()
{
    playRequested_ = false;
    open_ = false;
    if (player_) {
        player_->stop();
        player_->setVideoOutput(static_cast<QObject*>(nullptr));
        player_->setSource(QUrl());
    }
    if (video_)
        video_->hide();
}

bool MediaPlayer::isPlaying() const
{
    return player_ && (playRequested_ || player_->playbackState() == QMediaPlayer::PlayingState);
}

void PlaySoundAsync(const QString& relativeFile)
{
    static MediaPlayer* player = new MediaPlayer(nullptr, QStringLiteral("SoundAsync"));
    QString path = ProgramFolder::file(relativeFile);
    if (!QFileInfo(path).isFile())
        path = ProgramFolder::file(u"fx_snd/default.wav");
    player->setFileName(path);
    if (player->open())
        player->play();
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
