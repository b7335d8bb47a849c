#pragma once
// A film in any format the media framework reads (not the course's own JPEG
// films, which the media player decodes itself). The framework and all it
// pulls in (its network and codec libraries, more than a megabyte resident)
// live in a module of their own beside the program, opened when the first
// such film plays: the program does not map them at start-up.

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class ForeignFilm {
public:
    // Called on the user-interface thread.
    struct Events {
        std::function<void(QImage)> frame; // a decoded picture (RGB32)
        std::function<void()> ended;
        std::function<void()> failed; // not a film the framework can play
    };

    virtual ~ForeignFilm() = default;
    // Plays `path` from its start.
    virtual void play(const QString& path) = 0;
    virtual void pause() = 0;
    // Stops and lets go of the file.
    virtual void stop() = 0;

    // A player from the module; null when the module or the framework is
    // missing, or the module comes from another build.
    static std::unique_ptr<ForeignFilm> create(Events events);
};

// The module's one entry point, looked up by this name: a player when the
// program that loads it was built together with it (the same kBuildId,
// common/buildid.h), otherwise null.
extern "C" ForeignFilm* orbika_create_foreign_film(const char* programBuildId, ForeignFilm::Events* events);
