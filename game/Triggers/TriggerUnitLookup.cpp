/*
 * Searches the world's units for the one a trigger names, holding a reference to a single
 * candidate as it goes.
 */
#include "game/Triggers/TriggerUnitLookup.h"

#include "game/Objects/Unit.h"
#include "game/Objects/UnitOfTypeFunctor.h"
#include "game/World/World.h"

#include <vector>

CUnit* FindTriggerUnitOfType(const char* typeName, int32_t owner, int32_t alive)
{
    CWorld* world = GetWorld();
    if (world == nullptr || typeName == nullptr || *typeName == '\0') {
        return nullptr;
    }
    CUnitOfTypeFunctor ofType(typeName);
    CUnit* found = nullptr;
    // Every unit visited carries a reference: the best match so far keeps its own, the others are
    // released at once. With matching ids 9, 4, 7 the loop holds 9, swaps it for 4 and releases 7.
    for (CUnit* unit : world->HoldUnits()) {
        const bool matches = ofType.Test(unit) && (owner == -1 || unit->GetOwner() == owner) &&
                             (alive == 0 || !unit->IsDestroyed());
        if (matches && (found == nullptr || unit->GetObjectID() < found->GetObjectID())) {
            if (found != nullptr) {
                found->Release();
            }
            found = unit;
        } else {
            unit->Release();
        }
    }
    return found;
}
