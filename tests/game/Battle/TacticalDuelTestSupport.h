#pragma once

#include "game/Battle/AttackRolls.h"
#include "game/Battle/DamageResult.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Battle/BattleUnitsTestSupport.h"
#include "tests/game/Battle/TacticalUnitTestSupport.h"
#include "tests/game/Defs/ScopedResourceTypes.h"

#include <memory>
#include <string>
#include <vector>

// Two sides of battle units for scripted duels: world units with the
// battle rolls' stats (see CBattleUnitsTest) and the stats of melee, kills
// and turns, each standing for a tactical unit; a world with two players
// (0 and 1) who store "Mana". No battle is set up; the controller, when an
// earlier battle made one, starts with an empty log, and the lines a unit
// wrote are its own log after whatever the controller took (Log). Every
// tactical unit goes before its world unit and the world.
class CTacticalDuelTest : public CBattleUnitsTest
{
protected:
    static constexpr int32_t SIDE_A = 0;
    static constexpr int32_t SIDE_B = 1;

    void SetUp() override
    {
        CBattleUnitsTest::SetUp();
        if (CTacticalBattle* battle = GetTacticalBattle()) {
            battle->Reset();
        }
        std::string stats = "<UnitStatTypes>";
        for (const char* name : DUEL_STATS) {
            stats += Stat(name, "");
        }
        ReadXml(stats + "</UnitStatTypes>");
        ReadXml(MakeResourceTypesXml({"Mana"}));
        FinishLoadingAllDefinitions();
        CreateWorldObject();
        for (int32_t side = 0; side < 2; ++side) {
            CPlayer* player = new CPlayer();
            player->SetPlayerIndex(GetWorld()->AddPlayer(player));
        }
    }

    void TearDown() override
    {
        m_BattleUnits.clear();
        m_WorldUnits.clear();
        DestroyWorldObject();
        CBattleUnitsTest::TearDown();
    }

    // A battle unit of the side at full hit points (100 unless the stats
    // say otherwise) with these stored stats, at the tile.
    CTacticalUnit* MakeFighter(const StatList& stats, int32_t side, int32_t x = 0, int32_t y = 0,
                               const char* grouping = "Single")
    {
        m_WorldUnits.push_back(MakeUnit(stats, grouping));
        CUnit* unit = m_WorldUnits.back().get();
        unit->SetOwner(side);
        unit->SetObjectID(int32_t(m_WorldUnits.size()) + 100);
        unit->ResetCounterAttacks();
        TacticalUnitPtr battleUnit(new CTacticalUnit());
        battleUnit->SetWorldUnit(unit);
        battleUnit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        m_BattleUnits.push_back(std::move(battleUnit));
        return m_BattleUnits.back().get();
    }

    // The damage the attacker's melee roll deals after the seed, as the
    // attack draws it (the clumsy draw comes first).
    static int32_t RollAfterSeed(uint32_t seed, CUnit* attacker, CUnit* defender)
    {
        platform::CrtSrand(seed);
        platform::CrtRand();
        SDamageResult result;
        result.Init(ATTACK_TYPE_MELEE, 0);
        RollMeleeAttack(attacker, defender, result, 1);
        return result.damage;
    }

    // The battle's log (when a controller exists) and then the unit's own.
    static std::string Log(const CTacticalUnit* unit)
    {
        const CTacticalBattle* battle = GetTacticalBattle();
        return (battle != nullptr ? battle->GetBattleLog() : std::string()) + unit->GetCombatLogText();
    }
    static void ClearLogs(CTacticalUnit* unit)
    {
        if (CTacticalBattle* battle = GetTacticalBattle()) {
            battle->Reset();
        }
        unit->ClearCombatLog();
    }
    static bool LogHas(const CTacticalUnit* unit, const char* part) { return Log(unit).find(part) != std::string::npos; }

    static CPlayer* Player(int32_t side) { return GetWorld()->GetPlayer(side); }

private:
    static constexpr const char* DUEL_STATS[] = {
        "UnitStat_ClumsyChance",      "UnitStat_Enrage_Damage_Bonus", "UnitStat_BackswingChance",
        "UnitStat_MaulChance",        "UnitStat_HPFromKills",         "UnitStat_MaxTroopsFromKills",
        "UnitStat_ChanceToAvoidProne", "UnitStat_AIControlChance",    "UnitStat_TacticalMovementCostMultiplier",
    };

    std::vector<UnitPtr<CUnit>> m_WorldUnits;
    std::vector<TacticalUnitPtr> m_BattleUnits;
};
