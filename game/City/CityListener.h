#pragma once

#include "engine/Core/EventListener.h"

#include <cstdint>
#include <string>

class CCity;
class CEvent;

// The event listener of one city: requests made of the city by players,
// screens and computer players arrive here as game events and change the
// city on the game thread, on every machine of a multiplayer game alike.
// Its name is "<city name>_<city id>_", so posters can find it by name.
//
// The deciding machine (a game that is not networked, or the host of one)
// judges what another machine sent before anything changes: only the
// city's owner may send city events; the commands that finish production,
// raze, recount, change the queue flags or rebuild walls are never taken
// from another machine, except an owner's raze that the raze rules allow;
// a unit is trained only of a design the owner and the city may train, and
// only a training entry that exists is cancelled; a build cannot claim to
// be free or finished; a level-up must be to the type the hub's level
// barrier names; a rush must be affordable at the host's own cost (the
// production queue's price, never free), once a turn; the improvements a
// record names must be the city's and the sender's; level-up bonuses are
// taken only as offered. A refusal logs an "ERROR: " line, marks the event
// failed and changes nothing.
//
// A handler whose city operation changes nothing marks the event failed
// with a "WARNING: " line, so that nothing is reported done that was not.
//
// Ownership: once registered, the game event centre owns the listener and
// deletes it when it is unregistered. The city is borrowed: the city
// unregisters its listener before it goes (a counted reference would keep
// a city alive that only its own listener still names).
//
// Threads: OnEvent on the game thread.
class CCityListener : public CEventListener
{
public:
    CCityListener(const char* name, CCity* city);

    // Events of types the city does not handle are ignored; a handled event
    // without its record does nothing.
    void OnEvent(CEvent& event) override;

    CCity* GetCity() const { return m_City; }
    // The city lets go of its listener: an event still queued for it in the
    // pass that unregisters it (a city razed by an earlier event) finds no
    // city and does nothing.
    void ForgetCity() { m_City = nullptr; }

private:
    // The handled events, in the order they are matched.
    enum EHandledEvent : int32_t
    {
        EVENT_GENERIC_CITY_MSG,
        EVENT_BUILD_IMPROVEMENT,
        EVENT_QUEUE_IMPROVEMENT,
        EVENT_DESTROY_IMPROVEMENT,
        EVENT_MULTIPLE_IMPROVEMENTS,
        EVENT_UPGRADE_IMPROVEMENT,
        EVENT_TRAIN_UNIT,
        EVENT_CITY_LEVEL_UP,
        EVENT_APPLY_LEVEL_UP_BONUSES,
        EVENT_POPULATION_CHANGE,
        EVENT_EJECT_STATIONED_UNITS,
        EVENT_ADD_IMPROVEMENT,
        EVENT_RUSH_PRODUCTION,
        EVENT_CITY_UPDATE_FOW,
        EVENT_BUILD_ROAD,
        HANDLED_EVENT_COUNT
    };

    // The event name of a handled event; "" outside them.
    static const char* GetHandledEventName(int32_t which);

    // ---- Host checks (CityListenerHostChecks.cpp) ----
    // This machine decides: a game that is not networked, or its host.
    static bool IsDecidingMachine();
    // True (the event marked failed, an "ERROR: " line logged) when the
    // deciding machine must not apply what another machine sent. May clear
    // a build's skip flags in place and let the build go on.
    bool RefuseFromSender(CEvent& event, int32_t which);
    bool RefuseGenericCommand(CEvent& event, int32_t sender);
    bool RefuseQueuedBuild(CEvent& event, int32_t sender);
    // A design that is not there, or that the owner or the city cannot
    // train now.
    bool RefuseTraining(CEvent& event, int32_t which, int32_t sender, const std::string& designName);
    bool RefuseLevelUp(CEvent& event, int32_t sender);
    // Takes only bonuses of one option the host offered for the city, and
    // puts the host's own bonuses of that option in the record's place.
    bool RefuseLevelUpBonuses(CEvent& event, int32_t sender);
    // A trophy's bonuses (source "Trophy") take this path instead: only a
    // trophy pending for the sender, whose bonuses the host rebuilds in the
    // record's place (CityListenerTrophies.cpp).
    bool RefuseTrophyBonuses(CEvent& event, int32_t sender);
    // An improvement the record names that stands in another city or
    // belongs to another player.
    bool RefuseForeignImprovements(CEvent& event, int32_t which, int32_t sender);
    bool RefuseRush(CEvent& event, int32_t sender);
    // Logs the line of a refusal and marks the event failed. A forged
    // request is an "ERROR: " line; one a peer may send in good faith (an
    // event for a city that changed hands meanwhile, a level-up choice
    // that crossed another) is a "WARNING: " line.
    void Refuse(CEvent& event, int32_t which, int32_t sender, const char* why, bool warning = false);

    // ---- Handlers (CityListener.cpp) ----
    void OnGenericCityMsg(CEvent& event);
    void OnApplyLevelUpBonuses(CEvent& event);
    // A trophy placed on the city: its bonuses on, the owner's pending
    // trophy gone; the city's level-up is not touched.
    void OnApplyTrophyBonuses(const class CEventData_ApplyCityLevelBonus& record);
    void OnUpdateFOW(CEvent& event);
    void SetQueueItemsFlag(int32_t unlimited);

    // The improvement turns into the record's type
    // (CityListenerImprovements.cpp).
    void OnUpgradeImprovement(CEvent& event);
    // The quest notices (CityListenerQuests.cpp).
    void NotifyPlayerQuests(CEvent& event, int32_t which, int32_t kind);

    // The level-up (CityListenerLevelUp.cpp), applied through CCity::LevelUp.
    void OnCityLevelUp(CEvent& event);

    // ---- Training and production (CityListenerTraining.cpp); a step that
    // changes nothing marks the event failed with a "WARNING: " line ----
    void OnTrainUnit(CEvent& event, int32_t which);
    void OnCancelTraining(CEvent& event);
    // The production order's entry moved as the player dragged it.
    void OnMoveQueueEntry(CEvent& event);
    void OnCompleteAllProduction(CEvent& event);
    // A computer owner's requests (CityListenerAIRequests.cpp).
    void OnClearProductionQueue(CEvent& event);
    void OnHurryFirstTraining(CEvent& event, int32_t gold);
    void OnGrowPopulation(CEvent& event, int32_t amount);
    // Finishes the current production and charges the record's cost to the
    // owner's gold; once a turn.
    void OnRushProduction(CEvent& event);

    // ---- Improvements, walls and stationed units
    // (CityListenerImprovements.cpp) ----
    // Marks the event failed with a "WARNING: " line: the city operation
    // changed nothing.
    void RefuseUnchanged(CEvent& event, int32_t which);
    void OnQueueImprovement(CEvent& event);
    void OnDestroyImprovement(CEvent& event);
    void OnMultipleImprovements(CEvent& event);
    void OnAddImprovement(CEvent& event);
    void OnEjectStationedUnits(CEvent& event);
    void OnUpdateCityWalls(CEvent& event);

    // ---- Roads (CityListenerRoads.cpp) ----
    // The road the player confirmed from this city to another of the same
    // owner: planned on the map and laid at level 0, the two cities joined
    // by it. Refused with a "WARNING: " line (the event failed) when the
    // end city is gone or another's, a road joins them already, or no path
    // is found.
    void OnBuildRoad(CEvent& event);

    CCity* m_City;
    uint32_t m_TypeIDs[HANDLED_EVENT_COUNT];
};
