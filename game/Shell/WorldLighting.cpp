/*
 * Serves the default light values from the global constants record, and picks the lights of a
 * single map tile. Small templates take a pointer to the record's member, so each public getter or
 * setter only names its member and its fallback. The record is looked up again on every call, so a
 * getter changes from fallback to record value as soon as the record exists. The rim values also
 * live in four variables here, which the rim setters write together with the record.
 * GetTileLighting uses the world getters as its last resort.
 */
#include "game/Shell/WorldLighting.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"
#include "game/World/World.h"

namespace
{
// Not of unit length (about 1.36), so code that needs a unit vector has to normalise it.
const SDefVector3 LIGHT_DIR_FALLBACK{0.2f, -1.0f, 0.9f};
// A zero vector has no direction: code that normalises it must allow for a length of 0.
const SDefVector3 TERRAIN_LIGHT_DIR_FALLBACK{0.0f, 0.0f, 0.0f};
const SDefColor AMBIENT_FALLBACK{0.4f, 0.4f, 0.5f, 1.0f};
const SDefColor DIFFUSE_FALLBACK{0.95f, 0.95f, 0.95f, 1.0f};
const SDefColor FOW_FADE_FALLBACK{0.65f, 0.65f, 0.65f, 0.65f};
// These start values stand above the variables that copy them, because objects in one source file
// are initialised in order of definition. They stay constant so that the reset can return to them.
const SDefVector3 RIM_DIRECTION_START{0.0f, -1.0f, 0.0f};
const SDefColor RIM_COLOR0_START{0.25f, 0.25f, 0.0f, 1.0f};
const SDefColor RIM_COLOR1_START{0.0f, 0.0f, 0.1f, 1.0f};

// The rim fallbacks are variables: the lighting window's setters move them
// along with the record.
SDefVector3 g_RimDirection0 = RIM_DIRECTION_START;
SDefVector3 g_RimDirection1 = RIM_DIRECTION_START;
SDefColor g_RimColor0 = RIM_COLOR0_START;
SDefColor g_RimColor1 = RIM_COLOR1_START;

// second is optional; null means the caller wants a single copy.
template <typename TValue>
void CopyLighting(const TValue& value, TValue& out, TValue* second)
{
    out = value;
    if (second != nullptr) {
        *second = value;
    }
}

// The member pointer names SOrvanePresentationValues, the base that declares the values:
// &COrvaneDefs::X has that base's type when X is inherited. A value declared in COrvaneDefs itself
// would not fit this parameter.
template <typename TValue>
void GetLightingOrFallback(TValue SOrvanePresentationValues::*member, const TValue& fallback, TValue& out,
                           TValue* second)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    CopyLighting(defs != nullptr ? defs->*member : fallback, out, second);
}

// Directions leave second alone without the record.
void GetLightDirectionOrFallback(SDefVector3 SOrvanePresentationValues::*member, const SDefVector3& fallback,
                                 SDefVector3& out, SDefVector3* second)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        // second keeps whatever the caller had in it, so a caller that passes it must give it a
        // value first.
        out = fallback;
        return;
    }
    CopyLighting(defs->*member, out, second);
}

// Returns a copy, so a later setter call does not change a value already fetched.
template <typename TValue>
TValue GetLightingValue(TValue SOrvanePresentationValues::*member, const TValue& fallback)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->*member : fallback;
}

// Without the record the value is dropped here; only the rim setters keep it elsewhere as well.
template <typename TValue>
void SetLightingRecord(TValue SOrvanePresentationValues::*member, const TValue& value)
{
    if (COrvaneDefs* defs = GetGlobalDefs()) {
        defs->*member = value;
    }
}

// rgba must point to at least four floats in the order red, green, blue, alpha; it is not tested
// for null.
SDefColor LightingColorFromFloats(const float* rgba)
{
    return SDefColor{rgba[0], rgba[1], rgba[2], rgba[3]};
}
}  // namespace

void GetDefaultWorldLightDir(SDefVector3& out, SDefVector3* second)
{
    GetLightDirectionOrFallback(&COrvaneDefs::DefaultWorldLightDir, LIGHT_DIR_FALLBACK, out, second);
}

void GetDefaultWorldTerrainLightDir(SDefVector3& out, SDefVector3* second)
{
    GetLightDirectionOrFallback(&COrvaneDefs::DefaultWorldTerrainLightDir, TERRAIN_LIGHT_DIR_FALLBACK, out,
                                second);
}

void GetDefaultWorldLightAmbient(SDefColor& out, SDefColor* second)
{
    GetLightingOrFallback(&COrvaneDefs::DefaultWorldLightAmbient, AMBIENT_FALLBACK, out, second);
}

void GetDefaultWorldTerrainLightAmbient(SDefColor& out, SDefColor* second)
{
    // The terrain shares the world's ambient fallback, so the two differ only once the record
    // exists. The diffuse pair works the same way.
    GetLightingOrFallback(&COrvaneDefs::DefaultWorldTerrainLightAmbient, AMBIENT_FALLBACK, out, second);
}

void GetDefaultWorldLightDiffuse(SDefColor& out, SDefColor* second)
{
    GetLightingOrFallback(&COrvaneDefs::DefaultWorldLightDiffuse, DIFFUSE_FALLBACK, out, second);
}

void GetDefaultWorldTerrainLightDiffuse(SDefColor& out, SDefColor* second)
{
    GetLightingOrFallback(&COrvaneDefs::DefaultWorldTerrainLightDiffuse, DIFFUSE_FALLBACK, out, second);
}

void GetDefaultWorldFOWFadeColor(SDefColor& out, SDefColor* second)
{
    // The one value here that has a getter but no setter: it changes only through the record.
    GetLightingOrFallback(&COrvaneDefs::DefaultWorldFOWFadeColor, FOW_FADE_FALLBACK, out, second);
}

SDefVector3 GetDefaultWorldRimLightDirection0()
{
    // The fallback is passed as it stands at the time of the call, so without the record this
    // returns the last direction 0 set for either the world or the terrain.
    return GetLightingValue(&COrvaneDefs::DefaultWorldRimLightDirection0, g_RimDirection0);
}

SDefVector3 GetDefaultWorldTerrainRimLightDirection0()
{
    return GetLightingValue(&COrvaneDefs::DefaultWorldTerrainRimLightDirection0, g_RimDirection0);
}

SDefVector3 GetDefaultWorldRimLightDirection1()
{
    return GetLightingValue(&COrvaneDefs::DefaultWorldRimLightDirection1, g_RimDirection1);
}

SDefVector3 GetDefaultWorldTerrainRimLightDirection1()
{
    return GetLightingValue(&COrvaneDefs::DefaultWorldTerrainRimLightDirection1, g_RimDirection1);
}

SDefColor GetDefaultWorldRimLightColor0()
{
    return GetLightingValue(&COrvaneDefs::DefaultWorldRimLightColor0, g_RimColor0);
}

SDefColor GetDefaultWorldTerrainRimLightColor0()
{
    return GetLightingValue(&COrvaneDefs::DefaultWorldTerrainRimLightColor0, g_RimColor0);
}

SDefColor GetDefaultWorldRimLightColor1()
{
    return GetLightingValue(&COrvaneDefs::DefaultWorldRimLightColor1, g_RimColor1);
}

SDefColor GetDefaultWorldTerrainRimLightColor1()
{
    return GetLightingValue(&COrvaneDefs::DefaultWorldTerrainRimLightColor1, g_RimColor1);
}

void SetDefaultWorldLightDir(const SDefVector3& value)
{
    // Lost without the record: the getter goes on returning its constant fallback.
    SetLightingRecord(&COrvaneDefs::DefaultWorldLightDir, value);
}

void SetDefaultWorldTerrainLightDir(const SDefVector3& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldTerrainLightDir, value);
}

void SetDefaultWorldLightAmbient(const SDefColor& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldLightAmbient, value);
}

void SetDefaultWorldTerrainLightAmbient(const SDefColor& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldTerrainLightAmbient, value);
}

void SetDefaultWorldLightDiffuse(const SDefColor& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldLightDiffuse, value);
}

void SetDefaultWorldTerrainLightDiffuse(const SDefColor& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldTerrainLightDiffuse, value);
}

// Writes the record's world value and the fallback shared with the terrain. While the record
// exists the getters read only the record, so the fallback shows again only without it.
void SetDefaultWorldRimLightDirection0(const SDefVector3& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldRimLightDirection0, value);
    g_RimDirection0 = value;
}

void SetDefaultWorldTerrainRimLightDirection0(const SDefVector3& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldTerrainRimLightDirection0, value);
    // Overwrites the fallback the world setter wrote; the last call wins. Without the record,
    // setting the world to (1, 0, 0) and then the terrain to (0, 0, 1) makes both getters return
    // (0, 0, 1). With the record each keeps its own value.
    g_RimDirection0 = value;
}

void SetDefaultWorldRimLightDirection1(const SDefVector3& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldRimLightDirection1, value);
    g_RimDirection1 = value;
}

void SetDefaultWorldTerrainRimLightDirection1(const SDefVector3& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldTerrainRimLightDirection1, value);
    g_RimDirection1 = value;
}

void SetDefaultWorldRimLightColor0(const SDefColor& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldRimLightColor0, value);
    g_RimColor0 = value;
}

void SetDefaultWorldTerrainRimLightColor0(const SDefColor& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldTerrainRimLightColor0, value);
    g_RimColor0 = value;
}

void SetDefaultWorldRimLightColor1(const SDefColor& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldRimLightColor1, value);
    g_RimColor1 = value;
}

void SetDefaultWorldTerrainRimLightColor1(const SDefColor& value)
{
    SetLightingRecord(&COrvaneDefs::DefaultWorldTerrainRimLightColor1, value);
    g_RimColor1 = value;
}

// Leaves the record alone, so the getters show no change while it exists.
void ResetDefaultWorldLightingFallbacks()
{
    g_RimDirection0 = RIM_DIRECTION_START;
    g_RimDirection1 = RIM_DIRECTION_START;
    g_RimColor0 = RIM_COLOR0_START;
    g_RimColor1 = RIM_COLOR1_START;
}

// All four colours come from one source, never a mix, and every path sets all four, so the caller
// need not initialise them.
void GetTileLighting(int32_t x, int32_t y, SDefColor& ambient, SDefColor& diffuse, SDefColor& rim0,
                     SDefColor& rim1)
{
    const CWorld* world = GetWorld();
    const CMapData* map = world != nullptr ? world->MapData : nullptr;
    // The signs are tested before the casts: -1 as uint32_t would be 4294967295.
    if (map != nullptr && x >= 0 && y >= 0 && map->IsValidTile(uint32_t(x), uint32_t(y)) != 0) {
        SmartPtr<CTerrainType> terrain;
        terrain.Attach(map->GetTileTerrainType(uint32_t(x), uint32_t(y)));
        // A terrain type without colours of its own is passed over as a whole, and the tile's
        // environment type decides.
        if (terrain && terrain->HasLightingColors() != 0) {
            ambient = LightingColorFromFloats(terrain->GetAmbientColor());
            diffuse = LightingColorFromFloats(terrain->GetDiffuseColor());
            rim0 = LightingColorFromFloats(terrain->GetRimLightColor0());
            rim1 = LightingColorFromFloats(terrain->GetRimLightColor1());
            return;
        }
        SmartPtr<CEnvironmentType> environment;
        environment.Attach(FindEnvironmentTypeByCode(map->GetTileEnvironment(uint32_t(x), uint32_t(y))));
        // An environment code with no known type falls through to the defaults, as a tile outside
        // the map does.
        if (environment) {
            ambient = LightingColorFromFloats(environment->GetAmbientColor());
            diffuse = LightingColorFromFloats(environment->GetDiffuseColor());
            rim0 = LightingColorFromFloats(environment->GetRimLightColor0());
            rim1 = LightingColorFromFloats(environment->GetRimLightColor1());
            return;
        }
    }
    // These are the world variants, not the terrain ones, even though the lights are for a tile.
    GetDefaultWorldLightAmbient(ambient);
    GetDefaultWorldLightDiffuse(diffuse);
    rim0 = GetDefaultWorldRimLightColor0();
    rim1 = GetDefaultWorldRimLightColor1();
}
