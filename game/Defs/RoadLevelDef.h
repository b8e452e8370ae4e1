#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>

class CSaveArchive;
class IDataDefTypeList;

// One grade of road (XML element "RoadLevelDef", type id 90): its number,
// name, texture, trade multiplier, city-tile bonus and the cycles a road
// needs to grow into it. Roads are known by their level number; cities, the
// main screen and the terrain graphics ask for a level's definition.
//
// Threads: filled by one loading thread, then read only.
class CRoadLevelDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "RoadLevelDef";
    static constexpr int32_t TYPE_ID = 90;

    CRoadLevelDef();
    ~CRoadLevelDef() override;

    // After the base: DisplayName, Texture (strings), RoadLevel,
    // CyclesToReachLevel (int32, kept as read), TradeMultiplier,
    // CityTileMultiplierBonus (float32). 1 when read whole; 0 for a null
    // archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // The six tags in any letter case; 0 for any other.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Back to the constructed values.
    void ClearData() override;

    // Values below 1 are stored as 1.
    void SetCyclesToReachLevel(int32_t cycles);

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetTexture() const { return m_Texture; }
    // Compared as unsigned by the level queries: -1 is the highest level.
    uint32_t GetRoadLevel() const { return uint32_t(m_RoadLevel); }
    int32_t GetCyclesToReachLevel() const { return m_CyclesToReachLevel; }
    float GetTradeMultiplier() const { return m_TradeMultiplier; }
    float GetCityTileMultiplierBonus() const { return m_CityTileMultiplierBonus; }

private:
    std::string m_DisplayName;
    int32_t m_RoadLevel = 0;
    std::string m_Texture;
    float m_TradeMultiplier = 1.0f;
    float m_CityTileMultiplierBonus = 0.0f;
    int32_t m_CyclesToReachLevel = 1;
};

// The list of road levels; one reference held on each. Several definitions
// may carry one level: the first in list order answers. Functions returning
// a definition add a reference for the caller. Threads: every function
// locks.

// A new definition appended (the registry names it); null, logged, when out
// of memory.
CRoadLevelDef* CreateRoadLevelDef();
CRoadLevelDef* FindRoadLevelDef(uint32_t level);
// The internal name of that level's definition, borrowed; null when none.
const char* GetRoadLevelDefName(uint32_t level);
int32_t HasRoadLevel(uint32_t level);
// The definition of the smallest level at least the given one; a level of
// all bits set is never the answer. Null when none.
CRoadLevelDef* FindNextRoadLevelDef(uint32_t level);
// 0 for an empty list.
uint32_t GetMaxRoadLevel();
void SaveAllRoadLevelDefs(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's definitions dropped again.
int LoadAllRoadLevelDefs(CSaveArchive* archive);
void ResetRoadLevelDefs();
void DeleteAllRoadLevelDefs();

// A forwarder to the list for the definition registry (tag "RoadLevelDef").
std::unique_ptr<IDataDefTypeList> CreateRoadLevelDefList();
