#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CAbilityBonusOption;
class CCustomListBox;
class CFactionConfig;
class CGameItemType;
class CImprovementType;
class CUnit;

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

private:
    SmartPtr<CGameItemType> m_Item;
};

// A perk (ability bonus option) a unit holds, on the recruit window and the
// unit details screen: the option's icon, the option's card (with the
// unit's figures) as the tooltip of both controls. Layout
// "screens/RecruitAbilitiesEntryWnd.zudedo"; the row takes the size of its
// back. A row without an option shows no picture and no card.
//
// Ownership: holds no reference of its own (the card holds the option and
// the unit while attached). Threads: the main thread.
class CRecruitWndAbilityEntry : public CCustomListBoxEntry
{
public:
    static constexpr const char* WINDOW_NAME = "RecruitWndAbilityEntry";
    static constexpr const char* LAYOUT_FILE = "screens/RecruitAbilitiesEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_ICON = 1;
    static constexpr uint32_t CONTROL_COUNT = 2;

    // list, option and unit may be null.
    CRecruitWndAbilityEntry(CCustomListBox* list, CAbilityBonusOption* option, CUnit* unit);
    ~CRecruitWndAbilityEntry() override;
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
