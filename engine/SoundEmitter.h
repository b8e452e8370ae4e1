#pragma once

#include <cstdint>

// A positional sound source: one sample at a time, played at a position
// with a minimum and maximum distance. The sound system implements it and
// installs a factory; without one no source is made and the objects that
// would own one stay silent.
//
// Threads: game thread only.
class CSoundEmitter
{
public:
    // Stops the sample.
    virtual ~CSoundEmitter() = default;

    // Plays the named sound at the stored position.
    virtual void Play(const char* name, uint32_t flags) = 0;
    // Plays the named sound without position.
    virtual void PlayFlat(const char* name, uint32_t flags) = 0;
    // Sound-system axes: x, height, depth.
    virtual void SetPosition(float x, float y, float z) = 0;
    // In world units.
    virtual void SetDistances(float maximum, float minimum) = 0;
    // Stops and releases the sample.
    virtual void Stop() = 0;
    // The sound system's handle of the source; opaque.
    virtual void* GetHandle() const = 0;
};

// Makes a source the caller owns and deletes; null when none can be had.
using SoundEmitterFactory = CSoundEmitter* (*)();

// Null restores the silent default. Install before the game starts.
void SetSoundEmitterFactory(SoundEmitterFactory factory);
// A new source from the installed factory, or null.
CSoundEmitter* NewSoundEmitter();
