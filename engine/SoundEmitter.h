#pragma once

#include <cstdint>

// A positional sound source: one sample at a time, played at a position
// with a minimum and maximum distance. The sound system implements it and
// installs a factory; without one no source is made and the objects that
// would own one stay silent.
//
// Loop counts: 0 is taken as 3, 1 plays once.
//
// Threads: game thread only.
class CSoundEmitter
{
public:
    // Releases the sample.
    virtual ~CSoundEmitter() = default;

    // Plays the named sound at the stored position and distances: 1 when it
    // started or already plays that name, else 0.
    virtual int32_t Play(const char* name, int32_t loopCount) = 0;
    // Plays the named sound without position, as any other sound of its
    // category; the source itself is not used.
    virtual int32_t PlayUnpositioned(const char* name, int32_t loopCount) = 0;
    // Pauses the sample when it plays (1); it stays allocated.
    virtual int32_t StopIfPlaying() = 0;
    // Ends and releases the sample: 1 when there was one.
    virtual int32_t Stop() = 0;
    // In world units.
    virtual void SetDistances(float maximum, float minimum) = 0;
    // Sound-system axes: x, height, depth.
    virtual void SetPosition(float x, float y, float z) = 0;
    // The sound system's handle of the source; opaque, null while idle.
    virtual void* GetHandle() const = 0;
};

// Makes a source the caller owns and deletes; null when none can be had.
using SoundEmitterFactory = CSoundEmitter* (*)();

// Null restores the silent default. The sound system installs its own while
// it lives.
void SetSoundEmitterFactory(SoundEmitterFactory factory);
// A new source from the installed factory, or null.
CSoundEmitter* NewSoundEmitter();
