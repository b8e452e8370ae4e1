#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CDungeonRoomDef;
class CEncounterDef;
class CMedallionList;

// A kind of dungeon on the world map (XML element "DungeonType", type id
// 7): its possible names, category, terrain placement, environment, tile
// design, prerequisites, medallions, encounters and rooms, with the ID of
// the room where exploring starts. The list is in DungeonTypeList.h; placed
// rooms are CDungeonRoom.
//
// Threads: filled by one loading thread, then read only.
class CDungeonType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "DungeonType";
    static constexpr int32_t TYPE_ID = 7;

    CDungeonType();
    ~CDungeonType() override;
    CDungeonType(const CDungeonType&) = delete;
    CDungeonType& operator=(const CDungeonType&) = delete;

    // The base form; Description, DungeonCategory, TerrainPlacement,
    // EnvironmentType, TileDesign (texts); Reserved, Rarity,
    // EnvironmentSpread, EntranceID (int32); a medallion flag and list;
    // Names (int32 count and texts); prerequisites, rooms, encounters (each
    // an int32 count and records). Load clears first; 1 when read whole.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // 63 a prerequisite, 66 a room, 69 an encounter (appended, referenced),
    // 65 a medallion list (replacing the one held): 1; anything else 0.
    int AddChild(CDataDefObject* child) override;
    // "Prereq", "Medallions", "Room", "Encounter" (any case); else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "Name" appends a name; the texts and numbers of the type; any case.
    int SetField(const char* name, const char* value) override;
    // Warns of every room whose level range is empty (it then always
    // gives its LvlBase). Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Clear(); }

    // Every text and name emptied, the numbers -1, every child released.
    void Clear();

    void AddName(const char* name);
    // -1 picks one with CrtRand(); "" outside the list and for -1 without
    // names.
    const char* GetName(int32_t index) const;
    int32_t GetNameCount() const { return int32_t(m_Names.size()); }
    int32_t GetEncounterCount() const { return int32_t(m_Encounters.size()); }
    // With a reference for the caller; null outside the list.
    CEncounterDef* GetEncounter(int32_t index) const;
    int32_t GetRoomCount() const { return int32_t(m_Rooms.size()); }
    // Borrowed; null outside the list.
    CDungeonRoomDef* GetRoom(int32_t index) const;

    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetDungeonCategory() const { return m_DungeonCategory; }
    const std::string& GetTerrainPlacement() const { return m_TerrainPlacement; }
    const std::string& GetEnvironmentType() const { return m_EnvironmentType; }
    const std::string& GetTileDesign() const { return m_TileDesign; }
    int32_t GetRarity() const { return m_Rarity; }
    int32_t GetEnvironmentSpread() const { return m_EnvironmentSpread; }
    int32_t GetEntranceID() const { return m_EntranceID; }
    int32_t GetReserved() const { return m_Reserved; }
    // Borrowed; null without a list.
    const CMedallionList* GetMedallions() const { return m_Medallions; }
    // Borrowed; the type holds one reference on each.
    const std::vector<CDataDefObject*>& GetPrereqs() const { return m_Prereqs; }

private:
    std::vector<std::string> m_Names;
    std::string m_Description;
    int32_t m_Reserved = -1;   // kept and saved; no tag sets it
    std::string m_DungeonCategory;
    std::string m_TerrainPlacement;
    int32_t m_Rarity = -1;
    std::string m_EnvironmentType;
    int32_t m_EnvironmentSpread = -1;
    std::vector<CDataDefObject*> m_Prereqs;   // one reference each, owned
    CMedallionList* m_Medallions = nullptr;   // one reference, owned
    std::string m_TileDesign;
    std::vector<CDungeonRoomDef*> m_Rooms;    // one reference each, owned
    int32_t m_EntranceID = -1;
    std::vector<CEncounterDef*> m_Encounters;   // one reference each, owned
};
