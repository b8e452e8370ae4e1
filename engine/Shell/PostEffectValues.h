#pragma once

#include "engine/Shell/BasicGameShell.h"

#include <array>

// One value of the HDR lighting effect by its UI name.
struct SPostEffectValue
{
    const char* name;
    float value;
};

// The shell's post-effect settings; the defaults without a shell.
SPostEffectSettings GetShellPostEffectSettings();
// The ten values the views push to their "HDRLighting" effect, by the
// effect's UI names, in the order the settings list them.
std::array<SPostEffectValue, 10> GetHDRLightingValues(const SPostEffectSettings& settings);
