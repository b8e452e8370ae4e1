/*
 * Answers whether a player may do something: found a city on a tile, build another limited
 * improvement, train a unit type, or use an action or spell. These tests return 1 or 0 and leave
 * the player unchanged. CheckCityFoundingSite also hands back the reason for a refusal and the
 * yields around the tile. AddUnitDesign and RemoveUnitDesign do change the player: they keep a
 * list of designs in which each entry holds one reference.
 */
#include "game/City/City.h"
#include "game/Player/Player.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Player/TechManager.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
constexpr const char* WARNINGS_TABLE = "Warnings";
// The wildlands area kind whose anchor tile a city may be founded on.
constexpr int32_t FOUNDABLE_WILDLANDS_KIND = 3;
// Compared with a unit type's movement type in CanUseUnitType, which refuses such types in
// multiplayer.
constexpr int32_t MOVEMENT_WATER = 1;

// A wildlands area of the foundable kind anchored on exactly this tile.
bool IsFoundableWildlandsTile(const CWorld& world, int32_t x, int32_t y)
{
    const CWildlandsInstance* area = world.GetWildlandsTileObject(x, y);
    return area != nullptr && area->IsOrigin(x, y) != 0 && area->GetConquerCondition() == FOUNDABLE_WILDLANDS_KIND;
}
} // namespace

// Returns 1 when a city may stand on the tile. On success, or without a world, the message keeps
// whatever the caller passed in. The yields are gathered even when an earlier check has already
// refused the site, so a caller can show them beside the reason.
int32_t CPlayer::CheckCityFoundingSite(int32_t x, int32_t y, std::string& message,
                                       std::map<std::string, float>& yields) const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    int32_t result = 1;
    std::string hubName;
    // The hub type depends on whether the player already has a city, so the terrain test below may
    // judge a first city by another improvement than a later one.
    GetCityHubTypeName(hubName);
    SmartPtr<CImprovementType> hub;
    // Attach takes over the reference that the lookup returns, so the hub is released on leaving
    // the method without an explicit call.
    hub.Attach(FindImprovementTypeByName(hubName.c_str()));
    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t minDistance = defs != nullptr ? defs->GetMinDistanceBetweenCities() : 0;

    // The first check that fails names the reason; the others are not asked.
    uint32_t distance = 0;
    const int32_t owner = world->GetTileOwner(x, y);
    if (world->IsTileTooCloseToCity(x, y, minDistance, distance)) {
        // The text names one tile more than the setting: with a minimum of 4 it asks for 5. The
        // found distance was filled in by the call in the condition above.
        message = FormatCheckedText("city too close warning", GetGameText(WARNINGS_TABLE, "CityBuildCityTooClose"),
                                    "Too close to another city (%d tiles needed, %d found).",
                                    {SFormatArg::Int(minDistance + 1), SFormatArg::Int(int64_t(distance))});
        result = 0;
    } else if (world->GetTileTerrainVariant(x, y) == 0) {
        message = GetGameText(WARNINGS_TABLE, "CityBuildImpassableTerrain");
        result = 0;
    } else if (!world->CanPlaceImprovementOnTerrain(hub.Get(), x, y)) {
        message = GetGameText(WARNINGS_TABLE, "CityBuildInvalidTerrain");
        result = 0;
    } else if (!world->IsTileClearForCity(x, y)) {
        message = GetGameText(WARNINGS_TABLE, "CityBuildEmptyTile");
        // An owner of -1 is nobody, and the player's own land is fine. Land of the wildlands
        // player passes only on the anchor tile of a foundable area; land of another player is
        // refused.
        result = 0;
    } else if (owner != -1 && owner != m_PlayerIndex &&
               !(owner == world->WildlandsPlayerIndex && IsFoundableWildlandsTile(*world, x, y))) {
        message = GetGameText(WARNINGS_TABLE, "CityBuildOwnedTile");
        result = 0;
    }

    // A site without grain is refused whatever else was found.
    world->SumTileYieldsAround(yields, x, y);
    // The test is for the key alone, so an entry with the value 0 counts as grain. A missing key
    // replaces a message set by the checks above.
    if (yields.find("TileYieldGrain") == yields.end()) {
        message = GetGameText(WARNINGS_TABLE, "CityBuildNoGrain");
        result = 0;
    }
    return result;
}

// The cast turns null and objects that are not improvement types into a plain 0. An allowance of
// -1 means no limit.
int32_t CPlayer::CanBuildAnotherOf(const CDataDefObject* improvementType) const
{
    const auto* type = dynamic_cast<const CImprovementType*>(improvementType);
    if (type == nullptr) {
        return 0;
    }
    if (type->GetAllowedPerFaction() == -1) {
        return 1;
    }
    // With an allowance of 1, a count of 0 gives 1 and a count of 1 gives 0.
    return uint32_t(GetLimitedImprovementCount(type->GetInternalName())) < uint32_t(type->GetAllowedPerFaction()) ? 1
                                                                                                                 : 0;
}

// The difference is not clamped: a cap of 2 with 3 units counted gives -1, so callers should test
// for more than 0.
int32_t CPlayer::GetUnitTypeAllowanceLeft(const char* unitTypeName) const
{
    return GetLimitedUnitCap(unitTypeName) - GetLimitedUnitCount(unitTypeName);
}

int32_t CPlayer::GetUnitTypeAllowance(const char* unitTypeName) const
{
    return GetLimitedUnitCap(unitTypeName);
}

// Immunities are kept as a number per unit type name. An entry that has dropped to 0 counts as no
// immunity, just like a missing one.
int32_t CPlayer::HasUnitAttackImmunity(const char* unitTypeName) const
{
    if (unitTypeName == nullptr) {
        return 0;
    }
    const auto found = m_UnitAttackImmunities.find(unitTypeName);
    return found != m_UnitAttackImmunities.end() && found->second > 0 ? 1 : 0;
}

// A chain of refusals: the first that applies returns 0, and a type that passes them all returns
// 1. The cast comes first because every later test reads the type.
int32_t CPlayer::CanUseUnitType(const CDataDefObject* unitType) const
{
    const auto* type = dynamic_cast<const CUnitType*>(unitType);
    if (type == nullptr || type->IsQuestUnit() != 0) {
        return 0;
    }
    // A retired design (marked for the registry's purge) serves no one.
    if (type->GetPendingDeletion() != 0) {
        return 0;
    }
    // The design page stamps a saved design with the world's design version:
    // a player's design older than that was made under other rules.
    const CWorld* world = GetWorld();
    // A design of version 2 is refused in a world at version 3, while one of version 3 passes.
    // Without a world the version is not tested.
    if (type->IsUserDesigned() != 0 && world != nullptr && type->GetUnitTypeVersion() < world->UnitDesignVersion) {
        return 0;
    }
    // This bars human players only; a computer player may still use a type hidden from the setup
    // lists.
    if (IsHuman() != 0 && type->GetHideInSetupLists() != 0) {
        return 0;
    }
    // An empty creator leaves the type open to every faction. Otherwise the name must match the
    // player's faction, ignoring case.
    const std::string& creator = type->GetCreatorFactionName();
    if (!creator.empty() && !platform::EqualsNoCase(creator.c_str(), GetFactionInternalName())) {
        return 0;
    }
    if (type->CanBeDesigned() == 0 || !type->CanPlayerTrain(this, m_TechManager)) {
        return 0;
    }
    if (GetGameContext().IsMultiplayer() && type->GetMovementType() == MOVEMENT_WATER) {
        return 0;
    }
    // A starting unit type serves only the factions that list it.
    if (type->IsUnlockableUnitType() != 0 && HasStartingUnitType(type) == 0) {
        return 0;
    }
    return 1;
}

// The list takes its own reference, held until RemoveUnitDesign. A design already listed is
// skipped, so one removal is enough to undo any number of additions.
void CPlayer::AddUnitDesign(CDataDefObject* unitType)
{
    if (unitType == nullptr || HasUnitDesign(unitType) != 0) {
        return;
    }
    unitType->AddRef();
    m_MarkedUnitTypes.push_back(unitType);
}

void CPlayer::RemoveUnitDesign(const CDataDefObject* unitType)
{
    const auto it = std::find(m_MarkedUnitTypes.begin(), m_MarkedUnitTypes.end(), unitType);
    if (unitType == nullptr || it == m_MarkedUnitTypes.end()) {
        return;
    }
    // The pointer is copied out first because erasing invalidates the iterator. The release comes
    // last, so the list never holds a design that may already be destroyed.
    CDataDefObject* held = *it;
    m_MarkedUnitTypes.erase(it);
    held->Release();
}

// Designs are matched by address, so a second object with the same name is not found.
int32_t CPlayer::HasUnitDesign(const CDataDefObject* unitType) const
{
    return unitType != nullptr &&
                   std::find(m_MarkedUnitTypes.begin(), m_MarkedUnitTypes.end(), unitType) != m_MarkedUnitTypes.end()
               ? 1
               : 0;
}

int32_t CPlayer::IsUnitActionUnlocked(int32_t action) const
{
    return std::find(m_UnlockedUnitActions.begin(), m_UnlockedUnitActions.end(), action) !=
                   m_UnlockedUnitActions.end()
               ? 1
               : 0;
}

int32_t CPlayer::IsCityActionAvailable(int32_t action) const
{
    // Only rushing production and razing a city must be unlocked (data
    // "UnlockCityAction").
    if (action != CCity::CITY_ACTION_RUSH && action != CCity::CITY_ACTION_RAZE) {
        return 1;
    }
    return std::find(m_UnlockedCityActions.begin(), m_UnlockedCityActions.end(), action) !=
                   m_UnlockedCityActions.end()
               ? 1
               : 0;
}

// Names match regardless of case, and a null name is never unlocked.
int32_t CPlayer::IsSpellUnlocked(const char* spellName) const
{
    if (spellName == nullptr) {
        return 0;
    }
    for (const std::string& known : m_KnownSpells) {
        if (platform::EqualsNoCase(known.c_str(), spellName)) {
            return 1;
        }
    }
    return 0;
}

int32_t CPlayer::GetMaxArmySize() const
{
    // The fraction is dropped, not rounded: 9.9 gives 9.
    return int32_t(GetAbilityValue("A_MaxArmySize"));
}
