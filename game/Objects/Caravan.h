#pragma once

#include "game/Objects/Unit.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>

class CBasicGameObject;
class CCity;
class CEventData_CaravanCityHit;
class CPlayer;
class CRoad;
class CSaveArchive;

// A unit that serves one trade route of its home city, walking between the
// home city and the partner city for ever. The route itself (value, road,
// assigned caravan, respawn countdown) belongs to the home city; the caravan
// keeps the ids of the cities and the resources of the current trip.
//
// A new caravan has a home city but no partner: the first foreign or own
// city it reaches (other than home) becomes the partner, a road is built
// between the two when there is none, and the caravan walks the road from
// then on (move mode "follow route"). The walk halts while the route is
// interrupted (a city besieged or gone, the owners at war). A caravan never
// meets huts, dungeons, quest locations, improvements or other units on its
// way, only cities.
//
// Decisions (roads, paths, the partner) are taken on a single machine or
// the multiplayer host and carried to the others in "Event_CaravanCityHit".
//
// Threads: the game thread, and UpdateTurn on its owner's turn thread.
class CCaravan : public CUnit
{
public:
    static constexpr int32_t NO_CITY = -1;
    // The actions of a caravan on its route (and of a loaded one).
    static constexpr int32_t ROUTE_ACTIONS[] = {6, 16, 18, 27};

    // The three city ids start at NO_CITY and the tables empty.
    CCaravan(CUnitType* unitType, CUnitGroupingType* groupingType, CUnitFormation* formation);
    ~CCaravan() override;

    EUnitClass GetUnitClass() const override { return UNIT_CLASS_CARAVAN; }
    bool IsCaravan() const override { return true; }
    bool IsAutomated() const override { return true; }
    // As the unit's, except that a caravan never fortifies.
    bool CanPerformAction(int32_t action, int32_t command, int32_t army) const override;

    // ---- Unit overrides ----
    // The unit's turn, then: a caravan whose home or partner city is gone
    // (or being removed) is destroyed; an idle caravan heads for its target
    // city's hub. A caravan without a target city yet (never sent out) waits
    // for its orders.
    void UpdateTurn() override;
    // The unit is destroyed; with notify, once, the home city's route drops
    // the caravan (respawn: the route waits "TurnsToRespawnCaravan" turns for
    // a new one) and the home city counts one caravan less. Destroy and
    // Disband of other code reach this with respawn 1; the route removing
    // its own caravan passes 0.
    void Destroy(int32_t notify, int32_t respawn) override;
    void Disband(int32_t notify, int32_t killer) override;
    // The caravan's route halts while the route is interrupted.
    int ShouldHaltAutomatedOrder() override;
    // A caravan walks through the cities on its road.
    int CountsCityOnTile(const CCity* city) override;
    // Cities of the owner and of players it is at peace with.
    int32_t CanEnterCity(CCity* city) override;
    // A caravan meets nothing on its way but cities.
    int OnMeetGoodieHut(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    int OnMeetDungeon(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    int OnMeetQuestLocation(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    int OnMeetUnit(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    int OnMeetImprovement(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    int OnMeetHarbor(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    int InteractWithGroupObject(CBasicGameObject* other, const SVector3& position, int32_t code) override;

    // ---- Saving ----
    // The caravan's fields after the unit record. Load: 1 when read whole,
    // then the route actions are added; 0 ("ERROR: " logged) when the stream
    // ends early or a count exceeds what remains, the caravan's own fields
    // unchanged.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // ---- Cities ----
    // Set by the world's caravan creation.
    void SetHomeCityId(int32_t id) { m_HomeCityId = id; }
    int32_t GetHomeCityId() const { return m_HomeCityId; }
    int32_t GetTradeCityId() const { return m_TradeCityId; }
    int32_t GetTargetCityId() const { return m_TargetCityId; }
    // The city walked to now, with a reference, or null.
    CCity* GetTargetCity() const;
    // The home city's multiplier of the resource on its route with the
    // partner; 1.0 without a world or home city.
    float GetTradeMultiplier(const char* resourceName) const;
    // 1 when a city of the route is missing or besieged, or the owners are
    // unknown or at war; 0 without a world.
    int32_t IsTradeRouteInterrupted() const;

    // ---- Meeting cities (CaravanRoute.cpp) ----
    // The caravan reached the city: on a single machine or the host the hit
    // is handled at once; in a multiplayer game "Event_CaravanCityHit"
    // carries the outcome to every machine.
    void PostCityHit(CCity* city);
    // Home, partner or a first partner: 0 without a record, a world, an
    // owner, or for a new partner refused; else 1.
    int32_t OnCityHit(CEventData_CaravanCityHit* hitRecord);
    // The route's new caravan was spawned at home for the partner city.
    void OnRespawn(CCity* tradeCity);
    // The caravan takes up the route between the two cities (the home city
    // assigns it) and walks it, from the partner when fromTradeCity is set.
    void EstablishTradeRoute(CCity* tradeCity, CCity* homeCity, int32_t fromTradeCity);

    // ---- Roads (CaravanRoads.cpp) ----
    // 1 when a road can join the two cities for the player's caravans: they
    // have one already, or the player has no trader type to plan with, or a
    // temporary caravan finds a path. 0 when an argument is missing.
    static int32_t CanPathfindTradeRouteBetweenCities(CPlayer* player, CCity* cityA, CCity* cityB);
    // The road (given, or planned now from home to the partner with this
    // caravan as the walker) joins the world at level 0 and both cities'
    // routes with each other. 1 built, 0 failed (logged).
    int32_t BuildRoadBetweenCities(CCity* partnerCity, CCity* homeCity, CRoad* road);
    // A given road joins the world at level 0 and leaves the pending list:
    // null (the caller keeps its road). Otherwise a road planned from the
    // city to the outpost, in the world at level 0, with a reference for
    // the caller; null when it cannot be planned (logged).
    CRoad* BuildRoadToOutpost(CCity* city, CBasicGameObject* outpost, CRoad* road);

    // ---- Traded resources ----
    // 0 for a resource not traded on this trip.
    float GetTradedAmount(const char* resourceName) const;
    void CollectTradedResourceNames(std::set<std::string>& names) const;
    void SetTradedAmount(const char* resourceName, float amount);

private:
    void OnArrivedHome(CCity* homeCity);
    void OnArrivedAtTradeCity(CCity* tradeCity);
    int32_t OnNewTradeCity(CCity* city, CEventData_CaravanCityHit* hitRecord);
    // A caravan standing on a city's hub steps along the route to its last
    // tile inside that city, so that the walk starts at the city's edge.
    void PlaceBackOnRoute(const std::deque<CGridPoint>& tiles);
    // On the deciding machine: back on the route, then walk it.
    void WalkRoute(const std::deque<CGridPoint>& tiles);
    // The owner's "A_Caravan_DiplomaticCapital" reward at either end.
    void RewardDiplomaticCapital();
    // The city by id with a reference, or null (also for NO_CITY).
    static CCity* FindCity(int32_t cityId);

    using ResourceTable = std::map<std::string, float>;
    static void WriteTable(CSaveArchive& archive, const ResourceTable& table);
    static int ReadTable(CSaveArchive& archive, ResourceTable& table);

    int32_t m_HomeCityId = NO_CITY;
    int32_t m_TradeCityId = NO_CITY;
    int32_t m_TargetCityId = NO_CITY;
    ResourceTable m_ResourceTableA;
    ResourceTable m_ResourceTableB;
    ResourceTable m_TradedResources;
};
