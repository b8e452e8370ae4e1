#include "game/World/WorldSeams.h"

#include "engine/BasicGameObject.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/AI/AICreature.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/IMobileObjectWorld.h"
#include "game/Objects/IWorldQueries.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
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

// What the world's classes cannot answer yet (terrain variants, terrain
// names by id, the units' in-transit mark) goes to the answer that stood
// before.
class CWorldQueries final : public IWorldQueries
{
public:
    CWorldQueries(CWorld& world, IWorldQueries& fallback) : m_World(world), m_Fallback(fallback) {}

    bool GetPlayerDisplayColor(int32_t player, uint32_t& argb) const override
    {
        const CPlayer* found = m_World.GetPlayer(player);
        if (found == nullptr) {
            return false;
        }
        argb = found->GetDisplayColor(1);
        return true;
    }
    int32_t GetPlayerMaxArmySize(int32_t player) const override { return m_World.GetPlayerMaxArmySize(player); }

    int32_t GetCityCount() const override { return m_World.GetNumCities(); }
    CCity* GetCity(int32_t index) const override { return m_World.GetCityByIndex(index); }
    CCity* GetCityByID(int32_t cityId) const override { return m_World.GetCityByID(cityId); }
    void ReleaseCity(CCity* city) const override
    {
        if (city != nullptr) {
            city->Release();
        }
    }
    int32_t GetCityOwner(const CCity* city) const override
    {
        return city != nullptr ? city->GetOwnerPlayerId() : -1;
    }
    void GetCityTile(const CCity* city, int32_t& x, int32_t& y) const override
    {
        x = city != nullptr ? city->GetHubTileX() : -1;
        y = city != nullptr ? city->GetHubTileY() : -1;
    }

    int32_t GetTileContinentID(int32_t x, int32_t y) const override
    {
        return IsMapTile(m_World, x, y) ? m_World.MapData->GetTileContinentID(uint32_t(x), uint32_t(y)) : -1;
    }
    bool HasTileTerrainVariant(int32_t x, int32_t y) const override { return m_Fallback.HasTileTerrainVariant(x, y); }
    const char* GetTerrainTypeName(int32_t terrainTypeId) const override
    {
        return m_Fallback.GetTerrainTypeName(terrainTypeId);
    }

    CBasicGameObject* GetObjectByKindAndID(int32_t kind, int32_t objectId) const override
    {
        switch (kind) {
        case GAME_OBJECT_KIND_UNIT:
        case GAME_OBJECT_KIND_IMPROVEMENT:
        case GAME_OBJECT_KIND_GOODIE_HUT:
        case GAME_OBJECT_KIND_DUNGEON:
        case GAME_OBJECT_KIND_QUEST_LOCATION:
        case GAME_OBJECT_KIND_ORVANE_SHARD:
        case GAME_OBJECT_KIND_RESOURCE_HOARD:
        case GAME_OBJECT_KIND_TACTICAL_UNIT:
            return m_World.GetObjectByKindAndID(kind, objectId);
        default:
            return objectId == CWorld::NO_ID ? nullptr : m_Fallback.GetObjectByKindAndID(kind, objectId);
        }
    }
    bool IsUnitInArmy(const CBasicGameObject* unit) const override
    {
        const auto* asUnit = dynamic_cast<const CUnit*>(unit);
        return asUnit != nullptr && (asUnit->IsInArmy() || asUnit->IsArmy());
    }
    int32_t GetUnitListenerID(const CBasicGameObject* unit) const override
    {
        // A unit without its listener (none made yet, or already gone) watches nothing.
        const auto* asUnit = dynamic_cast<const CUnit*>(unit);
        const uint32_t listener = asUnit != nullptr ? asUnit->GetListenerId() : 0;
        return listener != 0 ? int32_t(listener) : -1;
    }
    bool IsUnitInTransit(const CBasicGameObject* unit) const override { return m_Fallback.IsUnitInTransit(unit); }
    int32_t GetImprovementCityID(const CBasicGameObject* improvement) const override
    {
        const auto* asImprovement = dynamic_cast<const CImprovement*>(improvement);
        return asImprovement != nullptr ? asImprovement->GetOwnerCityID() : -1;
    }

    void SetStackMarker(int32_t x, int32_t y, int32_t count, int32_t owner, CSceneNode* parentNode) override
    {
        m_World.SetStackMarker(x, y, count, owner, parentNode);
    }
    void RemoveStackMarker(int32_t x, int32_t y) override { m_World.RemoveStackMarker(x, y); }
    void RefreshWildlandsInfluence() override { m_World.RefreshWildlandsInfluence(); }

private:
    CWorld& m_World;
    IWorldQueries& m_Fallback;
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
        CRecursiveLockGuard hold(m_World.UnitLock);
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
    std::unique_ptr<CWorldQueries> worldQueries;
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
    seams->worldQueries = std::make_unique<CWorldQueries>(*world, *GetWorldQueries());
    seams->mobileWorld = std::make_unique<CWorldMobileObjectWorld>(*world);

    SetGameObjectPlayerQueries(seams->playerQueries.get());
    SetWorldQueries(seams->worldQueries.get());
    SetMobileObjectWorld(seams->mobileWorld.get());
    g_Seams = std::move(seams);
}

void RemoveWorldSeams()
{
    if (g_Seams == nullptr) {
        return;
    }
    SetGameObjectPlayerQueries(nullptr);
    SetWorldQueries(nullptr);
    SetMobileObjectWorld(nullptr);
    g_Seams.reset();
}
