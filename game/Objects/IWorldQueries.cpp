/*
 * Keeps the installed world queries and a built-in object that answers as if there were no world.
 * Unlike an interface with default bodies, the queries are pure virtual, so a query added to the
 * interface must also be answered in the class below before this compiles. Both pointer accesses
 * are atomic, but the installed object's lifetime stays with its installer.
 */
#include "game/Objects/IWorldQueries.h"

#include "engine/BasicGameObject.h"
#include "game/Defs/GameObjectKind.h"

#include <atomic>

namespace
{
// The answers of a game without a world.
class CNoWorldQueries final : public IWorldQueries
{
public:
    // The colour is left as the caller set it, so the result has to be tested first.
    bool GetPlayerDisplayColor(int32_t, uint32_t&) const override { return false; }
    int32_t GetPlayerMaxArmySize(int32_t) const override { return 0; }

    int32_t GetCityCount() const override { return 0; }
    CCity* GetCity(int32_t) const override { return nullptr; }
    CCity* GetCityByID(int32_t) const override { return nullptr; }
    void ReleaseCity(CCity*) const override {}
    int32_t GetCityOwner(const CCity*) const override { return -1; }
    void GetCityTile(const CCity*, int32_t& x, int32_t& y) const override
    {
        // Both outputs are written, so a caller never reads an unset tile.
        x = -1;
        y = -1;
    }

    int32_t GetTileContinentID(int32_t, int32_t) const override { return -1; }
    bool HasTileTerrainVariant(int32_t, int32_t) const override { return false; }
    const char* GetTerrainTypeName(int32_t) const override { return nullptr; }

    CBasicGameObject* GetObjectByKindAndID(int32_t, int32_t) const override { return nullptr; }
    bool IsUnitInArmy(const CBasicGameObject*) const override { return false; }
    int32_t GetUnitListenerID(const CBasicGameObject*) const override { return -1; }
    bool IsUnitInTransit(const CBasicGameObject*) const override { return false; }
    int32_t GetImprovementCityID(const CBasicGameObject*) const override { return -1; }

    void SetStackMarker(int32_t, int32_t, int32_t, int32_t, CSceneNode*) override {}
    void RemoveStackMarker(int32_t, int32_t) override {}
    void RefreshWildlandsInfluence() override {}
};

CNoWorldQueries g_NoWorldQueries;
std::atomic<IWorldQueries*> g_InstalledWorldQueries{nullptr};
}

IWorldQueries* GetWorldQueries()
{
    // Loaded once into a local, so the pointer tested is also the pointer returned.
    IWorldQueries* installed = g_InstalledWorldQueries.load();
    return installed != nullptr ? installed : &g_NoWorldQueries;
}

void SetWorldQueries(IWorldQueries* queries)
{
    g_InstalledWorldQueries.store(queries);
}
