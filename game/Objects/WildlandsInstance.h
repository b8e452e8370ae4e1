#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CBasicGameObject;
class CMiniCutSceneData;
class CSaveArchive;
class CWildlandsTileObject;
class CWildlandsType;

// A wildlands area read from a saved record, not yet part of the world: what
// the check pass of loading validates and the apply pass adopts. The tile
// objects are made but not filed; one reference each.
struct SWildlandsRecord
{
    SWildlandsRecord() = default;
    SWildlandsRecord(const SWildlandsRecord&) = delete;
    SWildlandsRecord& operator=(const SWildlandsRecord&) = delete;
    // Releases the tiles it still holds.
    ~SWildlandsRecord();

    int32_t areaID = -1;
    int32_t conquered = 0;
    int32_t originX = -1;
    int32_t originY = -1;
    int32_t minX = -1;
    int32_t maxX = -1;
    int32_t minY = -1;
    int32_t maxY = -1;
    std::string typeName;
    std::vector<int32_t> visitors;
    int32_t tileCount = 0;
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<CWildlandsTileObject*> tiles;
};

// One placed wildlands area: a patch of map tiles stamped from its type's
// map stamp, marked tile by tile with wildlands tile objects, claimed for
// the wildlands player, holding the creatures and huts that stand on it,
// until a player meets its type's conquer condition. Clearing turns its
// land into farmland or rugged land, gives up the claim, plays an effect
// and takes it off the main screen's list.
//
// The world owns the areas (CWorld::WildlandsInstances, one reference
// each) and gives each its id. Objects listed hold one reference each; the
// grid and Tiles share the area's one reference on each tile object.
//
// Threads: the game thread.
class CWildlandsInstance : public CCoreRefCount
{
public:
    // The largest stamp side an area takes from a stamp or a saved record.
    static constexpr int32_t MAX_GRID_SIDE = 256;
    // The influence kind of the wildlands player's own claim.
    static constexpr int32_t CLAIM_INFLUENCE_KIND = -1;

    // An empty area, to be filled by Load.
    CWildlandsInstance();
    // At the origin, with a reference on the type; no tiles yet.
    CWildlandsInstance(CWildlandsType* type, int32_t originX, int32_t originY, int32_t areaID);
    // Takes every tile off the world and releases it; releases the objects.
    ~CWildlandsInstance() override;
    CWildlandsInstance(const CWildlandsInstance&) = delete;
    CWildlandsInstance& operator=(const CWildlandsInstance&) = delete;

    // Lays the area out over its type's stamp placed at the origin (the
    // stamp's width and height are the grid's, the stamp tiles' local
    // positions its cells). With applyStamp the stamp is first put on the
    // world map there; without it the caller has placed it. Stamp tiles
    // outside the grid, on a cell taken already or off the map are skipped
    // with a "WARNING: "; a stamp with a side above MAX_GRID_SIDE gives no
    // tiles. Returns the number of tiles made.
    int32_t BuildFromStamp(int32_t centred, float rotation, bool applyStamp);

    // A null object, or one held already, is ignored; a unit gets the
    // area's id when the type's condition is about creatures.
    void AddObject(CBasicGameObject* object);
    // Gathers again the wildlands player's units and the other map objects
    // standing on the area's tiles.
    void RecollectObjects();
    // Releases the destroyed objects; returns how many went.
    int32_t PurgeDestroyedObjects();
    // Tests the type's condition for the player; the first time it holds the
    // area is cleared (see the .cpp). Returns whether it is conquered.
    int32_t CheckConquered(int32_t playerIndex);
    // Claims (withdraw 0) or gives up (1) the area's tiles for the wildlands
    // player. The claim is counted: a second claim and a withdrawal without
    // a claim do nothing, so the absolute amounts always cancel. Nothing for
    // a conquered area.
    void ApplyTerritory(int32_t withdraw);
    // The territory grid forgot every influence: the claim is gone.
    void ForgetTerritoryClaim() { m_TerritoryClaims = 0; }
    int32_t GetTerritoryClaims() const { return m_TerritoryClaims; }
    void ReserveTiles(int32_t radius) const;
    // A land tile of the area with nothing on it, rows from a random start;
    // 1 and the tile, or 0 and (-1, -1).
    int32_t FindRandomFreeTile(int32_t& x, int32_t& y) const;
    // Inside the bounding box and a tile of the area.
    int32_t ContainsTile(int32_t x, int32_t y) const;
    int32_t HasVisitor(int32_t playerIndex) const;
    void AddVisitor(int32_t playerIndex);

    int32_t GetID() const { return m_AreaID; }
    int32_t IsOrigin(int32_t x, int32_t y) const { return x == m_OriginX && y == m_OriginY ? 1 : 0; }
    int32_t IsConquered() const { return m_Conquered; }
    // The type's; CONQUER_NONE without a type.
    int32_t GetConquerCondition() const;
    // With a reference; null without type or cut-scene.
    CMiniCutSceneData* GetMiniCutScene() const;
    // The type's texts; null without a type.
    const char* GetConquerConditionDescription() const;
    const char* GetImage() const;
    const char* GetTacticalMap() const;
    // Borrowed.
    CWildlandsType* PeekType() const { return m_Type; }
    const std::list<CWildlandsTileObject*>& GetTiles() const { return m_Tiles; }
    const std::vector<CBasicGameObject*>& GetObjects() const { return m_Objects; }
    int32_t GetRows() const { return m_Rows; }
    int32_t GetColumns() const { return m_Columns; }
    void GetBounds(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY) const;
    // The tile object of a grid cell, borrowed; null outside the grid.
    CWildlandsTileObject* GetGridTile(int32_t row, int32_t column) const;

    // The area's record (id, state, box, type name, visitors, sizes, then
    // every tile's record row by row). 1 when written.
    int Save(CSaveArchive* archive) const;
    // Reads a record whole and checks it: counts against the bytes left,
    // sizes against MAX_GRID_SIDE, every tile's cell inside the grid and
    // free. 0 with an "ERROR: " line for a damaged or hostile record.
    static int ReadRecord(CSaveArchive* archive, SWildlandsRecord& record);
    // Takes a record read by ReadRecord: finds the type by name, files the
    // tiles with the world's sector mapper. An area whose type is not found
    // keeps no type and is never conquered.
    void Adopt(SWildlandsRecord& record);
    // ReadRecord, then Adopt.
    int Load(CSaveArchive* archive);

private:
    void SetType(CWildlandsType* type);
    void ReleaseObjects();
    void ReleaseTiles();
    void AllocateGrid(int32_t rows, int32_t columns);
    void FileTile(CWildlandsTileObject* tile);
    bool TestCondition() const;
    void Clear(int32_t playerIndex);
    bool IsCreatureCondition() const;

    int32_t m_OriginX = -1;
    int32_t m_OriginY = -1;
    int32_t m_MinX = -1;
    int32_t m_MaxX = -1;
    int32_t m_MinY = -1;
    int32_t m_MaxY = -1;
    CWildlandsType* m_Type = nullptr;   // one reference
    std::vector<int32_t> m_Visitors;
    std::vector<CBasicGameObject*> m_Objects;   // one reference each
    std::list<CWildlandsTileObject*> m_Tiles;   // borrowed from the grid
    std::vector<CWildlandsTileObject*> m_Grid;  // rows x columns, row major; one reference each
    int32_t m_TileCount = 0;
    int32_t m_Rows = 0;
    int32_t m_Columns = 0;
    int32_t m_AreaID = -1;
    int32_t m_Conquered = 0;
    uint32_t m_GuardianHash = 0;
    int32_t m_TerritoryClaims = 0;
};

// A cursor over the world's areas, for the main screen's list.
class CWildlandsIterator
{
public:
    void Init(const std::list<CWildlandsInstance*>& areas);
    bool IsAtEnd() const { return m_List == nullptr || m_Current == m_List->end(); }
    // The current area (borrowed), or null at the end; then moves on.
    CWildlandsInstance* Next();

private:
    const std::list<CWildlandsInstance*>* m_List = nullptr;
    std::list<CWildlandsInstance*>::const_iterator m_Current;
};
