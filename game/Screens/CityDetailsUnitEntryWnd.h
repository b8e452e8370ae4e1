#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CMedallionBox;
class CUnit;
class CUnitGroupingType;
class CUnitType;

// A garrison row of the city details screen: the portrait of the first
// unit of a kind and the count of units of that kind (type and grouping).
// The main window's unit row layout with controls of its own use: the
// eject and immobile buttons are always hidden.
//
// Layout "screens//MainWndUnitEntry.zudedo", loaded ahead by the screen.
//
// Threads: main thread.
class CCityDetailsUnitEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens//MainWndUnitEntry.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;
    static constexpr uint32_t CONTROL_COUNT = 2;
    static constexpr uint32_t CONTROL_EJECT = 3;
    static constexpr uint32_t CONTROL_IMMOBILE = 4;

    CCityDetailsUnitEntryWnd(CCustomListBox* list, int32_t count);

    // Nothing without a unit type. unit null: the type's portrait for the
    // owner.
    void SetUnit(CUnit* unit, CUnitType* unitType, int32_t ownerPlayerId, CUnitGroupingType* grouping);
    // One more unit of the kind.
    void AddOne();
    int32_t GetUnitCount() const { return m_Count; }

private:
    void ShowCount();

    int32_t m_Count = 1;
};
