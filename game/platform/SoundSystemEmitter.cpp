#include "game/platform/SoundSystemEmitter.h"

#include "engine/Core/ThreadChecks.h"
#include "game/platform/SoundSystem.h"

namespace
{
// The sound system has no lock. Game objects can play their sounds from a
// computer player's thread, and a request queued for the game thread could
// outlive the object holding the source: such a sound is dropped instead.
CSoundSystem* GameThreadSoundSystem()
{
    if (HasGameThread() && !IsGameThread()) {
        return nullptr;
    }
    return GetSoundSystem();
}
} // namespace

CSoundSystemEmitter::~CSoundSystemEmitter()
{
    // The sound system releases every source's sample before it goes, so
    // without one there is nothing left to free. Away from the game thread
    // the sound is handed over for the next tick to release.
    if (CSoundSystem* system = GetSoundSystem()) {
        if (HasGameThread() && !IsGameThread()) {
            system->AdoptOrphanedEmitterSound(*this);
        } else {
            system->ReleaseEmitterSound(*this);
        }
    }
    m_Sample = nullptr;
    m_Image = nullptr;
    m_Name.clear();
}

int32_t CSoundSystemEmitter::Play(const char* name, int32_t loopCount)
{
    CSoundSystem* system = GameThreadSoundSystem();
    return system != nullptr ? system->PlayOnEmitter(*this, name, loopCount) : 0;
}

int32_t CSoundSystemEmitter::PlayUnpositioned(const char* name, int32_t loopCount)
{
    CSoundSystem* system = GameThreadSoundSystem();
    return system != nullptr ? system->Play(name, loopCount, 1) : 0;
}

int32_t CSoundSystemEmitter::StopIfPlaying()
{
    CSoundSystem* system = GameThreadSoundSystem();
    return system != nullptr ? system->StopEmitterSound(*this) : 0;
}

int32_t CSoundSystemEmitter::Stop()
{
    CSoundSystem* system = GameThreadSoundSystem();
    return system != nullptr ? system->ReleaseEmitterSound(*this) : 0;
}

void CSoundSystemEmitter::SetDistances(float maximum, float minimum)
{
    m_MaxDistance = maximum;
    m_MinDistance = minimum;
    CSoundSystem* system = GameThreadSoundSystem();
    if (system != nullptr && m_Sample != nullptr) {
        system->ApplyEmitterDistances(*this);
    }
}

void CSoundSystemEmitter::SetPosition(float x, float y, float z)
{
    m_Position[0] = x;
    m_Position[1] = y;
    m_Position[2] = z;
    CSoundSystem* system = GameThreadSoundSystem();
    if (system != nullptr && m_Sample != nullptr) {
        system->ApplyEmitterPosition(*this);
    }
}

CSoundEmitter* NewSoundSystemEmitter()
{
    return new CSoundSystemEmitter;
}
