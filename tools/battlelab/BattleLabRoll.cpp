// battlelab roll: the hit and damage rolls of one attacker against one
// defender, 10,000 times each from the seed, as histograms.

#include "ArmyFile.h"
#include "BattleLab.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/AttackRolls.h"
#include "game/Battle/DamageResult.h"
#include "game/Objects/Unit.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int32_t ROLL_COUNT = 10000;
// The bar's length for a line that took every roll, so one mark stands for 200 rolls.
constexpr int32_t ROLL_BAR_WIDTH = 50;
// A champion (one troop, so the attack given is the troop's) against plain
// units, side by side on land of the sample map (the tiles of the sample
// army files).
constexpr const char* ROLL_ATTACKER_TYPE = "Champion_Ysolde";
constexpr const char* ROLL_DEFENDER_TYPE = "Shieldbearers";
constexpr int32_t ROLL_X = 12;
constexpr int32_t ROLL_Y = 9;

void PrintRollLine(const std::string& label, int32_t count)
{
    const double percent = 100.0 * count / ROLL_COUNT;
    // Whole-number division rounds down: 2500 rolls print 25.00% and 12 marks, and a count below
    // 200 prints no bar at all.
    const std::string bar(size_t(count * ROLL_BAR_WIDTH / ROLL_COUNT), '#');
    std::printf("  %-6s %5d %6.2f%% %s\n", label.c_str(), int(count), percent, bar.c_str());
}

void RollHits(CUnit& attacker, CUnit& defender)
{
    std::printf("hit chance %g%% (accuracy %g, dodge %g)\n", double(CalcHitChance(&attacker, &defender, 0)),
                double(attacker.GetUnitStat("UnitStat_Accuracy")), double(defender.GetUnitStat("UnitStat_Dodge")));
    int32_t hits = 0;
    for (int32_t roll = 0; roll < ROLL_COUNT; ++roll) {
        // A fresh result for each roll, so nothing carries over from the one before.
        SDamageResult result;
        hits += RollHit(&attacker, &defender, result, 0) != 0 ? 1 : 0;
    }
    PrintRollLine("hit", hits);
    PrintRollLine("miss", ROLL_COUNT - hits);
}

// Only the attacker is a real unit here; attack and defence are the given numbers, so the
// defender's own stats play no part.
void RollDamage(CUnit& attacker, float attack, float defence)
{
    SCombatant combatant;
    BuildCombatant(combatant, &attacker, 0);
    std::printf("damage, attack %g against defence %g, %d troops: minimum %d, maximum %d\n", double(attack),
                double(defence), int(attacker.GetTroopCount()),
                int(CalcDamageRoll(combatant, attack, "UnitStat_Attack", defence, DAMAGE_ROLL_MINIMUM)),
                int(CalcDamageRoll(combatant, attack, "UnitStat_Attack", defence, DAMAGE_ROLL_MAXIMUM)));
    // The map keeps the damages sorted, so the histogram runs from the lowest to the highest. A
    // damage that was never rolled gets no line.
    std::map<int32_t, int32_t> counts;
    for (int32_t roll = 0; roll < ROLL_COUNT; ++roll) {
        ++counts[CalcDamageRoll(combatant, attack, "UnitStat_Attack", defence, DAMAGE_ROLL_RANDOM)];
    }
    for (const auto& [damage, count] : counts) {
        PrintRollLine(std::to_string(damage), count);
    }
}

void SetRollStat(CUnit& unit, const char* stat, float value)
{
    // A negative value, the options' default, keeps the unit's own stat; 0 is a real setting and
    // is stored.
    if (value >= 0.0f) {
        unit.SetStoredStat(stat, value);
        unit.RefreshStats();
    }
}

int RollOnStage(const SBattleLabRollOptions& options, CWorld& world)
{
    std::vector<CUnit*> units;
    SArmyFile attacker;
    attacker.name = "roll attacker";
    attacker.owner = 0;
    attacker.x = ROLL_X;
    attacker.y = ROLL_Y;
    attacker.units.push_back({ROLL_ATTACKER_TYPE, 1, {}, {}});
    // Copied for its row, level and empty item and spell lists; only the name, owner, column and
    // unit type change. The defender thus stands on 13,9 beside the attacker on 12,9.
    SArmyFile defender = attacker;
    defender.name = "roll defender";
    defender.owner = 1;
    defender.x = ROLL_X + 1;
    defender.units.front().type = ROLL_DEFENDER_TYPE;
    // Both armies go into one list, and each has a single unit: units[0] is the attacker and
    // units[1] the defender.
    const bool placed = PlaceArmy(world, attacker, units) && PlaceArmy(world, defender, units);
    if (placed && units.size() == 2) {
        SetRollStat(*units[0], "UnitStat_Accuracy", options.accuracy);
        SetRollStat(*units[1], "UnitStat_Dodge", options.dodge);
        std::printf("%d rolls, seed %u, %s against %s\n", int(ROLL_COUNT), unsigned(options.seed), ROLL_ATTACKER_TYPE,
                    ROLL_DEFENDER_TYPE);
        // Seeded once, after placing. The damage rolls carry on the sequence where the hit rolls
        // leave it, so swapping the two calls would change both histograms for the same seed.
        platform::CrtSrand(options.seed);
        RollHits(*units[0], *units[1]);
        RollDamage(*units[0], options.attack, options.defence);
    }
    // The list can hold the attacker alone when the defender could not be placed; it is released
    // all the same.
    for (CUnit* unit : units) {
        unit->Release();
    }
    return placed ? 0 : 1;
}
} // namespace

int RunBattleLabRoll(const SBattleLabRollOptions& options)
{
    SHeadlessGameSetup setup;
    setup.mapName = BATTLELAB_MAP;
    setup.seed = options.seed;
    if (StartHeadlessGame(setup) == 0) {
        ReportBattleLabError(std::string("no game could be started on the map ") + BATTLELAB_MAP);
        return 1;
    }
    // The units are given back inside this call, before the game that holds their world ends.
    const int result = RollOnStage(options, *GetWorld());
    EndHeadlessGame();
    return result;
}
