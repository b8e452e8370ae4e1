#include "game/Defs/UnitTypeKinds.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/MonsterClass.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/UnitType.h"
#include "platform/os/AsciiText.h"

#include <string>

namespace
{
bool KindListNamesType(const std::string& name, const CUnitType* type)
{
    return !name.empty() && platform::EqualsNoCase(name.c_str(), type->GetInternalName());
}

bool IsFactionBaseOrTownFolkKind(const CFactionConfig* faction, const CUnitType* type)
{
    return faction != nullptr &&
           (KindListNamesType(faction->GetGenericMaleUnitType(), type) || KindListNamesType(faction->GetGenericFemaleUnitType(), type) ||
            KindListNamesType(faction->GetGenericOtherUnitType(), type) || KindListNamesType(faction->GetSageUnitType(), type) ||
            KindListNamesType(faction->GetShopkeeperUnitType(), type));
}

// The bare bodies of a people (the generic types a race or a faction
// names, the bases the design screen builds designs on) and the town folk
// a city hosts (a faction's sage and shopkeeper): no city trains them as
// they stand, only the designs made on them.
bool IsBaseOrTownFolkKind(const CUnitType* type)
{
    const int32_t races = GetRaceTypeCount();
    for (int32_t index = 0; index < races; ++index) {
        SmartPtr<CRaceType> race;
        race.Attach(GetRaceTypeByIndex(index));
        if (race && (KindListNamesType(race->GetGenericMaleUnitType(), type) ||
                     KindListNamesType(race->GetGenericFemaleUnitType(), type) ||
                     KindListNamesType(race->GetGenericOtherUnitType(), type))) {
            return true;
        }
    }
    const int32_t factions = GetFactionCount();
    for (int32_t index = 0; index < factions; ++index) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(GetFactionByIndex(index, 0));
        if (IsFactionBaseOrTownFolkKind(faction.Get(), type)) {
            return true;
        }
    }
    return false;
}
} // namespace

bool IsUntrainableKindOfUnitType(const CUnitType* type)
{
    if (type == nullptr) {
        return false;
    }
    // Sovereigns, champions and their like come to a player otherwise.
    if (type->IsSovereign() != 0 || type->IsChampion() != 0 || type->IsNPC() != 0) {
        return true;
    }
    if (IsBaseOrTownFolkKind(type)) {
        return true;
    }
    // The wild: creatures of a monster class other than men, and the
    // monsters the world spawns by rating.
    return type->GetCreatureType() != ParseMonsterClass("Men") || type->GetSpawnRating() >= 1;
}
