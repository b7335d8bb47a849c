// The module of the media framework's films (orbika-films.so): a media player
// drawing into a video sink whose frames are turned into pictures on the CPU.

#include "common/buildid.h"
#include "media/foreignfilm.h"
#include "media/videoframes.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoSink>

#include <cstring>

namespace {

class FrameworkFilm final : public ForeignFilm {
public:
    explicit FrameworkFilm(Events events) : events_(std::move(events))
    {
        if (!QMediaDevices::audioOutputs().isEmpty())
            player_.setAudioOutput(new QAudioOutput(&player_));
        // Frames may be delivered on the decoder's thread: the connection
        // queues them to the sink's thread, the user interface's.
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& frame) {
            if (wanted_)
                events_.frame(imageOfFrame(frame));
        });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (!wanted_)
                                 return;
                             if (status == QMediaPlayer::LoadedMedia &&
                                 player_.playbackState() != QMediaPlayer::PlayingState)
                                 player_.play();
                             else if (status == QMediaPlayer::EndOfMedia)
                                 events_.ended();
                             else if (status == QMediaPlayer::InvalidMedia)
                                 events_.failed();
                         });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_, [this] {
            if (wanted_)
                events_.failed();
        });
    }

    ~FrameworkFilm() override { stop(); }

    void play(const QString& path) override
    {
        wanted_ = true;
        player_.setVideoSink(&sink_);
        // Replaying a finished source is unreliable on this backend; setting
        // the source afresh and starting on LoadedMedia plays every time.
        player_.setSource(QUrl());
        player_.setSource(QUrl::fromLocalFile(path));
    }

    void pause() override
    {
        wanted_ = false;
        player_.pause();
    }

    void stop() override
    {
        wanted_ = false;
        player_.stop();
        player_.setVideoSink(nullptr);
        player_.setSource(QUrl());
    }

private:
    Events events_;
    bool wanted_ = false;
    QMediaPlayer player_;
    QVideoSink sink_;
};

} // namespace

extern "C" ForeignFilm* orbika_create_foreign_film(const char* programBuildId, ForeignFilm::Events* events)
{
    if (!programBuildId || std::strcmp(programBuildId, kBuildId) != 0)
        return nullptr;
    return new FrameworkFilm(std::move(*events));
}
