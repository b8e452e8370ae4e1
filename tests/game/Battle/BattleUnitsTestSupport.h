/*
 * Gives battle tests a small, self-contained set of definitions and a way to build units from
 * them. Before each test the fixture seeds the random generator, feeds stats, groupings and unit
 * types through the normal XML reader, and then finishes loading. MakeUnit looks its type and
 * grouping up by name, so it works only after that setup has run.
 */
#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Objects/UnitPtr.h"

#include <string>
#include <utility>
#include <vector>

// Units for the battle rolls: one physical attack stat ("UnitStat_Attack",
// against "UnitStat_Defense" and "UnitStat_Resist"), the stats the rolls
// read, groupings of 1 and 6 troops, and unit types "Soldier" and
// "Gravesealed" (every random strike against it is critical).
class CBattleUnitsTest : public CDefinitionsTest
{
protected:
    using StatList = std::vector<std::pair<const char*, float>>;

    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        // A fixed seed starts every test from the same random sequence, so rolls do not depend on
        // which tests ran before.
        platform::CrtSrand(1);
        // All stats go into one document that is read in a single call. Only UnitStat_Attack has a
        // body of its own; the rest share the empty one.
        std::string stats = "<UnitStatTypes>";
        stats += Stat("UnitStat_Attack", "<IsPhysicalStat>1</IsPhysicalStat><IsAttackStat>1</IsAttackStat>"
                                         "<CorrespondingDefenseStat>UnitStat_Defense</CorrespondingDefenseStat>"
                                         "<CorrespondingResistStat>UnitStat_Resist</CorrespondingResistStat>");
        for (const char* name : PLAIN_STATS) {
            stats += Stat(name, "");
        }
        ReadXml(stats + "</UnitStatTypes>");
        ReadXml("<UnitGroupings><UnitGroupingType InternalName='Single'><TroopCount>1</TroopCount>"
                "</UnitGroupingType><UnitGroupingType InternalName='Six'><TroopCount>6</TroopCount>"
                "</UnitGroupingType></UnitGroupings>");
        ReadXml("<UnitTypes><UnitType InternalName='Soldier'><DisplayName>Soldier</DisplayName></UnitType>"
                "<UnitType InternalName='Gravesealed'><DisplayName>Gravesealed</DisplayName>"
                "<GameModifier><ModType>Unit</ModType><Attribute>Graveseal</Attribute><Value>1</Value>"
                "</GameModifier></UnitType></UnitTypes>");
        FinishLoadingAllDefinitions();
    }

    // The name serves as both internal and display name. Name and body are inserted unescaped, so
    // they must already be valid XML.
    static std::string Stat(const char* name, const char* body)
    {
        return std::string("<UnitStatType InternalName='") + name + "'><DisplayName>" + name + "</DisplayName>" +
               body + "</UnitStatType>";
    }

    // A unit of the type and grouping ("Single", "Six") at full hit points
    // (100 unless the stats say otherwise) with these stored stats.
    static UnitPtr<CUnit> MakeUnit(const StatList& stats, const char* grouping = "Single",
                                   const char* type = "Soldier")
    {
        // The type and grouping names must be among those read in SetUp, since the lookup results
        // are used without a check.
        SmartPtr<CUnitType> unitType;
        unitType.Attach(FindUnitTypeByName(type));
        SmartPtr<CUnitGroupingType> group;
        group.Attach(FindUnitGroupingType(grouping));
        UnitPtr<CUnit> unit(new CUnit(unitType.Get(), group.Get(), nullptr));
        // Stored before the caller's list, so an entry for the same stat replaces it:
        // {"UnitStat_HitPoints", 40.0f} takes the place of the 100.
        unit->SetStoredStat("UnitStat_HitPoints", 100.0f);
        for (const auto& [name, value] : stats) {
            unit->SetStoredStat(name, value);
        }
        // Read back only after all stats are stored, so that maximum and current hit points both
        // follow an override.
        unit->SetMaxHitPoints(unit->GetHitPointsStat());
        unit->SetHitPoints(unit->GetHitPointsStat());
        unit->RefreshStats();
        return unit;
    }

private:
    // Stats that need no flags or links to other stats. A test that relies on a further plain stat
    // needs its name added here.
    static constexpr const char* PLAIN_STATS[] = {
        "UnitStat_HitPoints",         "UnitStat_Defense",           "UnitStat_Resist",
        "UnitStat_Accuracy",          "UnitStat_Dodge",             "UnitStat_DodgeAgainstRanged",
        "UnitStat_MagicPower",        "UnitStat_MagicResist",       "UnitStat_ArmorPierce",
        "UnitStat_SplashDamage",      "UnitStat_ChanceToCrit",      "UnitStat_ChanceToAvoidCrit",
        "UnitStat_CounterattackMultiplier", "UnitStat_OverpowerMultiplier", "UnitStat_CritDamageMultiplier",
        "UnitStat_SpellDamage",       "UnitStat_BashChance",        "UnitStat_DamageReflect",
        "UnitStat_ExperienceFromChampionsPercent", "UnitStat_Experience",
        "UnitStat_CombatSpeed",       "UnitStat_Moves",             "UnitStat_Strength",
        "UnitStat_MaxCounterAttack",  "UnitStat_TacticalHealthRegen", "UnitStat_ManaFromKills",
    };
};
