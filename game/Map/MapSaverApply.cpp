/*
 * Puts a map image into the running world. ApplyToMapData checks its arguments, clears the world's
 * tiles unless the map is tactical, and then runs one short-lived CApplication over the image.
 * That object looks up shared definitions once and works through a fixed series of passes, terrain
 * first because later passes read the tiles it wrote. Records end up in one of three places:
 * objects made at once, the world's map-start lists, or the trigger manager's queue of later
 * events. Random placeholders are drawn on the way, and the image gives up its triggers and
 * restrictions.
 */
#include "MapSaver.h"

#include "engine/Core/DebugLog.h"
#include "engine/IEffectManager.h"
#include "engine/SectorMapper.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/ForestType.h"
#include "game/Map/MapData.h"
#include "game/Map/MapImageApply.h"
#include "game/Map/MapImageRandomPicks.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "game/World/WorldMapImage.h"
#include "game/Shell/WorldMapViewServices.h"

#include <strings.h>

#include <array>
#include <cmath>
#include <set>

// Applying an image to the world: the grid's part goes through
// ApplyMapImageToGrid; the world's objects and the definitions of what a map
// places through the world's side of map images (CWorldMapImage); the
// triggers go to the trigger manager and the records for the start of the
// game to the world's map-start lists.

namespace
{
constexpr float DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;
// The owner value of objects a map places at random: nobody.
constexpr int32_t NO_OWNER = 9;
// The marker effect of a battle's escape tile, in world units above the ground.
constexpr const char* ESCAPE_TILE_EFFECT = "BFX_EscapeTile2";
constexpr float ESCAPE_TILE_EFFECT_HEIGHT = 20.0f;

// Letter case is ignored, so a record spelled "randomnpc" still counts as the "RandomNPC"
// placeholder and is drawn instead of being taken for a real unit name.
bool IsNamed(const std::string& name, const char* special)
{
    return strcasecmp(name.c_str(), special) == 0;
}

// The map file's records as the world's map-start lists keep them.
SMapStartImprovement ToMapStartImprovement(const SMapFileImprovement& record)
{
    SMapStartImprovement start;
    start.x = record.x;
    start.y = record.y;
    start.cityName = record.name;
    start.typeName = record.typeName;
    // The numbered values shift by one from here: the record's value1 is the facing, so its value2
    // and value3 become value1 and value2 of the start record. Copying by equal names would turn
    // the improvement the wrong way.
    start.facing = record.value1;
    start.value1 = record.value2;
    start.value2 = record.value3;
    start.owner = record.owner;
    // The count comes from a file, so it is forced into 0..MAX_FOOTPRINT: -3 becomes 0 and a count
    // above the limit becomes the limit. A loop over footprintCount entries therefore stays inside
    // the footprint array.
    start.footprintCount = record.tileCount < 0 ? 0
                           : record.tileCount > SMapStartImprovement::MAX_FOOTPRINT ? SMapStartImprovement::MAX_FOOTPRINT
                                                                                    : record.tileCount;
    // Bounded by both array sizes, not by the count, so entries past footprintCount may be copied
    // too. Readers must go by footprintCount to know which ones belong to the improvement.
    for (int32_t i = 0; i < SMapStartImprovement::MAX_FOOTPRINT && i < SMapFileImprovement::MAX_TILES; ++i) {
        start.footprint[i].x = record.tiles[i].x;
        start.footprint[i].y = record.tiles[i].y;
        start.footprint[i].quarterMask = record.tiles[i].subTileData;
    }
    return start;
}

// The record's numbered fields get their meaning here: value6 is the wander radius, value7 the
// owner, value8 the level and value9 the facing. PlaceNPCSpawns reads value7 and value8 the same
// way when it queues a spawn, so a change to one must be made in both.
SMapStartNPC ToMapStartNPC(const SMapFileNPCSpawn& record)
{
    SMapStartNPC start;
    start.x = record.x;
    start.y = record.y;
    start.unitTypeName = record.name;
    start.spawnOption = record.flag;
    start.desiredSpawnRating = record.spawnRating;
    start.wanderRadius = record.value6;
    start.owner = record.value7;
    start.level = record.value8;
    start.facing = record.value9;
    return start;
}

// The numbering differs from the NPC record from value8 on: here value8 is the spawn count, value9
// the level and value10 the facing, while an NPC keeps its level in value8.
SMapStartCreature ToMapStartCreature(const SMapFileCreatureSpawn& record)
{
    SMapStartCreature start;
    start.x = record.x;
    start.y = record.y;
    start.unitTypeName = record.name;
    start.spawnOption = record.flag;
    start.desiredSpawnRating = record.spawnRating;
    start.wanderRadius = record.value6;
    start.owner = record.value7;
    start.spawnCount = record.value8;
    start.level = record.value9;
    start.facing = record.value10;
    start.unitLabel = record.secondName;
    return start;
}

// The working state of one application: what the passes look up once.
class CApplication
{
public:
    CApplication(CMapSaver& image, CSectorMapper& mapper, CMapData& grid, CWorld& world, bool terrainOnly,
                 bool tactical)
        : m_Image(image),
          m_Mapper(mapper),
          m_Grid(grid),
          m_World(world),
          m_Objects(world),
          m_Triggers(GetTriggerManager()),
          m_TerrainOnly(terrainOnly),
          m_Tactical(tactical),
          m_Editor(GetGameContext().GetGameType() == IGameContext::GAME_EDITOR),
          m_Multiplayer(GetGameContext().IsMultiplayer())
    {
        // Fetches the forest type of each environment once, so that PlaceForests need not look it
        // up per tile. The environment type is released straight away, while the forest type's
        // reference is kept until the destructor. An environment without a definition leaves its
        // slot null.
        for (int32_t environment = 0; environment < CMapData::NUM_ENVIRONMENTS; ++environment) {
            CEnvironmentType* type = FindEnvironmentTypeByCode(environment);
            if (type != nullptr) {
                m_EnvironmentForests[size_t(environment)] = type->GetForestType();
                type->Release();
            }
        }
    }

    ~CApplication()
    {
        for (CForestType* forest : m_EnvironmentForests) {
            if (forest != nullptr) {
                forest->Release();
            }
        }
    }

    // A copy would hold the same forest pointers without references of its own, and the second
    // destructor would release them again.
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // The order matters. Forests ask the grid for a tile's forest type and environment, so the
    // terrain must be in place before them. The passes that queue events on the trigger manager
    // come before HandOverTriggers, which ends with the manager's FinishLoading.
    void Run()
    {
        ApplyTerrain();
        // The editor skips wildlands, spawns, random goodie huts, blocked and escape tiles, minor
        // factions and battle starts. Placeholders such as "RandomNPC" are therefore not drawn
        // there and stay plain records in the image.
        if (!m_Editor) {
            PlaceWildlands();
        }
        PlaceForests();
        PlaceSwampForests();
        ApplyGridPass(RIVERS);
        // The flag holds back just cities, improvements and map objects. The spawn, resource and
        // trigger passes below do not look at it.
        if (!m_TerrainOnly) {
            PlaceImprovements();
            PlaceMapObjects();
        }
        if (!m_Editor) {
            PlaceNPCSpawns();
            if (!m_Multiplayer) {
                PlaceQuestSpawns();
            }
            PlaceCreatureSpawns();
        }
        PlaceRandomResources();
        if (!m_Editor && !m_Multiplayer) {
            PlaceRandomGoodieHuts();
        }
        HandOverTriggers();
        if (!m_Editor) {
            ApplyGridPass(BLOCKED_TILES);
            if (m_Tactical && !m_Image.GetEscapePoints().empty()) {
                PlaceEscapeTiles();
            }
            PlaceMinorFactions();
            ApplyGridPass(BATTLE_STARTS);
        }
        ApplyGridPass(START_LOCATIONS);
    }

private:
    enum EGridPass { RIVERS, BLOCKED_TILES, BATTLE_STARTS, START_LOCATIONS };

    // Static because the grid pass takes a plain function pointer. The context is the address of
    // m_Objects, handed over as void*, so the cast here must name the same type as ApplyTerrain
    // passes.
    static void OnSwampTile(void* context, int32_t x, int32_t y)
    {
        static_cast<CWorldMapImage*>(context)->RebuildTerrainObjects(x, y);
    }

    // A pass with each part switched off, so that a caller turns on just what it needs. A new part
    // added to SMapImageGridPass has to be cleared here too, or it could run along with the
    // others. escapeTiles stays off in both callers, because PlaceEscapeTiles adds those tiles
    // itself along with their markers.
    static SMapImageGridPass NoGridPass()
    {
        SMapImageGridPass pass;
        pass.tiles = false;
        pass.rivers = false;
        pass.blockedTiles = false;
        pass.startLocations = false;
        pass.battleStarts = false;
        pass.escapeTiles = false;
        return pass;
    }

    void ApplyTerrain()
    {
        SMapImageGridPass pass = NoGridPass();
        pass.tiles = true;
        pass.onSwampTile = &OnSwampTile;
        pass.onSwampTileContext = &m_Objects;
        ApplyMapImageToGrid(m_Image, m_Grid, pass);
    }

    // The enum value turns on exactly one flag, which lets Run set the moment of each grid part
    // separately.
    void ApplyGridPass(EGridPass which)
    {
        SMapImageGridPass pass = NoGridPass();
        pass.rivers = which == RIVERS;
        pass.blockedTiles = which == BLOCKED_TILES;
        pass.battleStarts = which == BATTLE_STARTS;
        pass.startLocations = which == START_LOCATIONS;
        ApplyMapImageToGrid(m_Image, m_Grid, pass);
    }

    // The record's offset position when it lies inside the window and on
    // the grid.
    bool ToMap(int32_t x, int32_t y, int32_t& outX, int32_t& outY) const
    {
        if (!m_Image.IsInApplyWindow(x, y)) {
            return false;
        }
        int32_t width = 0;
        int32_t height = 0;
        int32_t offsetX = 0;
        int32_t offsetY = 0;
        m_Image.GetApplyWindow(width, height, offsetX, offsetY);
        // Summed in 64 bits so that an extreme coordinate from a file cannot wrap round into the
        // map. With offset 10 and target width 40, x 29 gives 39 and passes, and x 30 was already
        // refused by the window. An x of -12 gives -2, which the window lets through and the test
        // below refuses. The outputs are untouched on refusal.
        const int64_t mapX = int64_t(x) + offsetX;
        const int64_t mapY = int64_t(y) + offsetY;
        if (mapX < 0 || mapY < 0 || mapX >= int64_t(m_Grid.GetWidth()) || mapY >= int64_t(m_Grid.GetHeight())) {
            return false;
        }
        outX = int32_t(mapX);
        outY = int32_t(mapY);
        return true;
    }

    // The casts turn a negative coordinate into a very large one: -1 becomes 4294967295, far
    // beyond the width of a grid.
    bool IsOnGrid(int32_t x, int32_t y) const { return m_Grid.IsValidTile(uint32_t(x), uint32_t(y)) != 0; }

    void PlaceWildlands()
    {
        for (const SMapFileObject& placement : m_Image.GetWildlandsPlacements()) {
            // The owner field carries whole degrees for a wildlands record, so 90 becomes about
            // 1.571 radians.
            const float rotation = float(uint32_t(placement.owner)) * DEGREES_TO_RADIANS;
            m_Objects.CreateWildlands(placement.objectName, placement.x, placement.y, rotation);
        }
    }

    void PlaceForests()
    {
        for (const SMapFileForest& record : m_Image.GetForests()) {
            int32_t x = 0;
            int32_t y = 0;
            if (!ToMap(record.x, record.y, x, y)) {
                continue;
            }
            // The type is sought in three steps: the tile's own forest type, then the default of
            // its environment, then the name saved in the record. Whichever step succeeds must
            // leave one reference in type, since the end of the loop releases it. A record that
            // finds no type is skipped.
            CForestType* type = m_Grid.GetTileForestType(uint32_t(x), uint32_t(y));
            if (type == nullptr) {
                const int32_t environment = m_Grid.GetTileEnvironment(uint32_t(x), uint32_t(y));
                if (environment >= 0 && environment < CMapData::NUM_ENVIRONMENTS) {
                    type = m_EnvironmentForests[size_t(environment)];
                    if (type != nullptr) {
                        // The cached pointer is shared by many tiles. Without this extra reference
                        // the Release below would use up the cache's own, and the type could be
                        // freed while later tiles and the destructor still need it.
                        type->AddRef();
                    }
                }
            }
            // A forest keeps its type when its land takes an environment
            // that grows none (a player's territory): the saved record's
            // type brings it back, or a continued game would lose it.
            if (type == nullptr && !record.forestTypeName.empty()) {
                type = FindForestType(record.forestTypeName.c_str());
            }
            if (type == nullptr) {
                continue;
            }
            m_Objects.CreateForest(x, y, type, record, m_Tactical);
            type->Release();
        }
    }

    void PlaceSwampForests()
    {
        // One type serves all swamp records, so it is looked up once and released after the loop.
        // When the definition does not exist, no swamp forest is placed.
        CForestType* type = FindForestType("SwampForest01");
        if (type == nullptr) {
            return;
        }
        for (const SMapFileForest& record : m_Image.GetSwampForests()) {
            int32_t x = 0;
            int32_t y = 0;
            if (ToMap(record.x, record.y, x, y)) {
                m_Objects.CreateSwamp(x, y, type, record);
            }
        }
        type->Release();
    }

    void PlaceImprovements()
    {
        // Cities go into the same map-start list as the other improvements and come first in it.
        // Nothing is created on the map here.
        for (const SMapFileImprovement& city : m_Image.GetCities()) {
            m_World.AddMapStartImprovement(ToMapStartImprovement(city));
        }
        for (const SMapFileImprovement& improvement : m_Image.GetImprovements()) {
            m_World.AddMapStartImprovement(ToMapStartImprovement(improvement));
        }
    }

    void PlaceMapObjects()
    {
        for (const SMapFileObject& record : m_Image.GetMapObjects()) {
            int32_t x = 0;
            int32_t y = 0;
            if (!ToMap(record.x, record.y, x, y)) {
                continue;
            }
            switch (record.kind) {
            case MAP_OBJECT_SHARD:
            case MAP_OBJECT_DUNGEON:
            case MAP_OBJECT_RESOURCE:
                if (!m_Tactical) {
                    m_Objects.CreateMapObject(record, x, y, m_Tactical);
                }
                break;
            case MAP_OBJECT_WORLD_PROP:
                m_Objects.CreateMapObject(record, x, y, m_Tactical);
                break;
            case MAP_OBJECT_GOODIE_HUT:
            case MAP_OBJECT_MONSTER_LAIR:
            case MAP_OBJECT_NPC_CAMP:
                PlaceGoodieHut(record, x, y);
                break;
            default:
                // No class makes objects of this kind: said once per kind.
                if (m_UnknownKinds.insert(record.kind).second) {
                    EchoDebugMessage("WARNING: the map's objects of kind %d are not placed: no object class "
                                     "makes them",
                                     int(record.kind));
                }
                break;
            }
        }
    }

    void PlaceGoodieHut(const SMapFileObject& record, int32_t x, int32_t y)
    {
        SMapGoodieHutTypeInfo type;
        if (CWorldMapImage::FindGoodieHutType(record.typeName, type) == 0) {
            return;
        }
        // A level of -1 stands for the hut type's own rating: with a rating of 3 the hut counts as
        // level 3 in the test below. The record's own level, -1 included, is what CreateGoodieHut
        // receives.
        const int32_t level = record.level == -1 ? type.spawnRating : record.level;
        if (m_Multiplayer && type.triggersRandomQuest) {
            return;
        }
        // A nonzero value7 asks for the hut to appear later through the trigger manager, but a hut
        // of level 1 or below is made at once. The editor makes it at once whatever the level.
        // Without a trigger manager a later hut is dropped.
        if (record.value7 != 0 && level > 1 && !m_Editor) {
            if (m_Triggers != nullptr) {
                m_Triggers->QueueGoodieHut(type.name, x, y, level);
            }
            return;
        }
        m_Objects.CreateGoodieHut(type.name, record.objectName, x, y, record.owner, m_Tactical, record.value7,
                                  record.level);
    }

    void PlaceNPCSpawns()
    {
        std::vector<SMapSpawnCandidate> candidates;
        std::vector<bool> taken;
        bool loaded = false;
        // Taken by value because a draw overwrites the name and rating. The image keeps its
        // "RandomNPC" record, so a later save still holds the placeholder.
        for (SMapFileNPCSpawn spawn : m_Image.GetNPCSpawns()) {
            if (IsNamed(spawn.name, "RandomNPC")) {
                // The candidates are gathered at the first placeholder, so a map without one skips
                // the work. The taken marks last for the whole loop, which keeps two placeholders
                // from drawing the same NPC.
                if (!loaded) {
                    CWorldMapImage::GetNPCCandidates(candidates);
                    taken.assign(candidates.size(), false);
                    loaded = true;
                }
                const int32_t wanted = spawn.spawnRating;
                // A wanted rating of -1 accepts any rated candidate; a wanted 3 accepts just those
                // rated 3. Candidates rated -1 are left out in both cases.
                const int32_t pick = DrawCyclicIndex(int32_t(candidates.size()), [&](int32_t index) {
                    const SMapSpawnCandidate& candidate = candidates[size_t(index)];
                    return !taken[size_t(index)] && candidate.spawnRating != -1 &&
                           (wanted == -1 || candidate.spawnRating == wanted);
                });
                if (pick >= 0) {
                    taken[size_t(pick)] = true;
                    spawn.name = candidates[size_t(pick)].name;
                    spawn.spawnRating = candidates[size_t(pick)].spawnRating;
                }
            }
            // Tested after the draw, so the drawn rating decides. A placeholder with flag 1 and
            // rating -1 that draws an NPC rated 1 goes to the start list, and one that draws a 3
            // becomes a queued event.
            if (spawn.flag != 0 && spawn.spawnRating != 1) {
                if (m_Triggers != nullptr) {
                    // The level travels to the spawn event; the owner picks the player.
                    m_Triggers->QueueNPCSpawn(spawn.name, spawn.x, spawn.y, spawn.value8, spawn.spawnRating,
                                              spawn.value7, 1);
                }
            } else {
                m_World.AddMapStartNPC(ToMapStartNPC(spawn));
            }
        }
    }

    void PlaceQuestSpawns()
    {
        for (const SMapFileQuestSpawn& spawn : m_Image.GetQuestSpawns()) {
            std::string questName = spawn.questName;
            if (IsNamed(questName, "RandomQuest")) {
                questName = CWorldMapImage::DrawRandomQuest(spawn.level);
            }
            int32_t ownLevel = 0;
            // An empty name means that the draw found no quest. FindQuest also fills ownLevel, so
            // it must run before the level is worked out below.
            if (questName.empty() || CWorldMapImage::FindQuest(questName, ownLevel) == 0) {
                continue;
            }
            // The level ends up within 1..5: -1 takes the quest's own level, 0 becomes 1 and 9
            // becomes 5. A quest of level 1 is put on the start list even when its flag asks for a
            // later event.
            int32_t level = spawn.level == -1 ? ownLevel : spawn.level;
            if (level <= 0) {
                level = 1;
            } else if (level > 5) {
                level = 5;
            }
            if (spawn.flag != 0 && level > 1) {
                if (m_Triggers != nullptr) {
                    m_Triggers->QueueQuestLocation(questName, spawn.x, spawn.y, level);
                }
            } else {
                m_World.MapStartQuests.push_back({{spawn.x, spawn.y}, questName});
            }
        }
    }

    void PlaceCreatureSpawns()
    {
        std::vector<SMapSpawnCandidate> candidates;
        bool loaded = false;
        for (SMapFileCreatureSpawn spawn : m_Image.GetCreatureSpawns()) {
            if (IsNamed(spawn.name, "RandomCreature")) {
                if (!loaded) {
                    CWorldMapImage::GetCreatureCandidates(candidates);
                    loaded = true;
                }
                const int32_t wanted = spawn.spawnRating;
                // Unlike the NPC draw there are no taken marks, so several placeholders may become
                // the same creature. When no candidate has the wanted rating, the record is
                // skipped.
                const int32_t pick = DrawCyclicIndex(int32_t(candidates.size()), [&](int32_t index) {
                    return wanted == -1 || candidates[size_t(index)].spawnRating == wanted;
                });
                if (pick < 0) {
                    continue;
                }
                spawn.name = candidates[size_t(pick)].name;
                spawn.spawnRating = candidates[size_t(pick)].spawnRating;
            }
            if (spawn.flag != 0 && spawn.spawnRating != 1) {
                if (m_Triggers != nullptr) {
                    // Count and level travel to the spawn event; the owner picks the player.
                    m_Triggers->QueueUnitSpawn(spawn.name, spawn.x, spawn.y, spawn.value8, spawn.spawnRating,
                                               spawn.value7, spawn.value9, -1, spawn.secondName);
                }
            } else {
                m_World.AddMapStartCreature(ToMapStartCreature(spawn));
            }
        }
    }

    void PlaceRandomResources()
    {
        if (m_Image.GetRandomResources().empty()) {
            return;
        }
        std::vector<std::string> names;
        std::vector<float> rarities;
        CWorldMapImage::GetResourceTypes(names, rarities);
        // A draw over rarities gives an index into names, so both lists must be equally long. A
        // name without a rarity gets 0, and surplus rarities are cut off.
        rarities.resize(names.size(), 0.0f);
        for (const SMapFilePoint& point : m_Image.GetRandomResources()) {
            const int32_t x = PointCoordinate(point.x);
            const int32_t y = PointCoordinate(point.y);
            const int32_t pick = DrawByRarity(rarities);
            if (pick >= 0 && IsOnGrid(x, y)) {
                m_Objects.CreateResourceHoard(names[size_t(pick)], x, y, NO_OWNER);
            }
        }
    }

    void PlaceRandomGoodieHuts()
    {
        if (m_Image.GetRandomGoodieHuts().empty()) {
            return;
        }
        std::vector<SMapGoodieHutTypeInfo> types;
        CWorldMapImage::GetGoodieHutTypes(types);
        // Slot i holds the hut types rated i + 1, and entry k of lists[i] and weights[i] describes
        // the same type. Both must be filled together, since a draw over the weights is turned
        // back into a type through lists.
        std::array<std::vector<size_t>, HUT_LEVEL_LIST_COUNT> lists;
        std::array<std::vector<int32_t>, HUT_LEVEL_LIST_COUNT> weights;
        for (size_t i = 0; i < types.size(); ++i) {
            const SMapGoodieHutTypeInfo& type = types[i];
            const float rarity = type.rarity;
            // The upper bound is tested before the cast, because converting a float too large for
            // int32_t is undefined. The cast drops the fraction: a rarity of 2.9 weighs 2, and 0.5
            // becomes 0 and leaves the type out.
            if (!type.usableInGame || type.spawnRating < 1 || type.spawnRating > HUT_LEVEL_LIST_COUNT ||
                !std::isfinite(rarity) || rarity >= 2147483647.0f || int32_t(rarity) <= 0) {
                continue;
            }
            lists[size_t(type.spawnRating - 1)].push_back(i);
            weights[size_t(type.spawnRating - 1)].push_back(int32_t(rarity));
        }
        for (const SMapFileGoodieHut& record : m_Image.GetRandomGoodieHuts()) {
            const int32_t index = DrawGoodieHutLevelIndex(record.level);
            if (index < 0) {
                continue;
            }
            const int32_t pick = DrawWeightedIndex(weights[size_t(index)]);
            if (pick < 0 || !IsOnGrid(record.x, record.y)) {
                continue;
            }
            const SMapGoodieHutTypeInfo& type = types[lists[size_t(index)][size_t(pick)]];
            // Index 0 is the list of types rated 1. Those huts are placed at once even when the
            // record asks for a later event, in line with the level test in PlaceGoodieHut.
            if (record.value != 0 && index != 0) {
                if (m_Triggers != nullptr) {
                    m_Triggers->QueueGoodieHut(type.name, record.x, record.y, record.level);
                }
            } else {
                m_Objects.CreateGoodieHut(type.name, std::string(), record.x, record.y, NO_OWNER, m_Tactical, 0,
                                          -1);
            }
        }
    }

    void HandOverTriggers()
    {
        // With no manager to take them the lists are still emptied, so the image is left in the
        // same state on both paths.
        if (m_Triggers == nullptr) {
            m_Image.ReleaseTriggers();
            m_Image.ReleaseRestrictions();
            return;
        }
        if (m_Editor) {
            m_Triggers->ClearTileTriggers();
        }
        // Tile records name the image's ids; the manager gives its own.
        for (const SMapFileTriggerTile& tile : m_Image.GetTriggerTiles()) {
            for (const SmartPtr<CGameTrigger>& trigger : m_Image.GetTriggers()) {
                if (trigger->GetTriggerID() == tile.triggerId) {
                    trigger->AddWorldTile(tile.x, tile.y);
                    break;
                }
            }
        }
        // Must follow the tile loop above, which matches by the image's ids. If trigger 0 were
        // renumbered to 57 first, a tile record naming 0 would no longer find it.
        for (const SmartPtr<CGameTrigger>& trigger : m_Image.GetTriggers()) {
            trigger->SetTriggerID(m_Triggers->TakeNextTriggerID());
            m_Triggers->AddTrigger(trigger.Get());
        }
        // AddTrigger was given plain pointers, so the image's references have to last until the
        // loop is done.
        m_Image.ReleaseTriggers();
        if (m_Editor) {
            m_Triggers->ClearRestrictions();
        }
        for (const SmartPtr<CGameRestriction>& restriction : m_Image.GetRestrictions()) {
            restriction->SetRestrictionID(m_Triggers->TakeNextRestrictionID());
            m_Triggers->AddRestriction(restriction.Get());
        }
        m_Image.ReleaseRestrictions();
        // Called once both triggers and restrictions are with the manager under their new ids.
        m_Triggers->FinishLoading();
    }

    void PlaceEscapeTiles()
    {
        m_Grid.MarkAllChanged(0);
        for (const SMapFilePoint& point : m_Image.GetEscapePoints()) {
            const int32_t x = PointCoordinate(point.x);
            const int32_t y = PointCoordinate(point.y);
            m_Grid.AddEscapeTile(x, y);
            StartEscapeTileEffect(x, y);
        }
    }

    // The marker of an escape tile floats above the ground at the tile's
    // centre, so that the battle's players see where a side may flee.
    void StartEscapeTileEffect(int32_t x, int32_t y)
    {
        IEffectManager* effects = GetEffectManager();
        // Without an effect manager the escape tile still works, as it is already on the grid;
        // just its marker is absent.
        if (effects == nullptr) {
            return;
        }
        // Scene order: x, height, y.
        float position[3] = {float(m_Mapper.TileXToWorld(x, true)), 0.0f, float(m_Mapper.TileYToWorld(y, true))};
        // The height depends on the world position, so it is filled in after the other two
        // coordinates. Ground at 5 puts the marker at 25.
        position[1] = m_Grid.GetTerrainHeightAt(position[0], position[2], 0) + ESCAPE_TILE_EFFECT_HEIGHT;
        const float rotation[3] = {0.0f, 0.0f, 0.0f};
        effects->StartEffect(position, position, rotation, ESCAPE_TILE_EFFECT, GetWorldMapEffectScene(), 1.0f, 0.0f, 0, 0,
                             EFFECT_HANDLE_NONE, 0);
    }

    void PlaceMinorFactions()
    {
        if (m_Image.GetMinorFactions().empty()) {
            return;
        }
        std::vector<std::string> known;
        CWorldMapImage::GetMinorFactionNames(known);
        std::vector<bool> taken(known.size(), false);
        // Counts the true entries of taken. With no known factions it stays 0, which is why the
        // test in the loop also asks for a non-empty list: 0 == 0 would stop it before the first
        // record.
        size_t takenCount = 0;
        for (const SMapFileMinorFaction& record : m_Image.GetMinorFactions()) {
            // Once every known minor faction is placed, none is left to place.
            if (!known.empty() && takenCount == known.size()) {
                break;
            }
            std::string name = record.name;
            if (IsNamed(name, "RandomMinorFaction")) {
                // Records are served in list order, and a draw picks among the factions not yet
                // taken. A later record that names the drawn faction outright is then skipped as a
                // duplicate.
                const int32_t pick = DrawCyclicIndex(int32_t(known.size()),
                                                     [&](int32_t index) { return !taken[size_t(index)]; });
                if (pick < 0) {
                    continue;
                }
                taken[size_t(pick)] = true;
                ++takenCount;
                name = known[size_t(pick)];
            } else {
                size_t index = 0;
                // A faction named outright is marked as taken so that no later draw repeats it. A
                // name not among the known ones ends the search at known.size() and is passed on
                // unmarked.
                while (index < known.size() && strcasecmp(known[index].c_str(), name.c_str()) != 0) {
                    ++index;
                }
                if (index < known.size()) {
                    if (taken[index]) {
                        continue;
                    }
                    taken[index] = true;
                    ++takenCount;
                }
            }
            m_World.MapStartMinorFactions.push_back({{record.x, record.y}, name});
        }
    }

    // Not const, because HandOverTriggers empties the image's trigger and restriction lists.
    CMapSaver& m_Image;
    CSectorMapper& m_Mapper;   // the grid's; tile sizes for the escape effects
    CMapData& m_Grid;
    CWorld& m_World;
    CWorldMapImage m_Objects;   // over m_World
    CTriggerManager* m_Triggers;   // borrowed global; null without one
    const bool m_TerrainOnly;
    const bool m_Tactical;
    const bool m_Editor;
    const bool m_Multiplayer;
    std::array<CForestType*, CMapData::NUM_ENVIRONMENTS> m_EnvironmentForests{};   // one reference each
    std::set<int32_t> m_UnknownKinds;   // map object kinds warned about
};
} // namespace

bool CMapSaver::IsInApplyWindow(int32_t x, int32_t y) const
{
    // Just the upper edges are tested here. With target width 50 and offset -5, x 54 gives 49 and
    // is inside, while 55 is not. The starting window of four zeros refuses position 0, since 0 <
    // 0 is false, so SetApplyWindow has to come before ApplyToMapData for forests and map objects
    // to be placed.
    return int64_t(x) + m_ApplyWindow[2] < int64_t(m_ApplyWindow[0]) &&
           int64_t(y) + m_ApplyWindow[3] < int64_t(m_ApplyWindow[1]);
}

int CMapSaver::ApplyToMapData(CSectorMapper* mapper, CMapData* grid, int terrainOnly, int tactical)
{
    CWorld* world = GetWorld();
    // Checked before anything is cleared, so a return of 0 leaves the world as it was.
    if (mapper == nullptr || grid == nullptr || world == nullptr) {
        return 0;
    }
    const int32_t mapWidth = mapper->GetMapWidth();
    const int32_t mapHeight = mapper->GetMapHeight();
    if (tactical == 0) {
        CWorldMapImage objects(*world);
        for (int32_t y = 0; y < mapHeight; ++y) {
            for (int32_t x = 0; x < mapWidth; ++x) {
                objects.ClearWorldTile(x, y, terrainOnly != 0);
            }
        }
    }
    // Comes after the clearing: an image 96 tiles wide on a map 64 wide leaves a cleared world
    // with nothing placed, and still returns 1. The image keeps its triggers and restrictions in
    // that case.
    if (mapWidth < m_TileWidth || mapHeight < m_TileHeight) {
        return 1;
    }
    CApplication application(*this, *mapper, *grid, *world, terrainOnly != 0, tactical != 0);
    // Leaves the image without triggers and restrictions, so applying the same image again would
    // bring none.
    application.Run();
    return 1;
}
