#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CForestType;
class CGameObjectCreationParams;
class CMapSaver;
class CWorld;
struct SMapFileForest;
struct SMapFileObject;

// A goodie hut type as a map image's placement of huts sees it.
struct SMapGoodieHutTypeInfo
{
    std::string name;
    int32_t spawnRating = -1;
    float rarity = 0.0f;
    bool usableInGame = true;          // usable in the game being set up
    bool triggersRandomQuest = false;
};

// A unit type that a map's random spawn may take.
struct SMapSpawnCandidate
{
    std::string name;
    int32_t spawnRating = -1;
};

// The world's side of applying and capturing map images and of placing map
// stamps: it creates the map's objects through the world's factories and
// answers for the definitions of the kinds a map places. Made for one
// application, capture or placement over the world it works on; records
// naming a definition that is not found are skipped.
//
// Positions are map tiles (an image's offset already added).
//
// Each kind's part lives beside that kind's world operations:
// WorldMapImageTerrain.cpp (forests, swamps, mountains, rivers, tile
// clearing), WorldMapImageHoards.cpp (shards, resource hoards, resource
// types), WorldMapImageHuts.cpp (goodie huts, dungeons),
// WorldMapImageWildlands.cpp (wildlands, stamps, world props),
// WorldMapImageImprovements.cpp (cities and improvements).
//
// Threads: the game thread.
class CWorldMapImage final
{
public:
    // Borrowed: the caller keeps the world alive while this is used.
    explicit CWorldMapImage(CWorld& world) : m_World(world) {}

    // ---- Applying ----
    // The world map's forest and swamp on the tile destroyed; unless
    // terrainOnly, its other objects of every kind but the river too.
    void ClearWorldTile(int32_t x, int32_t y, bool terrainOnly);
    // The tile received the swamp terrain: its terrain objects are rebuilt.
    void RebuildTerrainObjects(int32_t x, int32_t y);
    // 0 when no wildlands type of that name exists.
    int32_t CreateWildlands(const std::string& typeName, int32_t x, int32_t y, float rotationRadians);
    void CreateForest(int32_t x, int32_t y, CForestType* type, const SMapFileForest& record, bool tactical);
    void CreateSwamp(int32_t x, int32_t y, CForestType* type, const SMapFileForest& record);
    // Map objects of kinds 0 shard, 1 dungeon, 3 resource hoard and 4 world
    // prop, each handed to its own creation below; a record whose type is
    // unknown is skipped.
    void CreateMapObject(const SMapFileObject& record, int32_t x, int32_t y, bool tactical);
    // A goodie hut (kinds 2, 5 and 6); value1 and value2 are kept on the hut.
    void CreateGoodieHut(const std::string& typeName, const std::string& name, int32_t x, int32_t y, int32_t owner,
                         bool tactical, int32_t value1, int32_t value2);
    void CreateResourceHoard(const std::string& typeName, int32_t x, int32_t y, int32_t owner);
    // (Cities, improvements, NPC and creature spawns go to the world's
    // map-start lists directly.)

    // ---- Placing map stamps ----
    // An object a stamp carries, at its new world position (x, y on the
    // ground, z as stored) turned by the stamp's rotation.
    void CreateObjectFromParams(const CGameObjectCreationParams& params, float x, float y, float z,
                                float rotationRadians);

    // ---- Definitions ----
    // These need no world.
    // 1 and the hut type of that name, else 0.
    static int32_t FindGoodieHutType(const std::string& name, SMapGoodieHutTypeInfo& info);
    static void GetGoodieHutTypes(std::vector<SMapGoodieHutTypeInfo>& types);
    // Resource types and their "Rarity", in list order.
    static void GetResourceTypes(std::vector<std::string>& names, std::vector<float>& rarities);
    // WorldMapImageSpawns.cpp: the unit types a random spawn may take, the
    // quests of the map's quest spawns and the minor factions.
    // Unit types with "IsNPC" set.
    static void GetNPCCandidates(std::vector<SMapSpawnCandidate>& candidates);
    // Unit types that may spawn as wild creatures.
    static void GetCreatureCandidates(std::vector<SMapSpawnCandidate>& candidates);
    // 1 and the quest's own level when a quest of that name exists.
    static int32_t FindQuest(const std::string& name, int32_t& level);
    // A quest drawn at random for the level; empty when none.
    static std::string DrawRandomQuest(int32_t level);
    // The internal names of the minor factions.
    static void GetMinorFactionNames(std::vector<std::string>& names);

    // ---- Capturing ----
    // 1 and the record (position, name, type name, value, float) of the
    // tile's forest, 2 of its swamp, else 0.
    int32_t GetTerrainObjectAt(int32_t x, int32_t y, SMapFileForest& record) const;
    // Adds the world's cities, improvements, world props, shards, dungeons,
    // resource hoards and goodie huts to the image, in that order.
    void CaptureMapObjects(CMapSaver& image) const;

private:
    void CreateShard(const SMapFileObject& record, int32_t x, int32_t y);
    void CreateDungeon(const SMapFileObject& record, int32_t x, int32_t y);
    void CreateHoard(const SMapFileObject& record, int32_t x, int32_t y);
    void CreateProp(const SMapFileObject& record, int32_t x, int32_t y, bool tactical);

    void CaptureCitiesAndImprovements(CMapSaver& image) const;
    void CaptureWorldProps(CMapSaver& image) const;
    void CaptureShards(CMapSaver& image) const;
    void CaptureDungeons(CMapSaver& image) const;
    void CaptureResourceHoards(CMapSaver& image) const;
    void CaptureGoodieHuts(CMapSaver& image) const;

    CWorld& m_World;
};
