#pragma once

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CGameObjectCreationParams;
class CMapRiverData;
class CMapStampPlacement;
class CMapTileInfo;
class CSaveArchive;
class CSectorMapper;
class CWorld;
class CWorldMapImage;
class CXMLFileCreator;

namespace pugi {
class xml_node;
}

// A starting location of a stamp, in the stamp's own tiles; player -1 for a
// free one.
struct SMapStampStart
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t player = -1;
};

// A map stamp ("StampType"): a reusable rectangle of map tiles with its
// rivers, starting locations and the objects standing on it, which the map
// generator and the map editor copy onto a map at a position and a
// rotation. Stamps are definitions kept in the one stamp list
// (MapStampList.h), counted by frequency and style after loading and picked
// at random by the generator.
//
// Ownership: the stamp holds a reference on each tile, object and river; a
// tile holds one back on its owner stamp, so Clear (which the list runs
// before it deletes a stamp) lets the tiles go first.
//
// Threads: filled by one loading thread; placed and edited on the game
// thread.
class CMapStamp : public CDataDefObject
{
public:
    static constexpr const char* TAG = "StampType";
    static constexpr int32_t TYPE_ID = 41;

    // Stamp styles 0 "Generic" .. 8 "Forests".
    static constexpr int32_t STYLE_COUNT = 9;
    // Frequencies 0 .. 5.
    static constexpr int32_t FREQUENCY_COUNT = 6;
    // Kinds.
    static constexpr int32_t KIND_NONE = -1;
    static constexpr int32_t KIND_WILDLANDS = 0;
    static constexpr int32_t KIND_LAND_BRIDGE = 1;

    // Usage rule bits (the bit's value is 1 << its number).
    enum EUsageBit : int32_t
    {
        USAGE_ANY_TERRAIN = 0,
        USAGE_WATER,
        USAGE_LAND,
        USAGE_MOUNTAIN,
        USAGE_FOREST,
        USAGE_BEACH,
        USAGE_CLIFF,
        USAGE_COASTAL,
        USAGE_CHASM,
        USAGE_CHASM_EDGE,
        USAGE_CHECK_PLACEMENT_TILE_ONLY,
        USAGE_CENTER_IN_SPLAT,
        USAGE_EDGE_OF_SPLAT,
        USAGE_MULTIPLE_TERRAIN_CATEGORIES,
        USAGE_CHECK_TERRAIN_SUPER_CATEGORY,
        USAGE_REPLACE_SPLAT,
        USAGE_TINY,
        USAGE_SMALL,
        USAGE_MEDIUM,
        USAGE_LARGE,
        USAGE_STARTING_POINT,
        USAGE_BIT_COUNT
    };

    CMapStamp();
    ~CMapStamp() override;
    CMapStamp(const CMapStamp&) = delete;
    CMapStamp& operator=(const CMapStamp&) = delete;

    // After the base: display name; reserved, is core, frequency, rules;
    // the styles by name; placed count, tile width and height; the tiles,
    // objects and rivers in their own forms; the starting locations; from
    // version 24 on the kind name and text. Load: 1 when read whole; on 0
    // (logged) the stamp is unchanged.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // The held tile ("MapTile"), object ("GameObjectCreationParams") or
    // river ("MapRiverData") of that name (name hash), with a reference.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Files a tile (becoming its owner), an object or a river; one already
    // held is not held twice. 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // A new tile, object or river named name, one reference for the caller.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "DisplayName", "IsCore", "Frequency", "Style", "Rules", "TileWidth",
    // "TileHeight", "StartingLocation", "Wildlands", "LandBridge" (exact).
    // 0 for any other name.
    int SetField(const char* name, const char* value) override;
    // Each tile's and object's end-of-load step, then the objects sorted by
    // the weight of their kind. Returns 1.
    int OnEndLoadData() override;
    // A "StampTypes" file holding this stamp. E_FAIL, the file untouched,
    // when it exists and overwrite is 0, or when it cannot be written.
    HRESULT WriteXML(const char* path, int overwrite) override;
    // Appends the "StampType" element to parent (the root for a null node).
    // Unnamed tiles, rivers and objects are given names first. S_OK, or
    // E_FAIL without a writer.
    HRESULT WriteXMLElement(CXMLFileCreator* writer, pugi::xml_node parent);
    // The clear pass: Clear.
    void ClearData() override { Clear(); }

    // ---- Editing ----
    // Bit numbers 0 .. 20 (EUsageBit); others are ignored. Setting keeps the
    // rules consistent: Any_Terrain drops the nine terrain bits, a terrain
    // bit drops Any_Terrain and (without Multiple_Terrain_Categories) the
    // other terrain bits, centre and edge of splat exclude each other, as do
    // the four sizes. Clearing the last terrain bit brings Any_Terrain back.
    void SetUsageFlag(int32_t bit);
    void ClearUsageFlag(int32_t bit);
    uint32_t GetRules() const { return m_Rules; }
    bool HasUsageFlag(int32_t bit) const;
    // Indices 0 .. 8; any other (-1 included) is ignored.
    void AddStyle(int32_t style);
    bool HasStyle(int32_t style) const { return m_Styles.count(style) != 0; }
    const std::set<int32_t>& GetStyles() const { return m_Styles; }
    // KIND_WILDLANDS or KIND_LAND_BRIDGE with its text; anything else sets none.
    void SetKind(int32_t kind, const char* text);
    int32_t GetKind() const { return m_Kind; }
    const std::string& GetKindText() const { return m_KindText; }
    // Replaces the contents, taking references on tiles, objects and rivers
    // and becoming each tile's owner. 0, the stamp unchanged, for an empty
    // tile list.
    int SetContents(int32_t width, int32_t height, const std::vector<CMapTileInfo*>& tiles,
                    const std::vector<CGameObjectCreationParams*>& objects, const std::vector<CMapRiverData*>& rivers,
                    const std::vector<SMapStampStart>& starts);
    // Lets the tiles, objects and rivers go; width, height and the reserved
    // word become 0.
    void Clear();

    const std::string& GetDisplayName() const { return m_DisplayName; }
    void SetDisplayName(const char* name) { m_DisplayName = name != nullptr ? name : ""; }
    int32_t GetTileWidth() const { return m_TileWidth; }
    int32_t GetTileHeight() const { return m_TileHeight; }
    int32_t GetReserved() const { return m_Reserved; }
    void SetReserved(int32_t reserved) { m_Reserved = reserved; }
    int32_t IsCore() const { return m_IsCore; }
    void SetCore(int32_t core) { m_IsCore = core != 0 ? 1 : 0; }
    int32_t GetFrequency() const { return m_Frequency; }
    void SetFrequency(int32_t frequency) { m_Frequency = frequency; }
    // How many times the stamp was put on the map since the last reset.
    int32_t GetPlacedCount() const { return m_PlacedCount; }
    void SetPlacedCount(int32_t count) { m_PlacedCount = count; }
    size_t GetTileCount() const { return m_Tiles.size(); }
    // Borrowed; null out of range.
    CMapTileInfo* GetTile(size_t index) const;
    size_t GetObjectCount() const { return m_Objects.size(); }
    CGameObjectCreationParams* GetObject(size_t index) const;
    size_t GetRiverCount() const { return m_Rivers.size(); }
    CMapRiverData* GetRiver(size_t index) const;
    const std::vector<SMapStampStart>& GetStartLocations() const { return m_Starts; }

    // ---- Placing ----
    // The map position of one stamp tile through the placement.
    static CGridPoint TransformTilePosition(int32_t localX, int32_t localY, const CMapStampPlacement& placement);
    // The map position of a local position for a placement of this stamp at
    // the target with that rotation and no extra offset.
    CGridPoint TransformPosition(int32_t targetX, int32_t targetY, int32_t centred, float rotation, int32_t localX,
                                 int32_t localY);
    // A placement of this stamp at (x, y) put on the map (Place). sectors may
    // be null; see Place.
    int PlaceOnMap(CWorld* world, CSectorMapper* mapper, int32_t x, int32_t y, int32_t centred, float rotation,
                   std::vector<uint32_t>* sectors, int32_t tactical);
    // Copies the stamp onto the world's grid (the battle grid when tactical)
    // through the placement: tiles, rivers, starting locations and the
    // objects, which go to that world (to the placement sink instead, with
    // the starting locations, while one is installed: MapStampPlacementSink.h);
    // the placement learns the tiles placed
    // and its anchor. With sectors, each sector touched is appended once
    // (column in the low 16 bits, row in the high 16). 1 when placed; 0 with
    // nothing changed for a missing world, grid or mapper, a target off the
    // grid or a stamp without tiles. Game thread only.
    int Place(CWorld* world, CSectorMapper* mapper, CMapStampPlacement& placement, std::vector<uint32_t>* sectors,
              int32_t tactical);

private:
    void PlaceRivers(class CMapData& grid, const CMapStampPlacement& placement) const;
    void PlaceStartLocations(class CMapData& grid, const CMapStampPlacement& placement) const;
    void PlaceObjects(CWorldMapImage& objects, const CSectorMapper& mapper,
                      const CMapStampPlacement& placement) const;
    void ParseStartingLocation(const char* value);
    void SetStyleText(const char* value);

    std::string m_DisplayName;
    int32_t m_TileWidth = 0;
    int32_t m_TileHeight = 0;
    int32_t m_Reserved = 0;        // 1 for every stamp the factory makes or finds
    int32_t m_IsCore = 0;
    int32_t m_Frequency = 0;
    uint32_t m_Rules = 1;          // Any_Terrain
    int32_t m_PlacedCount = 0;
    std::set<int32_t> m_Styles;    // indices 0 .. 8
    int32_t m_Kind = KIND_NONE;
    std::string m_KindText;
    std::vector<SmartPtr<CMapTileInfo>> m_Tiles;
    std::vector<SmartPtr<CGameObjectCreationParams>> m_Objects;
    std::vector<SmartPtr<CMapRiverData>> m_Rivers;
    std::vector<SMapStampStart> m_Starts;
};

// The index of the stamp's element names, built once before loading.
void BuildMapStampTagIndex();
