#pragma once

#include "game/Defs/DefValueTypes.h"

#include <cstdint>

// The world's default lighting for the graphics: each getter copies the
// global constants record's value when the record exists, else a built-in
// fallback, so the graphics light a scene before any data is loaded. The
// rim directions and colours keep one fallback each, shared by the world and
// terrain variants, which their setters update; the other setters change
// the record only (nothing without it).
//
// Threads: the game thread (the lighting window and the graphics).

// The value goes to out and, when second is given, there too; for the two
// light directions second is written only when the record exists.
void GetDefaultWorldLightDir(SDefVector3& out, SDefVector3* second = nullptr);
void GetDefaultWorldTerrainLightDir(SDefVector3& out, SDefVector3* second = nullptr);
void GetDefaultWorldLightAmbient(SDefColor& out, SDefColor* second = nullptr);
void GetDefaultWorldTerrainLightAmbient(SDefColor& out, SDefColor* second = nullptr);
void GetDefaultWorldLightDiffuse(SDefColor& out, SDefColor* second = nullptr);
void GetDefaultWorldTerrainLightDiffuse(SDefColor& out, SDefColor* second = nullptr);
void GetDefaultWorldFOWFadeColor(SDefColor& out, SDefColor* second = nullptr);

SDefVector3 GetDefaultWorldRimLightDirection0();
SDefVector3 GetDefaultWorldTerrainRimLightDirection0();
SDefVector3 GetDefaultWorldRimLightDirection1();
SDefVector3 GetDefaultWorldTerrainRimLightDirection1();
SDefColor GetDefaultWorldRimLightColor0();
SDefColor GetDefaultWorldTerrainRimLightColor0();
SDefColor GetDefaultWorldRimLightColor1();
SDefColor GetDefaultWorldTerrainRimLightColor1();

void SetDefaultWorldLightDir(const SDefVector3& value);
void SetDefaultWorldTerrainLightDir(const SDefVector3& value);
void SetDefaultWorldLightAmbient(const SDefColor& value);
void SetDefaultWorldTerrainLightAmbient(const SDefColor& value);
void SetDefaultWorldLightDiffuse(const SDefColor& value);
void SetDefaultWorldTerrainLightDiffuse(const SDefColor& value);
void SetDefaultWorldRimLightDirection0(const SDefVector3& value);
void SetDefaultWorldTerrainRimLightDirection0(const SDefVector3& value);
void SetDefaultWorldRimLightDirection1(const SDefVector3& value);
void SetDefaultWorldTerrainRimLightDirection1(const SDefVector3& value);
void SetDefaultWorldRimLightColor0(const SDefColor& value);
void SetDefaultWorldTerrainRimLightColor0(const SDefColor& value);
void SetDefaultWorldRimLightColor1(const SDefColor& value);
void SetDefaultWorldTerrainRimLightColor1(const SDefColor& value);
// The built-in fallbacks back to their start values (tests, a new run).
void ResetDefaultWorldLightingFallbacks();

// The four lights of a world tile: the tile's terrain type's own colours
// when it has them, else its environment type's, else the defaults above
// (ambient, diffuse, rim colour 0 and 1). Outside the map or without a world
// the defaults.
void GetTileLighting(int32_t x, int32_t y, SDefColor& ambient, SDefColor& diffuse, SDefColor& rim0,
                     SDefColor& rim1);
