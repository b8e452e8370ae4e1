#include "game/Objects/GoodieHut.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GoodieHutType.h"

// What other parts read of a hut's type.

int32_t CGoodieHut::GetEncounterKind() const
{
    SmartPtr<CGoodieHutType> type;
    type.Attach(GetGoodieHutType());
    if (!type || type->GetGuardianEncounterCount() + type->GetSpawnOnClearEncounterCount() == 0) {
        return 0;
    }
    return type->GetGuardKind() == CGoodieHutType::GUARD_NPC_CHAMPION ? 2 : 1;
}

int32_t CGoodieHut::GetTypeNumber() const
{
    SmartPtr<CGoodieHutType> type;
    type.Attach(GetGoodieHutType());
    return type ? type->GetSequenceNumber() : -1;
}
