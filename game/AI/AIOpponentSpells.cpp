// The opponent's strategic casts: a mana budget, each castable strategic
// spell scored by its hint and its worth now, the best one cast where its
// target type leads.
#include "game/AI/AIOpponent.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AITurnProfile.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr int32_t CASTING_STRATEGIC_TYPE = 0;
// "SpellTargetType" values the casts handle.
constexpr int32_t CAST_FRIENDLY_UNIT = 1;
constexpr int32_t CAST_FRIENDLY_CHAMPION = 4;
constexpr int32_t CAST_ENEMY_UNIT = 5;
constexpr int32_t CAST_SELF = 10;
constexpr int32_t CAST_FRIENDLY_CITY = 14;
constexpr int32_t CAST_ENEMY_CITY = 15;
constexpr int32_t CAST_FRIENDLY_CHAMPION_OR_SOV = 20;

// Talk topics of the casts the human player hears of.
constexpr int32_t CASTING_TOPIC_POWERFUL = 18;
constexpr int32_t CASTING_TOPIC_CURSE = 19;

// Below this much mana, late in the game, nothing is cast.
constexpr float CASTING_SMALLEST_MANA = 2.0f;
// Up to this turn the budget's draw and the mana floor do not hold back.
constexpr int32_t CASTING_EARLY_TURNS = 25;
// A draw of the budget below this holds the turn's casting back.
constexpr int32_t CASTING_BUDGET_DRAW_FLOOR = 20;
// A spell is weighed only when a draw of its score + 100 passes this.
constexpr int32_t CASTING_SCORE_DRAW_FLOOR = 9;
// The best score must pass this to be cast.
constexpr uint32_t CASTING_SMALLEST_SCORE = 2;
// Champions of this level and more take the champion spells.
constexpr int32_t CASTING_CHAMPION_LEVEL = 6;
// The casts on many units, and on the sovereign's own champions, spend a
// tenth of the cost on each target; the others a third.
constexpr float CASTING_DIVISOR_MANY = 10.0f;
constexpr float CASTING_DIVISOR_ONE = 3.0f;

int32_t CastTileDistance(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// A float truncated into int32, 0 when not finite.
int32_t CastingTruncated(float value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    const double clamped = std::clamp(double(value), double(std::numeric_limits<int32_t>::min()),
                                      double(std::numeric_limits<int32_t>::max()));
    return int32_t(clamped);
}

uint32_t CastingScoreTimes(uint32_t score, uint32_t factor)
{
    const uint64_t product = uint64_t(score) * factor;
    return product > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                          : uint32_t(product);
}

bool IsLivingCastingTarget(const CUnit& unit)
{
    return !unit.IsDestroyed() && unit.GetHitPoints() > 0;
}

// The unit would still gain from the spell: it lacks it, or it stacks.
bool CastingTargetLacks(const CUnit& unit, const CSpellDef& spell)
{
    return unit.HasSpell(&spell) == 0 || spell.CanStack() != 0;
}

// The spell's mana cost: its "ManaCost", else its "Mana" resource cost.
float CastingManaCost(const CSpellDef& spell)
{
    const float cost = spell.GetManaCost();
    return cost > 0.0f ? cost : spell.GetResourceCostAmount("Mana");
}

const char* CastingUnitName(const CUnit& unit)
{
    const char* name = unit.GetDisplayName();
    return name != nullptr ? name : "a unit";
}
} // namespace

float CAIOpponent::GetSpellBudget() const
{
    const float budget = GetStoredMana() * GetAIIntelligenceFactor();
    return std::isfinite(budget) ? budget : 0.0f;
}

bool CAIOpponent::IsCastingHeldBack(float budget, float mana, int32_t turn, int32_t draw)
{
    const bool late = turn > CASTING_EARLY_TURNS;
    return (mana < CASTING_SMALLEST_MANA && late) || budget <= 0.0f || (draw < CASTING_BUDGET_DRAW_FLOOR && late);
}

int32_t CAIOpponent::GetBudgetDrawBound(float budget)
{
    // (int)budget + 1, kept inside int32 for a budget no draw could reach.
    const int32_t whole = CastingTruncated(budget);
    return whole < std::numeric_limits<int32_t>::max() ? whole + 1 : whole;
}

uint32_t CAIOpponent::ScoreStrategicSpell(float hint, float worth)
{
    // A negative hint draws nothing (roll of 0 or less is 0) and its
    // negative score counts 0.
    const int32_t whole = CastingTruncated(hint);
    const int32_t bound = whole < std::numeric_limits<int32_t>::max() ? whole + 1 : whole;
    const float rolled = hint + float(Roll(bound));
    const double score = double(CastingTruncated(rolled)) * double(worth);
    if (!std::isfinite(score) || score <= 0.0) {
        return 0;
    }
    return score >= double(std::numeric_limits<uint32_t>::max()) ? std::numeric_limits<uint32_t>::max()
                                                                  : uint32_t(score);
}

float CAIOpponent::GetCastStrength(const CSpellDef& spell)
{
    const int32_t target = spell.GetSpellTargetType();
    const bool many = target == CAST_FRIENDLY_CHAMPION || target == CAST_ENEMY_UNIT;
    return CastingManaCost(spell) / (many ? CASTING_DIVISOR_MANY : CASTING_DIVISOR_ONE);
}

void CAIOpponent::CastSpells(CUnit* caster)
{
    CAITurnPhaseTimer phaseTimer(EAITurnPhase::Spells);
    CWorld* world = GetWorld();
    if (caster == nullptr || world == nullptr) {
        return;
    }
    const auto turn = int32_t(world->TurnNumber);
    const float budget = GetSpellBudget();
    const float mana = GetResourceAmount("Mana");
    // Too little mana or no budget stops the casting before the budget's draw.
    if (IsCastingHeldBack(budget, mana, turn, CASTING_BUDGET_DRAW_FLOOR) ||
        IsCastingHeldBack(budget, mana, turn, Roll(GetBudgetDrawBound(budget)))) {
        return;
    }
    std::vector<CSpellDef*> spells;
    caster->GetCastableSpells(spells);
    CSpellDef* best = nullptr;
    uint32_t bestScore = 0;
    for (CSpellDef* spell : spells) {
        if (spell->GetSpellType() != CASTING_STRATEGIC_TYPE || spell->CanPlayerCast(this, nullptr) == 0 ||
            CanPaySpellCosts(spell, nullptr, 1) == 0 || caster->GetActionAvailability(spell, 0, 0, nullptr, nullptr) == 0 || CastingManaCost(*spell) > budget) {
            continue;
        }
        const float hint = spell->GetAIHintValue(GENERAL_PERSONALITY);
        uint32_t score = ScoreStrategicSpell(hint, GetStrategicSpellValue(spell, caster));
        const int32_t drawBound = score < uint32_t(std::numeric_limits<int32_t>::max() - 100)
                                      ? int32_t(score) + 100
                                      : std::numeric_limits<int32_t>::max();
        if (Roll(drawBound) <= CASTING_SCORE_DRAW_FLOOR) {
            continue;
        }
        const int32_t target = spell->GetSpellTargetType();
        if (target == CAST_FRIENDLY_CHAMPION_OR_SOV && score > 10) {
            const CSpellWorldTargetRules rules(*spell, *world);
            if (rules.ValidateTargetTile(caster, caster->GetTileX(), caster->GetTileY(), nullptr) != 0 &&
                caster->HasSpell(spell) == 0 && rules.ValidateTarget(*caster, caster, nullptr) != 0) {
                score = CastingScoreTimes(score, 2);
            }
        } else if (target == CAST_FRIENDLY_CITY && hint > 10.0f) {
            score = CastingScoreTimes(score, 3);
        }
        if (best == nullptr || score > bestScore) {
            best = spell;
            bestScore = score;
        }
    }
    if (best != nullptr && bestScore > CASTING_SMALLEST_SCORE) {
        CastStrategicSpellAt(*world, *best, *caster, bestScore);
    }
    ReleaseAndClearRefVector(spells, 1);
}

int32_t CAIOpponent::CastStrategicSpellAt(CWorld& world, const CSpellDef& spell, CUnit& caster, uint32_t score)
{
    const CSpellWorldTargetRules rules(spell, world);
    const std::vector<int32_t> casters{caster.GetObjectID()};
    const float strength = GetCastStrength(spell);
    int32_t casts = 0;
    const auto castAt = [&](int32_t x, int32_t y, const char* what) {
        // Every cast pays the spell's costs when it is applied: the casts on
        // many units stop where the player's mana would run short.
        if (CanPaySpellCosts(&spell, nullptr, casts + 1) == 0) {
            return;
        }
        if (caster.RequestCastSpell(spell.GetInternalName(), x, y, {}, strength, casters, 1, 0) != 0) {
            ++casts;
            const std::string& shown = spell.GetDisplayName();
            NoteDecision("Casts %s at %s (value %u)", shown.empty() ? spell.GetInternalName() : shown.c_str(), what,
                         score);
        }
    };
    const auto castOnUnit = [&](CUnit& unit) { castAt(unit.GetTileX(), unit.GetTileY(), CastingUnitName(unit)); };
    switch (spell.GetSpellTargetType()) {
    case CAST_FRIENDLY_UNIT:
    case CAST_FRIENDLY_CHAMPION_OR_SOV: {
        const bool casterTakes = rules.ValidateTarget(caster, &caster, nullptr) != 0;
        if (casterTakes && CastingTargetLacks(caster, spell)) {
            castOnUnit(caster);
        } else if (Roll(3) == 0) {
            ForEachUnit([&](CUnit* unit) {
                if (unit != nullptr && IsLivingCastingTarget(*unit) && Roll(5) == 0 &&
                    CastingTargetLacks(*unit, spell) && rules.ValidateTarget(caster, unit, nullptr) != 0) {
                    castOnUnit(*unit);
                }
            });
        } else {
            SmartPtr<CUnit> sovereign;
            sovereign.Attach(GetSovereign());
            if (sovereign && rules.ValidateTarget(caster, sovereign.Get(), nullptr) != 0 &&
                CastingTargetLacks(*sovereign, spell)) {
                castOnUnit(*sovereign);
            }
        }
        break;
    }
    case CAST_FRIENDLY_CHAMPION:
        ForEachUnit([&](CUnit* unit) {
            if (unit != nullptr && IsLivingCastingTarget(*unit) && unit->GetLevel() >= CASTING_CHAMPION_LEVEL &&
                Roll(5) == 0 && CastingTargetLacks(*unit, spell) && rules.ValidateTarget(caster, unit, nullptr) != 0) {
                castOnUnit(*unit);
            }
        });
        break;
    case CAST_ENEMY_UNIT: {
        std::vector<CUnit*> threats;
        world.FindThreatsToPlayer(threats, GetPlayerIndex());
        for (CUnit* unit : threats) {
            if (unit->GetOwner() == world.LocalPlayerIndex) {
                castOnUnit(*unit);
            }
        }
        ReleaseAndClearRefVector(threats, 1);
        break;
    }
    case CAST_SELF:
        if (rules.ValidateTargetTile(&caster, caster.GetTileX(), caster.GetTileY(), nullptr) != 0) {
            if (Roll(50) == 0) {
                SetTalkTopic(CASTING_TOPIC_POWERFUL, spell.GetDisplayName().c_str());
            }
            castOnUnit(caster);
        }
        break;
    case CAST_FRIENDLY_CITY: {
        SmartPtr<CCity> city;
        city.Attach(ChooseStrategicSpellCity(&spell));
        if (!city) {
            break;
        }
        const float range = rules.GetRange(&caster);
        const int32_t distance =
            CastTileDistance(caster.GetTileX(), caster.GetTileY(), city->GetHubTileX(), city->GetHubTileY());
        if ((range < 0.0f || range > float(distance)) && (!city->HasSpellModifier(&spell) || spell.CanStack() != 0)) {
            castAt(city->GetHubTileX(), city->GetHubTileY(), city->GetCityName().c_str());
        }
        break;
    }
    case CAST_ENEMY_CITY: {
        // The curse goes to the nearest city of the player it hates most.
        const int32_t enemy = FindMostHatedPlayer();
        int32_t distance = NO_DISTANCE;
        SmartPtr<CCity> city;
        city.Attach(enemy >= 0 ? FindNearestCityOfPlayer(enemy, distance) : nullptr);
        if (city && rules.ValidateTargetTile(&caster, city->GetHubTileX(), city->GetHubTileY(), nullptr) != 0) {
            castAt(city->GetHubTileX(), city->GetHubTileY(), city->GetCityName().c_str());
            SetTalkTopic(CASTING_TOPIC_CURSE, city->GetCityName().c_str());
        }
        break;
    }
    default: break;
    }
    return casts;
}
