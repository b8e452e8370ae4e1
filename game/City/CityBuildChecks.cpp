/*
 * Answers separate questions about an improvement type in this city: whether its kind and
 * prerequisites fit, whether its limit leaves room, and whether a modifier unlocks it. None of
 * these checks calls another, so a caller must combine the ones it needs.
 */
#include "game/City/City.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/RecursiveLock.h"
#include "game/City/CityResourceData.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Map/MapData.h"
#include "game/Objects/Improvement.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

bool CCity::AcceptsImprovementType(const CImprovementType* type) const
{
    return type != nullptr && type->IsCityHub() == 0 && type->IsEmptyLot() == 0 &&
           HasRequiredImprovements(type) != 0;
}

bool CCity::IsUnderImprovementLimit(const CImprovementType* type) const
{
    if (type == nullptr) {
        return false;
    }
    const int32_t limit = type->GetAllowedPerCity();
    // A limit of -1 means unlimited. With a limit of 2, a count of 1 passes and 2 fails.
    return limit == -1 || CountImprovementsByName(type->GetInternalName(), 0) < limit;
}

CImprovement* CCity::FindImprovementUpgradingTo(const CImprovementType* type) const
{
    return FindImprovementOfType(type, 0);
}

bool CCity::IsImprovementUnlockedByModifier(const CImprovementType* type) const
{
    if (type == nullptr) {
        return false;
    }
    // Held for the whole walk, as the instances are borrowed from the list.
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifierInstance* instance : m_Modifiers) {
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        // All three texts must match, ignoring case; StrVal carries the internal name of the
        // unlocked type.
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, "City") &&
            platform::EqualsNoCase(modifier->Attribute, "UnlockImprovement") &&
            platform::EqualsNoCase(modifier->StrVal, type->GetInternalName())) {
            return true;
        }
    }
    return false;
}

