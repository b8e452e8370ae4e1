#pragma once

#include <cstdint>

class CBattleEntry;
class CCity;
class CUnit;

// The world map's battles waiting to be fought, in creation order. A battle
// starts only when neither of its players is in another started battle;
// both sides then agree (computer players and a local player with automatic
// turns at once, others through "Event_UnitUpdateBattle") and the battle is
// launched. Fought, cancelled and no longer valid battles leave the list at
// the next frame. Only the deciding machine (single player or host) moves
// battles on; a client keeps its list as the events build it.
//
// Threads: game thread only; nothing here locks.

// Adds a battle. An id of -1 (or a null id) takes the next automatic id;
// any other id is used as given, and the automatic ids then continue past
// it so that they never meet it again. The id used is written back. 1 when
// added; 0 (logged) when the battle is not valid, an entry already has the
// given id, or the attacker already waits to attack the same target.
int32_t CreatePendingBattle(CUnit* attacker, CUnit* defender, CCity* city, int32_t tileX, int32_t tileY,
                            int32_t* battleId, const char* tacticalMapName, int32_t tactical,
                            int32_t attackerAlone);

// Once a frame, from the world; elapsedMs in milliseconds.
void UpdatePendingBattles(float elapsedMs);

// Every n-th battle launched (n > 0; 0 none) is fought on the tactical map
// when the world has one, both sides played by the tactical AI, in place of
// a player's choice in the battle initiation window; closed once over. So
// is every tactical battle that no screen shows (the presentation opened
// none). One that stalls (CTacticalBattle::ResolveIfStalled) is resolved as
// a quick battle.
// The count starts again at each call.
void SetTacticalBattleInterval(int32_t every);

// Empties the list and the busy players; the automatic ids start at 0
// again. At game set-up and when the world clears.
void ClearPendingBattles();

// With a reference, or null.
CBattleEntry* GetPendingBattle(int32_t battleId);
// Battles in the list, finished ones until the next frame included.
int32_t GetPendingBattleCount();
// The battle at that place of the list (0 to the count - 1), with a
// reference; null outside it.
CBattleEntry* GetPendingBattleAt(int32_t index);

// The battle is finished when it exists and player is its attacking
// player; 1 then, else 0.
int32_t MarkBattleFought(int32_t battleId, int32_t player);
// The running battles of that attacker are finished (the attack they
// launched has been fought); 1 when there was one.
int32_t MarkBattleOfAttackerFought(int32_t attackerId);
// The battles not yet launched that involve the object (see
// CBattleEntry::InvolvesObject) are finished; 1 when there was one.
int32_t CancelBattlesInvolving(int32_t objectId, int32_t includeArmy);
// The id of the attacker's launched battle not yet marked fought (the one
// its attack is fighting now); -1 when none.
int32_t GetRunningBattleIdOfAttacker(int32_t attackerId);
// The battle of that attacker gives up the popup mark.
void ClearPendingBattlePopupMark(int32_t attackerId);
// The player is in a started battle (as of the last frame update).
int32_t IsPlayerInBattle(int32_t playerIndex);
