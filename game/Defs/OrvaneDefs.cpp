/*
 * Answers the questions the game puts to the constants record: a city distance chosen by map size,
 * values scaled by pacing, material values by code and the graphic scale points. The values are
 * plain members that loading fills, and the lookups choose among them, scale them or hand them on,
 * so before a load they work with the defaults. An unknown map size, pacing or material code gets
 * a fixed fallback instead of an error. The setters write straight into the same members, so the
 * next lookup sees the change.
 */
#include "game/Defs/OrvaneDefs.h"

#include "engine/ISceneSink.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Map/MapSettings.h"
#include "game/Shell/GameContext.h"

namespace
{
bool IsMaterialCode(int32_t code)
{
    // Both ends are tested because the callers cast the code to size_t for the array index: -1
    // would otherwise become a huge index far outside the table.
    return code >= 0 && code < MATERIAL_CODE_COUNT;
}
}

COrvaneDefs::COrvaneDefs()
{
    // No type list deletes the record: the last release does.
    SetKeepAlive(0);
}

// The lists' holders release the child definitions; those made by this
// record are not kept alive and go with their last reference.
COrvaneDefs::~COrvaneDefs() = default;

HRESULT COrvaneDefs::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

int32_t COrvaneDefs::GetMinDistanceBetweenCities() const
{
    // The map type's size class is the map size; without a current game the
    // tiny-map distance applies.
    const CMapSettings* settings = GetShellGameContext().GetMapSettings();
    return GetMinDistanceBetweenCitiesForMapSize(settings != nullptr ? settings->GetMapTypeSizeClass()
                                                                     : MAP_SIZE_TINY);
}

int32_t COrvaneDefs::GetMinDistanceBetweenCitiesForMapSize(int32_t mapSize) const
{
    switch (mapSize) {
    case MAP_SIZE_SMALL:
        return MinDistancesBetweenCities_SmallMap;
    case MAP_SIZE_MEDIUM:
        return MinDistancesBetweenCities_MediumMap;
    case MAP_SIZE_LARGE:
        return MinDistancesBetweenCities_LargeMap;
    default:
        return MinDistancesBetweenCities_TinyMap;
    }
}

float COrvaneDefs::GetTechPacingMultiplier(int32_t pacing) const
{
    switch (pacing) {
    case PACING_EPIC:
        return TechPacingMultiplier_Epic;
    case PACING_NORMAL:
        return TechPacingMultiplier_Normal;
    case PACING_FAST:
        return TechPacingMultiplier_Fast;
    default:
        return 1.0f;
    }
}

int32_t COrvaneDefs::GetPacedTurnLimit(int32_t pacing) const
{
    // Tested before any scaling, since -1 is a marker and not a number of turns: with a multiplier
    // of 0.5 it would become -0.5 and truncate to 0, which no longer reads as no limit.
    if (TurnLimit == -1) {
        return -1;
    }
    float multiplier = 1.0f;
    switch (pacing) {
    case PACING_EPIC:
        multiplier = TurnLimitPacingMultiplier_Epic;
        break;
    case PACING_NORMAL:
        multiplier = TurnLimitPacingMultiplier_Normal;
        break;
    case PACING_FAST:
        multiplier = TurnLimitPacingMultiplier_Fast;
        break;
    default:
        return TurnLimit;
    }
    // Truncation drops the fraction: a limit of 125 with a multiplier of 0.75 gives 93.75 and so
    // 93 turns.
    return TruncateToInt32(static_cast<float>(TurnLimit) * multiplier);
}

void COrvaneDefs::SetDefaultWorldRimLightDirection0(const SDefVector3& direction)
{
    DefaultWorldRimLightDirection0 = direction;
}

void COrvaneDefs::SetDefaultWorldRimLightDirection1(const SDefVector3& direction)
{
    DefaultWorldRimLightDirection1 = direction;
}

void COrvaneDefs::SetDefaultWorldTerrainRimLightDirection0(const SDefVector3& direction)
{
    DefaultWorldTerrainRimLightDirection0 = direction;
}

void COrvaneDefs::SetDefaultWorldTerrainRimLightDirection1(const SDefVector3& direction)
{
    DefaultWorldTerrainRimLightDirection1 = direction;
}

float COrvaneDefs::GetMaterialSpecularIntensity(int32_t code) const
{
    return IsMaterialCode(code) ? MaterialSpecularIntensity[static_cast<size_t>(code)] : 0.0f;
}

float COrvaneDefs::GetMaterialSpecularExponent(int32_t code) const
{
    return IsMaterialCode(code) ? MaterialSpecularExponent[static_cast<size_t>(code)] : 0.0f;
}

void COrvaneDefs::SetMaterialSpecularIntensity(int32_t code, float value)
{
    if (IsMaterialCode(code)) {
        MaterialSpecularIntensity[static_cast<size_t>(code)] = value;
    }
}

void COrvaneDefs::SetMaterialSpecularExponent(int32_t code, float value)
{
    if (IsMaterialCode(code)) {
        MaterialSpecularExponent[static_cast<size_t>(code)] = value;
    }
}

const char* COrvaneDefs::GetMaterialEnvironmentMap(int32_t code) const
{
    // The pointer leads into the record's own string, so it holds only until that entry is changed
    // or the record goes away; a caller that keeps the name must copy it.
    return IsMaterialCode(code) ? MaterialEnvironmentMap[static_cast<size_t>(code)].c_str() : nullptr;
}

std::array<float, 10> COrvaneDefs::GetGraphicScalePoints() const
{
    return {GFXScale_X0, GFXScale_Y0, GFXScale_X1, GFXScale_Y1, GFXScale_X2,
            GFXScale_Y2, GFXScale_X3, GFXScale_Y3, GFXScale_X4, GFXScale_Y4};
}

void COrvaneDefs::ApplyGraphicScalePoints() const
{
    // The tactical battle screen applies the points again when it is shown.
    const std::array<float, 10> points = GetGraphicScalePoints();
    // The array is a local copy, so the pointer handed over is valid only during this call.
    GetSceneSink().SetGraphicScaleCurve(points.data());
}
