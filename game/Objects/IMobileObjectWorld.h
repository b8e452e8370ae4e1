#pragma once

#include "game/World/IGameContext.h"

#include <cstdint>

class CMobileGameObject;
class CTerrainType;

// What a moving map object asks of the world, its players and the game
// context: tile costs and terrain, territory and war, who controls a player,
// and whether this machine decides moves in a networked game. The world
// implements it for a game; with none installed (tools, bare-grid tests)
// the mobile objects act as without a world (plain tiles of cost 8, no
// roads, no blocks).
//
// Every answer here is the neutral one, so an implementation overrides only
// what it knows. Player indices are the world's, -1 for none.
//
// Threads: game thread; the answers used by step-cost functions may also be
// asked from the computer players' search threads.
class IMobileObjectWorld
{
public:
    virtual ~IMobileObjectWorld() = default;

    // ---- the world map ----
    virtual bool TileHasRoad(int32_t /*x*/, int32_t /*y*/) const { return false; }
    // With a reference for the caller to release; null without a type.
    virtual CTerrainType* GetTileTerrainType(int32_t /*x*/, int32_t /*y*/) const { return nullptr; }
    virtual bool TileHasForest(int32_t /*x*/, int32_t /*y*/) const { return false; }
    // The blocked flag of the world map's tile.
    virtual bool IsTileBlockedOnMap(int32_t /*x*/, int32_t /*y*/) const { return false; }
    // The movement-cost modifiers acting on the tile for the player: answers
    // how many act (as a float) and updates the outputs the caller preset to
    // 0.0, 1.0 and 0.0; the second is the multiplier.
    virtual float GetTileMovementModifiers(int32_t /*x*/, int32_t /*y*/, int32_t /*player*/, float& /*first*/, float& /*multiplier*/,
                                           float& /*third*/) const
    {
        return 0.0f;
    }
    // A boat of the player stands on the tile.
    virtual bool HasBoatOfPlayerAtTile(int32_t /*x*/, int32_t /*y*/, int32_t /*player*/) const { return false; }

    // ---- players ----
    // CPlayer::IsAtWarWith of the world's player unless overridden.
    virtual bool ArePlayersAtWar(int32_t player, int32_t otherPlayer) const;
    virtual bool IsPlayerAI(int32_t /*player*/) const { return false; }
    // The player's automatic flag (its units end their moves on their own).
    virtual bool IsPlayerAutomatic(int32_t /*player*/) const { return false; }
    virtual bool IsMajorFactionPlayer(int32_t /*player*/) const { return false; }
    virtual bool IsWildCreaturesPlayer(int32_t /*player*/) const { return false; }
    // The game objects' player queries (IGameObjectPlayerQueries) unless overridden.
    virtual bool IsLocalPlayer(int32_t player) const;
    // The player's zone of control lets its units through the tile.
    virtual bool IsTileTraversableBy(int32_t /*player*/, int32_t /*x*/, int32_t /*y*/) const { return true; }
    // The wild creatures' player decides for its monsters (their owner's
    // computer player; the neutral answers go on as before):
    // the roam step asks first whether the roaming object takes prey
    // instead: 0 when it was given prey as its destination, 1 to roam on.
    virtual int32_t FindMonsterPrey(CMobileGameObject& /*object*/) { return 1; }
    // The chase step asks whether the unit keeps following the target: 1
    // go on, 0 give up, CHASE_SENT_HOME give up with a move home already
    // ordered (no cancel must follow it).
    static constexpr int32_t CHASE_SENT_HOME = 2;
    virtual int32_t KeepMonsterInRange(CMobileGameObject& /*unit*/, CMobileGameObject* /*target*/) { return 1; }
    // A unit got a path from the host and waits for orders: the owner's
    // CPlayer::UpdateUnitAwaitingOrders of the world's owner player unless overridden.
    virtual void OnUnitAwaitingOrders(CMobileGameObject* object);
    // A unit was moved by a host's move status with target motion.
    virtual void OnUnitMovedByStatus(CMobileGameObject* /*object*/) {}
    // The shell's selection display shows stale moves.
    virtual void RefreshSelectionDisplay() {}

    // ---- the game context (by default the installed IGameContext's) ----
    virtual bool IsMultiplayerGame() const { return GetGameContext().IsMultiplayer(); }
    // The machine that decides in a networked game.
    virtual bool IsMultiplayerHost() const { return GetGameContext().IsHost(); }
    virtual bool IsCampaignGame() const { return GetGameContext().GetGameType() == IGameContext::GAME_CAMPAIGN; }

    // A networked game on a machine that only replays the host's moves.
    bool IsMultiplayerClient() const { return IsMultiplayerGame() && !IsMultiplayerHost(); }
};

// The world the mobile objects ask, borrowed; null while there is none.
// The installer keeps it alive until it installs null again.
IMobileObjectWorld* GetMobileObjectWorld();
void SetMobileObjectWorld(IMobileObjectWorld* world);
