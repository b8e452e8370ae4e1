#pragma once

#include "engine/Core/EventListener.h"

#include <cstdint>

class CEvent;
class CEventData_SpawnUnit;
class CUnit;
class CUnitType;
class CWorld;

// The world's event listener: where the events the world's posting
// operations address to it become changes of the world, on the game thread:
// players created and killed, the turn events, spawns of units and NPCs,
// goodie huts and resource hoards, renames, forest clearing, dispersal of
// units, battle and end-of-game notices. Each handler reads the event's
// record and writes the outcome into the event's kind word
// (OUTCOME_APPLIED, OUTCOME_REFUSED, OUTCOME_CONSUMED).
//
// The deciding machine (outside a networked game, or its host) creates what
// must be created once per game; on a networked host the handler saves what
// it created into the record's nested archive so the other machines rebuild
// it from there.
//
// An event received from another machine is judged on the deciding machine
// before it is applied (IsWorldEventAllowedFromSender): events only the host
// decides, and events naming another player's objects or money, are refused
// with OUTCOME_REFUSED and an "ERROR: " line.
//
// Ownership: the world makes exactly one, named "world" (CWorld::
// CreateWorldListener); the game event centre owns it once registered. The
// listener holds only its type ids and finds the world through GetWorld.
//
// Threads: OnEvent on the game thread only (the centre's delivery).
class CWorldListener : public CEventListener
{
public:
    static constexpr const char* LISTENER_NAME = "world";
    static constexpr int32_t OUTCOME_APPLIED = 0;
    static constexpr int32_t OUTCOME_REFUSED = 1;
    static constexpr int32_t OUTCOME_CONSUMED = 3;

    // The handled events, in the order of their type ids.
    enum EHandledEvent : int32_t
    {
        EVENT_CREATE_PLAYER,
        EVENT_KILL_PLAYER,
        EVENT_TURN_ZERO,
        EVENT_END_TURN,
        EVENT_UPDATE_SPAWN_RATING,
        EVENT_GOODIE_HUT_CLEARED,
        EVENT_FACTION_POPULATION_CHANGE,
        EVENT_QUEST_LOCATION_VISITED,
        EVENT_DESTROY_QUEST_LOCATION,
        EVENT_UNIT_KILLED,
        EVENT_BATTLE_FINISHED,
        EVENT_END_OF_GAME,
        EVENT_CREATE_DYNASTY_MEMBER_CHILD,
        EVENT_CREATE_DYNASTY_MEMBER_SPOUSE,
        EVENT_CHANGE_DYNASTY_MEMBER_CHILD_NAME,
        EVENT_SPAWN_UNIT,
        EVENT_SPAWN_UNIT_TRAINING_COMPLETED,
        EVENT_SPAWN_UNIT_CITY_GUARDIAN,
        EVENT_SPAWN_UNIT_GROW_UP_DYNASTY_MEMBER_CHILD,
        EVENT_SPAWN_UNIT_RESPAWN_CARAVAN,
        EVENT_SPAWN_UNIT_SUMMON_UNIT,
        EVENT_SPAWN_NPC,
        EVENT_SPAWN_FREE_NPC_ADVISOR,
        EVENT_SPAWN_UNIT_GOODIE_HUT_ENCOUNTER,
        EVENT_GOODIE_HUT_INTERSECT,
        EVENT_ATTACK_UNIT,
        EVENT_ATTACK_CITY,
        EVENT_SPAWN_RESOURCE_HOARD,
        EVENT_SPAWN_GOODIE_HUT,
        EVENT_BUILD_WILD_IMPROVEMENT,
        EVENT_GAME_INITIALIZATION_COMPLETE,
        EVENT_START_TURN,
        EVENT_APPLY_TRADE_OFFER,
        EVENT_RENAME_OBJECT,
        EVENT_RENAME_CITY,
        EVENT_DESTROY_FOREST,
        EVENT_DISPERSE_UNITS_AT_TILE,
        EVENT_CREATE_TRADE_ROUTE_FOR_TREATY,
        EVENT_RAZE_RESOURCE_HOARD,
        HANDLED_EVENT_COUNT
    };

    // The event name of a handled event; null outside the list.
    static const char* GetHandledEventName(int32_t which);

    explicit CWorldListener(const char* name = LISTENER_NAME);
    ~CWorldListener() override;

    // Does nothing without a world; otherwise runs the one handler whose
    // type id matches. Others are ignored.
    void OnEvent(CEvent& event) override;

    uint32_t GetHandledTypeID(int32_t which) const;

    // Outside a networked game, or on its host.
    static bool IsDecidingMachine();
    static bool IsMultiplayerGame();
    static bool IsMultiplayerClient();

    // The number of extra units a spawn of a type with these "MinSpawn" and
    // "MaxSpawn" values adds after its leader, for a random value in
    // 0..32767: none unless maxSpawn is above 1; else d = hi - lo when hi
    // exceeds lo by more than 1 (lo, hi truncated), otherwise 1, and the
    // extras are trunc(minSpawn + randomValue % d), never below 0.
    static int32_t GetExtraSpawnCount(float minSpawn, float maxSpawn, int32_t randomValue);

private:
    // Writes the kind word; OUTCOME_CONSUMED too.
    static void SetOutcome(CEvent& event, int32_t outcome);
    // A received event the deciding machine must not apply for its sender:
    // refused (OUTCOME_REFUSED). True when refused.
    bool RefuseFromSender(CWorld& world, CEvent& event, int32_t which);
    // The player whose objects or money the event's record names, -1 when
    // it names none; -2 when the record names objects of several owners.
    static int32_t GetNamedPlayer(CWorld& world, CEvent& event, int32_t which);

    // ---- Turns and players (WorldListener.cpp) ----
    void OnCreatePlayer(CWorld& world, CEvent& event);
    void OnKillPlayer(CWorld& world, CEvent& event);
    void OnTurnZero(CWorld& world, CEvent& event);
    void OnEndTurn(CWorld& world, CEvent& event);
    void OnStartTurn(CWorld& world, CEvent& event);
    void OnGameInitializationComplete(CWorld& world, CEvent& event);
    void OnEndOfGame(CWorld& world, CEvent& event);

    // ---- Spawns (WorldListenerSpawns.cpp) ----
    void OnSpawnUnit(CWorld& world, CEvent& event, int32_t which);
    void OnSpawnNPC(CWorld& world, CEvent& event);
    void OnSpawnFreeNPCAdvisor(CWorld& world, CEvent& event);
    void OnSpawnGoodieHutEncounter(CWorld& world, CEvent& event);
    // Creates one unit of the record's class, owner, tile, creation mode,
    // level and facing through the world's creation, with a reference for
    // the caller; null when it could not (the caller marks the spawn failed).
    static CUnit* CreateSpawnedUnit(CWorld& world, const CEventData_SpawnUnit& record, const char* unitName,
                                    CUnitType* unitType, int32_t objectId);

    // ---- Goodie huts (WorldListenerGoodieHuts.cpp) ----
    // The hut's visit by the record's unit, on every machine.
    void OnGoodieHutIntersect(CWorld& world, CEvent& event);
    // The deciding machine makes the hut (from its archive, or from the type,
    // tile and facing) and, once the game has started, its guardians.
    void OnSpawnGoodieHut(CWorld& world, CEvent& event);

    // ---- World objects (WorldListenerObjects.cpp) ----
    void OnDestroyQuestLocation(CWorld& world, CEvent& event);
    void OnRenameObject(CWorld& world, CEvent& event);
    void OnRenameCity(CWorld& world, CEvent& event);
    void OnDestroyForest(CWorld& world, CEvent& event);
    void OnDisperseUnitsAtTile(CWorld& world, CEvent& event);

    // ---- Attacks (WorldListenerAttacks.cpp) ----
    // The deciding machine recomputes the attacker's movement cost of the
    // target's tile; a received attack claiming another cost, or from a
    // unit not next to its target, is refused ("ERROR: "). A refused attack
    // releases both sides' movement. An attack on a city goes through
    // CUnit::CaptureCity: the garrison is fought, an undefended city taken.
    void OnAttack(CWorld& world, CEvent& event, int32_t which);

    // ---- Notices, spawn ratings, wild improvements and trade offers
    // (WorldListenerPending.cpp and the files named) ----
    // Hands the event's record (none for null) to every player's quests.
    void NotifyPlayerQuests(CWorld& world, int32_t kind, CEvent* event);
    // Offers the event's record to the trigger manager's triggers of the kind.
    void NotifyTriggers(int32_t kind, CEvent& event);
    void OnUpdateSpawnRating(CWorld& world, CEvent& event);
    void OnBattleFinished(CWorld& world, CEvent& event);
    void OnDynastyEvent(CWorld& world, CEvent& event, int32_t which);
    void OnBuildWildImprovement(CWorld& world, CEvent& event);
    void OnApplyTradeOffer(CWorld& world, CEvent& event);
    void OnCreateTradeRouteForTreaty(CWorld& world, CEvent& event);
    // The displays of the main screen a handler asks to refresh: the
    // presentation's refresh of the main screen.
    void RefreshMainScreen(int32_t which);

    uint32_t m_TypeIDs[HANDLED_EVENT_COUNT];
};
