#include "game/platform/SoundSystem.h"

// The layered-music operations of the sound system. Until the layers' run-time
// state exists no layer ever enters the playing-layer map, so every operation
// below has nothing to act on and every play is refused.

int32_t CSoundSystem::PlayLayeredMusicGroup(const char* /*name*/, int32_t /*loopCount*/)
{
    // Waits for: CMusicLayerInfo
    return 0;
}

int32_t CSoundSystem::PlayLayeredMusicGroupLayers(const char* /*name*/, int32_t /*intro*/, int32_t /*loopCount*/)
{
    // Waits for: CMusicLayerInfo
    return 0;
}

void CSoundSystem::SetGroupCloseOnFadeOut(const char* /*name*/, int32_t /*flag*/)
{
    // Waits for: CMusicLayerInfo
}

void CSoundSystem::FadeOutAllLayers()
{
    // Waits for: CMusicLayerInfo
}

void CSoundSystem::PauseLayers()
{
    // Waits for: CMusicLayerInfo
}

void CSoundSystem::ResumeLayers()
{
    // Waits for: CMusicLayerInfo
}

void CSoundSystem::ResumeStoppedLayers()
{
    // Waits for: CMusicLayerInfo
}

void CSoundSystem::ApplyLayeredMusicVolume()
{
    // Waits for: CMusicLayerInfo
}

void CSoundSystem::UpdateLayerFades()
{
    // Waits for: CMusicLayerInfo
}

void CSoundSystem::UpdateFinishedIntros()
{
    // Waits for: CMusicLayerInfo
}

void CSoundSystem::CloseAllLayers()
{
    // Waits for: CMusicLayerInfo
}

int32_t CSoundSystem::IsLayeredMusicPlaying() const
{
    // A pending follow-up group counts as playing; the layers' own streams
    // Waits for: CMusicLayerInfo
    return !m_PendingGroup.empty() && m_PendingLoopCount != -1 ? 1 : 0;
}
