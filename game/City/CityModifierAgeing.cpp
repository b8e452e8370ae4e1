// The city's calculated modifier values through the turns: evaluated again
// each turn and bound again after a load.
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

namespace
{
bool AgeingIsCalculated(const COrvaneGameModifierInstance* instance)
{
    const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
    return modifier != nullptr && !modifier->GetCalculators().empty();
}
} // namespace

void CCity::RecalculateModifierValues()
{
    CRecursiveLockGuard state(m_StateLock);
    CRecursiveLockGuard hold(m_ModifierLock);
    for (COrvaneGameModifierInstance* instance : m_Modifiers) {
        if (!AgeingIsCalculated(instance)) {
            continue;
        }
        // Taken off with the old value, so that what comes off is what
        // went on.
        ApplyModifierInstance(instance, 1, 1);
        COrvaneGameModifier* modifier = const_cast<COrvaneGameModifier*>(instance->PeekModifier());
        modifier->UpdateCalculatedValues();
        ApplyModifierInstance(instance, 0, 1);
    }
}

void CCity::RebindModifierValues()
{
    CRecursiveLockGuard hold(m_ModifierLock);
    for (COrvaneGameModifierInstance* instance : m_Modifiers) {
        if (AgeingIsCalculated(instance)) {
            instance->RebindValueOwners();
        }
    }
}
