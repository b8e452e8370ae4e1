#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Frees a tactical unit as the object manager does once the battle is over:
// destroyed, keep-alive cleared, last reference dropped.
struct STacticalUnitFree
{
    void operator()(CTacticalUnit* unit) const
    {
        unit->SetDestroyed(true, false);
        unit->SetKeepAlive(0);
        unit->AddRef();
        unit->Release();
    }
};
using TacticalUnitPtr = std::unique_ptr<CTacticalUnit, STacticalUnitFree>;

// World units for tactical units: the stats a tactical unit reads, groupings
// of 1 and 6 troops, and unit types "Soldier" (tile radius 1, tactical
// model scale 2) and "Giant" (model scale 3 and no tactical scale).
class CTacticalUnitTest : public CDefinitionsTest
{
protected:
    using StatList = std::vector<std::pair<const char*, float>>;

    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        std::string stats = "<UnitStatTypes>";
        for (const char* name : STATS) {
            stats += std::string("<UnitStatType InternalName='") + name + "'><DisplayName>" + name +
                     "</DisplayName></UnitStatType>";
        }
        ReadXml(stats + "</UnitStatTypes>");
        ReadXml("<UnitGroupings><UnitGroupingType InternalName='Single'><TroopCount>1</TroopCount>"
                "</UnitGroupingType><UnitGroupingType InternalName='Six'><TroopCount>6</TroopCount>"
                "</UnitGroupingType></UnitGroupings>");
        ReadXml("<UnitTypes><UnitType InternalName='Soldier'><DisplayName>Soldier</DisplayName>"
                "<TileRadius>1</TileRadius><ModelScale>5</ModelScale><TacticalModelScale>2</TacticalModelScale>"
                "</UnitType><UnitType InternalName='Giant'><DisplayName>Giant</DisplayName>"
                "<ModelScale>3</ModelScale></UnitType></UnitTypes>");
        FinishLoadingAllDefinitions();
    }

    // A unit of the type and grouping at full hit points (60 unless the
    // stats say otherwise) with these stored stats and the object id.
    static UnitPtr<CUnit> MakeWorldUnit(const StatList& stats, const char* grouping = "Single",
                                        const char* type = "Soldier", int32_t id = 7)
    {
        SmartPtr<CUnitType> unitType;
        unitType.Attach(FindUnitTypeByName(type));
        SmartPtr<CUnitGroupingType> group;
        group.Attach(FindUnitGroupingType(grouping));
        UnitPtr<CUnit> unit(new CUnit(unitType.Get(), group.Get(), nullptr));
        unit->SetStoredStat("UnitStat_HitPoints", 60.0f);
        for (const auto& [name, value] : stats) {
            unit->SetStoredStat(name, value);
        }
        unit->SetMaxHitPoints(unit->GetHitPointsStat());
        unit->SetHitPoints(unit->GetHitPointsStat());
        unit->RefreshStats();
        unit->SetObjectID(id);
        return unit;
    }

    static TacticalUnitPtr MakeTacticalUnit(CUnit* worldUnit)
    {
        TacticalUnitPtr unit(new CTacticalUnit());
        unit->SetWorldUnit(worldUnit);
        return unit;
    }

private:
    static constexpr const char* STATS[] = {
        "UnitStat_HitPoints",
        "UnitStat_Moves",
        "UnitStat_CombatSpeed",
        "UnitStat_TacticalMovementCostMultiplier",
        "UnitStat_TacticalScaleMultiplier",
    };
};
