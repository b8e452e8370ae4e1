// The computer opponent's choice of the next improvement a city builds:
// the improvement types the city can build are drawn against each other,
// weighted by their hints, the personality's priorities for the city's
// level and the sovereign's traits, and cheaper ones favoured.
#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIData.h"
#include "game/AI/AIDataList.h"
#include "game/AI/AIPersonality.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Objects/TileFootprint.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace
{
constexpr const char* GENERAL_HINTS = "AI_General";
// Each of these multiplies a candidate's weight.
constexpr float TAG_FACTOR = 10.0f;
constexpr int32_t FULL_PRODUCTION_QUEUE = 3;
// Turns before which only a builder builds, and before which an
// expansionist does not.
constexpr int32_t BUILDER_ONLY_BEFORE = 20;
constexpr int32_t EXPANSIONIST_WAITS_BEFORE = 50;
// From this turn on, warlike sovereigns and empty cities hold back.
constexpr int32_t LATE_GAME_TURN = 101;

bool HasTag(const std::vector<std::string>& tags, const char* tag)
{
    return std::any_of(tags.begin(), tags.end(),
                       [tag](const std::string& entry) { return platform::EqualsNoCase(entry.c_str(), tag); });
}

// The draw's bound: the weight over the turns, at least 1 however large,
// small or negative the weight.
int32_t DrawBound(float mult, float base, int32_t turns)
{
    // Worked in double and clamped before the cast, since converting an out-of-range value to an
    // integer is undefined. With mult 10, base 3 and 12 turns the weight is 3000, 3000 / 12 is
    // 250, and the bound is 251, so the draw runs from 0 to 250.
    const double weight = double(mult) * double(base) * 100.0;
    const double capped = std::clamp(weight, double(std::numeric_limits<int32_t>::min()),
                                     double(std::numeric_limits<int32_t>::max() - 1));
    const int64_t bound = int64_t(int32_t(capped)) / turns + 1;
    return bound < 1 ? 1 : int32_t(std::min<int64_t>(bound, std::numeric_limits<int32_t>::max()));
}
} // namespace

// Each candidate that passes the tests makes one draw and the highest draw wins, so a larger
// weight or a shorter build raises the chance without deciding the outcome. Returns the index into
// candidates, or -1 with a score of 0 when no draw came out above 0.
int32_t CAIOpponent::ChooseImprovementCandidate(const std::vector<SImprovementCandidate>& candidates,
                                                const SImprovementInputs& inputs, int32_t& outScore)
{
    int32_t chosen = -1;
    int32_t best = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const SImprovementCandidate& candidate = candidates[i];
        // A type that takes no turns (or cannot be timed) would divide by 0.
        const int32_t turns = std::max(candidate.turnsToBuild, 1);
        // Builds of 41 turns or more get past this in one case out of 25; shorter ones make no
        // draw here.
        if (turns >= 41 && Roll(25) != 0) {
            continue;
        }
        // A build may take at most three times the turns played so far: on turn 10, 30 turns pass
        // and 31 do not. The 64-bit product cannot overflow.
        if (3 * int64_t(inputs.turn) < turns) {
            continue;
        }
        // Up to 25 turns this cannot skip, as the draw is at most the turn count. At 40 turns, 15
        // of the 41 results (26 to 40) skip the type unless the sovereign is a builder.
        if (Roll(turns + 1) >= 26 && !inputs.builder) {
            continue;
        }
        if (turns >= 101) {
            continue;
        }
        // The added 1 keeps a type with a hint of 0 in the running.
        const float base = candidate.hintValue + 1.0f;
        float mult = candidate.levelMultiplier;
        bool economyBoost = false;
        // The factors stack: a "Merchant" type for a greedy sovereign with negative income gets 10
        // here twice and once more below, 1000 times its level multiplier.
        if (HasTag(candidate.tags, "Economy") || HasTag(candidate.tags, "Merchant") ||
            HasTag(candidate.tags, "Prestige")) {
            if (inputs.greedy) {
                mult *= TAG_FACTOR;
            }
            if (inputs.poor) {
                mult *= TAG_FACTOR;
                economyBoost = true;
            }
        }
        if (HasTag(candidate.tags, "Defensive") && inputs.paranoid) {
            mult *= TAG_FACTOR;
        }
        if (HasTag(candidate.tags, "Study")) {
            mult *= TAG_FACTOR;
        }
        if (HasTag(candidate.tags, "Merchant")) {
            mult *= TAG_FACTOR;
        }
        // This has to follow the factors above, because it discards them together with the level
        // multiplier. It holds back types that bring no economy while the player is broke, and a
        // repeat of the type last picked for this city.
        if ((inputs.broke && !economyBoost) || (!inputs.lastQueued.empty() && candidate.name == inputs.lastQueued)) {
            mult = 1.0f;
        }
        if (!candidate.computerMayChoose || mult == 0.0f) {
            continue;
        }
        // Strictly greater, so a tie keeps the earlier candidate and a draw of 0 cannot win. A
        // weight of 10 over 20 turns gives a bound of 1, whose only draw is 0.
        const int32_t draw = Roll(DrawBound(mult, base, turns));
        if (draw > best) {
            best = draw;
            chosen = int32_t(i);
        }
    }
    outScore = best;
    return chosen;
}

void CAIOpponent::ChooseCityImprovement(CCity* city)
{
    CWorld* world = GetWorld();
    const CAIPersonality* personality = GetPersonality();
    if (city == nullptr || world == nullptr || personality == nullptr) {
        return;
    }
    const int32_t turn = world->TurnNumber;
    const bool builder = SovereignHasTrait("Builder");
    // A sovereign with both traits still waits until turn 50, since the second test does not look
    // at builder.
    if ((turn < BUILDER_ONLY_BEFORE && !builder) ||
        (turn < EXPANSIONIST_WAITS_BEFORE && SovereignHasTrait("Expansionist"))) {
        return;
    }
    const float income = GetGoldPerTurn();
    const float gold = GetGold();
    if (turn >= LATE_GAME_TURN && (SovereignHasTrait("Militaristic") || SovereignHasTrait("Expansionist") ||
                                   SovereignHasTrait("Aggressive") || SovereignHasTrait("Warmonger"))) {
        const STrainingInputs status = GatherTrainingInputs();
        if (status.militaryVersusEnemies < 2.0f && Roll(10) != 0) {
            return;
        }
        // With 4 living factions and a militaryShare of 0.3 the product is 1.2, so half of the
        // calls stop here while income is above 2.
        const float share = float(status.livingMajorFactions) * status.militaryShare;
        if (share < 1.5f && Roll(2) == 0 && income > 2.0f) {
            return;
        }
    }
    if (turn >= LATE_GAME_TURN && city->CountStationedObjects(GetPlayerIndex(), false) == 0) {
        return;
    }
    const int32_t threat = AssessThreat(city->GetHubTileX(), city->GetHubTileY(), 8, 0);
    // Tested before the queue length, so that an outmatched city drops its queue even when it is
    // full, and gets nothing new this time.
    if (IsOutmatched(city->GetDefenseStrength(), threat)) {
        if (city->GetProductionQueueLength() > 0) {
            city->RequestClearProductionQueue();
        }
        return;
    }
    if (city->GetProductionQueueLength() >= FULL_PRODUCTION_QUEUE) {
        return;
    }

    SImprovementInputs inputs;
    inputs.turn = turn;
    inputs.builder = builder;
    inputs.greedy = SovereignHasTrait("Greedy");
    inputs.paranoid = SovereignHasTrait("Paranoid");
    inputs.poor = income < 0.0f;
    // Broke implies poor, so whenever the reset to 1 for a broke player applies, economy types
    // have already been marked as exempt. An income of -2 with 50 gold is poor but not broke.
    inputs.broke = income < -1.0f && gold < 0.0f;
    inputs.lastQueued = city->GetAILastImprovement();
    char levelName[32];
    std::snprintf(levelName, sizeof(levelName), "CityLevel%d", int(std::max(city->GetLevel(), 0)));

    std::vector<CImprovementType*> types;
    // The entries carry references that the last loop releases, so a return added between here and
    // there would leak them.
    GetCityBuildList(city, types);
    std::vector<SImprovementCandidate> candidates;
    candidates.reserve(types.size());
    for (const CImprovementType* type : types) {
        SImprovementCandidate candidate;
        candidate.name = type->GetInternalName();
        candidate.turnsToBuild = type->GetTurnsToBuildInCity(city);
        // Tags come from the personality's own hint, while the value below comes from the general
        // ones. Without a personality hint the tags stay empty and no tag factor applies.
        if (const CAIData* hint = type->GetAIDataList().FindHint(GetPersonalityName())) {
            hint->GetTags(candidate.tags);
        }
        candidate.hintValue = type->GetAIDataList().GetHintValue(GENERAL_HINTS, true, true);
        candidate.levelMultiplier = personality->GetImprovementMultiplier(levelName, candidate.tags);
        // Unsuitable types are flagged, not left out, because the chosen index is used on types as
        // well and both lists must stay in step.
        candidate.computerMayChoose = type->IsEmptyLot() == 0 && type->IsCityHub() == 0;
        candidates.push_back(std::move(candidate));
    }
    int32_t score = 0;
    const int32_t chosen = ChooseImprovementCandidate(candidates, inputs, score);
    if (chosen >= 0) {
        CImprovementType* type = types[size_t(chosen)];
        CTileFootprint placement;
        int32_t replaced = -1;
        if (CanCityBuildImprovementAt(city, type, &placement, &replaced) != 0) {
            CImprovementBuildInfo request(GetPlayerIndex(), type);
            request.SetTile(placement.GetTileX(0), placement.GetTileY(0), placement.GetQuarterData(0), 0);
            request.Replace = replaced != -1 ? 1 : 0;
            // Noted before the request, so a type whose request is refused also counts as the last
            // pick next time.
            city->SetAILastImprovement(type->GetInternalName());
            if (city->RequestQueueImprovement(type, request, 0, 0) != 0) {
                NoteDecision("Improvement %s in %s (score %d)", type->GetInternalName(),
                             city->GetCityName().c_str(), int(score));
            }
        }
    }
    for (CImprovementType* type : types) {
        type->Release();
    }
}
