#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Map/MapTypeStyleData.h"

#include <cstdint>
#include <string>
#include <vector>

class CSaveArchive;

// One size of world ("MapType"): its width and height in sectors, margins,
// seed spawns of each size, neutral cities and wildlands, players, water
// range and research rate, and its styles ("MapStyle" children). All map
// types live in the definition registry's "MapType" list, which creates,
// finds, saves, loads and deletes them; the free functions below look them
// up. After loading, ClassifyMapTypes gives each its size class.
//
// A definition kept alive and deleted by its list. It holds a reference on
// each of its styles.
//
// Threads: created and filled by the loading threads through the registry's
// list (under its lock), read-only once loading has finished.
class CMapType : public CDataDefObject
{
public:
    // The definition type id of "MapStyle", the only child a map type takes.
    static constexpr int32_t MAP_STYLE_TYPE_ID = 97;

    CMapType();
    ~CMapType() override;

    // After the base: the map type's values and its styles (see the .cpp);
    // fields added in later archive versions are read only from those.
    // 1 when the whole form was read; on 0 the map type is unchanged.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // The style of that internal name (name hash), with a reference; null
    // for another tag.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Accepts only a map style; one already held is not held twice.
    int AddChild(CDataDefObject* child) override;
    // "MapStyle": AddStyle. Null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The 20 element names of the tag index, matched exactly. 0 for others.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override { return E_FAIL; }
    // Back to the starting values; the styles are released.
    void ClearData() override;

    // A new style with the map type's water range, appended, with one
    // reference for the caller.
    CMapTypeStyleData* AddStyle(const char* internalName);
    // Each with a reference added for the caller; null when none matches.
    CMapTypeStyleData* GetStyleByIndex(size_t index) const;
    CMapTypeStyleData* GetStyleByName(const char* internalName) const;
    // Compared without regard to case.
    CMapTypeStyleData* GetStyleByDisplayName(const char* displayName) const;
    size_t GetStyleCount() const { return m_Styles.size(); }
    void ReleaseStyles() { m_Styles.clear(); }

    int32_t GetSectorWidth() const { return m_Values.sectorWidth; }
    int32_t GetSectorHeight() const { return m_Values.sectorHeight; }
    // -1 until ClassifyMapTypes; 0 (smaller than "TinyMaps") to 5 (larger
    // than "LargeMaps"); tactical battle maps stay -1.
    int32_t GetSizeClass() const { return m_Values.sizeClass; }
    void SetSizeClass(int32_t sizeClass) { m_Values.sizeClass = sizeClass; }
    float GetSectorMarginWidth() const { return m_Values.sectorMarginWidth; }
    float GetSectorMarginHeight() const { return m_Values.sectorMarginHeight; }
    float GetWaterPercentageMin() const { return m_Values.waterPercentageMin; }
    float GetWaterPercentageMax() const { return m_Values.waterPercentageMax; }
    int32_t GetIslandSeedSpawns() const { return m_Values.islandSeedSpawns; }
    int32_t GetTinySeedSpawns() const { return m_Values.tinySeedSpawns; }
    int32_t GetSmallSeedSpawns() const { return m_Values.smallSeedSpawns; }
    int32_t GetMediumSeedSpawns() const { return m_Values.mediumSeedSpawns; }
    int32_t GetLargeSeedSpawns() const { return m_Values.largeSeedSpawns; }
    int32_t GetHugeSeedSpawns() const { return m_Values.hugeSeedSpawns; }
    const std::string& GetDisplayName() const { return m_Values.displayName; }
    int32_t GetBaseNumNeutralCities() const { return m_Values.baseNumNeutralCities; }
    int32_t IsTacticalBattle() const { return m_Values.tacticalBattle; }
    int32_t IsAvailableInMultiplayer() const { return m_Values.availableInMultiplayer; }
    int32_t GetMaxSupportedPlayers() const { return m_Values.maxSupportedPlayers; }
    int32_t GetDefaultSupportedPlayers() const { return m_Values.defaultSupportedPlayers; }
    int32_t GetNumWildlands() const { return m_Values.numWildlands; }
    float GetResearchRateMultiplier() const { return m_Values.researchRateMultiplier; }

private:
    struct SValues
    {
        int32_t sectorWidth = 0;
        int32_t sectorHeight = 0;
        int32_t sizeClass = -1;
        float sectorMarginWidth = 1.0f;
        float sectorMarginHeight = 1.0f;
        float waterPercentageMin = 0.0f;
        float waterPercentageMax = 0.0f;
        int32_t islandSeedSpawns = 0;
        int32_t tinySeedSpawns = 0;
        int32_t smallSeedSpawns = 0;
        int32_t mediumSeedSpawns = 0;
        int32_t largeSeedSpawns = 0;
        int32_t hugeSeedSpawns = 0;
        std::string displayName;
        int32_t baseNumNeutralCities = 0;
        int32_t tacticalBattle = 0;
        int32_t availableInMultiplayer = 0;
        int32_t maxSupportedPlayers = -1;
        int32_t defaultSupportedPlayers = 2;
        int32_t numWildlands = 0;
        float researchRateMultiplier = 1.0f;
    };

    SValues m_Values;
    std::vector<SmartPtr<CMapTypeStyleData>> m_Styles;
};

// The process-wide index of the map type's 20 element names. Built once;
// called while the definition type registry is set up.
void BuildMapTypeTagIndex();

// The map type of that internal name from the registry's list (a second
// element of one name reaches the same definition), or a new one. One
// reference for the caller; null before the registry is set up.
CMapType* FindOrCreateMapType(const char* internalName);
size_t GetNumMapTypes();
// Each with a reference added for the caller; null when none matches.
CMapType* GetMapTypeByIndex(size_t index);
// Exact comparison; null for a null name.
CMapType* FindMapTypeByName(const char* internalName);
// Exact comparison.
CMapType* FindMapTypeByDisplayName(const char* displayName);
// -1 when absent.
int32_t GetMapTypeIndexByDisplayName(const char* displayName);

// Runs every map type's end-of-load step, then gives each map type that is
// not a tactical battle map its size class from the areas of "TinyMaps",
// "SmallMaps", "MediumMaps" and "LargeMaps". Without all four, no map type
// is classified.
void ClassifyMapTypes();
// The list's block of the all-definitions stream. 1 when done.
int SaveAllMapTypes(CSaveArchive& archive);
int LoadAllMapTypes(CSaveArchive& archive);
// Each map type releases and empties its styles.
void ReleaseAllMapTypeStyles();
// Deletes every map type and empties the list.
void DeleteAllMapTypes();
