#pragma once

#include "engine/Core/EventListener.h"

#include <cstdint>

class CEvent;
class CEventData_CheatGeneric;
class CEventData_CheatPlayerGeneric;
class CEventData_CheatTeleport;
class CWorld;

// Applies the cheat commands: "Event_CheatGeneric" (reveal or hide the whole
// map), "Event_CheatPlayerGeneric" (waive a player's spell shard costs, win
// or lose at once) and "Event_CheatTeleport" (units to a map position). Like
// every game event they pass through the game event centre, so a networked
// client's cheats are applied by the host.
//
// A cheat received from another machine is applied only while the game
// context has cheats on; otherwise the host refuses it (the event is marked
// failed) with an "ERROR: " line. Judged on the deciding machine only: a
// client replays what the host sent on.
//
// Ownership: one per game, named "CheatListener", made by CreateCheatListener
// when the world starts a game; the game event centre owns it once
// registered. It holds only its type ids and finds the world through
// GetWorld.
//
// Threads: OnEvent on the game thread only (the centre's delivery).
class CCheatListener : public CEventListener
{
public:
    static constexpr const char* LISTENER_NAME = "CheatListener";

    // The handled events, in the order of their type ids.
    enum EHandledEvent : int32_t
    {
        EVENT_CHEAT_TELEPORT,
        EVENT_CHEAT_PLAYER_GENERIC,
        EVENT_CHEAT_GENERIC,
        HANDLED_EVENT_COUNT
    };

    // The event name of a handled event; null outside the list.
    static const char* GetHandledEventName(int32_t which);

    explicit CCheatListener(const char* name = LISTENER_NAME);
    ~CCheatListener() override;

    // Runs the handler whose type id matches, when the record is of the
    // handler's class; anything else is ignored.
    void OnEvent(CEvent& event) override;

    uint32_t GetHandledTypeID(int32_t which) const;

private:
    // A received cheat that the game does not allow from its sender: the
    // event is marked failed. True when refused.
    static bool RefuseFromSender(CEvent& event, int32_t which);
    static void ApplyGenericCheat(const CEventData_CheatGeneric& record);
    static void ApplyPlayerCheat(const CEventData_CheatPlayerGeneric& record);
    static void ApplyTeleport(const CEventData_CheatTeleport& record);
    // The world's kill of a player (no captured city, with its message).
    static void KillPlayerByCheat(CWorld& world, int32_t playerIndex);

    uint32_t m_TypeIDs[HANDLED_EVENT_COUNT];
};

// Makes the game's cheat listener, registers it with the game event centre
// and subscribes it to listener group 0; one made before is unregistered
// first. 1 when made; 0 without a centre or memory. Game thread only.
int CreateCheatListener();
// Unregisters the game's cheat listener (the centre deletes it). Nothing
// without one. Game thread only.
void DestroyCheatListener();
// Where the cheat posters address their events; INVALID_LISTENER_ID when
// there is no cheat listener (the centre then posts nothing).
uint32_t GetCheatListenerID();
