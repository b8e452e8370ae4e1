#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/Map/MapTileRiverInfo.h"
#include "game/Map/MapTileRoadInfo.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class COrvaneGameModifier;
class COrvaneGameModifierInstance;
class CSaveArchive;
class CTerrainType;
class CXMLFileCreator;

namespace pugi {
class xml_node;
}

// One cell of the map grid (CMapData), and the tile record of a map stamp:
// the tile's terrain (type and the sub-terrain under a feature terrain), its
// height, the ids the map analysis gives it (continent, water body, tile
// group, choke-point status), its road and river, and a few values the map
// generator and the editors keep on it.
//
// A tile is a definition (tag "MapTile") and so reference counted; the grid
// holds one reference on each of its tiles. Tiles travel in saved games in
// the binary form of Load/Save and in map stamps as XML elements.
//
// Terrain categories (of the terrain type; -1 without one): 0 Land, 1 Water,
// 2 Mountain, 3 Forest, 4 Beach, 5 Cliff, 6 City, 7 Coastal, 8 Chasm,
// 9 ChasmEdge. The category is not the terrain type's index in the terrain
// type list; both are offered.
//
// Game modifiers: the instances in effect on the tile travel in the binary
// form. The "GameModifier" definitions read as child elements wait on the
// tile until OnEndLoadData turns each into an instance; the XML form writes
// the definitions of pending ones and of every instance.
//
// Threads: changed on the game thread only; no lock. The terrain type and
// sub-type are atomic, as the computer players' threads read them.
class CMapTileInfo : public CDataDefObject
{
public:
    static constexpr const char* TAG = "MapTile";
    static constexpr int32_t TYPE_ID = 38;
    // The first archive version that carries PossibleChokePointStatus.
    static constexpr int32_t VERSION_CHOKE_POINT_STATUS = 175;

    CMapTileInfo();
    // A copy for pasting a tile elsewhere: a fresh definition base (neither
    // the source's name nor its header) and no owner stamp; the values from
    // DistanceFromSpawnPoint through PossibleChokePointStatus (the water-body
    // id included), both terrain references and names, Environment, the
    // spare word, Blocked, the modifier instances (the same ones, a
    // reference added) and the pending definitions are copied. A road
    // comes over with its road type but an empty adjacency mask, a river as
    // an empty record; LocalX and LocalY stay unset (-1).
    CMapTileInfo(const CMapTileInfo& source);
    CMapTileInfo& operator=(const CMapTileInfo&) = delete;
    ~CMapTileInfo() override;

    // Binary form (see the .cpp for the order). Load: 1 when the whole form
    // was read; 0 for a null archive, a read past the end or a refused
    // modifier instance (logged). On 0 the caller drops the tile. Terrain
    // references are resolved from the stored names.
    int Load(CSaveArchive* archive) override;
    // 1 when written, 0 for a null archive.
    int Save(CSaveArchive* archive) override;

    // Null: a tile owns no named children.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Takes a game-modifier definition (type id 3) with a reference as a
    // pending one; 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // A new game-modifier definition named name, one reference for the
    // caller; null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The XML tags of the tile; 1 for a known tag, 0 for an unknown one.
    int SetField(const char* name, const char* value) override;
    // Resolves the terrain names read from XML to terrain types (a name the
    // terrain type list does not know leaves the reference null) and turns
    // the pending definitions into instances. Returns 1.
    int OnEndLoadData() override;
    // A tile is written into its map or stamp, never as a file of its own.
    HRESULT WriteXML(const char* path, int flag) override;
    // Adds the tile's attribute and elements to node (see the .cpp). Returns 0.
    int WriteXMLElement(CXMLFileCreator* writer, pugi::xml_node node) const;

    // Owner stamp: the map stamp whose tile set holds this tile (null for
    // tiles of the grid). A reference is held on it.
    void SetOwnerStamp(CDataDefObject* stamp);
    CDataDefObject* GetOwnerStamp() const { return m_OwnerStamp; }

    void SetDistanceFromSpawnPoint(float distance) { m_DistanceFromSpawnPoint = distance; }
    float GetDistanceFromSpawnPoint() const { return m_DistanceFromSpawnPoint; }
    void SetDirectionToSpawnPoint(int32_t direction) { m_DirectionToSpawnPoint = direction; }
    int32_t GetDirectionToSpawnPoint() const { return m_DirectionToSpawnPoint; }
    void SetNameIndex(int32_t index) { m_NameIndex = index; }
    int32_t GetNameIndex() const { return m_NameIndex; }
    void SetMark() { m_Mark = 1; }
    void ClearMark() { m_Mark = 0; }
    int32_t IsMarked() const { return m_Mark; }
    void SetExtraData(int32_t value) { m_ExtraData = value; }
    int32_t GetExtraData() const { return m_ExtraData; }
    void SetHeight(float height) { m_Height = height; }
    float GetHeight() const { return m_Height; }
    void SetContinentID(int32_t id) { m_ContinentID = id; }
    int32_t GetContinentID() const { return m_ContinentID; }
    void SetWaterBodyID(int32_t id) { m_WaterBodyID = id; }
    int32_t GetWaterBodyID() const { return m_WaterBodyID; }
    void SetGeographicalID(int32_t id) { m_GeographicalID = id; }
    int32_t GetGeographicalID() const { return m_GeographicalID; }
    void SetGroupFlag(int32_t group) { m_GroupFlag = group; }
    int32_t GetGroupFlag() const { return m_GroupFlag; }
    // 0 not computed, 1 a possible choke point, 2 not a choke point.
    void SetPossibleChokePointStatus(int32_t status) { m_PossibleChokePointStatus = status; }
    int32_t GetPossibleChokePointStatus() const { return m_PossibleChokePointStatus; }
    void SetEnvironment(int32_t environment) { m_Environment = environment; }
    // 0 barren, 1 dead, 2 grassland.
    int32_t GetEnvironment() const { return m_Environment; }
    // The tile's own grid coordinates, -1 until whoever places it sets them.
    void SetLocalX(int32_t x) { m_LocalX = x; }
    void SetLocalY(int32_t y) { m_LocalY = y; }
    int32_t GetLocalX() const { return m_LocalX; }
    int32_t GetLocalY() const { return m_LocalY; }
    void SetBlocked(int32_t blocked) { m_Blocked = blocked != 0 ? 1 : 0; }
    int32_t IsBlocked() const { return m_Blocked; }
    int32_t GetSpareWord() const { return m_SpareWord; }

    // Terrain. The getters of types add a reference for the caller.
    CTerrainType* GetTerrainType() const;
    CTerrainType* GetTerrainSubType() const;
    // Borrowed: valid while the tile holds the type.
    CTerrainType* PeekTerrainType() const { return m_TerrainType; }
    CTerrainType* PeekTerrainSubType() const { return m_TerrainSubType; }
    // The index in the terrain type list, -1 without the type.
    int32_t GetTerrainTypeIndex() const;
    int32_t GetTerrainSubTypeIndex() const;
    // The type's category id / "SuperCategory", -1 without the type.
    int32_t GetTerrainCategory() const;
    int32_t GetTerrainSuperCategory() const;
    // With the feature-terrain rule: a feature terrain laid over a base
    // terrain of its category (or of its "SuperCategory") keeps that base as
    // the sub-terrain. A null type clears the reference but keeps the name.
    void SetTerrainType(CTerrainType* type);
    // Nothing for null or a feature terrain.
    void SetTerrainSubType(CTerrainType* type);
    // Both at once, without the feature-terrain rule; a null argument clears
    // that reference but keeps its stored name.
    void SetTerrainTypes(CTerrainType* type, CTerrainType* subType);
    // The stored name, authoritative until the end of loading resolves it.
    void SetTerrainTypeName(const char* name);
    const std::string& GetTerrainTypeName() const { return m_TerrainTypeName; }
    const std::string& GetSubTerrainName() const { return m_SubTerrainName; }

    // Road. Without a road record the getters answer 0 (-1 for the road type)
    // and the setters do nothing.
    void CreateRoad();
    void RemoveRoad();
    int32_t HasRoad() const { return m_Road != nullptr ? 1 : 0; }
    // ORs value << n into the mask for n 0 to 7; larger n are ignored.
    void SetAdjacentRoadBit(int32_t n, int32_t value);
    // The whole mask at once; nothing without a road.
    void SetAdjacentRoadMask(uint32_t mask);
    uint32_t GetAdjacentRoadMask() const { return m_Road != nullptr ? m_Road->m_AdjacentRoadMask : 0; }
    // The mask ANDed with bit n for n below 8; 0 otherwise.
    uint32_t IsAdjacentRoadBitSet(int32_t n) const;
    void SetRoadType(int32_t roadType);
    int32_t GetRoadType() const;
    // Borrowed, null without a road.
    const SMapTileRoadInfo* GetRoad() const { return m_Road.get(); }

    // River. Without a river record the getters answer -1 (HasRiver 0).
    void CreateRiver();
    void RemoveRiver();
    int32_t HasRiver() const { return m_River != nullptr ? 1 : 0; }
    // Creates the record when missing unless id is -1, then stores id.
    void SetRiverID(int32_t id);
    int32_t GetRiverID() const;
    // Sides 0 to 3 (N, W, S, E); see CMapTileRiverInfo.
    void SetRiverSide(int32_t side, int32_t value);
    int32_t GetRiverSide(int32_t side) const;
    // Borrowed, null without a river.
    const CMapTileRiverInfo* GetRiver() const { return m_River.get(); }

    // Game-modifier instances in effect on the tile, in the order added;
    // the list holds one reference on each.
    void AddModifier(COrvaneGameModifierInstance* instance);
    int32_t GetNumModifiers() const { return int32_t(m_ModifierInstances.size()); }
    // With a reference added; null out of range.
    COrvaneGameModifierInstance* GetModifier(int32_t index) const;
    // Removes the first entry that is instance and releases the list's
    // reference; nothing when absent or null.
    void RemoveModifier(COrvaneGameModifierInstance* instance);
    void ClearModifiers();
    // Borrowed: the tile's turn step and its saving walk it.
    std::vector<COrvaneGameModifierInstance*>& GetModifierInstances() { return m_ModifierInstances; }
    // Appends the definition of every instance that changes resources (the
    // yields' category, COrvaneGameModifier::CATEGORY_RESOURCE, 6), in list
    // order, prepared (their calculated values set) and each with a
    // reference for the caller.
    void CollectKind6ModifierDefs(std::vector<COrvaneGameModifier*>& out);

    // Pending game-modifier definitions (read as XML children), in the
    // order added; each holds a reference.
    void AddModifierDef(COrvaneGameModifier* modifier);
    int32_t GetNumModifierDefs() const { return int32_t(m_PendingModifierDefs.size()); }
    // With a reference added; null out of range.
    COrvaneGameModifier* GetModifierDef(int32_t index) const;
    // Removes the first entry that is modifier and releases it.
    void RemoveModifierDef(COrvaneGameModifier* modifier);
    void ClearModifierDefs();

private:
    // The terrain type to use for a tile read from the binary form: by name,
    // else the first of the stored category, else the first type of all.
    static CTerrainType* ResolveLoadedTerrainType(const std::string& name, int32_t category);
    static void ReleaseType(CTerrainType* type);

    CDataDefObject* m_OwnerStamp = nullptr;     // a reference held; null for grid tiles
    float m_DistanceFromSpawnPoint = 0.0f;
    int32_t m_DirectionToSpawnPoint = 0;
    int32_t m_NameIndex = -1;
    int32_t m_Mark = 0;
    int32_t m_ExtraData = -1;
    float m_Height = 0.0f;
    int32_t m_ContinentID = -1;
    int32_t m_WaterBodyID = -1;
    int32_t m_GeographicalID = 0;
    int32_t m_GroupFlag = -1;
    int32_t m_PossibleChokePointStatus = 0;
    int32_t m_LocalX = -1;
    int32_t m_LocalY = -1;
    // A reference held on each. Atomic: the computer players' threads read a
    // tile's terrain while the game thread paints terrain (a city, a spell).
    std::atomic<CTerrainType*> m_TerrainSubType{nullptr};
    std::atomic<CTerrainType*> m_TerrainType{nullptr};
    std::string m_TerrainTypeName;
    std::string m_SubTerrainName;
    int32_t m_Environment = 0;
    int32_t m_SpareWord = 0;                    // carried by copies and the binary form only
    int32_t m_Blocked = 0;
    std::unique_ptr<SMapTileRoadInfo> m_Road;
    std::unique_ptr<CMapTileRiverInfo> m_River;
    std::vector<COrvaneGameModifierInstance*> m_ModifierInstances;   // one reference each
    std::vector<COrvaneGameModifier*> m_PendingModifierDefs;         // one reference each
};

// A new tile for the definition registry (tag "MapTile").
CDataDefObject* CreateMapTileInfoDef();
