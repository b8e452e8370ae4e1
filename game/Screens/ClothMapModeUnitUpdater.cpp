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
    // Waits for: CUnitMarkerGraphic (a selected unit's two markers go first)
    // The rebuild shows the unit again as its sight and place say.
    unit->RequestRebuild(true);
}
