#pragma once

#include "game/platform/SoundSystem.h"

#include <cstdio>
#include <string>

// shellplay's "print sound": the sound system's mutes and the effects
// volume as the game holds them, whether a sound device plays or not:
// "sound: effects volume 1.00, muted music no, event music no, effects no,
// ambient no"; "sound: none" without a sound system. The popups that lower
// or mute sounds for a while (the intro book's voice-over, a campaign's
// mini cut-scene) show here while they are open and after they close.
inline std::string DescribeShellSoundStates()
{
    const CSoundSystem* sound = GetSoundSystem();
    if (sound == nullptr) {
        return "sound: none";
    }
    auto said = [](int32_t flag) { return flag != 0 ? "yes" : "no"; };
    char line[256];
    std::snprintf(line, sizeof(line),
                  "sound: effects volume %.2f, muted music %s, event music %s, effects %s, ambient %s",
                  double(sound->GetSoundEffectsVolume()), said(sound->IsMusicMuted()),
                  said(sound->IsEventMusicMuted()), said(sound->IsSoundEffectsMuted()), said(sound->IsAmbientMuted()));
    return line;
}
