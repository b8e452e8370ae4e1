// The computer opponent's training: which role a city needs now, the best
// unit type of that role it can train, and the order posted.
#include "game/AI/AIOpponent.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/UnitTrainingCosts.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Turns 0 to 24 count as early; the late rules start at turn 75, since the test is "greater than".
constexpr int32_t EARLY_TURNS = 25;
constexpr int32_t LATE_TURNS = 74;
constexpr int32_t HURRY_GOLD = 100;
constexpr int32_t STAT_LEVEL = 1;

// The score's square as a draw bound: a number, not below 0, never past
// the largest bound.
int32_t ClampedWhole(double value)
{
    // NaN and negative infinity fail "value > 0.0" and give 0, while positive infinity gives the
    // cap. The cap is one below the largest int32, so a caller can add 1 to the result without
    // overflow.
    if (!std::isfinite(value) || value <= 0.0) {
        return value > 0.0 ? std::numeric_limits<int32_t>::max() - 1 : 0;
    }
    return value >= double(std::numeric_limits<int32_t>::max() - 1) ? std::numeric_limits<int32_t>::max() - 1
                                                                      : int32_t(value);
}

// The grouping's name as the notes give it.
std::string GroupingName(int32_t groupingId)
{
    SmartPtr<CUnitGroupingType> grouping;
    if (groupingId > 0) {
        grouping.Attach(FindUnitGroupingTypeByTroopCount(groupingId));
    }
    return grouping ? std::string(grouping->GetInternalName()) : std::string("own");
}
} // namespace

// Takes one snapshot of the player's state for a training decision. The role counts come from the
// stored totals, not from a fresh walk over the units, so they are as old as the last count.
CAIOpponent::STrainingInputs CAIOpponent::GatherTrainingInputs()
{
    STrainingInputs inputs;
    const CWorld* world = GetWorld();
    inputs.turn = world != nullptr ? world->TurnNumber : 0;
    inputs.cityCount = int32_t(GetNumCities());
    // Guards the division: without a city both ratios keep their initial values.
    if (inputs.cityCount > 0) {
        inputs.settlersPerCity = float(GetUnitRoleCount(ROLE_FOUNDER)) / float(inputs.cityCount);
        inputs.scoutsPerCity = float(GetUnitRoleCount(ROLE_SCOUT)) / float(inputs.cityCount);
    }
    inputs.traderCount = GetUnitRoleCount(ROLE_TRADER);
    inputs.ownMilitary = float(GetMilitaryPower(0));
    inputs.enemyMilitary = float(GetEnemyMilitaryPower());
    // With no enemy power the ratio becomes 100, which passes every "strong enough" limit below.
    // Otherwise 300 against 100 gives 3.0: above the 2.75 limit, but not above the 4.0 one.
    inputs.militaryVersusEnemies = inputs.enemyMilitary > 0.0f ? inputs.ownMilitary / inputs.enemyMilitary : 100.0f;
    inputs.militaryShare = GetMilitaryPowerShare();
    inputs.livingMajorFactions = world != nullptr ? world->CountLivingMajorPlayers() : 0;
    inputs.atWarWithMajor = IsAtWarWithAnyMajorFaction();
    inputs.gold = GetGold();
    inputs.income = GetGoldPerTurn();
    inputs.unitCount = GetNumUnits();
    return inputs;
}

// Returns a troop count, not a list index, and -1 when nothing fits. With groupings of 3 and 5
// troops both allowed, largest gives 5, otherwise 3. Callers test for a value below 0, and
// GroupingName looks the grouping up again by this count.
int32_t CAIOpponent::FindTrainableGrouping(const CUnitType* type, const CCity* city, bool largest)
{
    if (type == nullptr || city == nullptr) {
        return -1;
    }
    const int32_t count = GetUnitGroupingTypeCount();
    // Without grouping definitions the type is tested once on its own, so training still works.
    if (count == 0) {
        return CanTrainUnitType(type, city, nullptr, nullptr) != 0 ? OWN_GROUPING : -1;
    }
    const CPlayer* owner = city->GetOwnerPlayer();
    int32_t best = -1;
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CUnitGroupingType> grouping;
        grouping.Attach(GetUnitGroupingTypeByIndex(i));
        if (!grouping || grouping->MeetsPlayerPrereqs(owner) == 0 || grouping->MeetsCityPrereqs(city) == 0 ||
            CanTrainUnitType(type, city, grouping.Get(), nullptr) == 0) {
            continue;
        }
        // Raised to OWN_GROUPING at least, so a small or negative troop count can't be mistaken
        // for the -1 of "none".
        const int32_t troops = std::max(grouping->GetTroopCount(), OWN_GROUPING);
        if (best < 0 || (largest ? troops > best : troops < best)) {
            best = troops;
        }
    }
    return best;
}

// Walks the type registry and returns the best type with a reference the caller must release, or
// null. Every candidate has the role, is open to the player and has at least one grouping the city
// can train. Fighting roles are scored partly by draws, so two calls with the same state can
// differ.
CUnitType* CAIOpponent::BestUnitTypeForRole(int32_t role, CCity* city)
{
    if (city == nullptr) {
        return nullptr;
    }
    // For these roles the first usable type in registry order is taken, with no score and no draw.
    const bool firstWins = role == ROLE_FOUNDER || role == ROLE_TRADER || role == ROLE_SCOUT;
    // Weighs attack against defence and hit points. The traits add up: Builder and Proud together
    // leave 1.5 - 0.75 - 0.5 = 0.25, so the weight stays positive in every combination.
    float aggression = SovereignHasTrait("Unstable") ? 3.5f : 1.5f;
    aggression += SovereignHasTrait("Militaristic") ? 1.0f : 0.0f;
    aggression -= SovereignHasTrait("Builder") ? 0.75f : 0.0f;
    aggression -= SovereignHasTrait("Proud") ? 0.5f : 0.0f;
    const float bluntWeight = GetSovereignPrefMultBlunt();
    const float cuttingWeight = GetSovereignPrefMultCutting();
    const float piercingWeight = GetSovereignPrefMultPiercing();
    const int32_t self = GetPlayerIndex();

    CUnitType* best = nullptr;
    // A score must beat 1.0, so a type with next to no stats is never chosen and the result can be
    // null even though candidates exist.
    double bestScore = 1.0;
    const int32_t count = GetUnitTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(i));
        // Sovereigns, champions and their like come to a player otherwise:
        // no city trains them.
        if (!type || type->IsSovereign() != 0 || type->IsChampion() != 0 || type->IsNPC() != 0 ||
            GetUnitTypeRole(type.Get()) != role || !type->IsAvailableToPlayer(this, nullptr) ||
            !type->CanPlayerTrain(this, nullptr) || FindTrainableGrouping(type.Get(), city, false) < 0) {
            continue;
        }
        if (firstWins) {
            return type.Detach();
        }
        const auto stat = [&](const char* name) {
            return double(type->GetCombinedDisplayStat(name, self, STAT_LEVEL, nullptr, nullptr));
        };
        const double blunt = stat("UnitStat_Attack_Blunt") * bluntWeight;
        const double cutting = stat("UnitStat_Attack_Cutting") * cuttingWeight;
        const double pierce = stat("UnitStat_Attack_Pierce") * piercingWeight;
        double energy = stat("UnitStat_Attack_Fire") + stat("UnitStat_Attack_Cold") + stat("UnitStat_Attack_Lightning");
        const double defence = stat("UnitStat_CombinedPhysicalDefense");
        const double speed = stat("UnitStat_CombatSpeed") / 10.0;
        const double hitPoints = stat("UnitStat_HitPoints");
        // Cost counts weakly, through two square roots, and types not designed by a user get a
        // discount. A cost of 100 gives a divisor of about 4.2 for a user design and about 2.8 for
        // the others. The max keeps a negative cost out of the root.
        double costFactor = std::sqrt(std::max(double(GetUnitTypeTrainingCost(type.Get(), self, city, nullptr)), 0.0));
        if (type->IsUserDesigned() == 0) {
            costFactor *= 0.33;
        }
        costFactor = std::sqrt(costFactor);
        // Elemental attack swings with the draw: 0 halves it, 3 multiplies it by 3.5.
        energy *= double(Roll(4)) + 0.5;
        // Attack is multiplied by aggression and speed, the rest only doubled. Defence 5, attack
        // 4, hit points 10, aggression 1.5 and speed stat 20 give 10 + 4 * 3 + 20 = 42, squared
        // 1764.
        const double sum =
            2.0 * defence + (energy + cutting + blunt + pierce) * (double(aggression) * speed) + 2.0 * hitPoints;
        const double d = sum * sum;
        // (int)D of a large type would wrap: the bound stays the largest.
        const int32_t bound = ClampedWhole(d);
        // Three quarters of the square is the starting value; for 1764 that is 1323. Only a first
        // draw above it brings a second, independent draw, whose result is then used.
        double j = 0.75 * d;
        if (double(Roll(bound + 1)) > j) {
            j = double(Roll(bound + 1));
        }
        const double score = j / (costFactor + 1.0);
        // Strictly greater, so the earlier type keeps a tie. The old best gives up its reference
        // before the new one is taken over.
        if (score > bestScore) {
            bestScore = score;
            if (best != nullptr) {
                best->Release();
            }
            best = type.Detach();
        }
    }
    return best;
}

// Runs through the city's needs in order of urgency and returns at the first that yields a type:
// defence, scouts, founders, then a drawn mix shaped by the sovereign's traits. The caller owns
// the returned reference. On null, outGroupingId stays -1.
CUnitType* CAIOpponent::ChooseUnitToTrain(CCity* city, const STrainingInputs& inputs, int32_t& outGroupingId)
{
    outGroupingId = -1;
    if (city == nullptr) {
        return nullptr;
    }
    // The best of the first role that has a type, in the grouping asked.
    const auto pick = [&](std::initializer_list<int32_t> roles, bool largest) -> CUnitType* {
        // The order of the roles is the preference: a later one is tried only when the earlier has
        // no trainable type.
        for (int32_t role : roles) {
            CUnitType* type = BestUnitTypeForRole(role, city);
            if (type != nullptr) {
                outGroupingId = FindTrainableGrouping(type, city, largest);
                return type;
            }
        }
        return nullptr;
    };
    const int32_t x = city->GetHubTileX();
    const int32_t y = city->GetHubTileY();
    const double defence = double(city->GetDefenseStrength());
    const int32_t near = AssessThreat(x, y, 8, 0);
    const int32_t wide = AssessThreat(x, y, 15, 1);
    const bool early = inputs.turn < EARLY_TURNS;
    const float settlers = inputs.settlersPerCity;
    // Defence per point of wider threat; no threat counts as 1.0, which also satisfies the 0.75
    // asked for founders below.
    const double m = wide == 0 ? 1.0 : defence / double(wide);

    // An emergency even in early turns: defence 10 against threat 60 is 0.17. The smallest
    // grouping is asked for here, the largest in the milder case that follows.
    if (m < 0.2) {
        return pick({ROLE_RANGED, ROLE_FIGHTER}, false);
    }
    if ((near == 0 ? 100.0 : defence / double(near)) < 1.25 && !early) {
        return pick({ROLE_FIGHTER}, true);
    }
    // The draws sit behind short-circuit tests, so reordering the conditions changes how many
    // draws are made. The second chance fades as turns pass, and the + 1 keeps its bound above 0
    // on turn 0.
    if ((inputs.scoutsPerCity == 0.0f && Roll(4) == 1) ||
        (Roll(inputs.turn + 1) == 0 && inputs.scoutsPerCity < 0.1f && (!early || Roll(4) == 0))) {
        if (CUnitType* scout = pick({ROLE_SCOUT}, false)) {
            return scout;
        }
    }
    const bool peace = !inputs.atWarWithMajor;
    // A founder that can't be trained doesn't end the search; control falls through to the next
    // need.
    if (((city->GetLevel() >= 2 || Roll(8) == 1) && settlers < 0.15f && Roll(6) == 1) ||
        (settlers < 0.01f && Roll(4) != 0 && peace && m > 0.75)) {
        if (CUnitType* founder = pick({ROLE_FOUNDER}, false)) {
            return founder;
        }
    }
    if ((settlers < 0.1f && Roll(4) != 0 && peace && early) ||
        (SovereignHasTrait("Expansionist") && settlers < 0.9f && wide == 0)) {
        if (CUnitType* founder = pick({ROLE_FOUNDER}, false)) {
            return founder;
        }
    }
    if (settlers < 0.1f && wide == 0) {
        // By the time the last test is reached early is false, so it passes exactly when
        // goodCitySite is true.
        if (Roll(10) == 1 || early || early != inputs.goodCitySite) {
            if (CUnitType* founder = pick({ROLE_FOUNDER}, false)) {
                return founder;
            }
        }
    } else if (early) {
        return nullptr;
    }
    // Strong enough already: the city's idle garrison outnumbers its level.
    // Divided by own military + 1: a player without an army has a ratio.
    const double enough = double(inputs.livingMajorFactions) * double(inputs.militaryShare) -
                          0.1 * double(inputs.enemyMilitary) / (double(inputs.ownMilitary) + 1.0);
    // Four living factions and a share of 0.3 give 1.2, less a small enemy term, which passes 1.0.
    // A level 1 city then needs two stationed objects to stop, and one draw result still lets it
    // train.
    if (enough >= 1.0 && city->GetLevel() < city->CountStationedObjects(CCity::ANY_OWNER, true) &&
        inputs.ownMilitary >= 10.0f * inputs.enemyMilitary && Roll(10) != 1) {
        return nullptr;
    }
    switch (Roll(4)) {
    case 2: return pick({ROLE_MOUNTED, ROLE_RANGED, ROLE_FIGHTER}, true);
    case 1: return pick({ROLE_RANGED, ROLE_FIGHTER}, true);
    // The first matching trait group wins, so a sovereign who is both Builder and Militaristic
    // follows the Builder line. With none of these traits nothing is trained.
    case 3: {
        const int32_t traders = inputs.traderCount;
        const int32_t cities = inputs.cityCount;
        if (SovereignHasTrait("Adventurous")) {
            if (Roll(2) == 0) {
                if (CUnitType* ranged = pick({ROLE_RANGED}, true)) {
                    return ranged;
                }
            }
            // Products instead of a division, so zero cities need no guard. One trader is enough
            // for four cities; a fifth asks for another.
            if (4 * traders < cities) {
                if (CUnitType* trader = pick({ROLE_TRADER}, true)) {
                    return trader;
                }
            }
            return pick({ROLE_FIGHTER}, true);
        }
        if (SovereignHasTrait("Proud")) {
            return pick({ROLE_MOUNTED, ROLE_FIGHTER}, true);
        }
        if (SovereignHasTrait("Greedy") || SovereignHasTrait("Manipulator") || SovereignHasTrait("Builder") ||
            SovereignHasTrait("Diplomat")) {
            return 2 * traders < cities ? pick({ROLE_TRADER, ROLE_FIGHTER}, true) : pick({ROLE_FIGHTER}, true);
        }
        if (SovereignHasTrait("Militaristic") || SovereignHasTrait("Aggressive") ||
            SovereignHasTrait("Expansionist")) {
            if (3 * traders < cities && Roll(3) == 1) {
                if (CUnitType* trader = pick({ROLE_TRADER}, true)) {
                    return trader;
                }
            }
            if (CUnitType* mounted = pick({ROLE_MOUNTED, ROLE_RANGED}, true)) {
                return mounted;
            }
            if (settlers < 0.1f && Roll(2) == 0 && peace) {
                if (CUnitType* founder = pick({ROLE_FOUNDER}, true)) {
                    return founder;
                }
            }
            return pick({ROLE_FIGHTER}, true);
        }
        return nullptr;
    }
    default: return pick({ROLE_FIGHTER}, true);
    }
}

int32_t CAIOpponent::ChooseUnitTraining(CCity* city)
{
    return ChooseUnitTrainingWith(city, GatherTrainingInputs());
}

// Filters the choice of ChooseUnitToTrain through economy and safety rules, then posts the order.
// Returns 1 only when the city accepted the request; every other way out notes the refusal and
// returns 0.
int32_t CAIOpponent::ChooseUnitTrainingWith(CCity* city, const STrainingInputs& inputs)
{
    const auto refuse = [] {
        EchoDebugMessage("AI: Has chosen not to train any units.");
        return 0;
    };
    if (city == nullptr || inputs.unitCount > MAX_UNITS_TRAINING) {
        return refuse();
    }
    const int32_t threat = AssessThreat(city->GetHubTileX(), city->GetHubTileY(), 10, 1);
    const int32_t improvements = city->GetImprovementCount();
    const bool warmonger = SovereignHasTrait("Warmonger") || SovereignHasTrait("WarMonger");
    const bool builder = SovereignHasTrait("Builder");
    if (inputs.turn > LATE_TURNS) {
        if (improvements < 3 && !warmonger && !SovereignHasTrait("Expansionist") &&
            !SovereignHasTrait("Militaristic") && threat == 0 && inputs.settlersPerCity > 0.0f) {
            return refuse();
        }
        if (improvements < 4 && threat == 0 && (builder || SovereignHasTrait("Civilized"))) {
            return refuse();
        }
    }
    int32_t groupingId = -1;
    SmartPtr<CUnitType> type;
    type.Attach(ChooseUnitToTrain(city, inputs, groupingId));
    if (!type) {
        return refuse();
    }
    // Type and grouping change together: the old grouping was found for another type and may not
    // suit the founder.
    const auto takeFounder = [&]() {
        type.Attach(BestUnitTypeForRole(ROLE_FOUNDER, city));
        groupingId = type ? FindTrainableGrouping(type.Get(), city, false) : -1;
    };
    // Short of gold, a peaceful player trains settlers or nothing.
    for (const bool short_ : {inputs.income < 0.0f && inputs.gold < 500.0f, inputs.gold < 100.0f}) {
        const int32_t role = GetUnitTypeRole(type.Get());
        if (short_ && role != ROLE_FOUNDER && role != ROLE_TRADER && threat == 0 &&
            inputs.militaryVersusEnemies > 2.75f) {
            if (inputs.settlersPerCity < 0.1f && Roll(5) == 1) {
                takeFounder();
            } else {
                return refuse();
            }
            if (!type) {
                return refuse();
            }
        }
    }
    if (inputs.militaryShare > 0.67f && inputs.militaryVersusEnemies > 4.0f &&
        city->CountStationedObjects(GetPlayerIndex(), true) > 0 && threat == 0 &&
        GetUnitTypeRole(type.Get()) != ROLE_FOUNDER && inputs.settlersPerCity < 0.1f) {
        takeFounder();
        if (!type) {
            return refuse();
        }
    }
    // Read again because the steps above may have replaced the type.
    const int32_t role = GetUnitTypeRole(type.Get());
    // Without a threat, a level 0 city trains only founders unless the player is a warmonger; a
    // Builder waits until level 2.
    if (threat == 0 && role != ROLE_FOUNDER &&
        ((city->GetLevel() == 0 && !warmonger) || (city->GetLevel() < 2 && builder))) {
        return refuse();
    }
    // Stricter than the loop above: traders aren't exempt and military strength doesn't matter.
    if (inputs.gold < 100.0f && inputs.income < 0.0f && role != ROLE_FOUNDER && threat == 0) {
        return refuse();
    }
    // The grouping is tested first, so no request goes out with -1.
    if (groupingId < 0 || city->RequestTrainUnit(type->GetInternalName(), groupingId) == 0) {
        return refuse();
    }
    NoteDecision("Trains %s in %s (role %d, grouping %s)", type->GetInternalName(), city->GetCityName().c_str(),
                 int(role), GroupingName(groupingId).c_str());
    if (threat != 0 && inputs.gold > 200.0f && city->RequestHurryFirstTraining(HURRY_GOLD) != 0) {
        NoteDecision("Hurries training in %s (%d gold)", city->GetCityName().c_str(), int(HURRY_GOLD));
    }
    return 1;
}
