// A lasting map modifier that summoned a unit keeps the unit's id, so that
// ending the modifier takes the unit away again.
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

int32_t CWorld::BindSummonedUnit(const char* modifierName, int32_t x, int32_t y, const CBasicGameObject* unit)
{
    if (modifierName == nullptr || unit == nullptr) {
        return 0;
    }
    // The spawn record names the definition, not the instance: instance
    // names carry a suffix of the machine that made them. Several casts of
    // one summon on one tile bind in the order their units arrive.
    CRecursiveLockGuard hold(GameModifierLock);
    for (COrvaneGameModifierInstance* instance : GameModifierInstances) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier == nullptr || instance->GetCreatedUnitID() != -1 || instance->IsTactical() != 0 ||
            instance->GetTargetTileX() != x || instance->GetTargetTileY() != y ||
            !platform::EqualsNoCase(modifier->Attribute, "SummonUnit") ||
            !platform::EqualsNoCase(modifier->GetInternalName(), modifierName)) {
            continue;
        }
        instance->SetCreatedUnitID(unit->GetObjectID());
        return 1;
    }
    return 0;
}
