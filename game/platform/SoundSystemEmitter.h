#pragma once

#include "engine/SoundEmitter.h"
#include "platform/sound/SoundLibrary.h"

#include <string>

// A positional sound source of the sound system: one sample at a time, a
// position and two attenuation distances. The sound system opens the files
// and drives the library; the source only keeps what it plays. With no sound
// system published every operation is refused without a library call.
//
// The sample and its image are kept after playback and reused by the next
// play; Stop or the destructor release them. Destroying the sound system
// releases them first, so a source that outlives it holds nothing. Away from
// the game thread every operation is refused (the system has no lock).
//
// Threads: game thread only.
class CSoundSystemEmitter : public CSoundEmitter
{
public:
    static constexpr float DEFAULT_MAX_DISTANCE = 10000.0f;
    static constexpr float DEFAULT_MIN_DISTANCE = 1000.0f;

    CSoundSystemEmitter() = default;
    ~CSoundSystemEmitter() override;

    CSoundSystemEmitter(const CSoundSystemEmitter&) = delete;
    CSoundSystemEmitter& operator=(const CSoundSystemEmitter&) = delete;

    int32_t Play(const char* name, int32_t loopCount) override;
    int32_t PlayUnpositioned(const char* name, int32_t loopCount) override;
    int32_t StopIfPlaying() override;
    int32_t Stop() override;
    // Applied at once when the source has a sample, else at its next play.
    void SetDistances(float maximum, float minimum) override;
    void SetPosition(float x, float y, float z) override;
    // The sample; null while idle.
    void* GetHandle() const override { return m_Sample; }

    float GetMaxDistance() const { return m_MaxDistance; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetPosition(int axis) const { return m_Position[axis]; }
    platform::HSoundSample GetSample() const { return m_Sample; }
    const std::string& GetSoundName() const { return m_Name; }

private:
    // The sound system plays the source's sample and keeps these up to date.
    friend class CSoundSystem;

    float m_MaxDistance = DEFAULT_MAX_DISTANCE;
    float m_MinDistance = DEFAULT_MIN_DISTANCE;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    platform::HSoundSample m_Sample = nullptr;
    void* m_Image = nullptr; // the file image the sample plays, read by the library
    std::string m_Name;      // the name of the last successful play
};

// The engine's sound-source factory while a sound system lives.
CSoundEmitter* NewSoundSystemEmitter();
