#include "game/City/City.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/RecursiveLock.h"
#include "game/City/CityResourceData.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Map/MapData.h"
#include "game/Objects/Improvement.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

namespace
{
bool IsTileTerrainAllowed(const CWorld& world, const CImprovementType& type, int32_t x, int32_t y)
{
    if (world.MapData == nullptr || x < 0 || y < 0 || world.MapData->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
        return false;
    }
    return type.IsTerrainAllowed(world.MapData->GetTileTerrainTypeIndex(uint32_t(x), uint32_t(y)));
}
} // namespace

bool CCity::AcceptsImprovementType(const CImprovementType* type) const
{
    return type != nullptr && type->IsCityHub() == 0 && type->IsEmptyLot() == 0;
}

bool CCity::IsUnderImprovementLimit(const CImprovementType* type) const
{
    if (type == nullptr) {
        return false;
    }
    const int32_t limit = type->GetAllowedPerCity();
    return limit == -1 || CountImprovementsByName(type->GetInternalName(), 0) < limit;
}

bool CCity::CanPlaceImprovementType(const CImprovementType* type) const
{
    const CWorld* world = GetWorld();
    if (type == nullptr || world == nullptr) {
        return false;
    }
    if (IsTileTerrainAllowed(*world, *type, m_HubTileX, m_HubTileY)) {
        return true;
    }
    CRecursiveLockGuard hold(m_TileObjectLock);
    for (const CCityTileObject* tile : m_TileObjects) {
        if (tile != nullptr && IsTileTerrainAllowed(*world, *type, tile->GetTileColumn(), tile->GetTileRow())) {
            return true;
        }
    }
    return false;
}

CImprovement* CCity::FindImprovementUpgradingTo(const CImprovementType* type) const
{
    return FindImprovementOfType(type, 0);
}

bool CCity::IsImprovementUnlockedByModifier(const CImprovementType* type) const
{
    if (type == nullptr) {
        return false;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, "City") &&
            platform::EqualsNoCase(modifier->Attribute, "UnlockImprovement") &&
            platform::EqualsNoCase(modifier->StrVal, type->GetInternalName())) {
            return true;
        }
    }
    return false;
}

