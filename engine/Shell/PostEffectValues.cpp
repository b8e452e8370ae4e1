/*
 * Takes the post-effect settings from the global shell, or default ones when there is none, and
 * flattens them into name and value pairs.
 */
#include "engine/Shell/PostEffectValues.h"

SPostEffectSettings GetShellPostEffectSettings()
{
    const CBasicGameShell* shell = GetBasicGameShell();
    return shell != nullptr ? shell->GetPostEffectSettings() : SPostEffectSettings();
}

// The names are string literals and the floats are copied, so the array stays usable after the
// settings are gone.
std::array<SPostEffectValue, 10> GetHDRLightingValues(const SPostEffectSettings& settings)
{
    return {{
        {"Softness", settings.softness},
        {"MinTone", settings.minTone},
        {"MaxTone", settings.maxTone},
        {"Stride", settings.stride},
        {"BloomIntensity", settings.bloomIntensity},
        {"SceneSaturation", settings.sceneSaturation},
        {"BloomSaturation", settings.bloomSaturation},
        {"Exposure", settings.exposure},
        {"Gaussian", settings.gaussian},
        {"BrightnessBias", settings.brightnessBias},
    }};
}
