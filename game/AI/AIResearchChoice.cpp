// A computer opponent's choice of its next technology.
#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIData.h"
#include "game/AI/AIDataList.h"
#include "game/AI/AITurnProfile.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Player/TechManager.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const char* const RESEARCH_HINTS = "AI_General";
constexpr int32_t RESEARCH_TRAIT_BONUS = 1000;
constexpr double RESEARCH_SCORE_SCALE = 100000.0;
// Talk topic "Talk_WeHaveNewTechs".
constexpr int32_t TALK_TOPIC_NEW_TECHS = 12;
// The traits the categories' factors ask about.
const char* const RESEARCH_SCORED_TRAITS[] = {"Builder",   "Manipulator", "Expansionist", "Civilized",
                                     "Diplomat",  "Sorcerer",    "Unstable",     "Warmonger",
                                     "Aggressive", "Militaristic"};

// The hint's priority truncated; below 2 counts as 1 (a draw of 0 or 1).
int32_t PriorityBound(const CAIDataList& hints)
{
    // A priority of 7.9 becomes 7, so Roll draws 0 to 6. With the lowest bound, 1, Roll returns 0.
    const auto value = int32_t(hints.GetHintValue(RESEARCH_HINTS, false, false));
    return value < 2 ? 1 : value;
}

bool HintHasTrait(const CAIDataList& hints, const std::string& trait)
{
    const CAIData* hint = hints.FindHint(RESEARCH_HINTS);
    // The empty check matters because GatherResearchInputs stores an empty name when the sovereign
    // has no such trait.
    return !trait.empty() && hint != nullptr && hint->HasTrait(trait.c_str());
}

// A draw of 0-999 for each end of the sovereign's trait list that the
// hint names.
uint64_t TraitBonus(const CAIDataList& hints, const CAIOpponent::SResearchInputs& inputs)
{
    // The two ends are tested separately: if both hold the same name and the hint lists it, two
    // draws are added. The bonus is therefore at most 1998.
    uint64_t bonus = 0;
    if (HintHasTrait(hints, inputs.firstTrait)) {
        bonus += uint64_t(CAISkeleton::Roll(RESEARCH_TRAIT_BONUS));
    }
    if (HintHasTrait(hints, inputs.lastTrait)) {
        bonus += uint64_t(CAISkeleton::Roll(RESEARCH_TRAIT_BONUS));
    }
    return bonus;
}

// "Warmonger" and "WarMonger" are one trait: names compare without case.
bool HoldsTrait(const CAIOpponent::SResearchInputs& inputs, const char* name)
{
    return std::any_of(inputs.heldTraits.begin(), inputs.heldTraits.end(),
                       [name](const std::string& trait) { return platform::EqualsNoCase(trait.c_str(), name); });
}

// stock^power × h, truncated; a stock below 0 has no root and gives 0.
uint64_t ScaleByStock(int32_t stock, double power, uint64_t h)
{
    if (stock <= 0) {
        return 0;
    }
    const double scaled = std::pow(double(stock), power) * double(h);
    // The limit is tested before the cast because converting a double that is too large for the
    // integer type is undefined. A stock of 16 with power 0.25 doubles h, so 7 becomes 14.
    return scaled >= double(std::numeric_limits<uint64_t>::max()) ? std::numeric_limits<uint64_t>::max()
                                                                    : uint64_t(scaled);
}

// Doubling that stops at the top of the range instead of wrapping.
uint64_t DoubleCapped(uint64_t h)
{
    return h > std::numeric_limits<uint64_t>::max() / 2 ? std::numeric_limits<uint64_t>::max() : h * 2;
}

// Scales h by the stock and traits that matter to the category; any other category returns h
// unchanged. A stock of 0 or less makes h 0, and no doubling can raise it again.
uint64_t ApplyCategory(const char* category, uint64_t h, const CAIOpponent::SResearchInputs& inputs)
{
    const auto has = [&inputs](const char* trait) { return HoldsTrait(inputs, trait); };
    if (platform::EqualsNoCase(category, "Civilization")) {
        h = ScaleByStock(inputs.capital, 0.25, h);
        // Each true entry doubles h once, so a trait named in several entries counts several
        // times. "Builder" alone makes three true, and peace a fourth: h × 16.
        const bool doubles[] = {has("Builder"), has("Manipulator") || has("Expansionist"),
                                has("Builder") || has("Civilized"), has("Builder") || has("Diplomat"), !inputs.atWar};
        for (bool twice : doubles) {
            h = twice ? DoubleCapped(h) : h;
        }
    } else if (platform::EqualsNoCase(category, "Magic")) {
        h = ScaleByStock(inputs.crystal, 0.33, h);
        // Holding both traits gives the same factor of 4 as holding one.
        if (has("Sorcerer") || has("Unstable")) {
            h = DoubleCapped(DoubleCapped(h));
        }
    } else if (platform::EqualsNoCase(category, "Warfare")) {
        h = ScaleByStock(inputs.metal, 0.25, h);
        // "Warmonger" alone satisfies the first three entries, giving h × 8, or h × 16 while at
        // war.
        const bool doubles[] = {has("Warmonger") || has("Aggressive"), has("Warmonger") || has("Militaristic"),
                                has("Warmonger") || has("Expansionist"), inputs.atWar};
        for (bool twice : doubles) {
            h = twice ? DoubleCapped(h) : h;
        }
    }
    return h;
}

// The strategy's multipliers summed over the technology's preference types,
// truncated at each step; at least 1.
uint64_t StrategyPreference(const CTechData& tech, const CAIOpponent::SResearchInputs& inputs)
{
    std::vector<int32_t> types;
    tech.GetAIData().GetPrefTypes(types, RESEARCH_HINTS);
    uint32_t w = 0;
    for (int32_t type : types) {
        // The preference type is used as an index into the weights, so types outside the array are
        // skipped.
        if (type >= 0 && size_t(type) < inputs.preferenceWeights.size()) {
            const double sum = double(w) + double(inputs.preferenceWeights[size_t(type)]);
            // Dropping the fraction at each step loses more than doing so once at the end: weights
            // 1.5 and 1.5 give 1, then 2.5 cut to 2, not 3. A negative running sum restarts at 0.
            w = sum <= 0.0 ? 0u : sum >= 4294967295.0 ? std::numeric_limits<uint32_t>::max() : uint32_t(sum);
        }
    }
    return w <= 1 ? 1 : w;
}

float ResourceStock(const CPlayer& player, const char* name)
{
    // The added 10 keeps an empty stock from reducing a category's score to 0.
    const float amount = player.GetResourceAmount(name) + 10.0f;
    return std::isfinite(amount) ? amount : 0.0f;
}

int32_t TruncateStock(float amount)
{
    // As a float this constant rounds up to 2147483648, so the test catches exactly the values too
    // large for the cast below.
    if (amount >= 2147483647.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    return amount <= -2147483648.0f ? std::numeric_limits<int32_t>::min() : int32_t(amount);
}
} // namespace

// Takes one snapshot of the player's state, so that every candidate in a choice is scored against
// the same stocks, traits and weights.
CAIOpponent::SResearchInputs CAIOpponent::GatherResearchInputs() const
{
    SResearchInputs inputs;
    inputs.crystal = TruncateStock(ResourceStock(*this, "RefinedCrystal"));
    inputs.capital = TruncateStock(ResourceStock(*this, "DiplomaticCapital"));
    inputs.metal = TruncateStock(ResourceStock(*this, "Metal"));
    inputs.atWar = IsAtWarWithAnyMajorFaction();
    const char* first = GetSovereignFirstTraitName();
    const char* last = GetSovereignLastTraitName();
    // A std::string must not be built from a null pointer, so a missing name becomes empty.
    inputs.firstTrait = first != nullptr ? first : "";
    inputs.lastTrait = last != nullptr ? last : "";
    // Only traits in this table reach heldTraits. A new trait tested in ApplyCategory must be
    // added to the table too, or HoldsTrait will not find it.
    for (const char* trait : RESEARCH_SCORED_TRAITS) {
        if (SovereignHasTrait(trait)) {
            inputs.heldTraits.emplace_back(trait);
        }
    }
    for (size_t i = 0; i < inputs.preferenceWeights.size(); ++i) {
        inputs.preferenceWeights[i] = GetSovereignPrefMult(int32_t(i));
    }
    return inputs;
}

// Multiplies a partly random worth by the strategy's preference and divides by cost times the size
// of the depth map, so cheap technologies with few entries there score higher. Repeated calls can
// differ because of the rolls.
uint32_t CAIOpponent::ScoreResearch(const CTechData* tech, const SResearchInputs& inputs) const
{
    if (tech == nullptr) {
        return 0;
    }
    const CTechManager* manager = GetTechManager();
    // Stays 0 without a manager, for a free technology or for an empty depth map; the division is
    // then skipped.
    double divisor = 0.0;
    if (manager != nullptr) {
        CTechManager::DepthMap tree;
        manager->ComputeTechDepth(tree, tech, 1, 0, 0);
        divisor = double(tech->GetResearchCostFor(manager)) * double(tree.size());
    }
    SmartPtr<CTechCategory> category;
    category.Attach(FindTechCategory(tech->GetCategory().c_str()));
    uint64_t h = 1;
    if (category) {
        // The added 1 keeps h above 0 before the category multiplies it.
        h = uint64_t(Roll(PriorityBound(category->GetAIData()))) + 1;
        h += TraitBonus(category->GetAIData(), inputs);
    }
    h += uint64_t(Roll(PriorityBound(tech->GetAIData())));
    h = ApplyCategory(category ? category->GetInternalName() : "", h, inputs);
    // Added after the category scaling, so the technology's own trait bonus is not multiplied by
    // stock or traits, only by the strategy preference.
    h += TraitBonus(tech->GetAIData(), inputs);
    double score = double(h) * double(StrategyPreference(*tech, inputs));
    if (divisor != 0.0) {
        // The scale keeps small quotients from being floored to 0. Cost 6250 with 4 entries gives
        // 25000, and 25000 / 100000 is 0.25, so a score of 10 becomes 40.
        score = std::floor(score / (divisor / RESEARCH_SCORE_SCALE));
    }
    return score >= 4294967295.0 ? std::numeric_limits<uint32_t>::max() : uint32_t(score);
}

void CAIOpponent::ChooseNextResearch()
{
    CAITurnPhaseTimer phaseTimer(EAITurnPhase::Research);
    CTechManager* manager = GetTechManager();
    if (manager == nullptr) {
        return;
    }
    std::vector<CTechData*> candidates;
    manager->CollectTechsNotUnlocked(candidates);
    if (candidates.empty()) {
        return;
    }
    // Something new was learned: the next talks may boast of it.
    SetTalkTopic(TALK_TOPIC_NEW_TECHS, nullptr);
    const SResearchInputs inputs = GatherResearchInputs();
    CTechData* choice = nullptr;
    uint32_t best = 0;
    for (CTechData* tech : candidates) {
        const uint32_t score = ScoreResearch(tech, inputs);
        // With >= a choice is set even when every score is 0, which the use of choice below relies
        // on. Among equal scores the last candidate wins.
        if (score >= best) {
            best = score;
            choice = tech;
        }
    }
    // The name is copied because the request is made after the candidates' references are
    // released, when the chosen pointer should no longer be used.
    const std::string name = choice->GetInternalName();
    NoteDecision("Now researching %s", choice->GetDisplayName().c_str());
    for (CTechData* tech : candidates) {
        tech->Release();
    }
    RequestSetCurrentTechResearch(name.c_str());
}
