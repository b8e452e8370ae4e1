/*
 * Builds one row of a side list and fills it later. The constructor names the two controls, loads
 * the row layout and takes the row's size from the background, and SetUnit then adds portrait and
 * tooltip. The message handler keeps two codes to itself and hands the rest to the base row.
 */
#include "game/Screens/Popups/BattleInitiationUnitEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Objects/Unit.h"
#include "game/Screens/InfoCards/UnitToolTipData.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenControlUtilities.h"

#include <new>

namespace
{
// Enter in an entry field and a spinner change.
constexpr uint32_t BATTLE_ENTRY_ENTER_CODE = 0x802C;
constexpr uint32_t BATTLE_ENTRY_SPINNER_CODE = 0x8050;
} // namespace

CBattleInitiationUnitEntryWnd::CBattleInitiationUnitEntryWnd(CCustomListBox* list, int32_t position)
    : CCustomListBoxEntry(list), m_Position(position)
{
    SetName("BattleInitiationUnitEntryWnd");
    SetControlName("Battle_Initiation_Entry_Back", CONTROL_BACK);
    SetControlName("Battle_Initiation_Entry_Image", CONTROL_IMAGE);
    if (FAILED(LoadRowLayout(LAYOUT_FILE))) {
        return;
    }
    // The size comes from the loaded background, so a failed load has already returned above and
    // leaves the row without size or portrait set-up.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    if (auto* image = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_IMAGE))) {
        image->Initialize();
    }
}

void CBattleInitiationUnitEntryWnd::SetUnit(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    ShowUnitInMedallionControl(this, unit);
    // With nothrow a failed allocation gives null, and the row then keeps its portrait and only
    // lacks the tooltip.
    SmartPtr<CUnitToolTipData> card(new (std::nothrow) CUnitToolTipData(unit, 0));
    if (card) {
        SetRowToolTip(this, card.Get());
    }
}

intptr_t CBattleInitiationUnitEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                      uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code == BATTLE_ENTRY_ENTER_CODE || code == BATTLE_ENTRY_SPINNER_CODE) {
        return 1;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}
