#pragma once

#include <cstdint>

class CUnit;

// What a unit asks of the world, the players and the screens that later
// subsystems own: the game's kind and turn, its owner's faction and
// resources, and the bookkeeping that follows a unit's destruction. The
// world installs its answer; without one a unit sees no players, turn 0, no
// campaign, and nobody is told of its destruction.
//
// Threads: the game thread; install and remove it while no unit is in play.
class IUnitWorld
{
public:
    virtual ~IUnitWorld() = default;

    // ---- The game ----
    // A game context exists and its game is a campaign.
    virtual bool IsCampaignGame() const;
    // The world's current turn; 0 without a world.
    virtual int32_t GetCurrentTurn() const;

    // ---- Players ----
    virtual bool PlayerExists(int32_t player) const;
    // The owner's faction kind (2 creature); -1 when there is no such player.
    virtual int32_t GetPlayerFactionKind(int32_t player) const;
    // The player's amount of a resource ("Gold", "Mana"); 0 without the
    // player.
    virtual float GetPlayerResource(int32_t player, const char* resourceName) const;
    // The player's shards of a kind: 0 air, 1 earth, 2 fire, 3 water, 4 life,
    // 5 death; 0 without the player.
    virtual int32_t GetPlayerShardCount(int32_t player, int32_t shardKind) const;
    // CPlayer::AdjustLimitedUnitCount (the per-type tally).
    virtual void AdjustLimitedUnitCount(int32_t player, const char* typeName, int32_t delta);

    // ---- Destruction of a unit ----
    // The main game screen learns that a unit of the local player goes;
    // selected 1 when it was the selected unit (the portrait is refreshed).
    virtual void OnLocalUnitGoing(CUnit* unit, bool selected);
    // The wildland of that key learns that its creature is gone.
    virtual void OnWildlandUnitGone(int32_t wildlandsKey, CUnit* unit);
    // The unit of that id, with a reference for the caller, or null.
    virtual CUnit* FindUnitByID(int32_t objectId) const;
    // The goodie hut of that id re-checks its guardians.
    virtual void RecheckGoodieHutGuardians(int32_t hutId);
    // The owner's bookkeeping: resources marked dirty when hasUpkeep, the
    // dynasty's remembered champion, champion records, unit-list change
    // flags, the main screen's refresh for the local player.
    virtual void OnOwnedUnitDestroyed(int32_t player, CUnit* unit, bool hasUpkeep);
};

// Borrowed; null restores the default.
void SetUnitWorld(IUnitWorld* world);
// The installed world or the default: never null.
IUnitWorld& GetUnitWorld();
