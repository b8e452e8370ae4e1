#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CAbilityBonusOption;
class CUnit;

// A large perk row: a perk a unit may take, with its icon and display name
// ("screens/LevelUpPerksEntryWnd.zudedo"). The multiple-choice popup lists
// one per perk offered; the unit level-up window builds on it. The row is
// sized to its back control.
//
// Ownership: holds the perk and the unit with a reference each, from the
// constructor to the destructor.
//
// Threads: main thread.
class CLevelUpWndEntry_LargePerk : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_PICTURE = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;
    static constexpr uint32_t CONTROL_BUTTON = 3;
    static constexpr const char* LAYOUT_FILE = "screens/LevelUpPerksEntryWnd.zudedo";

    // The row layout loaded at once; a missing layout leaves an empty row
    // (LoadRowLayout says why). perk and unit may be null.
    CLevelUpWndEntry_LargePerk(CCustomListBox* list, CAbilityBonusOption* perk, CUnit* unit);
    ~CLevelUpWndEntry_LargePerk() override;

    // Borrowed; the row keeps them alive.
    CAbilityBonusOption* GetPerk() const { return m_Perk; }
    CUnit* GetUnit() const { return m_Unit; }
    // The perk's icon, display name and description; "" without a perk.
    const char* GetIcon() const;
    const char* GetDisplayName() const;
    const char* GetDescription() const;

private:
    CAbilityBonusOption* m_Perk = nullptr;   // one reference
    CUnit* m_Unit = nullptr;                 // one reference
};
