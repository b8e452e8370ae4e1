#pragma once

#include <cstdint>

// The host's check of a world event received from another machine, made by
// the world's listener before the event is applied. eventIndex is the row of
// the game event centre's table; senderPlayer the sending machine's player
// index (COrvaneEventData::LOCAL_SENDER for an event posted here, always
// allowed); namedPlayer the owner of the player or objects the record names,
// -1 when it names none. Refused: events only the host decides, cheat
// events while the game context has cheats off, and events naming another
// player's objects. 1 when allowed; a refusal logs an "ERROR: " line.
int32_t IsWorldEventAllowedFromSender(int32_t eventIndex, int32_t senderPlayer, int32_t namedPlayer = -1);

// The event's row is decided by the host alone (turn flow, players, game
// end, kills, hoards).
bool IsHostOnlyWorldEvent(int32_t eventIndex);
// The event's row is a cheat command or creates things out of nothing on
// request (spawns); only a game with cheats on accepts it from another
// machine.
bool IsCheatWorldEvent(int32_t eventIndex);
