/*
 * Checks each cue name against the screen's own list before looking up its file, so an
 * unrecognised name leaves whatever is playing untouched. The list's array is not copied and must
 * outlive the player.
 */
#include "media/cueplayer.h"

#include "media/cues.h"
#include "media/mediaplayer.h"

CuePlayer::CuePlayer(QObject* owner, const QString& playerName, std::initializer_list<const char*> cues)
    : QObject(owner), player_(new MediaPlayer(this, playerName)), cues_(cues)
{
    connect(player_, &MediaPlayer::notify, player_, &MediaPlayer::close);
}

void CuePlayer::play(const QString& cue)
{
    if (Cues::recognises(cues_, cue))
        playFile(*player_, Cues::fileOf(cue));
}

void CuePlayer::close()
{
    player_->stop();
    player_->close();
}
