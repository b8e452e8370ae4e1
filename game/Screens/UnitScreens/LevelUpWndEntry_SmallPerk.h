#pragma once

#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Screens/InfoCards/GenericInfoCard.h"

#include <cstdint>

class CAbilityBonusOption;
class CCustomListGrid;
class CInfoCardWnd;
class CUnit;

// A perk the unit already holds, in the level-up window's strip of held
// perks: the perk's icon alone, its card on hover
// ("screens/LevelUpCurrentPerksEntryWnd.zudedo"; the row takes the size of
// its "Level_Up_Curent_Perk_Entry_Back"). Selecting one changes nothing.
//
// Ownership: holds the perk and the unit with a reference each, from the
// constructor to the destructor.
//
// Threads: main thread.
class CLevelUpWndEntry_SmallPerk : public CCustomListBoxEntry, public IGenericInfoCardSubject
{
public:
    static constexpr uint32_t CONTROL_PICTURE = 0;
    static constexpr const char* LAYOUT_FILE = "screens/LevelUpCurrentPerksEntryWnd.zudedo";

    // The row layout loaded at once; a missing layout leaves an empty row.
    // perk and unit may be null.
    CLevelUpWndEntry_SmallPerk(CCustomListBox* list, CAbilityBonusOption* perk, CUnit* unit);
    ~CLevelUpWndEntry_SmallPerk() override;

    // Borrowed; the row keeps them alive.
    CAbilityBonusOption* GetPerk() const { return m_Perk; }
    CUnit* GetUnit() const { return m_Unit; }

    void SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid) override;

private:
    CAbilityBonusOption* m_Perk = nullptr;   // one reference
    CUnit* m_Unit = nullptr;                 // one reference
};
