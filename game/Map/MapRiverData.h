#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <vector>

class CSaveArchive;
class CXMLFileCreator;

namespace pugi {
class xml_node;
}

// A point of a river's course, in tile coordinates.
struct SRiverTile
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
};

// One river of a map or map stamp (XML element "MapRiverData"): an id, an
// environment code and the tiles it runs through, from its source to its
// mouth. Its owners (the map grid, map images, stamps) hold it with
// references; no list of this class exists.
//
// Threads: game thread only.
class CMapRiverData : public CDataDefObject
{
public:
    static constexpr const char* TAG = "MapRiverData";
    static constexpr int32_t TYPE_ID = 40;

    CMapRiverData();
    ~CMapRiverData() override;

    // Record (no definition base): RiverID, Environment, tile count (int32),
    // then per tile x and y (float32). Load appends the tiles as read. 1 when
    // the whole record was read; 0 for a null archive or a read past the end
    // (the tiles are then unchanged).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "RiverID", "Environment" (integers) and "Tile" ("x,y"), exact case;
    // 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    // Nothing to resolve; answers 0 like the definition it mirrors.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // "InternalName", "RiverID", "Environment", then one "Tile" element per
    // tile ("%ld,%ld", truncated). Returns 0.
    int WriteXMLElement(CXMLFileCreator* writer, pugi::xml_node node) const;

    int32_t GetRiverID() const { return m_RiverID; }
    void SetRiverID(int32_t riverID) { m_RiverID = riverID; }
    int32_t GetEnvironment() const { return m_Environment; }
    void SetEnvironment(int32_t environment) { m_Environment = environment; }
    const std::vector<SRiverTile>& GetTiles() const { return m_Tiles; }

    // Appends (x, y) unless a tile with exactly these coordinates is listed.
    void AddTile(int32_t x, int32_t y);
    // Puts (x, y) before the first tile: the course grows at its source.
    void InsertTileAtSource(int32_t x, int32_t y);
    // Appends the points in their order; when the river held tiles before,
    // the list is then sorted by x (values within 0.0001 equal), then y, and
    // exact repeats are removed. Nothing for an empty list or a null river.
    void AppendTiles(const std::vector<SRiverTile>& tiles);
    void MergeRiver(const CMapRiverData* other);
    // Continues the course with the other river's tiles in their order,
    // dropping a tile that repeats the one before it. Joining two rivers end
    // to start uses this: a sorted list would no longer run from source to
    // mouth.
    void AppendCourse(const CMapRiverData* other);
    // Splits at the tile (x, y): null when no tile has these coordinates;
    // the first or last tile is only removed (null); otherwise the tiles
    // after it move to a new river (one reference for the caller, id -1,
    // this river's environment) and the tile itself is dropped.
    CMapRiverData* SplitAtTile(int32_t x, int32_t y);

private:
    void SortAndClean();

    int32_t m_RiverID = -1;
    int32_t m_Environment = -1;
    std::vector<SRiverTile> m_Tiles;
};
