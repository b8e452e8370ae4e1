#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CFactionConfig;
class CGameItemType;
class CImprovementType;

// The recruit screen's equipment rows, also shown by the set-up screens: an
// item type or an improvement type as its picture and name, its description
// as tooltip. Layout "screens/RecruitEquipmentEntryWnd.zudedo"; the row
// takes the size of its back.
//
// Threads: the main thread.
class CRecruitWndItemEntry : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_PICTURE = 1;
    static constexpr uint32_t CONTROL_NAME = 2;

    explicit CRecruitWndItemEntry(CCustomListBox* list);
    // Kept with a reference; null empties the row.
    void SetItemType(CGameItemType* item);
    // Borrowed; null when empty.
    CGameItemType* GetItemType() const { return m_Item.Get(); }

    // Waits for: CRecruitWnd (the recruit screen's upgrade, cost and drag
    // parts of the row)

private:
    SmartPtr<CGameItemType> m_Item;
};

class CRecruitWndImprovementEntry : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_PICTURE = 1;
    static constexpr uint32_t CONTROL_NAME = 2;

    explicit CRecruitWndImprovementEntry(CCustomListBox* list);
    // Kept with a reference; null empties the row. The picture is the one
    // drawn in the faction's building style (the type's own without one).
    void SetImprovementType(CImprovementType* improvement, const CFactionConfig* faction);
    // Borrowed; null when empty.
    CImprovementType* GetImprovementType() const { return m_Improvement.Get(); }

private:
    SmartPtr<CImprovementType> m_Improvement;
};
