#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CDataLinker;
class CEncounterDef;
class CTreasureDef;

// One room of a dungeon type (XML element "Room", type id 66, a child of
// "DungeonType"): its ID, level range, exploration cost, links to other
// rooms, treasures and encounters. The dungeon type owns it; placed rooms
// (CDungeonRoom) hold references to it.
//
// Threads: filled by one loading thread, then read only.
class CDungeonRoomDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "Room";
    static constexpr int32_t TYPE_ID = 66;

    CDungeonRoomDef();
    ~CDungeonRoomDef() override;
    CDungeonRoomDef(const CDungeonRoomDef&) = delete;
    CDungeonRoomDef& operator=(const CDungeonRoomDef&) = delete;

    // The base form; Name; ID, LvlBase, LvlHi, ExplorationCost (int32);
    // links, treasures, encounters (each an int32 count and records). Load
    // resets first; 1 when read whole.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // By type id: 67 a link, 68 a treasure, 69 an encounter (each of its
    // class), with a reference; 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // "Link", "Treasure", "Encounter" (any case); else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "Name", "ID", "LvlBase", "LvlHi", "ExplorationCost", any case.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Clear(); }

    // Name empty, the numbers -1, the children released.
    void Clear();

    // LvlBase when LvlHi is -1; else LvlBase + CrtRand() mod (LvlHi -
    // LvlBase). An empty or inverted range (LvlHi at most LvlBase) gives
    // LvlBase.
    int32_t RollLevel() const;
    // LvlHi is set and not above LvlBase: the level range is empty.
    bool HasEmptyLevelRange() const;

    const std::string& GetName() const { return m_Name; }
    int32_t GetID() const { return m_ID; }
    int32_t GetLvlBase() const { return m_LvlBase; }
    int32_t GetLvlHi() const { return m_LvlHi; }
    int32_t GetExplorationCost() const { return m_ExplorationCost; }
    int32_t GetLinkCount() const { return int32_t(m_Links.size()); }
    // Borrowed (no reference added); null outside the list.
    CDataLinker* GetLink(int32_t index) const;
    int32_t GetTreasureCount() const { return int32_t(m_Treasures.size()); }
    int32_t GetEncounterCount() const { return int32_t(m_Encounters.size()); }
    // With a reference for the caller; null outside the list.
    CEncounterDef* GetEncounter(int32_t index) const;

private:
    std::string m_Name;
    int32_t m_ID = -1;
    int32_t m_LvlBase = -1;
    int32_t m_LvlHi = -1;   // exclusive upper bound; -1 none
    int32_t m_ExplorationCost = -1;
    std::vector<CDataLinker*> m_Links;           // one reference each, owned
    std::vector<CTreasureDef*> m_Treasures;      // one reference each, owned
    std::vector<CEncounterDef*> m_Encounters;    // one reference each, owned
};
