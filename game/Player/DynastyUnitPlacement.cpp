/*
 * Moves an existing unit to the capital's hub tile, or failing that to the sovereign's tile, and
 * then sets its city or army to match.
 */
#include "game/Player/DynastyUnitPlacement.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Events/SpawnUnitPlacement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"

bool PlaceDynastyUnitWithPlayer(CPlayer& player, CUnit& unit)
{
    SmartPtr<CCity> capital;
    capital.Attach(player.GetCapitalCity());
    if (capital.Get() != nullptr) {
        unit.SetTilePosition(capital->GetHubTileX(), capital->GetHubTileY(), 0.0f, 0.0f, true);
        unit.SetCity(capital.Get());
        return true;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player.GetSovereign());
    // The sovereign's own unit cannot be placed beside itself; without this test it would be told
    // to join its own army.
    if (sovereign.Get() == nullptr || sovereign.Get() == &unit) {
        return false;
    }
    unit.SetTilePosition(sovereign->GetTileX(), sovereign->GetTileY(), 0.0f, 0.0f, true);
    if (sovereign->GetCity() != nullptr) {
        unit.SetCity(sovereign->GetCity());
    } else {
        JoinUnitToArmy(&unit, sovereign.Get());
    }
    return true;
}
