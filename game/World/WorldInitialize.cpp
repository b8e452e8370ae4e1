#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/BasicGameObjectFunctor.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TileGeometry.h"
#include "engine/SectorMapper.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Battle/PendingBattles.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Triggers/TriggerManager.h"
#include "game/Map/MapData.h"
#include "game/MapGen/MapGenerator.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapImageApply.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/IGameContext.h"
#include "game/World/IWorldStartServices.h"
#include "game/World/WorldGeometry.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>
#include <vector>

// The set-up of the world for a new game and the environment changes it
// makes first use of.

namespace
{
// Any object standing on a tile.
class CAnyObjectFunctor : public IBasicGameObjectBaseFunctor
{
public:
    bool Test(CBasicGameObject*) override { return true; }
};

// Replaces a held terrain type by the one of that name (null when unknown).
void LookUpTerrain(CWorldRecord*& field, const char* name)
{
    CTerrainType* type = FindTerrainType(name);
    if (field != nullptr) {
        field->Release();
    }
    field = type;
}

// The mapper the world map lives on: the one in place, else one made for
// the map's size in sectors.
CSectorMapper* ProvideWorldMapper(int32_t sectorSize, int32_t sectorsAcross, int32_t sectorsDown)
{
    if (GetWorldSectorMapper() != nullptr) {
        return GetWorldSectorMapper();
    }
    if (sectorSize < 1 || sectorsAcross < 1 || sectorsDown < 1) {
        EchoDebugMessage("ERROR: InitializeWorld: no map size to make the world map's mapper (%d x %d sectors of %d)",
                         sectorsAcross, sectorsDown, sectorSize);
        return nullptr;
    }
    return CreateWorldSectorMapper(WORLD_TILE_SIZE, sectorSize, sectorsAcross, sectorsDown);
}
} // namespace

void CWorld::InitializeWorld(CMapSettings* settings, CWorldRecord* mapDefinition)
{
    if (settings == nullptr) {
        return;
    }
    IWorldStartServices& services = GetWorldStartServices();
    const IGameContext& context = GetGameContext();
    DebugMessage("InitializeWorld:  Map File: %s", settings->GetMapFileName().c_str());

    // Tile designs and map stamps are finished for each new world: the
    // stamps' tiles find their terrain types and the stamp tallies the map
    // generator and the terraforming spells use are counted afresh.
    FinishLoadingMapDefinitions();
    if (CTriggerManager* triggers = GetTriggerManager()) {
        triggers->Clear();
    }
    ClearPendingBattles();
    // The unique NPCs of the last game may stand again in this one; a
    // saved game's definitions, read before, say which stand already.
    if (QuickDataLoaded == 0) {
        SetNPCSpawnedForAllUnitTypes(0);
    }

    settings->AddRef();
    if (MapSettings != nullptr) {
        MapSettings->Release();
    }
    MapSettings = settings;
    SetMapDefinition(mapDefinition);
    // The settings carry no start time of their own: the game starts now.
    GameStartTime = int32_t(uint32_t(uint64_t(std::time(nullptr)) & 0xFFFFFFFFu));
    GameStartTimeSet = 1;
    MapName = settings->GetWorldName();

    // A saved game being loaded brought its map already: it is kept, and its
    // players' starting tiles and objects come from the saved game too.
    const bool loadedMap = IsLoadingGame != 0 && MapData != nullptr && MapData->HasTiles();

    // The map file's image first: its size sizes the mapper.
    SmartPtr<CMapSaver> image;
    int32_t sectorSize = WORLD_SECTOR_TILES;
    int32_t sectorsAcross = settings->GetSectorWidth();
    int32_t sectorsDown = settings->GetSectorHeight();
    if (!loadedMap && !settings->GetMapFileName().empty()) {
        // The shell may hand over the map file it already read as the map's
        // definition; otherwise the file is read here.
        CMapSaver* given = dynamic_cast<CMapSaver*>(mapDefinition);
        if (given != nullptr) {
            image = SmartPtr<CMapSaver>(given);
        } else {
            const IGameContext& context = GetGameContext();
            image.Attach(LoadMapFile(settings->GetMapFileName().c_str(), 0,
                                     context.IsCampaign() ? context.GetCampaign() : nullptr));
        }
        if (!image) {
            EchoDebugMessage("ERROR: InitializeWorld: the map file '%s' could not be loaded",
                             settings->GetMapFileName().c_str());
        } else {
            sectorSize = image->GetSectorTileWidth() > 0 ? image->GetSectorTileWidth() : image->GetTileWidth();
            sectorsAcross = SectorsFor(image->GetTileWidth(), sectorSize);
            sectorsDown = SectorsFor(image->GetTileHeight(), sectorSize);
        }
    }

    int32_t ownSetup = 0;
    if (loadedMap) {
        sectorSize = int32_t(MapData->GetTilesPerSectionX());
        sectorsAcross = SectorsFor(int32_t(MapData->GetWidth()), sectorSize);
        sectorsDown = SectorsFor(int32_t(MapData->GetHeight()), sectorSize);
    }
    const bool mapWanted = loadedMap || image || settings->GetMapFileName().empty();
    CSectorMapper* mapper = mapWanted ? ProvideWorldMapper(sectorSize, sectorsAcross, sectorsDown) : nullptr;
    if (mapper != nullptr) {
        if (CTriggerManager* triggers = GetTriggerManager()) {
            triggers->SetMapSize(mapper->GetMapWidth(), mapper->GetMapHeight());
        }
        if (!loadedMap) {
            BuildWorldMap(mapper, image.Get(), settings, GetOpponentCountForStart() + 1);
        } else {
            // A saved game keeps no vertex heights, blend lists or texture
            // layers, nor forests or mountains: the terrain makes them
            // again (its river pieces come with the saved game).
            FinishAppliedMapTerrain(MapData, mapper);
            RebuildTerrainObjects(-1, -1, -1, -1);
        }
        // The map image carries no set-up flags of its own: the settings'
        // map file flag tells whether the map brings its own set-up.
        ownSetup = settings->GetMapFileFlag() != 0 ? 1 : 0;
        if (services.IsFogDisabled() && mapper->GetVisibilityGrid() != nullptr) {
            mapper->GetVisibilityGrid()->SetRevealAll(true);
        }
    }
    services.AdvanceLoadingProgress();

    if (context.GetGameType() == IGameContext::GAME_EDITOR) {
        ownSetup = 1;
    }
    HasMapStartSetup = ownSetup;

    if (EmptyLandTilesPending != 0) {
        CollectEmptyLandTiles();
    }
    const size_t emptyLandCount = EmptyLandTiles.size();

    const bool campaign = context.GetGameType() == IGameContext::GAME_CAMPAIGN;
    if (!campaign && !loadedMap) {
        GiveStartingTiles();
    }
    services.AdvanceLoadingProgress();

    const COrvaneDefs* defs = GetGlobalDefs();
    for (int32_t category = 0; category < PLACEMENT_CATEGORY_COUNT; ++category) {
        const int32_t choice = settings->GetPlacementChoice(category);
        const float density = defs != nullptr
                                  ? defs->GetRandomPlacementObjectsPerLandTile(category, size_t(choice < 0 ? 0 : choice))
                                  : SRandomPlacementReqValues().ObjectsPerLandTile;
        const double count = std::ceil(double(density) * double(emptyLandCount));
        PlacementCounts[category] = count > 0.0 && count < 2147483647.0 ? int32_t(count) : 0;
    }

    services.CreateTerrainObjects();

    const bool multiplayer = context.IsMultiplayer();
    if (loadedMap) {
        // The saved game holds every object placed at its start.
    } else if (campaign) {
        EmptyLandTilesPending = 1;
        CollectEmptyLandTiles();
        PlaceRandomGoodieHuts(uint32_t(PlacementCounts[PLACEMENT_GOODIE_HUTS]), HUT_KIND_GOODIE_HUTS);
        PlaceRandomGoodieHuts(uint32_t(PlacementCounts[PLACEMENT_GOODIE_HUTS]), HUT_KIND_MONSTER_LAIRS);
    } else if (!multiplayer && HasMapStartSetup == 0) {
        PlaceRandomGoodieHuts(uint32_t(PlacementCounts[PLACEMENT_GOODIE_HUTS]), HUT_KIND_GOODIE_HUTS);
        PlaceRandomGoodieHuts(uint32_t(PlacementCounts[PLACEMENT_MONSTER_LAIRS]), HUT_KIND_MONSTER_LAIRS);
        PlaceRandomOrvaneShards(uint32_t(PlacementCounts[PLACEMENT_SHARDS]) + 6);
        PlaceRandomResourceHoards(uint32_t(PlacementCounts[PLACEMENT_RESOURCE_HOARDS]));
    }
    // A map with its own set-up brings its quests: no random starting ones.
    SkipInitialQuestLocations = HasMapStartSetup;
    services.AdvanceLoadingProgress();

    LookUpTerrain(LandTerrain, "Land");
    LookUpTerrain(SubmergedTerrain, "Submerged");
    LookUpTerrain(MountainRangeTerrain, "MountainRange");
    LookUpTerrain(ForestTerrain, "Forest");
    LookUpTerrain(HillsTerrain, "HillsTerrain");
    LookUpTerrain(BeachTerrain, "Beach");
    LookUpTerrain(RiverTerrain, "River");
    LookUpTerrain(SwampTerrainType, "SwampTerrain");

    services.LoadEffectSet("MainMapEffectSet");
    services.RefreshTutorialFlag();
    IsWorldInitialized = 1;
}

int32_t CWorld::GetOpponentCountForStart() const
{
    const int32_t count = GetWorldStartServices().GetOpponentCount();
    // Every player needs a slot of the world.
    return count < 0 ? 0 : (count > MAX_PLAYERS - 1 ? MAX_PLAYERS - 1 : count);
}

int32_t CWorld::BuildWorldMap(CSectorMapper* mapper, CMapSaver* image, CMapSettings* settings, int32_t playerCount)
{
    ReleaseMapData();
    if (mapper == nullptr) {
        return 0;
    }
    const int32_t sectorTiles = mapper->GetSectorWidth() > 0 ? mapper->GetSectorWidth() : mapper->GetMapWidth();
    CMapData* map = CreateEmptyMapGrid(mapper->GetMapWidth(), mapper->GetMapHeight(), sectorTiles, sectorTiles, 0);
    if (map == nullptr) {
        return 0;   // the grid logged the size it refused
    }
    MapData = map;   // the grid's one reference
    if (image != nullptr) {
        image->SetApplyWindow(mapper->GetMapWidth(), mapper->GetMapHeight(), 0, 0);
        map->SetBulkEdit(1);
        const int applied = image->ApplyToMapData(mapper, map, 0, 0);
        map->SetBulkEdit(0);
        if (applied == 0 || mapper->GetMapWidth() < image->GetTileWidth() ||
            mapper->GetMapHeight() < image->GetTileHeight()) {
            EchoDebugMessage("ERROR: InitializeWorld: the map file's %d x %d tiles do not fit the world map of %d x %d",
                             image->GetTileWidth(), image->GetTileHeight(), mapper->GetMapWidth(),
                             mapper->GetMapHeight());
            ReleaseMapData();
            return 0;
        }
    } else if (GetWorldStartServices().GenerateMap(mapper, map, settings, playerCount) == 0) {
        EchoDebugMessage("ERROR: InitializeWorld: the settings name no map file and no map could be generated");
        ReleaseMapData();
        return 0;
    }
    if (image != nullptr) {
        FinishAppliedMapTerrain(map, mapper);
    }
    AnalyseMapGrid(*map, *mapper);
    // The map's terrain and rivers make their forests, mountains and river
    // pieces where the image made none.
    RebuildTerrainObjects(-1, -1, -1, -1);
    return 1;
}

int32_t CWorld::CollectEmptyLandTiles()
{
    CSectorMapper* mapper = GetWorldSectorMapper();
    if (MapData == nullptr || mapper == nullptr) {
        return 0;
    }
    EmptyLandTiles.clear();
    CAnyObjectFunctor anyObject;
    for (uint32_t y = 0; y < MapData->GetHeight(); ++y) {
        for (uint32_t x = 0; x < MapData->GetWidth(); ++x) {
            if (MapData->IsTilePassable(x, y, 0) != 0 &&
                !mapper->FindObjectAtTileIf(int32_t(x), int32_t(y), &anyObject)) {
                EmptyLandTiles.emplace_back(int32_t(x), int32_t(y));
            }
        }
    }
    EmptyLandTilesPending = 0;
    return 1;
}

void CWorld::GiveStartingTiles()
{
    IWorldStartServices& services = GetWorldStartServices();
    const int32_t opponents = GetOpponentCountForStart();
    // The map's own points are numbered by the player's index in the world.
    // The human, when there is one, takes index 0 and the opponents follow
    // it; in a game of computer players only, opponent i is player i.
    const int32_t firstOpponentIndex = services.HasPlayerSetup(IWorldStartServices::HUMAN_SLOT) ? 1 : 0;
    std::vector<std::pair<int32_t, int32_t>> given;
    for (int32_t slot = 0; slot <= opponents; ++slot) {
        if (!services.HasPlayerSetup(slot)) {
            continue;
        }
        const int32_t playerNumber =
            slot == IWorldStartServices::HUMAN_SLOT ? 0 : slot - 1 + firstOpponentIndex;
        int32_t x = -1;
        int32_t y = -1;
        int32_t found = FindStartingTile(playerNumber, x, y);
        // A random land tile may be one an earlier slot was given: two
        // players would start on one tile. The picks walk a shuffled pass,
        // so a few more tries find another.
        for (int32_t retry = 0; retry < START_TILE_RETRIES && found == START_TILE_RELAXED &&
                                std::find(given.begin(), given.end(), std::make_pair(x, y)) != given.end();
             ++retry) {
            found = FindStartingTile(playerNumber, x, y);
        }
        if (found == START_TILE_NONE) {
            continue;
        }
        given.emplace_back(x, y);
        services.SetPlayerStartTile(slot, x, y);
        if (found == START_TILE_RELAXED && slot != IWorldStartServices::HUMAN_SLOT) {
            MakeStartHabitable(x, y, services.GetPlayerFactionName(slot));
        }
    }
}

int32_t CWorld::FindStartingTile(int32_t playerNumber, int32_t& x, int32_t& y)
{
    if (MapData == nullptr) {
        return START_TILE_NONE;
    }
    if (MapData->TakeStartLocationOfPlayer(x, y, playerNumber, 1) != 0) {
        return START_TILE_OWN;
    }
    // Strict: a free location of the map; relaxed: any location left, else
    // any land tile.
    if (MapData->TakeRandomStartLocation(x, y, 1, 1, 0) != 0) {
        return START_TILE_STRICT;
    }
    if (MapData->TakeRandomStartLocation(x, y, 1, 0, 0) != 0 || MapData->TakeRandomStartingPoint(x, y, 0, 0) != 0) {
        return START_TILE_RELAXED;
    }
    return START_TILE_NONE;
}

void CWorld::MakeStartHabitable(int32_t x, int32_t y, const std::string& factionName)
{
    if (MapData == nullptr) {
        return;
    }
    IWorldStartServices& services = GetWorldStartServices();
    int32_t environment = services.GetFactionEnvironment(factionName);
    if (environment < 0) {
        environment = 1 + platform::CrtRand() % 3;
    }
    CTerrainType* rugged = FindTerrainType("Rugged_Land");
    const int32_t radius = START_HABITABLE_RADIUS;
    for (int32_t row = y - radius; row <= y + radius; ++row) {
        for (int32_t column = x - radius; column <= x + radius; ++column) {
            if (column < 0 || row < 0 || MapData->IsValidTile(uint32_t(column), uint32_t(row)) == 0 ||
                !IsWithinRadius(x, y, column, row, radius) || services.IsWildlandsTile(column, row)) {
                continue;
            }
            CTerrainType* type = MapData->GetTileTerrainType(uint32_t(column), uint32_t(row));
            if ((type == nullptr || services.DoesTerrainRejectEnvironment(type, environment)) && rugged != nullptr) {
                MapData->ApplyTerrainTypeToTile(uint32_t(column), uint32_t(row), rugged, 0, nullptr);
            }
            if (type != nullptr) {
                type->Release();
            }
            ChangeTileEnvironment(column, row, environment, 1);
        }
    }
    if (rugged != nullptr) {
        rugged->Release();
    }
}

int32_t CWorld::ChangeTileEnvironment(int32_t x, int32_t y, int32_t environment, int32_t refresh)
{
    if (MapData == nullptr || x < 0 || y < 0 || MapData->IsValidTile(uint32_t(x), uint32_t(y)) == 0) {
        return 0;
    }
    const int32_t old = MapData->GetTileEnvironment(uint32_t(x), uint32_t(y));
    if (old == environment) {
        return old;
    }
    const int32_t result = MapData->SetTileEnvironment(uint32_t(x), uint32_t(y), environment);
    if (refresh == 1) {
        RefreshTileObjectsForEnvironment(x, y);
    }
    return result;
}

void CWorld::ChangeEnvironmentInRadius(int32_t x, int32_t y, int32_t radius, int32_t environment)
{
    // Twice the square of the radius: the bound the map modifiers were made for.
    const float bound = 2.0f * float(radius) * float(radius);
    for (int32_t row = y - radius; row <= y + radius; ++row) {
        if (row < 0) {
            continue;
        }
        for (int32_t column = x - radius; column <= x + radius; ++column) {
            if (column < 0) {
                continue;
            }
            const float dx = float(column - x);
            const float dy = float(row - y);
            if (dx * dx + dy * dy < bound) {
                ChangeTileEnvironment(column, row, environment, 1);
            }
        }
    }
}
