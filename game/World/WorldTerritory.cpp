// Territory ownership: what the world does when tiles change owner.
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IEffectManager.h"
#include "engine/TerritoryGrid.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/WorldMapViewServices.h"

#include <algorithm>
#include <set>
#include <vector>

namespace
{
constexpr float ENVIRONMENT_EFFECT_SCALE = 1.0f;

// The environment's change effect, played on the tile that took it.
void PlayEnvironmentChangeEffect(const CWorld& world, int32_t x, int32_t y, int32_t environment)
{
    IEffectManager* effects = GetEffectManager();
    const std::string name = GetEnvironmentChangeEffect(environment);
    // An environment with no effect name plays nothing, as does a missing effect manager; the
    // caller has changed the tile before this runs, so returning here loses only the visual.
    if (effects == nullptr || name.empty()) {
        return;
    }
    float centre[3];
    world.GetTileCentre(x, y, centre);
    const float rotation[3] = {0.0f, 0.0f, 0.0f};
    effects->StartEffect(centre, centre, rotation, name.c_str(), GetWorldMapEffectScene(), ENVIRONMENT_EFFECT_SCALE, 0.0f, 0, 0,
                         EFFECT_HANDLE_NONE, 0);
}

// A changed tile's sector and its four neighbours, as indices row * map
// width in tiles + column; the map data maps them onto its own sections.
void AddSectorIndices(const CSectorMapper& mapper, int32_t x, int32_t y, std::vector<int32_t>& indices)
{
    const int32_t width = mapper.GetMapWidth();
    const int32_t column = mapper.GetSectorX(x);
    const int32_t row = mapper.GetSectorY(y);
    // The stride is the map width in tiles although column and row count sectors, so every user of
    // these indices must divide by the same width. With a width of 100, a tile in sector column 3,
    // row 2 gives 203, and its neighbours are 202, 204, 103 and 303.
    const int32_t index = row * width + column;
    indices.push_back(index);
    // In the first column index - 1 would land in the row above, and in the first row index -
    // width would be negative.
    if (column > 0) {
        indices.push_back(index - 1);
    }
    if (column < width - 1) {
        indices.push_back(index + 1);
    }
    if (row > 0) {
        indices.push_back(index - width);
    }
    if (row < mapper.GetSectorsDown() - 1) {
        indices.push_back(index + width);
    }
}
} // namespace

bool CWorld::IsWorldLoaded() const
{
    // A game is loaded once it runs and is neither being read from a saved
    // game nor cleared.
    return NoGameLoaded == 0 && IsLoadingGame == 0 && IsClearing == 0;
}

// Stops at the first living, ordinary player whose relation level with the given player is exactly
// 0.0, the value that stands for not having met. UpdateTerritoryOwnership uses the answer to skip
// the contact search for the whole run.
bool CWorld::HasUnmetPlayer(int32_t playerIndex) const
{
    const CPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr) {
        return false;
    }
    for (size_t index = 0; index < Players.size(); ++index) {
        const int32_t other = int32_t(index);
        // The special players are left out here just as in MeetTerritoryOwner. If they counted,
        // the search would stay switched on after every ordinary player had been met.
        if (other == playerIndex || !IsLivingPlayer(Players[index]) || IsWildCreaturesPlayer(other) != 0 ||
            IsWildlandsPlayer(other) != 0 || IsChampNPCPlayer(other) != 0) {
            continue;
        }
        if (player->GetRelationLevelWith(other) == 0.0f) {
            return true;
        }
    }
    return false;
}

// Called once per changed tile, so everything that rules a contact out is tested before anything
// is requested. An owner of -1 is unowned land, and a tile the local player has not explored
// reveals nobody.
void CWorld::MeetTerritoryOwner(int32_t x, int32_t y, int32_t owner, std::set<int32_t>& met)
{
    CPlayer* local = GetLocalPlayer();
    if (local == nullptr || owner == -1 || owner == LocalPlayerIndex || met.count(owner) != 0 ||
        !IsExploredByLocalPlayer(x, y) || local->GetRelationLevelWith(owner) != 0.0f) {
        return;
    }
    // Nobody is ever met from the special players: their land would ask
    // again with every change.
    if (IsWildCreaturesPlayer(owner) != 0 || IsWildlandsPlayer(owner) != 0 || IsChampNPCPlayer(owner) != 0) {
        return;
    }
    local->RequestFirstContact(owner, TurnNumber);
    if (CPlayer* other = GetPlayer(owner)) {
        other->RequestFirstContact(LocalPlayerIndex, TurnNumber);
    }
    // Remembering the owner here means that a second tile of the same owner in this run asks for
    // nothing, whether or not the request has already altered the relation level.
    met.insert(owner);
}

void CWorld::UpdateCityTerritory()
{
    // Each city comes with a reference that the loop gives back once its influence is updated;
    // leaving the loop early would leak the remaining ones.
    for (CCity* city : HoldCities()) {
        city->UpdateInfluence();
        city->Release();
    }
}

// Applies one rebuild of the territory grid to the world: contacts, tile environments and shards
// first, then the border outlines of the sectors touched. Returns 1 when a rebuild was carried out
// and 0 when none was due or it failed.
int32_t CWorld::UpdateTerritoryOwnership()
{
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    // The order matters: RebuildTerritory does the work and runs only if a redraw is pending, and
    // a run that ends here leaves the overlay request as it was.
    if (mapper == nullptr || !mapper->NeedsTerritoryRedraw() || !mapper->RebuildTerritory()) {
        return 0;
    }
    const CTerritoryGrid* grid = mapper->GetTerritoryGrid();
    // First contact is looked for while the local player has someone
    // left to meet; each owner is met once per run.
    const bool lookForContact = HasUnmetPlayer(LocalPlayerIndex) && IsTerritoryContactOpen();
    std::set<int32_t> met;
    if (MapData != nullptr) {
        STerritoryBorderRequest request;
        for (const CGridPoint& cell : grid->GetChangedCells()) {
            const int32_t x = cell.m_X;
            const int32_t y = cell.m_Y;
            const int32_t owner = grid->GetTileOwner(x, y);
            const int32_t environment = grid->GetTileEnvironment(x, y);
            if (lookForContact) {
                MeetTerritoryOwner(x, y, owner, met);
            }
            // The wildlands keep the land they stand on as it is.
            if (IsWildlandsPlayer(owner) == 0) {
                const int32_t current = MapData->GetTileEnvironment(uint32_t(x), uint32_t(y));
                // The grid gives -1 when it has no environment for the tile. On a tile of
                // environment 2, a grid value of 2 or -1 only brings a shard standing there up to
                // date, while 3 changes the tile and plays the effect.
                if (environment == -1 || environment == current) {
                    RefreshShardEnvironment(x, y, owner, environment);
                } else {
                    ChangeTileEnvironment(x, y, environment, 1);
                    PlayEnvironmentChangeEffect(*this, x, y, environment);
                }
            }
            // Done for wildlands tiles too: their ground stays as it is, but their borders have
            // moved.
            AddSectorIndices(*mapper, x, y, request.sectorIndices);
        }
        // Neighbouring tiles add the same sectors again and again, and std::unique drops only
        // equal values that stand side by side, so the sort has to come first. 203, 202, 203, 202
        // becomes 202, 203.
        std::sort(request.sectorIndices.begin(), request.sectorIndices.end());
        request.sectorIndices.erase(std::unique(request.sectorIndices.begin(), request.sectorIndices.end()),
                                    request.sectorIndices.end());
        // This must be the width AddSectorIndices multiplied by, so that 203 can be split back
        // into row 2, column 3.
        request.indexStride = mapper->GetMapWidth();
        request.sectorTilesX = mapper->GetSectorWidth();
        request.sectorTilesY = mapper->GetSectorHeight();
        for (size_t index = 0; index < Players.size(); ++index) {
            if (!IsLivingPlayer(Players[index])) {
                continue;
            }
            STerritoryBorderPlayer player;
            player.index = int32_t(index);
            GetPlayerDisplayColor(player.index, player.colour);
            request.players.push_back(player);
        }
        MapData->RebuildTerritoryOutlines(grid, request);
    }
    // The request is cleared before the check for pending influence; in the opposite order this
    // call would wipe out the request raised below.
    mapper->SetTerritoryOverlay(false, false);
    // An influence that a turn thread changed meanwhile keeps its rebuild.
    if (mapper->HasPendingInfluence()) {
        mapper->SetTerritoryOverlay(true, true);
    }
    return 1;
}

// The environment is chosen in order of precedence: that of the owner's major faction, then the
// argument, then the tile's own when the argument is -1. With -1 on a tile of environment 2, a
// major faction of type 3 gives 3 and any other owner gives 2.
int32_t CWorld::RefreshShardEnvironment(int32_t x, int32_t y, int32_t playerIndex, int32_t environment)
{
    if (environment == -1 && MapData != nullptr && x >= 0 && y >= 0 && uint32_t(x) < MapData->GetWidth() &&
        uint32_t(y) < MapData->GetHeight()) {
        environment = MapData->GetTileEnvironment(uint32_t(x), uint32_t(y));
    }
    const CPlayer* player = GetPlayer(playerIndex);
    if (IsMajorFactionPlayer(player)) {
        if (CFactionConfig* faction = player->GetFactionConfig()) {
            environment = faction->GetEnvironmentTerrainType();
            faction->Release();
        }
    }
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    SmartPtr<CBasicGameObject> shard;
    // The shard is looked up only to learn whether there is one; the exchange is given the tile,
    // not the object.
    shard.Attach(mapper->FindObjectOfKindAtTile(x, y, GAME_OBJECT_KIND_ORVANE_SHARD));
    if (!shard) {
        return 0;
    }
    return ExchangeShardForEnvironment(x, y, environment);
}

// Asks for a redraw without updating city influence first, which is what sets it apart from
// RebuildTerritoryOwnership.
void CWorld::RefreshTerritoryDisplay()
{
    if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        mapper->SetTerritoryOverlay(true, false);
        UpdateTerritoryOwnership();
    }
}

int32_t CWorld::RebuildTerritoryOwnership()
{
    // Influence comes first so that the ownership rebuild below works from current city values.
    UpdateCityTerritory();
    if (COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        mapper->SetTerritoryOverlay(true, true);
    }
    return UpdateTerritoryOwnership();
}

int32_t CWorld::CountTerritoryTiles(int32_t playerIndex) const
{
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    // Unowned tiles carry -1, so a negative index must be refused or it would count the land that
    // nobody holds.
    if (mapper == nullptr || playerIndex < 0) {
        return 0;
    }
    const CTerritoryGrid* grid = mapper->GetTerritoryGrid();
    int32_t count = 0;
    for (int32_t x = 0; x < grid->GetWidth(); ++x) {
        for (int32_t y = 0; y < grid->GetHeight(); ++y) {
            count += grid->GetTileOwner(x, y) == playerIndex ? 1 : 0;
        }
    }
    return count;
}
