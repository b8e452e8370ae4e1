#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CSaveArchive;
class IDataDefTypeList;

// A river tile set (XML element "RiverData", type id 39): the tile designs
// from which the river objects build their course: straight pieces, left
// and right turns, sources, and ends at a beach or a cliff.
//
// Threads: filled by one loading thread, then read only.
class CRiverData : public CDataDefObject
{
public:
    static constexpr const char* TAG = "RiverData";
    static constexpr int32_t TYPE_ID = 39;

    CRiverData();
    ~CRiverData() override;

    // After the base: the six lists in the order of the piece kinds, each an
    // int32 count and the strings. Load empties the lists first. 1 when read
    // whole; 0 for a null archive or a short stream.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // Any letter case: "InternalName" renames (forced); the six tile tags
    // append; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    // Nothing to resolve; answers 0 all the same, which the end-of-load pass
    // logs and does not treat as a failed load.
    int OnEndLoadData() override;
    // Writes nothing; answers 0.
    HRESULT WriteXML(const char* path, int flag) override;
    // Every list emptied.
    void ClearData() override;

    void AddStraightTile(const char* name);
    void AddLeftTurnTile(const char* name);
    void AddRightTurnTile(const char* name);
    void AddSourceTile(const char* name);
    void AddBeachEndTile(const char* name);
    void AddCliffEndTile(const char* name);

    // The design at n modulo the list's size, so that a caller may pass any
    // running number; null for an empty list. Borrowed.
    const char* GetStraightTile(uint32_t n) const;
    const char* GetLeftTurnTile(uint32_t n) const;
    const char* GetRightTurnTile(uint32_t n) const;
    const char* GetSourceTile(uint32_t n) const;
    const char* GetCliffEndTile(uint32_t n) const;

private:
    enum EPiece
    {
        RIVER_STRAIGHT,
        RIVER_LEFT_TURN,
        RIVER_RIGHT_TURN,
        RIVER_SOURCE,
        RIVER_BEACH_END,
        RIVER_CLIFF_END,
        RIVER_PIECE_COUNT,
    };

    const char* PickTile(EPiece piece, uint32_t n) const;
    void AddTile(EPiece piece, const char* name);

    std::vector<std::string> m_Tiles[RIVER_PIECE_COUNT];
};

// The list of river tile sets; one reference held on each. Functions
// returning a set add a reference for the caller. Threads: every function
// locks.

// Always a new set, named (not forced) and appended.
CRiverData* CreateRiverData(const char* name);
// By name hash (any letter case); null when none.
CRiverData* FindRiverData(const char* name);
void SaveAllRiverData(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's sets dropped again.
int LoadAllRiverData(CSaveArchive* archive);
void ResetRiverData();
void DeleteAllRiverData();

// A forwarder to the list for the definition registry (tag "RiverData").
std::unique_ptr<IDataDefTypeList> CreateRiverDataDefList();
