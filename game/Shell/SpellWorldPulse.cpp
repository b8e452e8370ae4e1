/*
 * Keeps a single pulse in one file-wide record that the start fills, the update advances and the
 * getters read. There is no queue: starting again overwrites a running pulse. A duration of zero
 * marks the pulse as over, while its kind, colours, source and numbers stay readable.
 */
#include "game/Shell/SpellWorldPulse.h"

#include <cmath>
#include <numbers>

namespace
{
struct SSpellWorldPulse
{
    float duration = 0.0f;
    float elapsed = 0.0f;
    float intensity = 0.0f;
    SDefColor colors[4];
    int32_t kind = 0;
    int32_t value = 0;
    void* source = nullptr;
    int32_t extra = 0;
};

SSpellWorldPulse g_Pulse;
} // namespace

void StartSpellWorldEffect(int32_t kind, const SDefColor& color0, void* source, const SDefColor& color1,
                           int32_t value, const SDefColor& color2, int32_t extra, const SDefColor& color3,
                           float durationSeconds)
{
    g_Pulse.kind = kind;
    g_Pulse.colors[0] = color0;
    g_Pulse.source = source;
    g_Pulse.colors[1] = color1;
    g_Pulse.value = value;
    g_Pulse.colors[2] = color2;
    g_Pulse.extra = extra;
    g_Pulse.colors[3] = color3;
    g_Pulse.duration = durationSeconds;
    // The intensity is not set here; it follows from the next update.
    g_Pulse.elapsed = 0.0f;
}

void StopSpellWorldEffect()
{
    g_Pulse.duration = 0.0f;
    g_Pulse.elapsed = 0.0f;
}

void UpdateSpellWorldEffect(float dt)
{
    // Besides skipping an ended pulse, this keeps a zero duration out of the division below.
    if (g_Pulse.duration <= 0.001f) {
        return;
    }
    g_Pulse.elapsed += dt;
    if (g_Pulse.elapsed > g_Pulse.duration) {
        g_Pulse.duration = 0.0f;
        g_Pulse.elapsed = 0.0f;
        g_Pulse.intensity = 0.0f;
        return;
    }
    float t = g_Pulse.elapsed / g_Pulse.duration;
    if (t > 1.001f) {
        t = 1.0f;
    }
    // Half a sine wave: with a duration of 2 s, 0.5 s elapsed gives t = 0.25 and about 0.71, 1 s
    // gives the peak of 1, and 1.5 s gives about 0.71 again.
    g_Pulse.intensity = std::sin(std::numbers::pi_v<float> * t);
}

float GetSpellWorldEffectIntensity()
{
    return g_Pulse.intensity;
}

int32_t GetSpellWorldEffectKind()
{
    return g_Pulse.kind;
}

void* GetSpellWorldEffectSource()
{
    return g_Pulse.source;
}

int32_t GetSpellWorldEffectValue()
{
    return g_Pulse.value;
}

int32_t GetSpellWorldEffectExtra()
{
    return g_Pulse.extra;
}

SDefColor GetSpellWorldEffectColor0()
{
    return g_Pulse.colors[0];
}

SDefColor GetSpellWorldEffectColor1()
{
    return g_Pulse.colors[1];
}

SDefColor GetSpellWorldEffectColor2()
{
    return g_Pulse.colors[2];
}

SDefColor GetSpellWorldEffectColor3()
{
    return g_Pulse.colors[3];
}
