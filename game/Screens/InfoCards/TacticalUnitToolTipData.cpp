#include "game/Screens/InfoCards/TacticalUnitToolTipData.h"

#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/ScreenTexts.h"
#include "game/World/World.h"

#include <new>

CTacticalUnitToolTipData::CTacticalUnitToolTipData(CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    const CUnit* worldUnit = unit->GetWorldUnit();
    const char* displayName = worldUnit != nullptr ? worldUnit->GetDisplayName() : nullptr;
    const char* name = unit->GetName();
    if (displayName != nullptr && displayName[0] != '\0') {
        SetTitle(displayName);
    } else if (name != nullptr) {
        SetTitle(name);
    }
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(unit->GetOwner()) : nullptr;
    if (owner != nullptr && owner->GetName()[0] != '\0') {
        AddLine(owner->GetName());
    }
    // The battle's own hit points: the world unit's are only written back
    // when the battle ends.
    const char* health = "Health %d / %d";
    AddLine(FormatScreenText("a tactical unit's tooltip line", health, health,
                             {SFormatArg::Int(unit->GetHitPoints()), SFormatArg::Int(unit->GetMaxHitPoints())}));
}

CMapObjectToolTipData* CTacticalUnitToolTipData::Clone() const
{
    return new (std::nothrow) CTacticalUnitToolTipData(*this);
}
