// A minor faction's start: gold and the capital's guardians.
#include "game/AI/AIMinor.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/World/World.h"

void CAIMinor::OnFirstTurn()
{
    if (GetNumCities() == 0) {
        return;
    }
    AddGold(FIRST_TURN_GOLD);
    SmartPtr<CCity> capital;
    capital.Attach(GetCapitalCity());
    SmartPtr<CFactionConfig> faction;
    faction.Attach(GetFactionConfig());
    SmartPtr<CUnitGroupingType> grouping;
    grouping.Attach(FindUnitGroupingTypeByTroopCount(GUARDIAN_TROOP_COUNT));
    CWorld* world = GetWorld();
    if (!faction || world == nullptr) {
        return;
    }
    for (const std::string& name : faction->GetGuardianUnitTypes()) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(name.c_str()));
        // The spawn's handler could place neither a unit of no type nor one
        // in no city: such a guardian is skipped here, where it is known.
        if (!type || !capital) {
            EchoDebugMessage("WARNING: CAIMinor: guardian %s of player %d not posted (%s)", name.c_str(),
                             int(GetPlayerIndex()), !type ? "no such unit type" : "no capital");
            continue;
        }
        SSpawnUnitFields fields;
        fields.owner = GetPlayerIndex();
        fields.unitTypeName = type->GetInternalName();
        fields.column = capital->GetHubTileX();
        fields.row = capital->GetHubTileY();
        fields.groupingName = grouping ? grouping->GetInternalName() : "";
        fields.count = 1;
        world->PostSpawnCityGuardian(fields, capital->GetCityID(), "", 1);
    }
}
