#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CForestType;
class CGameObjectCreationParams;
class CMapSaver;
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

// What applying a map image to the world (and capturing the world into an
// image), and placing a map stamp, asks of the world's objects and of the definitions of the kinds of
// objects that a map places: the world's object lists and its creation
// operations answer through an implementation the world installs once
// those object classes exist. The default does nothing and knows no
// definitions, so only the grid's part of an image is applied: forests,
// swamps, wildlands, map objects, spawns, quests, random resources and
// goodie huts and minor factions are then skipped, as records naming a
// definition that is not found are.
//
// Positions are map tiles (the image's offset already added). Threads: the
// game thread.
class IMapImageWorld
{
public:
    virtual ~IMapImageWorld() = default;

    // ---- Applying ----
    // The world map's forest and swamp on the tile destroyed; unless
    // terrainOnly, its other objects of every kind but the terrain ones too.
    virtual void ClearWorldTile(int32_t x, int32_t y, bool terrainOnly) {}
    // The tile received the swamp terrain: its terrain objects are rebuilt.
    virtual void RebuildTerrainObjects(int32_t x, int32_t y) {}
    // 0 when no wildlands type of that name exists.
    virtual int32_t CreateWildlands(const std::string& typeName, int32_t x, int32_t y, float rotationRadians)
    {
        return 0;
    }
    virtual void CreateForest(int32_t x, int32_t y, CForestType* type, const SMapFileForest& record, bool tactical) {}
    virtual void CreateSwamp(int32_t x, int32_t y, CForestType* type, const SMapFileForest& record) {}
    // Map objects of kinds 0 shard, 1 dungeon, 3 resource hoard and 4 world
    // prop, created as the record says; the implementation finds the type
    // and skips a record whose type is unknown.
    virtual void CreateMapObject(const SMapFileObject& record, int32_t x, int32_t y, bool tactical) {}
    // A goodie hut (kinds 2, 5 and 6); value1 and value2 are kept on the hut.
    virtual void CreateGoodieHut(const std::string& typeName, const std::string& name, int32_t x, int32_t y,
                                 int32_t owner, bool tactical, int32_t value1, int32_t value2) {}
    virtual void CreateResourceHoard(const std::string& typeName, int32_t x, int32_t y, int32_t owner) {}
    // (Cities, improvements, NPC and creature spawns go to the world's
    // map-start lists directly.)
    // The tile is added to the escape tile effect's places.
    virtual void StartEscapeTileEffect(int32_t x, int32_t y) {}
    // ---- Placing map stamps ----
    // An object a stamp carries, at its new world position (x, y on the
    // ground, z as stored) turned by the stamp's rotation; the stamp's size
    // in tiles comes along for objects that cover the stamp.
    virtual void CreateObjectFromParams(const CGameObjectCreationParams& params, float x, float y, float z,
                                        float rotationRadians, int32_t stampWidth, int32_t stampHeight) {}
    // A stamp now covers the rectangle between the two map tiles (corners in
    // any order).
    virtual void OnStampPlaced(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {}

    // ---- Definitions ----
    // 1 and the hut type of that name, else 0.
    virtual int32_t FindGoodieHutType(const std::string& name, SMapGoodieHutTypeInfo& info) const { return 0; }
    virtual void GetGoodieHutTypes(std::vector<SMapGoodieHutTypeInfo>& types) const {}
    // Unit types with "IsNPC" set.
    virtual void GetNPCCandidates(std::vector<SMapSpawnCandidate>& candidates) const {}
    // Unit types that may spawn as wild creatures.
    virtual void GetCreatureCandidates(std::vector<SMapSpawnCandidate>& candidates) const {}
    // Resource types and their "Rarity", in list order.
    virtual void GetResourceTypes(std::vector<std::string>& names, std::vector<float>& rarities) const {}
    // 1 and the quest's own level when a quest of that name exists.
    virtual int32_t FindQuest(const std::string& name, int32_t& level) const { return 0; }
    // A quest drawn at random for the level; empty when none.
    virtual std::string DrawRandomQuest(int32_t level) const { return std::string(); }
    // The internal names of the minor factions.
    virtual void GetMinorFactionNames(std::vector<std::string>& names) const {}

    // ---- Capturing ----
    // 1 and the record (position, name, type name, value, float) of the
    // tile's forest, 2 of its swamp, else 0.
    virtual int32_t GetTerrainObjectAt(int32_t x, int32_t y, SMapFileForest& record) const { return 0; }
    // Adds the world's cities, improvements, world props, shards, dungeons,
    // resource hoards and goodie huts to the image, in the capture order.
    virtual void CaptureMapObjects(CMapSaver& image) const {}
};

// Borrowed: the installer keeps it alive until it installs null, which puts
// the default back.
void SetMapImageWorld(IMapImageWorld* world);
// Never null.
IMapImageWorld& GetMapImageWorld();
