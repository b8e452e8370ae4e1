#include "game/World/WorldEventSenderFilter.h"

#include "engine/Core/DebugLog.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/OrvaneEventData.h"

namespace
{
// Decided on the host alone: a client has no business sending them.
const char* const HOST_ONLY_EVENTS[] = {
    "Event_CreatePlayer", "Event_KillPlayer", "Event_TurnZero", "Event_EndTurn", "Event_StartTurn",
    "Event_EndOfGame", "Event_GameInitializationComplete", "Event_UnitKilled", "Event_SpawnResourceHoard",
    "Event_GooditHutCleared",
    "Event_CreateDynastyMemberSpouse",
};

// The cheat commands, and the spawns that make units or characters appear
// on request, with no owner's action the host could check behind them.
const char* const CHEAT_EVENTS[] = {
    "Event_SpawnUnit",
    "Event_SpawnNPC",
    "Event_SpawnFreeNPCAdvisor",
    "Event_CheatTeleport",
    "Event_CheatPlayerGeneric",
    "Event_CheatGeneric",
};

template <size_t N>
bool IsEventInList(int32_t eventIndex, const char* const (&names)[N])
{
    if (eventIndex < 0) {
        return false;
    }
    for (const char* name : names) {
        if (CGameEventCenter::FindEventIndex(name) == eventIndex) {
            return true;
        }
    }
    return false;
}
}

bool IsHostOnlyWorldEvent(int32_t eventIndex)
{
    return IsEventInList(eventIndex, HOST_ONLY_EVENTS);
}

bool IsCheatWorldEvent(int32_t eventIndex)
{
    return IsEventInList(eventIndex, CHEAT_EVENTS);
}

int32_t IsWorldEventAllowedFromSender(int32_t eventIndex, int32_t senderPlayer, int32_t namedPlayer)
{
    if (senderPlayer == COrvaneEventData::LOCAL_SENDER) {
        return 1;
    }
    if (IsHostOnlyWorldEvent(eventIndex)) {
        DebugError("ERROR: host-only world event %d sent by player %d, refused", eventIndex, senderPlayer);
        return 0;
    }
    // A sender from afar means a networked game, which takes no cheats:
    // one player's cheat would change every player's game.
    if (IsCheatWorldEvent(eventIndex)) {
        DebugError("ERROR: cheat world event %d sent by player %d refused: a networked game takes no cheats",
                   eventIndex, senderPlayer);
        return 0;
    }
    if (namedPlayer >= 0 && namedPlayer != senderPlayer) {
        DebugError("ERROR: world event %d sent by player %d names player %d's objects, refused", eventIndex,
                   senderPlayer, namedPlayer);
        return 0;
    }
    return 1;
}
