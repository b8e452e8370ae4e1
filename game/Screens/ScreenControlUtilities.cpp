/*
 * Forwards a unit or a tooltip to the control at the shared index 1, doing nothing when the window
 * or row is null.
 */
#include "game/Screens/ScreenControlUtilities.h"

#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Screens/MedallionBox.h"

namespace
{
constexpr uint32_t SHARED_CONTROL_ONE = 1;
} // namespace

void ShowUnitInMedallionControl(classEditFieldWin* window, CBasicGameObject* unit)
{
    if (window == nullptr) {
        return;
    }
    // The cast yields null both for a missing control and for one of another type.
    if (auto* medallion = dynamic_cast<CMedallionBox*>(window->GetControl(SHARED_CONTROL_ONE))) {
        medallion->SetUnit(unit);
    }
}

void SetRowToolTip(CCustomListBoxEntry* row, CToolTipData* toolTip)
{
    if (row != nullptr) {
        row->SetControlToolTip(SHARED_CONTROL_ONE, toolTip);
    }
}
