#pragma once
// A screen's cue player: plays the named cues its screen recognises on its
// own media player, each cue cutting off the one before, and lets go of the
// file once a cue has played to its end.

#include <QObject>
#include <QString>
#include <initializer_list>

class MediaPlayer;

class CuePlayer : public QObject {
    Q_OBJECT
public:
    // `playerName` is the objectName of the media player (tests find it by
    // it); `cues` is the screen's set from Cues.
    CuePlayer(QObject* owner, const QString& playerName, std::initializer_list<const char*> cues);

    // Plays `cue` if the screen recognises it; every failure is swallowed.
    void play(const QString& cue);
    // Cuts off a cue still playing and lets go of its file.
    void close();

    MediaPlayer& player() const { return *player_; }

private:
    MediaPlayer* player_;
    std::initializer_list<const char*> cues_;
};
