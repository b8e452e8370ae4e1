/*
 * Works out what a side earns for beating another and hands experience to units.
 * CalcUnitExperienceForVictory gathers the units, the loser's player, the map and the global
 * constants into a plain input struct, and ComputeVictoryExperience does the arithmetic from that
 * struct alone. SplitVictoryAward and AddExperienceToUnit serve the payout once a side has won.
 */
#include "game/Battle/BattleExperience.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/IntegerConversion.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// Below this the width would raise the worth instead of scaling it down; a
// game without a map answers 0, which would divide by zero.
constexpr int32_t MIN_EXPERIENCE_MAP_WIDTH = 6;

// The champions among the winner and its army whose type divides the
// battle's experience; 1 for a computer player's side or when none does.
int32_t CountDividingChampions(const CUnit* winner)
{
    // A computer player's side counts as one champion, which leaves its award undivided. The
    // winner must not be null; the caller checks that first.
    const CWorld* world = GetWorld();
    if (world != nullptr && world->IsPlayerAI(winner->GetOwner()) != 0) {
        return 1;
    }
    int32_t count = 0;
    auto note = [&count](const CUnit* unit) {
        if (unit->IsChampion() && unit->GetBattleExperienceDivisor() != 0) {
            ++count;
        }
    };
    note(winner);
    for (uint32_t i = 0; i < winner->GetArmyMemberCount(); ++i) {
        // GetArmyMember hands out a reference, so each member found is released after use.
        if (CUnit* member = winner->GetArmyMember(i)) {
            note(member);
            member->Release();
        }
    }
    return std::max(count, 1);
}
}   // namespace

int32_t ComputeVictoryExperience(const SVictoryExperienceInputs& inputs)
{
    const int64_t divisor = std::max(inputs.divisor, 1);
    const int32_t width = std::max(inputs.mapWidth, MIN_EXPERIENCE_MAP_WIDTH);
    // Widened to 64 bits so that adding to a large value cannot overflow. With a loser worth 48, a
    // divisor of 2 and a width of 12, the share is 50 / 2 + 1 = 26, scaled by 12 / 6 to 13. An
    // army member worth 9 adds (9 + 1) / 2 = 5, not scaled by the width, for 18 in all.
    const int64_t share = (int64_t(inputs.loserValue) + 2) / divisor + 1;
    int64_t x = TruncateToInt32(double(share) / (double(width) / 6.0));
    for (int32_t value : inputs.loserArmyValues) {
        x += (int64_t(value) + 1) / divisor;
    }
    // The cap comes before the halving and the minimum last. With a cap of 10, a worth of 18
    // becomes 10, then 5 against a major faction; a higher minimum still wins over both.
    if (inputs.maxExperience != -1 && x >= inputs.maxExperience) {
        x = inputs.maxExperience;
    }
    int32_t result = int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
    if (inputs.loserIsMajorFaction) {
        result = TruncateToInt32(double(result) * 0.5);
    }
    return std::max(result, inputs.minExperience);
}

int32_t CalcUnitExperienceForVictory(const CUnit* winner, const CUnit* loser)
{
    if (winner == nullptr) {
        EchoDebugMessage("ERROR: CalcUnitExperienceForVictory: Winner is NULL");
        return 0;
    }
    if (loser == nullptr) {
        EchoDebugMessage("ERROR: CalcUnitExperienceForVictory: Loser is NULL");
        return 0;
    }
    static const SOrvaneRuleValues defaults;
    const COrvaneDefs* defs = GetGlobalDefs();
    const SOrvaneRuleValues& rules = defs != nullptr ? static_cast<const SOrvaneRuleValues&>(*defs) : defaults;

    SVictoryExperienceInputs inputs;
    inputs.loserValue = loser->GetExperienceValue();
    for (uint32_t i = 0; i < loser->GetArmyMemberCount(); ++i) {
        if (CUnit* member = loser->GetArmyMember(i)) {
            inputs.loserArmyValues.push_back(member->GetExperienceValue());
            member->Release();
        }
    }
    inputs.divisor = CountDividingChampions(winner);
    const CWorld* world = GetWorld();
    inputs.mapWidth = world != nullptr ? world->GetMapWidth() : 0;
    inputs.maxExperience = rules.MaxExpFromCombat;
    inputs.minExperience = rules.MinExpFromCombat;
    const CPlayer* loserPlayer = PeekWorldPlayer(loser->GetOwner());
    inputs.loserIsMajorFaction = loserPlayer != nullptr && loserPlayer->IsMajorFaction() != 0;
    return ComputeVictoryExperience(inputs);
}

void AddExperienceToUnit(CUnit* unit, int32_t amount, int32_t includeArmy)
{
    if (unit == nullptr) {
        EchoDebugMessage("ERROR: AddExperienceToUnit: Unit is NULL");
        return;
    }
    // A destroyed leader ends the call here, so its army gains nothing either, even with
    // includeArmy.
    if (amount < 1 || unit->IsDestroyed()) {
        return;
    }
    unit->GainExperience(amount, 0, nullptr);
    if (includeArmy == 0) {
        return;
    }
    for (uint32_t i = 0; i < unit->GetArmyMemberCount(); ++i) {
        if (CUnit* member = unit->GetArmyMember(i)) {
            if (!member->IsDestroyed()) {
                member->GainExperience(amount, 0, nullptr);
            }
            member->Release();
        }
    }
}

SVictoryAward SplitVictoryAward(int32_t award, bool hasSovereign, float percent, int32_t otherChampions)
{
    SVictoryAward split;
    split.ordinary = award;
    split.sovereign = award;
    if (hasSovereign && otherChampions > 0) {
        // An award of 40 with 25 percent and 2 other champions gives a bonus of 0.25 x 2 x 40 =
        // 20, so the sovereign gets 60 and ordinary units 40.
        const int32_t bonus =
            TruncateToInt32(double(percent) / 100.0 * double(otherChampions) * double(award));
        split.sovereign = int32_t(std::clamp<int64_t>(int64_t(award) + bonus, INT32_MIN, INT32_MAX));
    }
    return split;
}
