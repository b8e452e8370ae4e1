#include "game/World/WorldSeams.h"

#include "engine/GameObjectPlayerQueries.h"
#include "game/AI/AICreature.h"
#include "game/Map/MapData.h"
#include "game/Objects/IMobileObjectWorld.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/GameGlobals.h"
#include "game/World/World.h"

#include <memory>

namespace
{
constexpr int32_t CONTROLLER_HUMAN = 0;

// The world map's tile, when the world has a map and the tile lies on it.
bool IsMapTile(const CWorld& world, int32_t x, int32_t y)
{
    return world.MapData != nullptr && x >= 0 && y >= 0 && world.MapData->IsValidTile(uint32_t(x), uint32_t(y));
}

class CWorldPlayerQueries final : public IGameObjectPlayerQueries
{
public:
    explicit CWorldPlayerQueries(CWorld& world) : m_World(world) {}

    int32_t GetLocalPlayerIndex() const override { return m_World.LocalPlayerIndex; }
    bool IsHumanPlayer(int32_t player) const override
    {
        const CPlayer* found = m_World.GetPlayer(player);
        return found != nullptr && found->GetControllerKind() == CONTROLLER_HUMAN && !found->IsAI();
    }
    bool IsLocalPlayer(int32_t player) const override
    {
        return player != -1 && player == m_World.LocalPlayerIndex;
    }

private:
    CWorld& m_World;
};

class CWorldMobileObjectWorld final : public IMobileObjectWorld
{
public:
    explicit CWorldMobileObjectWorld(CWorld& world) : m_World(world) {}

    bool TileHasRoad(int32_t x, int32_t y) const override
    {
        return IsMapTile(m_World, x, y) && m_World.MapData->TileHasRoad(uint32_t(x), uint32_t(y)) != 0;
    }
    CTerrainType* GetTileTerrainType(int32_t x, int32_t y) const override
    {
        return IsMapTile(m_World, x, y) ? m_World.MapData->GetTileTerrainType(uint32_t(x), uint32_t(y)) : nullptr;
    }
    bool IsTileBlockedOnMap(int32_t x, int32_t y) const override
    {
        return IsMapTile(m_World, x, y) && m_World.MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) != 0;
    }
    bool HasBoatOfPlayerAtTile(int32_t x, int32_t y, int32_t player) const override
    {
        CSharedReadGuard hold(m_World.UnitLock);
        for (const CWorldUnit* boat : m_World.Boats) {
            if (boat != nullptr && boat->GetOwner() == player && boat->GetTileX() == x && boat->GetTileY() == y &&
                !boat->IsDestroyed()) {
                return true;
            }
        }
        return false;
    }
    bool IsPlayerAI(int32_t player) const override { return m_World.IsPlayerAI(player) != 0; }
    // The player's own zone-of-control rule on the world map; a player the
    // world does not know may not pass. Each refusal is tallied for the
    // developer programs' turn reports.
    bool IsTileTraversableBy(int32_t player, int32_t x, int32_t y) const override
    {
        const CPlayer* found = m_World.GetPlayer(player);
        if (found == nullptr) {
            return false;
        }
        if (found->IsZOCTileTraverseable(y, x, GetWorldSectorMapper()) != 0) {
            return true;
        }
        m_World.AddTurnTally(player, CWorld::TALLY_ZOC_REFUSALS);
        return false;
    }
    bool IsMajorFactionPlayer(int32_t player) const override { return m_World.IsMajorPlayer(player) != 0; }
    bool IsWildCreaturesPlayer(int32_t player) const override { return m_World.IsWildCreaturesPlayer(player) != 0; }
    int32_t FindMonsterPrey(CMobileGameObject& object) override
    {
        auto* unit = dynamic_cast<CUnit*>(&object);
        CAICreature* creatures = CreaturesOf(object);
        return unit != nullptr && creatures != nullptr ? creatures->FindMonsterPrey(unit) : 1;
    }
    int32_t KeepMonsterInRange(CMobileGameObject& object, CMobileGameObject* target) override
    {
        auto* unit = dynamic_cast<CUnit*>(&object);
        CAICreature* creatures = CreaturesOf(object);
        if (unit == nullptr || creatures == nullptr) {
            return 1;
        }
        bool sentHome = false;
        const int32_t keep = creatures->KeepMonsterInRange(unit, dynamic_cast<CUnit*>(target), &sentHome);
        return keep != 0 ? 1 : sentHome ? CHASE_SENT_HOME : 0;
    }

private:
    // The computer player that owns the object, when it runs creatures.
    CAICreature* CreaturesOf(const CMobileGameObject& object) const
    {
        return dynamic_cast<CAICreature*>(m_World.GetPlayer(object.GetOwner()));
    }

    CWorld& m_World;
};

struct SInstalledSeams
{
    std::unique_ptr<CWorldPlayerQueries> playerQueries;
    std::unique_ptr<CWorldMobileObjectWorld> mobileWorld;
};

std::unique_ptr<SInstalledSeams> g_Seams;
}

void InstallWorldSeams(CWorld* world)
{
    RemoveWorldSeams();
    if (world == nullptr) {
        return;
    }
    auto seams = std::make_unique<SInstalledSeams>();
    seams->playerQueries = std::make_unique<CWorldPlayerQueries>(*world);
    seams->mobileWorld = std::make_unique<CWorldMobileObjectWorld>(*world);

    SetGameObjectPlayerQueries(seams->playerQueries.get());
    SetMobileObjectWorld(seams->mobileWorld.get());
    g_Seams = std::move(seams);
}

void RemoveWorldSeams()
{
    if (g_Seams == nullptr) {
        return;
    }
    SetGameObjectPlayerQueries(nullptr);
    SetMobileObjectWorld(nullptr);
    g_Seams.reset();
}
