// battlelab tactical: two army files' units placed as real units of their
// players, their leaders' battle opened on a named tactical map and fought
// headless to its end, frame by frame, by a simple deterministic decider in
// the computer players' place; deployment, turn order, battle log, the
// combat texts and animations shown, and the outcome.

#include "ArmyFile.h"
#include "BattleLab.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/IBattleAIHooks.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// A battle that has not ended by then never will.
constexpr int32_t TACTICAL_MAX_FRAMES = 100000;
constexpr float TACTICAL_FRAME_SECONDS = 0.05f;

// The nearest enemy (first in battle order among equals): cast a castable
// battle spell at it, else strike it when in reach, else walk to the free
// tile next to it nearest the unit's row order and strike on arrival.
class CNearestEnemyDecider final : public IBattleAIHooks
{
public:
    void DecideTacticalAction(CTacticalUnit& unit) override
    {
        CTacticalUnit* enemy = FindNearestEnemy(unit);
        if (enemy == nullptr) {
            return;
        }
        if (CastAt(unit, *enemy, 0) != 0) {
            return;
        }
        if (unit.CanMeleeAttack(enemy, 0, 0) != 0) {
            unit.PerformMeleeAttack(enemy);
            return;
        }
        if (unit.CanMoveThisTurn() == 0 || unit.GetMovesLeft() <= 0) {
            return;
        }
        const int32_t ex = enemy->CBasicGameObject::GetTileX();
        const int32_t ey = enemy->CBasicGameObject::GetTileY();
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if ((dx != 0 || dy != 0) && unit.CanEnterTile(ex + dx, ey + dy) != 0) {
                    unit.SetChosenTarget(enemy);
                    unit.SetApproachTarget(enemy);
                    if (unit.SetPathToTile(ex + dx, ey + dy) != 0) {
                        return;
                    }
                    unit.SetApproachTarget(nullptr);
                }
            }
        }
    }
    int32_t CastAutomaticSpell(CTacticalUnit& unit, const CSpellDef& spell) override
    {
        CTacticalUnit* enemy = FindNearestEnemy(unit);
        return enemy != nullptr ? CastSpellAt(unit, *enemy, const_cast<CSpellDef&>(spell), 1) : 0;
    }
    int32_t CastChargedSpell(CTacticalUnit& unit, const CSpellDef& spell) override
    {
        return CastAutomaticSpell(unit, spell);
    }
    void AfterBattle(int32_t, CUnit&) override {}
    void DecideOnCapturedCity(int32_t, CCity&) override {}

private:
    static CTacticalUnit* FindNearestEnemy(const CTacticalUnit& unit)
    {
        const CTacticalBattle* battle = GetTacticalBattle();
        CTacticalUnit* nearest = nullptr;
        int32_t best = 0;
        for (CTacticalUnit* other : battle != nullptr ? battle->GetUnits() : std::vector<CTacticalUnit*>()) {
            if (other == nullptr || !other->IsRegistered() || other->CBasicGameObject::IsDestroyed() ||
                other->CBasicGameObject::GetOwner() == unit.CBasicGameObject::GetOwner()) {
                continue;
            }
            const int32_t distance = other->GetDistanceTo(&unit, CBasicGameObject::METRIC_CHEBYSHEV);
            if (nearest == nullptr || distance < best) {
                nearest = other;
                best = distance;
            }
        }
        return nearest;
    }
    static int32_t CastSpellAt(CTacticalUnit& unit, CTacticalUnit& enemy, CSpellDef& spell, int32_t skipCharging)
    {
        const int32_t ex = enemy.CBasicGameObject::GetTileX();
        const int32_t ey = enemy.CBasicGameObject::GetTileY();
        if (unit.CanCastSpellAt(ex, ey, &spell, nullptr, 0) == 0) {
            return 0;
        }
        return unit.CastTacticalSpell(ex, ey, &spell, skipCharging, 0) != 0 ? 1 : 0;
    }
    // The first of the unit's castable battle spells that reaches the enemy.
    static int32_t CastAt(CTacticalUnit& unit, CTacticalUnit& enemy, int32_t skipCharging)
    {
        CUnit* world = unit.GetWorldUnit();
        if (world == nullptr || unit.CanAct() == 0) {
            return 0;
        }
        std::vector<CSpellDef*> spells;
        world->GetCastableSpells(spells);
        int32_t cast = 0;
        for (CSpellDef* spell : spells) {
            if (cast == 0 && spell != nullptr && spell->GetSpellType() == CSpellDef::SPELL_TYPE_TACTICAL &&
                unit.CanCastTacticalSpell(spell, nullptr) != 0) {
                cast = CastSpellAt(unit, enemy, *spell, skipCharging);
            }
        }
        for (CSpellDef* spell : spells) {
            if (spell != nullptr) {
                spell->Release();
            }
        }
        return cast;
    }
};

const char* DescribeTacticalOutcome(int32_t outcome)
{
    switch (outcome) {
    case CBattleResults::OUTCOME_ATTACKER_WON:
        return "attacker won";
    case CBattleResults::OUTCOME_DEFENDER_WON:
        return "defender won";
    default:
        return "other";
    }
}

std::string DescribeTacticalUnit(const CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return "none";
    }
    const CUnit* world = unit->GetWorldUnit();
    return (world != nullptr ? world->GetName() : std::string("?")) + " #" +
           std::to_string(unit->CBasicGameObject::GetObjectID());
}

void PrintTacticalDeployment(const CTacticalBattle& battle)
{
    std::printf("deployment:\n");
    for (const CTacticalUnit* unit : battle.GetUnits()) {
        if (unit != nullptr) {
            std::printf("  %s: %s, tile %d,%d\n", DescribeTacticalUnit(unit).c_str(),
                        unit->IsAttackerSide() != 0 ? "attacker" : "defender",
                        int(unit->CBasicGameObject::GetTileX()), int(unit->CBasicGameObject::GetTileY()));
        }
    }
}

void PrintTacticalTurnOrder(CTacticalBattle& battle)
{
    std::printf("turn order:\n");
    const InitiativeEvent* current = battle.GetTurnOrder().GetCurrentEntry();
    auto print = [](const InitiativeEvent& entry) {
        std::printf("  %s: kind %d, turn %u, time %.3f\n", DescribeTacticalUnit(entry.GetUnit()).c_str(),
                    int(entry.GetKind()), unsigned(entry.GetTurnIndex()), double(entry.GetTime()));
    };
    if (current != nullptr) {
        print(*current);
    }
    for (const auto& entry : battle.GetTurnOrder().GetWaitingEntries()) {
        print(*entry);
    }
}

// The combat texts floated and the animations started, in order.
void PrintTacticalShown(const CRecordingPresentation& presentation)
{
    std::printf("shown:\n");
    for (const std::string& call : presentation.m_Calls) {
        if (call.rfind("SpawnCombatText", 0) == 0 || call.find("Animation") != std::string::npos) {
            std::printf("  %s\n", call.c_str());
        }
    }
}

int FightTactically(const SBattleLabTacticalOptions& options, const SArmyFile& attacker, const SArmyFile& defender,
                    CWorld& world)
{
    std::vector<CUnit*> attackers;
    std::vector<CUnit*> defenders;
    int result = 1;
    if (PlaceArmy(world, attacker, attackers) && PlaceArmy(world, defender, defenders)) {
        result = 0;
        std::printf("tactical battle on %s, seed %u: %s (%d units) attacks %s (%d units)\n",
                    options.mapName.c_str(), unsigned(options.seed), attacker.name.c_str(), int(attackers.size()),
                    defender.name.c_str(), int(defenders.size()));
        platform::CrtSrand(options.seed);
        CScopedRecordingPresentation recording;
        CNearestEnemyDecider decider;
        SetBattleAIHooks(&decider);
        STacticalBattleEntry entry;
        entry.attacker = attackers.front();
        entry.defender = defenders.front();
        entry.mapName = options.mapName;
        CTacticalBattle* battle = StartTacticalBattle(entry) != 0 ? GetTacticalBattle() : nullptr;
        if (battle == nullptr || battle->IsStarted() == 0) {
            ReportBattleLabError("the battle on " + options.mapName + " could not be opened");
            result = 1;
        } else {
            // The local player's units are played by the decider too.
            battle->ToggleAutoPlay();
            PrintTacticalDeployment(*battle);
            PrintTacticalTurnOrder(*battle);
            int32_t frames = 0;
            for (; frames < TACTICAL_MAX_FRAMES && battle->IsBattleOver() == 0; ++frames) {
                battle->Update(TACTICAL_FRAME_SECONDS);
                // Nothing is drawn: each marked state counts as shown at once.
                for (CTacticalUnit* unit : battle->GetUnits()) {
                    if (unit != nullptr) {
                        unit->MarkStateDrawn();
                    }
                }
            }
            std::printf("battle log:%s\n", battle->GetBattleLog().c_str());
            PrintTacticalShown(recording.m_Presentation);
            if (battle->IsBattleOver() == 0) {
                ReportBattleLabError("the battle did not end within " + std::to_string(TACTICAL_MAX_FRAMES) +
                                     " frames");
                result = 1;
            } else {
                std::printf("outcome: %s after %d frames\n",
                            DescribeTacticalOutcome(battle->GetResults()->GetOutcome()), int(frames));
            }
            battle->CloseBattle();
        }
        SetBattleAIHooks(nullptr);
    }
    for (CUnit* unit : attackers) {
        unit->Release();
    }
    for (CUnit* unit : defenders) {
        unit->Release();
    }
    return result;
}
} // namespace

int RunBattleLabTactical(const SBattleLabTacticalOptions& options)
{
    SArmyFile attacker;
    SArmyFile defender;
    if (!ReadOpposingArmies(options.attackerFile, options.defenderFile, attacker, defender)) {
        return 1;
    }
    if (!StartBattleLabGame(BATTLELAB_MAP, options.seed)) {
        return 1;
    }
    CWorld& world = *GetWorld();
    int result = 1;
    // A headless game has no battle map to read into until one is made. An
    // unknown map would be replaced by a generated one: the lab asks for the
    // named map only.
    world.CreateTacticalMapData();
    if (world.LoadNamedTacticalMap(options.mapName.c_str()) == 0) {
        ReportBattleLabError("unknown tactical map " + options.mapName);
    } else {
        result = FightTactically(options, attacker, defender, world);
    }
    DestroyTacticalSectorMapper();
    world.ReleaseTacticalMapData();
    EndHeadlessGame();
    return result;
}
