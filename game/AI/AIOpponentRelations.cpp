/*
 * Decides how the opponent feels about each other player and moves its relations accordingly. For
 * each living player within diplomacy, UpdateRelations gathers facts, turns them into weight
 * names, looks these up in the personality and stores the weights found. Where the relation may
 * move, it posts their sum as an event; ApplyRelationValue is the step that actually resets and
 * moves a relation. In multiplayer the names are also sent out, and ResolveRelationWeights turns
 * such a record back into weights for SetRelationWeights. The stored weights are shared state,
 * read and written only under m_RelationWeightsLock.
 */
#include "game/AI/AIOpponent.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIPersonality.h"
#include "game/City/City.h"
#include "game/Defs/Allegiance.h"
#include "game/Defs/ResourceType.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Player/Dynasty.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace
{
// The sovereign traits the weights ask about.
constexpr const char* RELATION_TRAITS[] = {"Greedy",  "Isolationist", "Paranoid",     "Proud",   "Civilized",
                                           "Unstable", "Warmonger",   "Militaristic", "Diplomat"};
// The treaty kind of a tribute paid to the holder.
constexpr int32_t TRIBUTE_TREATY_KIND = 10;
// Cities another player has captured for the weights "Conqueror" and
// "Rampage".
constexpr int32_t CONQUEROR_CITIES = 3;
constexpr int32_t RAMPAGE_CITIES = 5;
// Military powers at or below this grade no strength weight.
constexpr float MILITARY_GRADING_FLOOR = 100.0f;
// The stronger side's grades count only from this turn on.
constexpr int32_t STRONGER_GRADES_TURN = 201;
// The levels whose relation no weight moves: war, permanent war, ally, team.
constexpr int32_t FIXED_LEVELS[] = {CPlayerRelationsType::LEVEL_PERMANENT_WAR, CPlayerRelationsType::LEVEL_WAR,
                                    CPlayerRelationsType::LEVEL_ALLY, CPlayerRelationsType::LEVEL_TEAM};

// Matches the exact spelling, and only against traits that GatherRelationInputs copied. A trait
// asked about here must therefore also stand in RELATION_TRAITS, or the answer is always false.
bool HasTrait(const CAIOpponent::SRelationInputs& inputs, const char* trait)
{
    return std::find(inputs.traits.begin(), inputs.traits.end(), trait) != inputs.traits.end();
}

// Thresholds compare as unsigned: a missing one (-1) is never exceeded.
bool ExceedsThreshold(float value, const CAIPersonality* personality, const char* name)
{
    // A missing personality is treated like a missing threshold. With a threshold of 2, a value of
    // 2.0 does not exceed it and 2.1 does.
    const int32_t threshold = personality != nullptr ? personality->GetRelationWeightDifferenceMax(name) : -1;
    return threshold >= 0 && value > float(threshold);
}

// Used both when predicting and when applying, so the two agree on which relations stay put.
bool IsFixedLevel(int32_t level)
{
    return std::find(std::begin(FIXED_LEVELS), std::end(FIXED_LEVELS), level) != std::end(FIXED_LEVELS);
}

// The wild creatures, the wildlands and the champion NPCs meet nobody: no
// relation of theirs is weighed.
bool IsOutsideDiplomacy(const CWorld& world, int32_t index)
{
    return world.IsWildCreaturesPlayer(index) != 0 || world.IsWildlandsPlayer(index) != 0 ||
           world.IsChampNPCPlayer(index) != 0;
}

// A diagonal step costs the same as a straight one: from (0, 0) to (3, 5) is 5 tiles.
int32_t TileDistance(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

// Tile distance from the city to the player's nearest city; -1 without one.
int32_t DistanceToNearestCity(const CCity& from, const CPlayer& player)
{
    std::vector<CCity*> cities;
    player.GetCities(cities);
    int32_t best = -1;
    for (CCity* city : cities) {
        const int32_t d = TileDistance(from.GetHubTileX(), from.GetHubTileY(), city->GetHubTileX(),
                                       city->GetHubTileY());
        // A negative best means no city has been measured yet, so the first distance is taken as
        // it is.
        best = best < 0 ? d : std::min(best, d);
        // GetCities hands out a reference with each city, which must be given back here.
        city->Release();
    }
    return best;
}

// A caravan runs between a city of each.
bool AreTrading(const CPlayer& self, const CPlayer& other)
{
    std::vector<CCity*> own;
    std::vector<CCity*> theirs;
    self.GetCities(own);
    other.GetCities(theirs);
    bool trading = false;
    for (CCity* city : own) {
        for (CCity* partner : theirs) {
            // Once a route is found the remaining pairs are no longer asked. The loops still end
            // normally, so both lists reach their releases below.
            trading = trading || city->GetTradeRouteWith(partner->GetCityID()) != 0;
        }
    }
    for (CCity* city : own) {
        city->Release();
    }
    for (CCity* city : theirs) {
        city->Release();
    }
    return trading;
}

// An empty list sums to 0, which callers treat as no push in either direction.
float SumOf(const CAIOpponent::RelationWeightList& list)
{
    float sum = 0.0f;
    for (const SmartPtr<CAIRelationWeight>& weight : list) {
        sum += weight->GetWeight();
    }
    return sum;
}
} // namespace

// Takes a snapshot of everything ChooseRelationWeights looks at, so that the choice itself needs
// no access to the players. An unknown player or a missing world yields the default inputs.
CAIOpponent::SRelationInputs CAIOpponent::GatherRelationInputs(int32_t other)
{
    SRelationInputs inputs;
    CWorld* world = GetWorld();
    CPlayer* them = world != nullptr ? world->GetPlayer(other) : nullptr;
    if (them == nullptr) {
        return inputs;
    }
    inputs.turn = world->TurnNumber;
    inputs.intelligence = GetIntelligenceLevel();
    inputs.playerIndex = GetPlayerIndex();
    for (const char* trait : RELATION_TRAITS) {
        if (SovereignHasTrait(trait)) {
            inputs.traits.emplace_back(trait);
        }
    }
    inputs.myPower = float(GetPowerRating());
    inputs.theirPower = float(them->GetPowerRating());
    inputs.myMilitary = float(GetMilitaryPower(0));
    inputs.theirMilitary = float(them->GetMilitaryPower(0));
    inputs.theyResearchLess = them->GetUnlockedCountInCategory(0) < GetUnlockedCountInCategory(0);
    inputs.tributeReceived = HasTreatyOfKindWith(other, TRIBUTE_TREATY_KIND);
    // Tribute is asked from both sides: the holder of the treaty is the one being paid, so tribute
    // this player pays is found among the other's treaties.
    inputs.tributePaid = them->HasTreatyOfKindWith(GetPlayerIndex(), TRIBUTE_TREATY_KIND);
    inputs.atWar = IsAtWarWith(other);
    inputs.theirWarsOnKingdoms = them->GetWarsOnKingdoms();
    inputs.theirCitiesCaptured = them->GetCitiesCaptured();
    inputs.theirWarsOnEmpires = them->GetWarsOnEmpires();
    inputs.myAllegiance = GetAllegiance();
    inputs.theirAllegiance = them->GetAllegiance();
    inputs.theirEarlyWar = them->GetEarlyWar() != 0;
    inputs.militaryVersusEnemies = m_EconomyStatus.militaryVersusEnemies;
    const int32_t hated = FindMostHatedPlayer();
    // A negative index means nobody is hated most, and being that player oneself does not count as
    // another.
    inputs.hateAnotherMore = hated >= 0 && hated != other;
    inputs.theirPrestigeHigher = them->GetAbilityValue("A_FactionPrestige") > GetAbilityValue("A_FactionPrestige");
    SmartPtr<CCity> capital;
    capital.Attach(GetCapitalCity());
    if (capital) {
        // Measured from this player's capital to the other's nearest city; -1 if the other has
        // none.
        inputs.capitalDistance = DistanceToNearestCity(*capital, *them);
    }
    if (const CDynasty* dynasty = GetDynasty()) {
        inputs.killedOurSpouse = dynasty->WasHeadSpouseKilledBy(*world, other);
    }
    inputs.treaties = HasTreatyWith(other);
    inputs.trading = AreTrading(*this, *them);
    SmartPtr<CResourceType> capitalType;
    capitalType.Attach(FindPlayerResourceType("DiplomaticCapital"));
    // Only the existence of the resource type matters here; the reference is dropped when the
    // function returns.
    inputs.diplomaticCapitalExists = capitalType.Get() != nullptr;
    inputs.myDiplomaticCapital = GetResourceAmount("DiplomaticCapital");
    inputs.theirDiplomaticCapital = them->GetResourceAmount("DiplomaticCapital");
    return inputs;
}

// Turns the facts into weight names, where each block adds at most one name per question. The
// names are only candidates: CollectRelationWeights drops those the personality does not define.
std::vector<std::string> CAIOpponent::ChooseRelationWeights(const SRelationInputs& in,
                                                            const CAIPersonality* personality)
{
    std::vector<std::string> names;
    const int32_t g = in.intelligence;
    // Three phases without gaps: turn 99 is early, 100 to 299 mid, and 300 onwards late.
    const bool early = in.turn < 100;
    const bool mid = !early && in.turn < 300;
    const bool late = in.turn >= 300;
    const bool wary = HasTrait(in, "Isolationist") || HasTrait(in, "Paranoid");
    // The added 1 avoids dividing by 0 when the other side has no army. It also puts equal armies
    // slightly below 1: 200 against 200 gives 200/201.
    const float milRatio = in.myMilitary / (in.theirMilitary + 1.0f);
    auto add = [&names](const char* name) { names.emplace_back(name); };

    // The sovereign's traits, as clever as the difficulty lets it be.
    if (HasTrait(in, "Greedy") && g >= 9 && !early) {
        add("Smart_Greedy");
    }
    if (wary && g >= 9 && !early) {
        add("Smart_Trust");
    }
    if (HasTrait(in, "Proud") && g >= 11 && !early) {
        add("Smart_Proud");
    }
    if (wary && g >= 11 && late) {
        add("Smart_Isolationist");
    }
    if (HasTrait(in, "Civilized") && g >= 11 && !early && in.theyResearchLess) {
        add("Smart_Civilized");
    }
    if (milRatio > 1.25f && g >= 11) {
        // Needs clear superiority: 50 against 39 gives exactly 1.25 and is not enough, 51 gives
        // 1.275 and is.
        add(early ? "Smart_Weak_Early" : mid ? "Smart_Weak_Mid" : "Smart_Weak_Late");
    }
    if (HasTrait(in, "Unstable")) {
        char name[32];
        // Spreads unstable sovereigns over four variants by player index: 6 gives "Unstable-2".
        // Adding 4 before the second remainder keeps a negative index in range, so -1 gives 3.
        std::snprintf(name, sizeof(name), "Unstable-%d", int(((in.playerIndex % 4) + 4) % 4));
        add(name);
    }
    // These hold from the first turn at any intelligence, so "Paranoid" can appear beside
    // "Smart_Trust".
    for (const char* trait : {"Warmonger", "Militaristic", "Paranoid"}) {
        if (HasTrait(in, trait)) {
            add(trait);
        }
    }
    if (HasTrait(in, "Diplomat") && !early) {
        add("Diplomat");
    }
    if (!HasTrait(in, "Diplomat")) {
        // Leaves a band where neither name applies: against a power of 100, 126 is powerful, 99
        // faces a stronger player, and 100 to 125 adds nothing.
        if (in.myPower > 1.25f * in.theirPower) {
            add("Powerful");
        }
        if (in.theirPower > in.myPower) {
            add("YouPowerful");
        }
    }
    if (in.tributeReceived) {
        add("TributeTreatyInPlace");
    }
    if (in.tributePaid) {
        add("PayingTributeToThem");
    }

    // Military strength, graded by the personality's thresholds.
    if (in.myMilitary > MILITARY_GRADING_FLOOR && milRatio > 1.0f) {
        // The turn is tested inside the branch, so a stronger side before that turn gets no grade
        // and does not slip into the weaker side's grades.
        if (in.turn >= STRONGER_GRADES_TURN) {
            for (const char* grade :
                 {"VastlyStrongerMilitaryThanYou", "MuchStrongerMilitaryThanYou", "StrongerMilitaryThanYou"}) {
                if (ExceedsThreshold(milRatio, personality, grade)) {
                    add(grade);
                    // The grades run from the strongest down, so stopping at the first one
                    // exceeded leaves a single name.
                    break;
                }
            }
        }
    } else if (in.theirMilitary > MILITARY_GRADING_FLOOR && milRatio < 1.0f) {
        if (ExceedsThreshold(milRatio, personality, "WeakerMilitaryThanYou")) {
            add("WeakerMilitaryThanYou");
        } else if (ExceedsThreshold(milRatio, personality, "MuchWeakerMilitaryThanYou")) {
            add("MuchWeakerMilitaryThanYou");
        } else {
            add("VastlyWeakerMilitaryThanYou");
        }
    }

    // Wars, theirs and ours.
    if (in.atWar) {
        add("WeAreAtWar");
    }
    // Captures graded: a conqueror, then one on a rampage.
    if (in.theirCitiesCaptured >= RAMPAGE_CITIES) {
        // The higher grade is tested first: five captures give only "Rampage", three or four only
        // "Conqueror".
        add("Rampage");
    } else if (in.theirCitiesCaptured >= CONQUEROR_CITIES) {
        add("Conqueror");
    }
    // Wars on both allegiances count together, so three on kingdoms and one on an empire are
    // enough.
    if (in.theirWarsOnKingdoms + in.theirWarsOnEmpires >= 4) {
        add("ConquestMonger");
    }
    const int32_t kingdom = GetAllegianceIndexByName("Kingdom");
    const int32_t empire = GetAllegianceIndexByName("Empire");
    const bool iAmKingdom = in.myAllegiance == kingdom;
    if (iAmKingdom && in.theirWarsOnKingdoms > 0) {
        add("AttackedKingdom");
    } else if (in.myAllegiance == empire && in.theirWarsOnEmpires > 0) {
        add("AttackedEmpire");
    }
    // Comes on top of "AttackedKingdom": a kingdom that attacked kingdoms gets both names from a
    // fellow kingdom, an empire only the first.
    if (iAmKingdom && in.theirAllegiance == kingdom && in.theirWarsOnKingdoms > 0) {
        add("StartedWarWithFellowKingdom");
    }
    if (iAmKingdom && in.theirEarlyWar) {
        add("WarHappy");
    }
    if (in.militaryVersusEnemies < 1.25f) {
        add("BiggerFish2");
    }

    // The game's phase and readiness.
    if (early) {
        add("EarlyGame");
    } else if (in.myMilitary > in.theirMilitary && !wary && !HasTrait(in, "Diplomat") && g >= 6) {
        // These phases have their own limits, apart from mid and late above: 100 to 199, 200 to
        // 549 and 550 to 9998. They are open only to a militarily stronger, unwary, non-diplomat
        // sovereign of intelligence 6 or more.
        if (in.turn < 200) {
            add("MidGame");
        } else if (in.turn < 550) {
            add("LateGame");
        } else if (in.turn < 9999) {
            add("EndGame");
        }
    }
    if (in.myPower < 30.0f && !HasTrait(in, "Proud")) {
        add("NotReady");
    }
    if (in.hateAnotherMore) {
        add("BiggerFish");
    }
    // An army of 10 against 30 gives 10/31, about 0.32, and adds this name.
    if (milRatio < 0.33f) {
        add("YouAreDominatingMe");
    }
    if (in.theirPrestigeHigher && !early) {
        add("YourPrestige");
    }

    // Neighbours, partners and kin.
    if (in.capitalDistance >= 0 && in.capitalDistance < 20) {
        // Distances from 20 to 32 say nothing either way. The test against 0 keeps an unknown
        // distance of -1 from passing as close.
        add("OurBordersAreClose");
    } else if (in.capitalDistance >= 33) {
        add("YouAreFarAway");
    }
    if (in.killedOurSpouse) {
        add("YouKilledMySpouse");
    }
    if (in.treaties) {
        add("TreatiesTogether");
    }
    if (in.trading) {
        add("Trading");
    }
    const bool same = in.myAllegiance == in.theirAllegiance;
    if (in.turn < 100) {
        add(same ? "SameAllegience" : "DifferentAllegience");
    } else if (in.turn < 300) {
        add(same ? "SameAllegience_Mid" : "DifferentAllegience_Mid");
    } else if (in.turn < 3000) {
        // From turn 3000 on, allegiance adds no name.
        add(same ? "SameAllegience_Late" : "DifferentAllegience_Late");
    }
    if (in.diplomaticCapitalExists) {
        // The added 1 on each side keeps the quotient defined: 19 against our 4 gives 20/5 = 4. A
        // debt of ours counts as 0, since it could otherwise make the divisor 0 or negative.
        const float q = (in.theirDiplomaticCapital + 1.0f) / (std::max(in.myDiplomaticCapital, 0.0f) + 1.0f);
        for (const char* grade : {"TonDiplomaticCapital", "LotDiplomaticCapital", "SomeDiplomaticCapital"}) {
            if (ExceedsThreshold(q, personality, grade)) {
                add(grade);
                break;
            }
        }
    }
    return names;
}

// Replaces the stored weights towards one player. Without a personality the list is empty, and it
// still overwrites the former one.
void CAIOpponent::CollectRelationWeights(int32_t other)
{
    const CAIPersonality* personality = GetPersonality();
    RelationWeightList list;
    if (personality != nullptr) {
        for (const std::string& name : ChooseRelationWeights(GatherRelationInputs(other), personality)) {
            SmartPtr<CAIRelationWeight> weight;
            weight.Attach(personality->GetRelationWeight(name.c_str()));
            // A name the personality does not define is passed over silently.
            if (weight) {
                list.push_back(weight);
            }
        }
    }
    // The list is built before the lock is taken, so other readers wait only for the move.
    std::lock_guard<std::mutex> hold(m_RelationWeightsLock);
    m_RelationWeights[other] = std::move(list);
}

// Works out the level that ApplyRelationValue should reach, without touching the real relation:
// fixed levels stay, others start from the base and take one step by the sum.
float CAIOpponent::PredictRelationValue(float current, float sum)
{
    if (IsFixedLevel(int32_t(current))) {
        return current;
    }
    CPlayerRelationsType relation(0, 0, 0);
    relation.SetValue(current);
    relation.SetValue(RELATION_WEIGHTS_BASE);
    // Both calls take a size, so a sum of -1.5 becomes Worsen(1.5).
    return sum < 0.0f ? relation.Worsen(-sum) : relation.Improve(sum);
}

// Posts the sum to this player's own listener instead of changing the relation here, then notes
// the expected change with its reasons.
void CAIOpponent::ApplyRelationWeights(int32_t other, const RelationWeightList& list)
{
    CWorld* world = GetWorld();
    CGameEventCenter* centre = GetGameEventCenter();
    if (world == nullptr || world->GetPlayer(other) == nullptr || centre == nullptr || GetListenerId() == 0) {
        return;
    }
    const float sum = SumOf(list);
    const float before = GetRelationLevelWith(other);
    const float after = PredictRelationValue(before, sum);
    // Keeps the predicted value, since the event has only been queued and the relation itself may
    // still show the old level.
    m_PostedRelations[other] = after;
    CEvent event(CEventData_GenericPlayerMsg::EVENT_NAME,
                 new (std::nothrow) CEventData_GenericPlayerMsg(GetPlayerIndex(), APPLY_RELATION_WEIGHTS, "", other,
                                                                0.0f, 0.0f, 0.0f, sum));
    centre->PostTo(GetListenerId(), event);
    // Only the note is skipped for an unchanged value; the event has already been posted.
    if (std::fabs(after - before) < 0.0001f) {
        return;
    }
    std::string reasons;
    for (const SmartPtr<CAIRelationWeight>& weight : list) {
        char part[96];
        // Joins the reasons with commas and shows a sign on each: weights of 0.5 and -2 read as
        // +0.5 and -2. An entry too long for the buffer is cut, not overrun.
        std::snprintf(part, sizeof(part), "%s%s %+g", reasons.empty() ? "" : ", ", weight->GetInternalName(),
                      double(weight->GetWeight()));
        reasons += part;
    }
    NoteDecision("Relation to %s %.1f -> %.1f (%s)", NotedPlayerName(world->GetPlayer(other)), double(before), double(after),
                 reasons.empty() ? "no weights" : reasons.c_str());
}

// Moves the real relation by the sum of the weights. This player itself, missing or dead players
// and fixed levels are left alone, and that is checked again now because the level may have
// changed since the sum was made.
void CAIOpponent::ApplyRelationValue(int32_t other, float sum)
{
    CWorld* world = GetWorld();
    const CPlayer* them = world != nullptr && other != GetPlayerIndex() ? world->GetPlayer(other) : nullptr;
    // A war declared or an alliance made since the weights were posted is
    // not undone by them.
    if (them == nullptr || them->IsDead() != 0 || IsFixedLevel(GetRelationLevelTowards(other))) {
        return;
    }
    // Starting from the base each time makes a new sum replace the last one; without this, the
    // same weights would pile up at each application.
    SetRelationLevel(other, int32_t(RELATION_WEIGHTS_BASE));
    if (sum < 0.0f) {
        WorsenRelationWith(other, -sum);
    } else {
        ImproveRelationWith(other, sum);
    }
}

// Returns 0 both for a player without an entry and for one with an empty list. It uses find
// because a look-up by index would insert an entry.
float CAIOpponent::SumRelationWeights(int32_t other) const
{
    std::lock_guard<std::mutex> hold(m_RelationWeightsLock);
    const auto found = m_RelationWeights.find(other);
    return found != m_RelationWeights.end() ? SumOf(found->second) : 0.0f;
}

// Appends to out without clearing it. Each pointer carries its own reference, which the caller
// must release.
void CAIOpponent::GetRelationWeightsFor(std::vector<CAIRelationWeight*>& out, int32_t playerIndex) const
{
    std::lock_guard<std::mutex> hold(m_RelationWeightsLock);
    const auto found = m_RelationWeights.find(playerIndex);
    if (found == m_RelationWeights.end()) {
        return;
    }
    for (const SmartPtr<CAIRelationWeight>& weight : found->second) {
        // Taken while the lock is held, so the weight stays alive even if the list is replaced
        // right afterwards.
        weight->AddRef();
        out.push_back(weight.Get());
    }
}

// One pass over all players: refresh the weights, then post the relation change and consider war
// where the level, the distance and the roll allow it.
void CAIOpponent::UpdateRelations()
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // Dropped first so that predictions from an earlier pass do not linger for players skipped in
    // this one.
    m_PostedRelations.clear();
    const int32_t g = GetIntelligenceLevel();
    const int32_t count = world->GetNumPlayers();
    for (int32_t index = 0; index < count; ++index) {
        CPlayer* other = world->GetPlayer(index);
        if (index == GetPlayerIndex() || !IsLivingPlayer(other) || IsOutsideDiplomacy(*world, index)) {
            continue;
        }
        // Done before the tests that may skip the player, so the stored weights are current even
        // towards allies and enemies whose relation does not move.
        CollectRelationWeights(index);
        const int32_t level = GetRelationLevelTowards(index);
        if (IsFixedLevel(level)) {
            continue;
        }
        if (level == CPlayerRelationsType::LEVEL_NOT_MET) {
            // A human not yet met is left out; the distance rule below is for computer players
            // only.
            if (other->IsHuman() != 0) {
                continue;
            }
            // Computer players far apart meet by their weights only as the
            // game goes on.
            SmartPtr<CCity> capital;
            capital.Attach(GetCapitalCity());
            const int32_t distance = capital ? DistanceToNearestCity(*capital, *other) : -1;
            // With 30 tiles between them, two players wait until turn 60. If the other has no city
            // the distance is -1 and the test never holds; without a capital it is not applied.
            if (capital && world->TurnNumber < 2 * distance) {
                continue;
            }
        }
        // A roll below 9 ends this player's turn in the pass: the new weights stay stored, but
        // nothing is posted and war is not considered.
        if (Roll(g + 10) < 9) {
            continue;
        }
        RelationWeightList list;
        {
            std::lock_guard<std::mutex> hold(m_RelationWeightsLock);
            // Copied so that the lock is released before events are posted. The smart pointers in
            // the copy keep the weights alive meanwhile.
            list = m_RelationWeights[index];
        }
        ApplyRelationWeights(index, list);
        if (ConsiderWar(index) != 0 && level != CPlayerRelationsType::LEVEL_WAR) {
            PostDeclareWar(index);
        }
    }
    // Sent once after the loop, so the record covers all the weights collected in this pass.
    if (GetGameContext().IsMultiplayer()) {
        SetAIRelations(DescribeRelationWeights());
    }
}

// Takes over a complete set of weights and applies it at once, without a roll, an event or the
// question of war.
void CAIOpponent::SetRelationWeights(const RelationWeightMap& map)
{
    {
        // The inner block ends the lock before relations are changed. A std::mutex must not be
        // locked twice by one thread, so a call below that read the weights would otherwise hang.
        std::lock_guard<std::mutex> hold(m_RelationWeightsLock);
        m_RelationWeights = map;
    }
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    const int32_t count = world->GetNumPlayers();
    for (int32_t index = 0; index < count; ++index) {
        const int32_t level = GetRelationLevelTowards(index);
        if (index == GetPlayerIndex() || !IsLivingPlayer(world->GetPlayer(index)) || IsOutsideDiplomacy(*world, index) ||
            level == CPlayerRelationsType::LEVEL_NOT_MET || IsFixedLevel(level)) {
            continue;
        }
        const auto found = map.find(index);
        // A player absent from the map gets a sum of 0, which puts the relation back to the base.
        ApplyRelationValue(index, found != map.end() ? SumOf(found->second) : 0.0f);
    }
}

// Lists weight names only, without their values; ResolveRelationWeights finds the values again
// through the personality.
CEventData_SetAIRelations::RelationMap CAIOpponent::DescribeRelationWeights() const
{
    CEventData_SetAIRelations::RelationMap described;
    std::lock_guard<std::mutex> hold(m_RelationWeightsLock);
    for (const auto& entry : m_RelationWeights) {
        // Creates the entry before any name is added, so a player with an empty list is still
        // described.
        std::vector<std::string>& names = described[entry.first];
        for (const SmartPtr<CAIRelationWeight>& weight : entry.second) {
            names.emplace_back(weight->GetInternalName());
        }
    }
    return described;
}

// All or nothing: any mismatch is logged and returns 0 with out untouched, so a caller cannot end
// up with half a record.
int32_t CAIOpponent::ResolveRelationWeights(const CEventData_SetAIRelations& record, RelationWeightMap& out) const
{
    const CAIPersonality* personality = GetPersonality();
    const char* event = CEventData_SetAIRelations::EVENT_NAME;
    const int32_t self = GetPlayerIndex();
    // The names have meaning only within one personality, so a record made for another is refused
    // before any name is looked up.
    if (personality == nullptr || record.GetPersonality() != GetPersonalityName()) {
        EchoDebugMessage("ERROR: %s: the weights of personality \"%s\" are not player %d's", event,
                         record.GetPersonality().c_str(), int(self));
        return 0;
    }
    const CWorld* world = GetWorld();
    const size_t defined = personality->GetRelationWeights().GetEntries().size();
    RelationWeightMap resolved;
    for (const auto& entry : record.GetRelations()) {
        // Weights towards oneself or towards an unknown player reject the whole record.
        if (world == nullptr || entry.first == self || world->GetPlayer(entry.first) == nullptr) {
            EchoDebugMessage("ERROR: %s: player %d has no relation weights towards player %d", event, int(self),
                             int(entry.first));
            return 0;
        }
        // Bounds the list before any look-up: with 40 weights defined, a list of 41 names is
        // refused.
        if (entry.second.size() > defined) {
            EchoDebugMessage("ERROR: %s: %u weights towards player %d, but personality \"%s\" has %u", event,
                             unsigned(entry.second.size()), int(entry.first), GetPersonalityName(),
                             unsigned(defined));
            return 0;
        }
        RelationWeightList& list = resolved[entry.first];
        for (const std::string& name : entry.second) {
            SmartPtr<CAIRelationWeight> weight;
            weight.Attach(personality->GetRelationWeight(name.c_str()));
            // Stricter than CollectRelationWeights, which skips an unknown name: here a single one
            // fails the record.
            if (!weight) {
                EchoDebugMessage("ERROR: %s: personality \"%s\" has no relation weight \"%s\"", event,
                                 GetPersonalityName(), name.c_str());
                return 0;
            }
            list.push_back(weight);
        }
    }
    // Reached only after each name was found, which is what keeps out unchanged on failure.
    out = std::move(resolved);
    return 1;
}
