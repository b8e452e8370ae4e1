#include "game/Screens/ClothMapModeUnitUpdater.h"

#include "game/Objects/Unit.h"

CClothMapModeUnitUpdater::CClothMapModeUnitUpdater()
{
    m_RegisteredOnly = true;
    m_SkipDestroyed = true;
}

void CClothMapModeUnitUpdater::Visit(CBasicGameObject* object)
{
    auto* unit = dynamic_cast<CUnit*>(object);
    if (unit == nullptr) {
        return;
    }
    // A selected unit's two markers (its selection cursor and destination
    // marker) are laid for the look it leaves: hidden first, the cursor made
    // again and both shown for the new one.
    if (unit->IsSelected()) {
        unit->HideSelectionLook();
        unit->RemoveSelectionCursor();
        unit->ShowSelectionLook();
    }
    // The rebuild shows the unit again as its sight and place say.
    unit->RequestRebuild(true);
}
