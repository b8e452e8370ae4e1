#pragma once

namespace platform
{
class CMovieSoundOutput;
}

// What movies take from the sound system: the output their sound tracks
// play through and the movie volume (0 .. 1, read when a movie opens). The
// default opens the movie sound output of the platform on first use (a null
// output where the machine has no audio device) and plays at full volume.
// While the game's sound system lives the shell installs its own, which
// takes the movie volume from the sound system's settings.
//
// Threads: main thread.
class IMovieSound
{
public:
    virtual ~IMovieSound() = default;
    // Borrowed; owned by the sound system (or the default) until
    // ReleaseDefaultMovieSound. Null: movies play without sound.
    virtual platform::CMovieSoundOutput* GetMovieSoundOutput() = 0;
    virtual float GetMovieVolume() const = 0;
};

// Borrowed; null puts the default back. Never null.
void SetMovieSound(IMovieSound* sound);
IMovieSound& GetMovieSound();
// The default's output closes (the movies playing through it must be
// closed first); a later use opens it again.
void ReleaseDefaultMovieSound();
