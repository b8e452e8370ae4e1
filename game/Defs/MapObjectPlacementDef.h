#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CXMLFileCreator;

// The placement rules that every definition of a thing standing on the map
// shares: how rare it is, whether it is unique, how many a player may get,
// which terrains it prefers or is barred from (by terrain name or by
// "Category:<name>"), which tile design it uses on a terrain and which
// tactical map it uses. Never a definition of its own: the base of the
// placeable types (resource types, ...).
//
// Terrain names are resolved to terrain indexes (positions in the terrain
// type list) by OnEndLoadData, which must run only once every definition
// list is full.
//
// Threads: filled by one loading thread, then read only.
class CMapObjectPlacementDef : public CDataDefObject
{
public:
    // Stream versions from which the newer fields are stored.
    static constexpr int32_t VERSION_MIN_DISTANCE = 71;
    static constexpr int32_t VERSION_STARTING_POINT_OBJECT = 73;

    CMapObjectPlacementDef();
    ~CMapObjectPlacementDef() override;
    CMapObjectPlacementDef(const CMapObjectPlacementDef&) = delete;
    CMapObjectPlacementDef& operator=(const CMapObjectPlacementDef&) = delete;

    // The base form, then Unique, IsStartingPointObject (from version 73),
    // Rarity, MinPerPlayer, MaxPerPlayer, MinDistanceFromStartingPoints
    // (from 71), the four name lists, TacticalMap and the tile-design pairs.
    // Load resets first; 1 when read whole, 0 for a null archive or a short
    // or hostile stream (the caller then drops the definition).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // The placement tags (exact case). 0 for a null or empty tag or text, a
    // tag not in the table and a "TileDesignForTerrain" text without ':';
    // a derived class then tries its own tags.
    int SetField(const char* name, const char* value) override;
    // Resolves the terrain names (see the .cpp); always 1. The derived lists
    // are rebuilt, so a second run gives the same result.
    int OnEndLoadData() override;
    // Not written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;

    // Whether the tag is one of the placement tags (exact case).
    static bool IsPlacementTag(const char* tag);

    // Every field to its default, every list emptied.
    void Reset();
    // Empties the lists that repeated elements append to, for a definition
    // whose element is read again.
    void ClearPlacementLists();

    // A negative value is stored as 0.
    void SetRarity(float value);
    // Rarity > CrtRand() % 100: always for 100 and more, never for 0.
    bool RollRarity() const;
    // -1 (no terrain) is never allowed; without restrictions every terrain
    // is; a barred one never; otherwise only a preferred one. So barred
    // terrains without preferred ones allow nothing.
    bool IsTerrainAllowed(int32_t terrainIndex) const;
    bool HasNoTerrainRestriction() const;
    // False for null; true when both index lists are equal.
    bool HasSameTerrainRestrictions(const CMapObjectPlacementDef* other) const;
    bool IsOnlyPreferredTerrain(int32_t terrainIndex) const;
    // Empty for an index beyond the terrain count at the end of loading.
    const char* GetTileDesignForTerrain(uint32_t terrainIndex) const;

    float GetRarity() const { return m_Rarity; }
    int32_t IsUnique() const { return m_Unique; }
    float GetMinPerPlayer() const { return m_MinPerPlayer; }
    float GetMaxPerPlayer() const { return m_MaxPerPlayer; }
    int32_t GetMinDistanceFromStartingPoints() const { return m_MinDistanceFromStartingPoints; }
    // For records of derived types that stored the distance themselves.
    void SetMinDistanceFromStartingPoints(int32_t tiles) { m_MinDistanceFromStartingPoints = tiles; }
    int32_t IsStartingPointObject() const { return m_IsStartingPointObject; }
    const std::string& GetTacticalMap() const { return m_TacticalMap; }
    const std::vector<std::string>& GetPreferredTerrainNames() const { return m_PreferredNames; }
    const std::vector<std::string>& GetBarredTerrainNames() const { return m_BarredNames; }
    // Ascending; may hold -1 when a preferred name resolved to nothing.
    const std::vector<int32_t>& GetPreferredTerrainIndexes() const { return m_PreferredIndexes; }
    const std::vector<int32_t>& GetBarredTerrainIndexes() const { return m_BarredIndexes; }

    // The placement tags under parent in the form SetField reads
    // (MapObjectPlacementDefXML.cpp).
    void WritePlacementXML(CXMLFileCreator& creator, pugi::xml_node parent) const;
    // The placement fields as (name, text) pairs, for comparing two
    // definitions.
    void DescribePlacementFields(std::vector<std::pair<std::string, std::string>>& out) const;

private:
    // The preferred and barred index lists from the four term lists.
    void ResolveTerrainTerms();

    // Keys compared without regard to case.
    struct SNoCaseLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    float m_Rarity = 0.0f;
    int32_t m_Unique = 0;
    float m_MinPerPlayer = 0.0f;
    float m_MaxPerPlayer = 0.0f;
    int32_t m_MinDistanceFromStartingPoints = 0;   // in tiles
    int32_t m_IsStartingPointObject = 0;
    std::vector<std::string> m_PreferredNames;
    std::vector<std::string> m_PreferredCategories;
    std::vector<std::string> m_BarredNames;
    std::vector<std::string> m_BarredCategories;
    std::string m_TacticalMap;
    std::vector<int32_t> m_PreferredIndexes;   // derived
    std::vector<int32_t> m_BarredIndexes;      // derived
    std::map<std::string, std::string, SNoCaseLess> m_TileDesignsByName;
    std::vector<std::pair<int32_t, std::string>> m_TileDesignsByIndex;   // derived: terrain index, design; sorted
};

// While one lives, placement definitions whose four terrain term lists are
// equal resolve them once and share the result: each resolution merges the
// members of every category named, and the data repeats a few rules
// ("Category:Land", barred "Category:Water") over thousands of types, so the
// end of loading paid those members again for each of them. The end-of-load
// steps open one; they change no terrain type while it lives, and a change
// of the terrain list (another generation, count or category) drops what
// was kept all the same. Scopes nest; once the last one ends nothing kept
// is used again.
//
// Threads: any thread. Each thread keeps the results it worked out itself,
// so look-ups take no lock; a thread drops what it kept when a later scope
// finds it (the thread ending the last scope drops its own at once).
class CPlacementResolutionScope
{
public:
    CPlacementResolutionScope();
    ~CPlacementResolutionScope();
    CPlacementResolutionScope(const CPlacementResolutionScope&) = delete;
    CPlacementResolutionScope& operator=(const CPlacementResolutionScope&) = delete;
};

// Fills the placement tag table once; the registry calls it before any
// loading thread runs. SetField finds no tag before it ran.
void BuildMapObjectPlacementDefTagTable();
