#pragma once

#include "game/Defs/DefValueTypes.h"

#include <cstdint>

// The colour pulse a cast spell lays over the world map: started with the
// spell's colours and a duration, its intensity rises and falls as
// sin(pi x elapsed / duration) while the world map view advances it each
// frame, then drops to 0. The terrain and object graphics read it.
//
// Threads: the game thread.

// Stores everything; the elapsed time starts at 0. source is borrowed and
// only handed back to the graphics.
void StartSpellWorldEffect(int32_t kind, const SDefColor& color0, void* source, const SDefColor& color1,
                           int32_t value, const SDefColor& color2, int32_t extra, const SDefColor& color3,
                           float durationSeconds);
// Duration and elapsed time 0; the intensity keeps its last value.
void StopSpellWorldEffect();
// Nothing while the duration is 0.001 s or less. Past the duration the pulse
// ends: duration, elapsed time and intensity 0.
void UpdateSpellWorldEffect(float dt);

float GetSpellWorldEffectIntensity();
int32_t GetSpellWorldEffectKind();
void* GetSpellWorldEffectSource();
int32_t GetSpellWorldEffectValue();
int32_t GetSpellWorldEffectExtra();
SDefColor GetSpellWorldEffectColor0();
SDefColor GetSpellWorldEffectColor1();
SDefColor GetSpellWorldEffectColor2();
SDefColor GetSpellWorldEffectColor3();
