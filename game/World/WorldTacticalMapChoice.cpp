// The map a battle is fought on: named by what stands on the battle tile or
// chosen from the terrain's lists by the size of the battle, then read from
// the tactical map folders and laid out as the world's battle map.
#include "game/World/World.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Map/MapFileLoader.h"
#include "game/Map/MapFileRecords.h"
#include "game/Map/MapFolders.h"
#include "game/Map/MapImageApply.h"
#include "game/Map/MapSaver.h"
#include "game/Objects/Forest.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Objects/WorldProp.h"
#include "platform/os/FileSearch.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr const char* FALLBACK_TACTICAL_MAP = "T_Generic_01";

// A battle map's tiles and path sectors, in world units and tiles.
constexpr int32_t TACTICAL_TILE_SIZE = 100;
constexpr int32_t TACTICAL_SECTOR_SIZE = 16;

// The open field's land: a tile record of category 0 with no terrain name
// table takes the loaded terrain type of that category.
constexpr int32_t OPEN_FIELD_CATEGORY = 0;
constexpr int32_t OPEN_FIELD_ENVIRONMENT = 2;
// The start columns lie this many tiles inside the west and east edges.
constexpr int32_t OPEN_FIELD_START_INSET = 3;

// Each object is told it goes (its owner too), leaves the mapper and is let go.
template <class T, class Lock>
void DropTacticalObjects(std::vector<T*>& list, Lock& lock, CSectorMapper* mapper)
{
    CRecursiveLockGuard hold(lock);
    for (T* object : list) {
        if (object == nullptr) {
            continue;
        }
        object->RequestRemoveGraphic(true);
        object->SetDestroyed(true, true);
        object->SetRegistered(false);
        if (mapper != nullptr) {
            mapper->RemoveObject(object);
        }
        object->Release();
    }
    list.clear();
}

// The user's copy of a tactical map wins over the install's; a user copy
// that cannot be read leaves the install's.
CMapSaver* ReadTacticalMapFile(const std::string& name)
{
    const SMapFolders folders = GetMapFolders();
    if (!folders.userFolder.empty()) {
        const std::filesystem::path path =
            std::filesystem::path(folders.userFolder) / "Maps" / "TacticalMaps" / (name + ".xml");
        const std::string found = platform::ResolvePathCase(path.string());
        std::error_code error;
        if (!found.empty() && std::filesystem::is_regular_file(found, error)) {
            if (CMapSaver* image = LoadMapFileFrom(found.c_str(), 1, nullptr, folders)) {
                return image;
            }
        }
    }
    return LoadMapFileFrom(name.c_str(), 1, nullptr, folders);
}

// The army's members and its leader, or the unit alone.
int32_t CountArmy(const CUnit& unit)
{
    return int32_t(unit.GetArmyMemberCount()) + 1;
}

// A defender that holds its ground, or whose army does, fights on the
// fortified maps.
bool IsFortified(const CUnit& defender)
{
    if (defender.GetOrderState() == CMobileGameObject::ORDER_KEEPS_MOVES) {
        return true;
    }
    const CUnit* army = defender.GetArmy();
    return army != nullptr && army->GetOrderState() == CMobileGameObject::ORDER_KEEPS_MOVES;
}
}

const char* CWorld::GenerateTacticalMapForTile(int32_t x, int32_t y, int32_t fortified, int32_t unitCount,
                                               CCity* city)
{
    const int32_t environment = GetTileEnvironmentOrBarren(x, y);
    const char* terrainName = GetTileTerrainTypeName(x, y);
    const char* chosen = nullptr;
    {
        SmartPtr<CGoodieHut> hut;
        hut.Attach(FindGoodieHutAtTile(x, y, false));
        SmartPtr<CGoodieHutType> type;
        if (hut.Get() != nullptr) {
            type.Attach(hut->GetGoodieHutType());
        }
        if (type.Get() != nullptr && !type->GetTacticalMap().empty()) {
            return type->GetTacticalMap().c_str();
        }
    }
    if (CWildlandsInstance* wildlands = GetWildlandsTileObject(x, y)) {
        const char* name = wildlands->GetTacticalMap();
        if (wildlands->IsConquered() == 0 && name != nullptr) {
            if (name[0] != '\0') {
                return name;
            }
            chosen = name;
        }
    }
    SmartPtr<CTerrainType> terrain;
    terrain.Attach(FindTerrainType(terrainName));
    if (terrain.Get() == nullptr) {
        EchoDebugMessage("GenerateTacticalMapForTile ERROR: No terrain type with internal name: %s",
                         terrainName != nullptr ? terrainName : "");
        return chosen;
    }
    SmartPtr<CTerrainTypeEnvironmentData> data;
    data.Attach(terrain->GetEnvironmentData(environment));
    if (data.Get() == nullptr) {
        EchoDebugMessage("GenerateTacticalMapForTile ERROR: No environment data found for terrain type: %s",
                         terrain->GetInternalName());
        return chosen;
    }
    const int32_t list = fortified != 0 ? 1 : 0;
    const uint32_t battleSize = unitCount > 0 ? uint32_t(unitCount) : 0;
    if (city != nullptr) {
        return data->ChooseTacticalMapForGroup(list, city->GetLevel(), battleSize);
    }
    // A fortified battle in the open takes any of its maps.
    return data->ChooseTacticalMap(list, fortified != 0 ? 0 : battleSize);
}

int32_t CWorld::LoadNamedTacticalMap(const char* name)
{
    if (TacticalMapData == nullptr) {
        return 0;
    }
    const std::string wanted = name == nullptr || name[0] == '\0' ? FALLBACK_TACTICAL_MAP : name;
    if (!IsPlainFileName(wanted)) {
        EchoDebugMessage("ERROR: CWorld::LoadNamedTacticalMap refuses the tactical map name \"%s\": not a plain map name",
                         wanted.c_str());
        return 0;
    }
    CMapSaver* image = ReadTacticalMapFile(wanted);
    if (image == nullptr) {
        return 0;
    }
    if (LayOutTacticalMap(*image) == 0) {
        image->Release();
        return 0;
    }
    if (TacticalMapImage != nullptr) {
        TacticalMapImage->Release();
    }
    TacticalMapImage = image;
    return 1;
}

int32_t CWorld::GenerateTacticalMap(CUnit* attacker, CUnit* defender, CCity* city)
{
    if (attacker == nullptr) {
        return 0;
    }
    int32_t count = CountArmy(*attacker);
    int32_t x = -1;
    int32_t y = -1;
    if (defender != nullptr) {
        x = defender->GetTileX();
        y = defender->GetTileY();
        count += CountArmy(*defender);
    } else if (city != nullptr) {
        x = city->GetHubTileX();
        y = city->GetHubTileY();
    } else {
        return 0;
    }
    if (TacticalMapData == nullptr) {
        return 0;
    }
    const bool fortified = defender != nullptr && IsFortified(*defender);
    const char* chosen = GenerateTacticalMapForTile(x, y, fortified ? 1 : 0, count, city);
    std::string name = chosen != nullptr ? chosen : "";
    const bool fallbackLeft = !name.empty();
    if (name.empty()) {
        name = FALLBACK_TACTICAL_MAP;
    }
    if (LoadNamedTacticalMap(name.c_str()) != 0) {
        return 1;
    }
    if (fallbackLeft && LoadNamedTacticalMap(FALLBACK_TACTICAL_MAP) != 0) {
        return 1;
    }
    if (!fallbackLeft) {
        // The generic map was the only choice: the battle is still fought,
        // on open land.
        EchoDebugMessage("WARNING: CWorld::GenerateTacticalMap: %s could not be read; the battle is fought on open land",
                         FALLBACK_TACTICAL_MAP);
        return LayOutOpenTacticalField();
    }
    EchoDebugMessage("ERROR: CWorld::GenerateTacticalMap FAILED to laod map: %s", FALLBACK_TACTICAL_MAP);
    return 0;
}

CMapSaver* CWorld::GetTacticalMapImage() const
{
    if (TacticalMapImage != nullptr) {
        TacticalMapImage->AddRef();
    }
    return TacticalMapImage;
}

void CWorld::CreateTacticalMapData()
{
    ReleaseTacticalMapData();
    TacticalMapData = new CMapData();
    TacticalMapData->AddRef();
    TacticalMapData->SetTactical(1);
}

void CWorld::ClearTacticalMapObjects()
{
    CSectorMapper* mapper = GetTacticalSectorMapper();
    DropTacticalObjects(TacticalGoodieHuts, GoodieHutLock, mapper);
    DropTacticalObjects(TacticalForests, ForestLock, mapper);
    DropTacticalObjects(TacticalWorldProps, WorldPropLock, mapper);
    DropTacticalObjects(TacticalAttachedWorldProps, WorldPropLock, mapper);
    RecountAttachedWorldProps();
}

int32_t CWorld::LayOutTacticalMap(CMapSaver& image)
{
    if (TacticalMapData == nullptr) {
        return 0;
    }
    const int32_t width = image.GetTileWidth();
    const int32_t height = image.GetTileHeight();
    SmartPtr<CMapData> grid;
    grid.Attach(CreateEmptyMapGrid(width, height, TACTICAL_SECTOR_SIZE, TACTICAL_SECTOR_SIZE, 1));
    if (grid.Get() == nullptr) {
        EchoDebugMessage("ERROR: CWorld::LayOutTacticalMap: no battle map of %d x %d tiles; the map is not laid out",
                         int(width), int(height));
        return 0;
    }
    ClearTacticalMapObjects();
    // Units plan their paths on the mapper, so it takes the new map's size;
    // a mapper a caller set in place of the owned one goes too.
    DestroyTacticalSectorMapper();
    SetTacticalSectorMapper(nullptr);
    if (FAILED(CreateTacticalSectorMapper(TACTICAL_TILE_SIZE, TACTICAL_SECTOR_SIZE, width, height))) {
        return 0;   // the mapper logged the size it refused
    }
    CSectorMapper* mapper = GetTacticalSectorMapper();
    image.SetApplyWindow(width, height, 0, 0);
    grid->SetBulkEdit(1);
    const int applied = image.ApplyToMapData(mapper, grid.Get(), 0, 1);
    grid->SetBulkEdit(0);
    if (applied == 0) {
        EchoDebugMessage("ERROR: CWorld::LayOutTacticalMap: the map of %d x %d tiles could not be applied",
                         int(width), int(height));
        DestroyTacticalSectorMapper();
        return 0;
    }
    // Land paths ask whether two tiles share a continent. The tile groups
    // and choke points of the world's analysis are left out: their search
    // wants a map of whole sectors, which a battle map seldom is.
    grid->ResetContinentIDs();
    grid->GenerateContinentIDs();
    ReleaseAndNull(TacticalMapData);
    TacticalMapData = grid.Detach();
    return 1;
}

int32_t CWorld::LayOutOpenTacticalField()
{
    SmartPtr<CMapSaver> image(new CMapSaver());
    image->SetTactical(1);
    image->SetDisplayName("Open Field");
    const int32_t size = DEFAULT_TACTICAL_MAP_SIZE;
    image->SetDimensions(size, size, 1, 1, size, size);
    SMapFileTile land;
    land.category = OPEN_FIELD_CATEGORY;
    land.environment = OPEN_FIELD_ENVIRONMENT;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            image->SetTileRecord(x, y, land);
        }
    }
    for (int32_t y = size / 3; y < size - size / 3; ++y) {
        image->AddAttackerStart(OPEN_FIELD_START_INSET, y);
        image->AddDefenderStart(size - 1 - OPEN_FIELD_START_INSET, y);
    }
    return LayOutTacticalMap(*image.Get());
}
