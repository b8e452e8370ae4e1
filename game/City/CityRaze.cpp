#include "game/City/City.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <utility>
#include <vector>

namespace
{
// An owner with "A_Enslave" above 0 turns that share of the razed people
// into citizens of its capital (truncated).
void EnslavePopulation(CPlayer* owner, const CCity& razed)
{
    if (owner == nullptr) {
        return;
    }
    const float share = owner->GetAbilityValue("A_Enslave");
    if (share <= 0.0f) {
        return;
    }
    SmartPtr<CCity> capital;
    capital.Attach(owner->GetCapitalCity());
    // Razing the capital itself leaves nobody to take them in.
    if (capital && capital.Get() != &razed) {
        capital->AdjustPopulation(int32_t(razed.GetPopulation() * share), 1, -1);
    }
}
} // namespace

void CCity::Raze()
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    const int32_t owner = GetOwnerPlayerId();
    EnslavePopulation(world->GetPlayer(owner), *this);
    // The tiles are read first: painting may change the tile objects.
    std::vector<std::pair<int32_t, int32_t>> cityTiles;
    {
        CRecursiveLockGuard hold(m_TileObjectLock);
        for (const CBasicGameObject* tile : m_TileObjects) {
            if (tile != nullptr && !tile->IsDestroyed() &&
                world->GetTerrainCategory(tile->GetTileX(), tile->GetTileY()) == TERRAIN_CATEGORY_CITY) {
                cityTiles.emplace_back(tile->GetTileX(), tile->GetTileY());
            }
        }
    }
    for (const auto& tile : cityTiles) {
        world->PaintTileTerrainByName(tile.first, tile.second, "Land", 0, false, false, false);
    }
    // The world's list may hold the last reference.
    AddRef();
    world->RemoveCity(this, -1);
    // The land the city held keeps no owner (-1): handing it to the player
    // in slot 0 would give a real player land it never claimed.
    if (owner != -1 && GetGameObjectPlayerQueries().IsLocalPlayer(owner)) {
        IGamePresentation& presentation = GetGamePresentation();
        presentation.PlaySound("Raze", 1, 1);
        presentation.RequestKingdomLedgerRefresh(IGamePresentation::LEDGER_REFRESH_ECONOMY);
        presentation.RequestMapViewRefresh();
    }
    // Gone at once for every owner, as a taken city's land changes hands.
    if (!HasGameThread() || IsGameThread()) {
        world->UpdateTerritoryOwnership();
    }
    Release();
}
