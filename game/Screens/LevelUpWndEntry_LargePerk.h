#pragma once

#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Screens/InfoCards/GenericInfoCard.h"

#include <cstdint>

class CAbilityBonusOption;
class CCustomListGrid;
class CInfoCardWnd;
class CUnit;

// A large perk row: a perk a unit may take, with its icon and display name
// ("screens/LevelUpPerksEntryWnd.zudedo"). The unit level-up window lists
// one per perk offered, the multiple-choice popup one per spirit, and the
// city level-up window's rows are large rows too. The row is sized to its
// back control, which carries the perk's card (with its rarity).
//
// The row's small button lets clicks through to the row; while it shows,
// it takes the row's image states (selected, hot) as the back does.
//
// Ownership: holds the perk and the unit with a reference each, from the
// constructor to the destructor.
//
// Threads: main thread.
class CLevelUpWndEntry_LargePerk : public CCustomListBoxEntry, public IGenericInfoCardSubject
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

    // To the back, and to the button while it shows.
    void SetImageState(int32_t state) override;
    void SetupGenericInfoCard(CInfoCardWnd* window, CCustomListGrid* listGrid) override;

    // The perk's card rows into the card window's grid, as the perk's own
    // card shows them for the unit (null: for anyone), its rarity last.
    // Nothing without a perk, a window or a grid.
    static void FillPerkInfoCard(CAbilityBonusOption* perk, CUnit* unit, CInfoCardWnd* window,
                                 CCustomListGrid* listGrid);

private:
    CAbilityBonusOption* m_Perk = nullptr;   // one reference
    CUnit* m_Unit = nullptr;                 // one reference
};
