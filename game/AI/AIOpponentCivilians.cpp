// The computer opponent's units that are not plain soldiers: the sovereign's
// and champions' turns (their goal lists in AIOpponentSovereignGoals.cpp and
// AIOpponentChampionGoals.cpp), founders, caravans, scouts, the visits to
// huts and quest locations, recruiting wanderers and the fate of a city
// taken in battle. Every order is a posted request.
#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <deque>
#include <vector>

namespace
{
constexpr const char* OUTPOST_TYPE = "Outpost";
// A city of more people than this, founded by another player, is razed by
// a sovereign of one of the razing traits.
constexpr float RAZE_POPULATION = 50.0f;
constexpr const char* RAZING_TRAITS[] = {"Unstable", "Isolationist", "WarMonger"};
// Founders: early in the game they keep to city sites; outposts come later.
constexpr int32_t FOUNDER_EARLY_TURNS = 50;
// Scouts explore until this turn, then gather at rally points.
constexpr int32_t SCOUT_RALLY_TURN = 100;
constexpr int32_t SCOUT_TARGET_REACH = 12;

int32_t CurrentTurn()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? int32_t(world->TurnNumber) : 0;
}

// A tile the unit may set out for: on the map and passable on land.
bool IsLandTile(const CWorld& world, int32_t x, int32_t y)
{
    if (!world.IsTileOnMap(x, y) || world.GetTileTerrainVariant(x, y) == 0) {
        return false;
    }
    const int32_t category = world.GetTerrainCategory(x, y);
    return category == TERRAIN_CATEGORY_LAND || category == TERRAIN_CATEGORY_FOREST;
}

int32_t MoveTo(CUnit* unit, int32_t x, int32_t y)
{
    return unit->RequestSetDestination(x, y, nullptr, 0) != 0 ? 1 : 0;
}

// Caravans only: the city the caravan came from, with a reference; null
// when it no longer stands.
CCity* FindHomeCity(const CUnit* unit)
{
    const auto* caravan = dynamic_cast<const CCaravan*>(unit);
    const CWorld* world = GetWorld();
    if (caravan == nullptr || world == nullptr) {
        return nullptr;
    }
    CCity* home = world->GetCityByID(caravan->GetHomeCityId());
    if (home != nullptr && home->IsBeingRemoved()) {
        home->Release();
        return nullptr;
    }
    return home;
}
// A caravan that has taken up a route (it has a partner city).
bool RunsTradeRoute(const CUnit* unit)
{
    const auto* caravan = dynamic_cast<const CCaravan*>(unit);
    return caravan != nullptr && caravan->GetTradeCityId() != CCaravan::NO_CITY;
}

// The caravan may enter the city (its owner's own, or one of a player its
// owner is not at war with) and the city's route with home is not run.
bool MayTradeWith(const CUnit& caravan, const CCity& home, const CCity& city)
{
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(caravan.GetOwner()) : nullptr;
    const int32_t cityOwner = city.GetOwnerPlayerId();
    if (owner == nullptr || city.IsBeingRemoved() || world->GetPlayer(cityOwner) == nullptr) {
        return false;
    }
    if (cityOwner != caravan.GetOwner() && owner->IsAtWarWith(cityOwner)) {
        return false;
    }
    return home.GetTradeRouteWith(city.GetCityID()) == 0 && city.GetTradeRouteWith(home.GetCityID()) == 0;
}
} // namespace

int32_t CAIOpponent::PickLandTileNear(int32_t x, int32_t y, int32_t radius, int32_t& outX, int32_t& outY)
{
    outX = -1;
    outY = -1;
    const CWorld* world = GetWorld();
    if (world == nullptr || radius <= 0) {
        return 0;
    }
    std::vector<std::pair<int32_t, int32_t>> tiles;
    for (int32_t ty = y - radius; ty <= y + radius; ++ty) {
        for (int32_t tx = x - radius; tx <= x + radius; ++tx) {
            if ((tx != x || ty != y) && IsLandTile(*world, tx, ty)) {
                tiles.emplace_back(tx, ty);
            }
        }
    }
    if (tiles.empty()) {
        return 0;
    }
    const auto& [px, py] = tiles[size_t(Roll(int32_t(tiles.size())))];
    outX = px;
    outY = py;
    return 1;
}

int32_t CAIOpponent::PickScoutStartTile(int32_t& outX, int32_t& outY) const
{
    outX = -1;
    outY = -1;
    const CWorld* world = GetWorld();
    if (world == nullptr || world->MapData == nullptr) {
        return 0;
    }
    // The terrain test is cheap, the object test is not: candidates by
    // terrain first, then draws among them until one is clear. Each draw
    // removes a tile that failed, so the pick is uniform over the tiles
    // that pass both tests and nothing is ordered when none does.
    std::vector<std::pair<int32_t, int32_t>> tiles;
    const int32_t width = int32_t(world->MapData->GetWidth());
    const int32_t height = int32_t(world->MapData->GetHeight());
    for (int32_t ty = 0; ty < height; ++ty) {
        for (int32_t tx = 0; tx < width; ++tx) {
            if (world->MapData->IsTileSuitableForStart(uint32_t(tx), uint32_t(ty)) != 0 &&
                IsLandTile(*world, tx, ty)) {
                tiles.emplace_back(tx, ty);
            }
        }
    }
    while (!tiles.empty()) {
        const size_t index = size_t(Roll(int32_t(tiles.size())));
        const auto [tx, ty] = tiles[index];
        if (world->IsTileClearOfObjects(tx, ty)) {
            outX = tx;
            outY = ty;
            return 1;
        }
        tiles[index] = tiles.back();
        tiles.pop_back();
    }
    return 0;
}

void CAIOpponent::OrderSovereign()
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    if (!sovereign || sovereign->IsDestroyed()) {
        return;
    }
    if (GetGameContext().IsCampaign()) {
        SendSovereignHome();
        return;
    }
    if (sovereign->GetAIUnitBehavior() != nullptr) {
        return;
    }
    CUnit* unit = sovereign.Get();
    CastSpells(unit);
    const CWorld* world = GetWorld();
    if (world != nullptr && world->GetTileOwner(unit->GetTileX(), unit->GetTileY()) == GetPlayerIndex() &&
        Roll(10) == 0) {
        ShopForUnitEquipment(unit, 1.0f, 2.0f, nullptr);
    }
    RecruitNearby(unit->GetTileX(), unit->GetTileY(), 2);
    if (!unit->HasDestination()) {
        OrderSovereignGoals(unit);
    } else {
        if (AttackNearby(unit, 0, 0.75f, 2) == 0 && IsDestinationAcceptable(unit) == 0) {
            unit->RequestCancelDestination(1, 1, 0, 0);
            OrderSovereignGoals(unit);
        }
        VisitGoodieHut(unit, 1);
    }
    if (Roll(10) == 0) {
        EquipItems(unit);
    }
}

int32_t CAIOpponent::OrderChampion(CUnit* unit)
{
    if (unit == nullptr || unit->IsDestroyed()) {
        return 0;
    }
    const CWorld* world = GetWorld();
    if (world != nullptr && world->GetTileOwner(unit->GetTileX(), unit->GetTileY()) == GetPlayerIndex() &&
        Roll(3) == 0 && GetGold() > 100.0f) {
        ShopForUnitEquipment(unit, 2.0f, 3.0f, nullptr);
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(GetSovereign());
    if (!sovereign) {
        CastSpells(unit);
    }
    if (!unit->HasDestination()) {
        if (Roll(10) == 0) {
            EquipItems(unit);
        }
        const int32_t ordered = OrderChampionGoals(unit);
        return RecruitNearby(unit->GetTileX(), unit->GetTileY(), 2) > 0 ? 1 : ordered;
    }
    int32_t ordered = 0;
    if (IsDestinationAcceptable(unit) == 0) {
        unit->RequestCancelDestination(1, 1, 0, 0);
        ordered = 1;
    }
    ordered |= AttackNearby(unit, 0, 0.75f, 1);
    ordered |= RecruitNearby(unit->GetTileX(), unit->GetTileY(), 2) > 0 ? 1 : 0;
    // A champion hunting a unit follows it: when the prey is gone the hunt
    // ends, otherwise the champion keeps after it where it stands now.
    CUnit* prey = unit->GetFollowedUnit();
    if (prey != nullptr) {
        if (prey->IsDestroyed()) {
            unit->RequestCancelDestination(1, 1, 0, 0);
        } else {
            unit->RequestSetDestination(prey->GetTileX(), prey->GetTileY(), prey, 0);
        }
        ordered = 1;
    }
    return ordered;
}

int32_t CAIOpponent::OrderFounder(CUnit* unit)
{
    if (unit == nullptr || unit->IsDestroyed()) {
        return 0;
    }
    // The threat answer itself is not used: only the talk topic it raises
    // about the local player's units nearby.
    int32_t topic = 0;
    AssessThreat(unit->GetTileX(), unit->GetTileY(), 2, 0, &topic);
    if (topic != 0) {
        SetTalkTopic(topic, "");
    }
    const bool early = CurrentTurn() < FOUNDER_EARLY_TURNS;
    if (unit->HasDestination()) {
        const CGridPoint destination = unit->GetDestination();
        if (!unit->CanEnterTile(destination.m_X, destination.m_Y, 1)) {
            unit->RequestCancelDestination(1, 1, 0, 0);
        }
        int32_t ordered = MoveToCitySite(unit, 24, 3);
        if (ordered == 0 && !early) {
            ordered = BuildOutpostOrMove(unit, 2);
        }
        return ordered;
    }
    if (unit->IsInCity()) {
        unit->RequestLeaveCitySetDestination(-1, -1, nullptr, 0, std::deque<CGridPoint>());
    }
    if (unit->GetAIGoal() != GOAL_OUTPOST) {
        // Both searches run as they always have; only the second decides.
        MoveToCitySite(unit, 24, 10);
        if (MoveToCitySite(unit, 24, 12) != 0) {
            return 1;
        }
    }
    if (!early && BuildOutpostOrMove(unit, 8) != 0) {
        return 1;
    }
    if (MoveToCitySite(unit, 24, 15) != 0) {
        return 1;
    }
    if (!early && BuildOutpostOrMove(unit, 16) != 0) {
        return 1;
    }
    if (MoveToCitySite(unit, 24, 18) != 0) {
        return 1;
    }
    if (unit->GetPowerRating() == 0 && !IsUnitAtRallyPoint(unit) && early && GoToRallyPoint(unit) != 0) {
        return 1;
    }
    if (MoveToCitySite(unit, 24, 20) != 0 || BuildOutpostOrMove(unit, 12) != 0 ||
        MoveToCitySite(unit, 24, 24) != 0 || BuildOutpostOrMove(unit, 24) != 0 ||
        MoveToCitySite(unit, 24, 30) != 0 || BuildOutpostOrMove(unit, 36) != 0) {
        return 1;
    }
    return 0;
}

int32_t CAIOpponent::MoveToCitySite(CUnit* unit, int32_t cityRange, int32_t searchRadius)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    const uint32_t anyCity = world->GetDistanceToNearestCity(unit->GetTileX(), unit->GetTileY(), -1);
    const COrvaneDefs* defs = GetGlobalDefs();
    const int64_t minimum = defs != nullptr ? defs->GetMinDistanceBetweenCities() : 0;
    // Too near a city to found here: look beyond the spacing, and weigh
    // the other yields higher so that a site clear of the city wins.
    const bool crowded = int64_t(anyCity) < minimum;
    const int32_t inner = crowded ? int32_t(minimum - int64_t(anyCity)) : 0;
    const float otherWeight = crowded ? 5.0f : 3.0f;
    int32_t siteX = -1;
    int32_t siteY = -1;
    if (cityRange < 0 ||
        unit->FindBestCitySite(siteX, siteY, inner, searchRadius, 3.0f, otherWeight, uint32_t(cityRange)) == 0) {
        return 0;
    }
    if (AssessThreat(siteX, siteY, 1, 0) != 0 || !unit->CanEnterTile(siteX, siteY, 1)) {
        return 0;
    }
    if (unit->GetTileX() == siteX && unit->GetTileY() == siteY) {
        // Another unit founds on or beside this site this turn already; this
        // one's own town hall, ordered by an earlier search of the turn, is
        // not ordered twice (the unit is spent: it must not go on to build
        // an outpost on its new city's tile).
        const int32_t claim = ClaimFoundingSite(siteX, siteY, int32_t(minimum), unit->GetObjectID());
        if (claim != 1) {
            return claim == 2 ? 1 : 0;
        }
        if (unit->RequestBuildTownHall() != 0) {
            NoteDecision("Founds a city at (%d, %d)", siteX, siteY);
        }
        return 1;
    }
    unit->SetAIGoal(GOAL_FOUND_CITY);
    MoveTo(unit, siteX, siteY);
    return 1;
}

int32_t CAIOpponent::ClaimFoundingSite(int32_t x, int32_t y, int32_t minimumDistance, int32_t unitId)
{
    const int32_t turn = CurrentTurn();
    std::lock_guard<std::mutex> hold(m_FoundingLock);
    if (m_FoundingTurn != turn) {
        m_FoundingTurn = turn;
        m_FoundingSites.clear();
    }
    for (const SFoundingSite& site : m_FoundingSites) {
        if (site.unitId == unitId && site.x == x && site.y == y) {
            return 2;
        }
        if (int32_t(CWorld::GetTileDistance(x, y, site.x, site.y)) <= minimumDistance) {
            return 0;
        }
    }
    m_FoundingSites.push_back({x, y, unitId});
    return 1;
}

int32_t CAIOpponent::BuildOutpostOrMove(CUnit* unit, int32_t radius)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    const int32_t x = unit->GetTileX();
    const int32_t y = unit->GetTileY();
    // Every weight 1: weighing the distance by the player's index would
    // leave the first player (index 0) without any site at all.
    const SResourceSiteWeights weights;
    int32_t siteDistance = -1;
    SmartPtr<CResourceHoard> site;
    site.Attach(ChooseResourceSite(x, y, radius, siteDistance, weights, 0, 1, 0, -1));
    if (!site) {
        return 0;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    const float spacing = float(defs != nullptr ? defs->MinDistancesBetweenOutposts : 0) + 1.0f;
    float outpostDistance = 0.0f;
    SmartPtr<CImprovement> outpost;
    outpost.Attach(FindNearestOutpost(x, y, outpostDistance));
    const uint32_t cityDistance = world->GetDistanceToNearestCity(x, y, -1);
    // The founder itself stands on its tile: only other objects count.
    const bool tileFree = world->IsTileEmpty(x, y, true, true, true, true, false, false, true, true, false);
    if (siteDistance < 3 && tileFree && (!outpost || outpostDistance > spacing) && float(cityDistance) > spacing) {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(OUTPOST_TYPE));
        if (type) {
            unit->RequestBuildImprovement(type.Get());
            NoteDecision("Builds an outpost at (%d, %d)", x, y);
        }
        return 1;
    }
    int32_t tx = -1;
    int32_t ty = -1;
    if (PickLandTileNear(site->GetTileX(), site->GetTileY(), 3, tx, ty) != 0) {
        unit->SetAIGoal(GOAL_OUTPOST);
        MoveTo(unit, tx, ty);
    }
    return 1;
}

int32_t CAIOpponent::OrderTrader(CUnit* unit)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || unit->IsDestroyed() || world == nullptr) {
        return 0;
    }
    if (unit->IsInCity()) {
        unit->RequestLeaveArmySetDestination(-1, -1, nullptr, std::deque<CGridPoint>());
    }
    // Under way, or running a route: a caravan on its route walks it by
    // itself (the route's path is no destination, and its own turn heads
    // it for the route's next city); sent elsewhere it would leave the
    // route and stand at a city it cannot trade with.
    if (unit->HasDestination() || unit->HasOrderOrMove() || RunsTradeRoute(unit)) {
        return 0;
    }
    SmartPtr<CCity> home;
    home.Attach(FindHomeCity(unit));
    if (!home) {
        // A caravan without a home has no route left to run.
        unit->RequestDisband(0, 0);
        NoteDecision("Disbands caravan %s (home city gone)", unit->GetName().c_str());
        return 1;
    }
    std::vector<CCity*> own = HoldCities();
    CCity* partner = nullptr;
    for (CCity* city : own) {
        if (partner == nullptr && city != home.Get() && !city->IsBeingRemoved() &&
            home->GetTradeRouteWith(city->GetCityID()) == 0 && city->GetTradeRouteWith(home->GetCityID()) == 0) {
            partner = city;
        }
    }
    int32_t ordered = 0;
    if (partner != nullptr) {
        ordered = unit->RequestSetDestinationToCity(partner) != 0 ? 1 : 0;
    }
    for (CCity* city : own) {
        city->Release();
    }
    if (partner != nullptr) {
        return ordered;
    }
    // Otherwise the first city in the world's order that the caravan may
    // trade with: one it may enter (its owner's, or of a player at peace)
    // and whose route with the home city is not run already.
    std::vector<CCity*> all = world->HoldCities();
    for (CCity* city : all) {
        if (partner == nullptr && city != home.Get() && MayTradeWith(*unit, *home, *city)) {
            partner = city;
            ordered = unit->RequestSetDestinationToCity(city) != 0 ? 1 : 0;
        }
    }
    for (CCity* city : all) {
        city->Release();
    }
    return ordered;
}

int32_t CAIOpponent::OrderScout(CUnit* unit)
{
    if (unit == nullptr || unit->IsDestroyed()) {
        return 0;
    }
    const int32_t g = GetIntelligenceLevel();
    SmartPtr<CUnit> target;
    int32_t targetDistance = -1;
    if (Roll(g + 1) > 5 || g > 10) {
        target.Attach(FindNearestRecruitableNPCChampion(unit->GetTileX(), unit->GetTileY(), targetDistance));
    }
    if (unit->IsInArmy()) {
        return 0;
    }
    if (unit->HasDestination()) {
        if (IsDestinationAcceptable(unit) == 0) {
            unit->RequestCancelDestination(1, 1, 0, 0);
            return 1;
        }
        return AttackNearby(unit, 0, 0.75f, 2);
    }
    int32_t tx = -1;
    int32_t ty = -1;
    if (!target || targetDistance >= SCOUT_TARGET_REACH) {
        if (CurrentTurn() >= SCOUT_RALLY_TURN) {
            return GoToRallyPoint(unit);
        }
        return PickScoutStartTile(tx, ty) != 0 ? MoveTo(unit, tx, ty) : 0;
    }
    return PickLandTileNear(target->GetTileX(), target->GetTileY(), 3, tx, ty) != 0 ? MoveTo(unit, tx, ty) : 0;
}

int32_t CAIOpponent::VisitGoodieHut(CUnit* unit, int32_t maxDistance)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    int32_t distance = -1;
    SmartPtr<CBasicGameObject> hut;
    hut.Attach(FindNearestObjective(unit, distance, GAME_OBJECT_KIND_GOODIE_HUT, unit->GetOwner()));
    if (!hut || distance < 1 || distance > maxDistance) {
        return 0;
    }
    const int32_t hx = hut->GetTileX();
    const int32_t hy = hut->GetTileY();
    const int32_t owner = world->GetTileOwner(hx, hy);
    if (owner != -1 && owner != unit->GetOwner() && owner != world->WildlandsPlayerIndex) {
        return 0;
    }
    if (AssessThreat(hx, hy, 0, 0) != 0) {
        return 0;
    }
    if (MoveTo(unit, hx, hy) == 0) {
        return 0;
    }
    // One goal may try several huts in a turn, mostly the same one: a line
    // only when the unit sets out.
    if (unit->GetAIGoal() != GOAL_GOODIE_HUT) {
        NoteDecision("Visits goodie hut at (%d, %d) with %s", hx, hy, unit->GetName().c_str());
    }
    unit->SetAIGoal(GOAL_GOODIE_HUT);
    return 1;
}

int32_t CAIOpponent::VisitQuestLocation(CUnit* unit, int32_t maxDistance)
{
    if (unit == nullptr) {
        return 0;
    }
    int32_t distance = -1;
    SmartPtr<CBasicGameObject> location;
    location.Attach(FindQuestLocationTarget(unit, distance, 0));
    if (!location || distance < 1 || distance >= maxDistance) {
        return 0;
    }
    const int32_t qx = location->GetTileX();
    const int32_t qy = location->GetTileY();
    if (!unit->CanEnterTile(qx, qy, 1) || MoveTo(unit, qx, qy) == 0) {
        return 0;
    }
    NoteDecision("Visits quest location at (%d, %d) with %s", qx, qy, unit->GetName().c_str());
    return 1;
}

int32_t CAIOpponent::RecruitNearby(int32_t x, int32_t y, int32_t radius)
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    std::vector<CBasicGameObject*> objects;
    mapper->CollectObjectsInRadius(x, y, radius, GAME_OBJECT_KIND_UNIT, objects);
    const CWorld* world = GetWorld();
    const int32_t turn = world != nullptr ? int32_t(world->TurnNumber) : 0;
    int32_t recruited = 0;
    for (CBasicGameObject* object : objects) {
        auto* wanderer = dynamic_cast<CNPCChamp*>(object);
        if (wanderer == nullptr || wanderer->IsDestroyed() || wanderer->IsRecruited() ||
            wanderer->CheckRecruitable(GetPlayerIndex(), nullptr, nullptr, nullptr) == 0) {
            continue;
        }
        {
            std::lock_guard<std::mutex> hold(m_RecruitLock);
            if (m_RecruitTurn != turn) {
                m_RecruitTurn = turn;
                m_RecruitAsked.clear();
            }
            // Asked already this turn: its answer is still on its way.
            if (!m_RecruitAsked.insert(wanderer->GetObjectID()).second) {
                continue;
            }
        }
        if (wanderer->RequestRecruit(GetPlayerIndex()) != 0) {
            NoteDecision("Recruits %s", wanderer->GetName().c_str());
            ++recruited;
        }
    }
    for (CBasicGameObject* object : objects) {
        object->Release();
    }
    return recruited;
}

void CAIOpponent::ConsiderRazingCity(CCity* city)
{
    if (city == nullptr) {
        return;
    }
    bool razer = false;
    for (const char* trait : RAZING_TRAITS) {
        razer = razer || SovereignHasTrait(trait);
    }
    if (ShouldRazeCity(razer, city->GetPopulation(), city->GetFounderPlayer(), GetPlayerIndex())) {
        city->RequestRazeCity();
        NoteDecision("Razes %s", city->GetCityName().c_str());
        return;
    }
    NoteDecision("Keeps %s", city->GetCityName().c_str());
}

bool CAIOpponent::ShouldRazeCity(bool razingSovereign, float population, int32_t founder, int32_t self)
{
    return razingSovereign && population > RAZE_POPULATION && founder != -1 && founder != self;
}

int32_t CAIOpponent::RaidNearestWarImprovement(CUnit* unit, int32_t maxDistance)
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return 0;
    }
    int32_t distance = -1;
    SmartPtr<CImprovement> target;
    target.Attach(FindNearestWarEnemyImprovement(unit->GetTileX(), unit->GetTileY(), distance));
    if (!target || distance >= maxDistance) {
        return 0;
    }
    unit->RequestSetDestination(target->GetTileX(), target->GetTileY(), nullptr, 0);
    if (target->GetOwner() == world->LocalPlayerIndex) {
        SetTalkTopic(9, "");
    }
    NoteDecision("Raids the improvement at (%d, %d)", target->GetTileX(), target->GetTileY());
    return 1;
}
