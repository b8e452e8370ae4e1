#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <vector>

class CUnitFormationPosition;

// Where the troops of a unit of one size stand ("UnitFormation", type id
// 86): the troop count it is for and the troops' positions, ordered by
// ascending level of detail once loading ends, so that the placement code
// draws the first n positions at a level. It holds one reference on each
// position; the list (UnitFormationList.h) holds the formations.
//
// Threads: filled by one loading thread, then read only.
class CUnitFormation : public CDataDefObject
{
public:
    static constexpr const char* TAG = "UnitFormation";
    static constexpr int32_t TYPE_ID = 86;
    // More positions than this in a record marks it as hostile.
    static constexpr uint32_t MAX_STORED_POSITIONS = 1024;

    CUnitFormation() = default;
    ~CUnitFormation() override;
    CUnitFormation(const CUnitFormation&) = delete;
    CUnitFormation& operator=(const CUnitFormation&) = delete;

    // The base form, TroopCount, then an int32 count and the position
    // records, appended. 1 when read whole; 0 for a null archive, a short
    // stream or a count over MAX_STORED_POSITIONS (logged).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A position (type id 87), with a reference: 1; anything else 0.
    int AddChild(CDataDefObject* child) override;
    // A new position named name for "UnitFormationPosition" (any letter
    // case), one reference for the caller; null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "TroopCount" (any letter case): 1; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    // Sorts the positions by ascending LODLevel; equal levels keep their
    // loaded order whatever the count. Returns 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // Releases and drops the positions; TroopCount stays.
    void Reset();

    int32_t GetTroopCount() const { return m_TroopCount; }
    int32_t GetPositionCount() const { return int32_t(m_Positions.size()); }
    // With a reference for the caller; null outside the list.
    CUnitFormationPosition* GetPosition(int32_t index) const;
    const std::vector<CUnitFormationPosition*>& GetPositions() const { return m_Positions; }

private:
    int32_t m_TroopCount = 0;
    std::vector<CUnitFormationPosition*> m_Positions;   // one reference each
};
