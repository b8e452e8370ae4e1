#pragma once

#include "game/Objects/IUnitWorld.h"

class CWorld;

// The world's answer to what a unit asks of the world, its owner and the
// screens: the game's kind and turn from the game context and the world,
// the owner's faction, resources and tallies from the real player, unit and
// hut lookups from the world's lists, a stationed unit taken out of its
// city's hub, a wildlands creature's death reported to its area, and the
// local player's screens told through the game presentation.
// InstallWorldSeams installs it for the life of the world.
//
// What has no owner yet answers as the default does (see the .cpp): the
// dynasty's champion records, and the city's stationing modifiers.
//
// Threads: the game thread, as the units that ask.
class CWorldUnitWorld final : public IUnitWorld
{
public:
    explicit CWorldUnitWorld(CWorld& world) : m_World(world) {}

    bool IsCampaignGame() const override;
    int32_t GetCurrentTurn() const override;

    bool PlayerExists(int32_t player) const override;
    // The faction's kind; -1 without the player, standard (0) for a player
    // without a faction.
    int32_t GetPlayerFactionKind(int32_t player) const override;
    float GetPlayerResource(int32_t player, const char* resourceName) const override;
    // The owner's mana of the shard's element, in whole shards.
    int32_t GetPlayerShardCount(int32_t player, int32_t shardKind) const override;
    void AdjustLimitedUnitCount(int32_t player, const char* typeName, int32_t delta) override;

    void OnLocalUnitGoing(CUnit* unit, bool selected) override;
    // Only a creature of the wildlands player reports, with its owner: the
    // area is cleared once its condition holds.
    void OnWildlandUnitGone(int32_t wildlandsKey, CUnit* unit) override;
    CUnit* FindUnitByID(int32_t objectId) const override;
    void RecheckGoodieHutGuardians(int32_t hutId) override;
    void OnOwnedUnitDestroyed(int32_t player, CUnit* unit, bool hasUpkeep) override;

private:
    CWorld& m_World;
};
