// The computer opponent's walk over its cities each turn: the difficulty's
// bonuses and rushes, rally points and keeping the training queue busy.
#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AITurnProfile.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityTrainingManager.h"
#include "game/Game/ResourceHoardFunctors.h"
#include "game/Objects/RallyPoint.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// g is kept within this bound, so that 10 g + 1 stays a bound Roll takes.
constexpr int32_t MAX_INTELLIGENCE = 1000000;
// The rush amounts.
constexpr int32_t RUSH_GOLD = 50;
constexpr int32_t RUSH_GOLD_LARGE = 100;
// A rally point farther than this does not serve the city; a new one goes
// at most this many tiles from it.
constexpr int32_t RALLY_POINT_SERVES = 10;
constexpr int32_t RALLY_POINT_RADIUS = 5;
// Hurrying a unit in training costs this much gold.
constexpr int32_t HURRY_GOLD = 100;
constexpr int32_t RESOURCE_IMPROVEMENTS_FROM_TURN = 35;

// One in n.
bool Chance(int32_t n)
{
    return CAISkeleton::Roll(n) == 0;
}

// Research points: a draw below g; when it falls under the cap, a fresh
// draw below g instead, else the cap.
int32_t ResearchPoints(int32_t g, int32_t cap)
{
    const int32_t first = CAISkeleton::Roll(g);
    return first < cap ? CAISkeleton::Roll(g) : cap;
}

int32_t IntelligenceLevel(const CAISkeleton& player)
{
    const float level = player.GetAIIntelligenceFactor() * 10.0f;
    return level >= float(MAX_INTELLIGENCE) ? MAX_INTELLIGENCE : level > 0.0f ? int32_t(level) : 0;
}

// The tile's status to the local player, as the hidden tests ask it.
bool IsHiddenFromLocal(const CWorld& world, int32_t x, int32_t y)
{
    return !world.IsVisibleToLocalPlayer(x, y);
}
} // namespace

CAIOpponent::SCityTurnPlan CAIOpponent::PlanCityTurn(const SCityTurnInputs& inputs)
{
    SCityTurnPlan plan;
    const int32_t g = std::clamp(inputs.intelligence, 0, MAX_INTELLIGENCE);
    const int32_t turn = inputs.turn;
    const float gold = inputs.gold;
    const auto drawG = [g] { return Roll(g + 1); };
    const auto drawTenG = [g] { return Roll(10 * g + 1); };
    if (inputs.productionQueued) {
        // The first row whose test passes rushes; the tests draw only as
        // far as they get.
        int32_t rush = -1;
        if (turn < 50 && gold > 50.0f && drawG() > 9 && turn > 25 && Chance(5)) {
            rush = RUSH_GOLD;
        } else if (gold > 50.0f && inputs.threatWithin4 > inputs.defence && drawG() > 8 && Chance(2)) {
            rush = RUSH_GOLD;
        } else if (gold > 100.0f && drawTenG() > 90 && inputs.hidden && turn > 25 && Chance(5)) {
            rush = RUSH_GOLD;
        } else if (gold > 1000.0f && drawTenG() > 90 && inputs.hidden && turn > 25) {
            rush = RUSH_GOLD;
        } else if (gold > 5000.0f && drawTenG() > 90 && inputs.hidden && turn > 25) {
            rush = RUSH_GOLD;
        } else if (gold > 100.0f && drawG() > 8 && turn > 100 && Chance(5)) {
            rush = RUSH_GOLD;
        } else if (gold > 500.0f && drawG() > 7 && turn > 50 && Chance(3)) {
            rush = RUSH_GOLD_LARGE;
        } else if (gold > 150.0f && g > 8 && drawTenG() > 20 && inputs.warYearWithLocal) {
            rush = RUSH_GOLD;
        } else if (gold > 0.0f && inputs.threatWithin5 > inputs.defence && drawG() > 20 && Chance(2)) {
            rush = 0;
        }
        if (rush >= 0 && inputs.rushable) {
            plan.rushes.push_back(rush);
        }
    }
    if (turn < 25 && g > 10) {
        plan.population += 1;
    }
    // The late rush draws as before, but asks only when the city can take
    // it: a second rush of the turn, or one with nothing to finish, would
    // reach the city and change nothing.
    if (gold > 500.0f && drawG() > 9 && turn > 100 && inputs.rushable && plan.rushes.empty()) {
        plan.rushes.push_back(RUSH_GOLD);
    }
    if (drawG() > 7) {
        plan.gold += Roll(5);
        plan.research += ResearchPoints(g, 3);
    }
    if (drawG() > 12) {
        plan.gold += Roll(3);
        plan.research += ResearchPoints(g, 10);
        plan.population += 2;
    }
    if (g > 20 && gold < 100.0f) {
        plan.gold += Roll(10);
        plan.research += ResearchPoints(g, 5);
        plan.population += 2;
    }
    if (drawG() > 10 && Chance(25) && inputs.hidden) {
        plan.clearQueue = true;
    }
    return plan;
}

int32_t CAIOpponent::CountUnitsLeftToHurry(int32_t trainingLength, bool unitFirst, int32_t firstUnitTurnsLeft,
                                           bool rushAsked)
{
    if (!unitFirst) {
        return std::max(trainingLength, 0);
    }
    // -1 turns left: the city makes no production, so its turn step
    // finishes nothing.
    const int32_t finished = (firstUnitTurnsLeft >= 0 && firstUnitTurnsLeft <= 1 ? 1 : 0) + (rushAsked ? 1 : 0);
    return std::max(trainingLength - finished, 0);
}

void CAIOpponent::ManageCities()
{
    CAITurnPhaseTimer phaseTimer(EAITurnPhase::CitiesTraining);
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    const int32_t g = IntelligenceLevel(*this);
    const int32_t turn = world->TurnNumber;
    const bool warYear = GetLastWarYearWithLocal() == world->GetYearOfTurn(turn);
    for (CCity* city : HoldCities()) {
        if (!city->IsBeingRemoved() && city->GetOwnerPlayerId() == GetPlayerIndex()) {
            const int32_t x = city->GetHubTileX();
            const int32_t y = city->GetHubTileY();
            SCityTurnInputs inputs;
            inputs.intelligence = g;
            inputs.turn = turn;
            inputs.gold = GetGold();
            inputs.hidden = IsHiddenFromLocal(*world, x, y);
            inputs.productionQueued = city->GetProductionQueueLength() > 0;
            inputs.rushable = inputs.productionQueued || city->GetTrainingQueueLength() > 0;
            inputs.defence = city->GetDefenseStrength();
            inputs.threatWithin4 = AssessThreat(x, y, 4, 0);
            inputs.threatWithin5 = AssessThreat(x, y, 5, 0);
            inputs.warYearWithLocal = warYear;
            const SCityTurnPlan plan = PlanCityTurn(inputs);
            for (int32_t amount : plan.rushes) {
                if (city->RequestRushProduction(float(amount)) != 0) {
                    NoteDecision("Rushes production in %s (%d gold)", city->GetCityName().c_str(), int(amount));
                    m_RushAskedCityId = city->GetCityID();
                }
            }
            if (plan.population > 0) {
                city->RequestGrowPopulation(plan.population);
            }
            if (plan.gold > 0) {
                AddGold(float(plan.gold));
            }
            if (plan.research > 0) {
                AdjustResource("Research", float(plan.research), 0, 0.0f, 1);
            }
            if (plan.clearQueue) {
                city->RequestClearProductionQueue();
            }
            ManageCity(city);
            m_RushAskedCityId = -1;
        }
        city->Release();
    }
}

int32_t CAIOpponent::ManageCity(CCity* city)
{
    CWorld* world = GetWorld();
    if (city == nullptr || world == nullptr) {
        return 0;
    }
    const int32_t x = city->GetHubTileX();
    const int32_t y = city->GetHubTileY();
    int32_t distance = NO_DISTANCE;
    SmartPtr<CRallyPoint> rally;
    rally.Attach(FindNearestRallyPoint(x, y, distance));
    int32_t rallyX = -1;
    int32_t rallyY = -1;
    if (distance > RALLY_POINT_SERVES && world->PickRandomTileNear(x, y, RALLY_POINT_RADIUS, rallyX, rallyY, 0, nullptr) != 0) {
        SmartPtr<CRallyPoint> added;
        added.Attach(GetOrCreateRallyPoint(rallyX, rallyY, GetPlayerIndex(), RALLY_POINT_KIND));
    }
    const int32_t trained = KeepTraining(city);
    ChooseCityImprovement(city);
    return trained;
}

int32_t CAIOpponent::KeepTraining(CCity* city)
{
    const CWorld* world = GetWorld();
    if (city == nullptr || world == nullptr) {
        return 0;
    }
    if (city->GetTrainingQueueLength() == 0) {
        return ChooseUnitTraining(city);
    }
    // The decision hold keeps the queues still while this reads them.
    const CCityBuildingManager* production = city->GetBuildingManager();
    const CCityTrainingManager* training = production != nullptr ? production->GetTrainingManager() : nullptr;
    if (GetGold() > 500.0f && IntelligenceLevel(*this) > 10 && world->TurnNumber > 25 && Chance(3) &&
        production != nullptr && training != nullptr &&
        CountUnitsLeftToHurry(city->GetTrainingQueueLength(), production->IsUnitFirst(),
                              training->GetTurnsToTrainAt(0), m_RushAskedCityId == city->GetCityID()) > 0 &&
        city->RequestHurryFirstTraining(HURRY_GOLD) != 0) {
        NoteDecision("Hurries training in %s (%d gold)", city->GetCityName().c_str(), int(HURRY_GOLD));
    }
    return 0;
}

void CAIOpponent::BuildResourceImprovements()
{
    CAITurnPhaseTimer phaseTimer(EAITurnPhase::Economy);
    CWorld* world = GetWorld();
    if (world == nullptr || world->TurnNumber < RESOURCE_IMPROVEMENTS_FROM_TURN) {
        return;
    }
    CBuildImprovementOnResourceIfInMyTerritoryFunctor build(GetPlayerIndex());
    world->CountResourceHoards(build, false);
}
