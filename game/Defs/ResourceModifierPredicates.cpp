/*
 * Decides which game modifiers count towards a city's resources. Each criteria class only picks
 * modifier types and a resource; the shared constructor adds those to the base and hangs the state
 * test on it as a further condition. A modifier thus has to match the chosen names and also pass
 * Test for the state, under construction or built.
 */
#include "game/Defs/ResourceModifierPredicates.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"

bool CIsResourceModifierAppliedToCity::Test(const COrvaneGameModifier* modifier) const
{
    if (modifier == nullptr) {
        return false;
    }
    const std::string& modType = modifier->ModType;
    bool applied = false;
    if (platform::EqualsNoCase(modType, "ConstructionResourceCost")) {
        SmartPtr<CResourceType> resource;
        resource.Attach(FindResourceType(modifier->Attribute.c_str()));
        if (resource) {
            // A one-time cost of a stored resource leaves this false, and no later test matches
            // this modifier type, so the built state cannot turn it true.
            applied = resource->IsStored() == 0 || modifier->PerTurn != 0;
        }
    }
    if (!m_IncludeBuiltEffects) {
        return applied;
    }
    if (platform::EqualsNoCase(modType, "ResourceStorage") || platform::EqualsNoCase(modType, "ResourceMultiplier") ||
        platform::EqualsNoCase(modType, "UsageMultiplier")) {
        applied = true;
    }
    if (platform::EqualsNoCase(modType, "Resource") && modifier->PerTurn != 0) {
        applied = true;
    }
    return applied;
}

CResourceModifierCriteria::CResourceModifierCriteria(const char* resource, bool built, const char* modType,
                                                     const char* secondModType)
    : m_Applied(built)
{
    AddModType(modType);
    AddModType(secondModType);
    AddAttribute(resource);
    // Set in the body because the base is constructed before m_Applied exists.
    SetFurtherTest(&m_Applied);
}

CIsAHarvestModifierAppliedToCity::CIsAHarvestModifierAppliedToCity(const char* resource, bool built)
    : CResourceModifierCriteria(resource, built, "Resource", "ConstructionResourceCost")
{
}

// The same criteria as for harvests: this class selects no signs, so the summing code has to
// separate the two.
CIsAUsageModifierAppliedToCity::CIsAUsageModifierAppliedToCity(const char* resource, bool built)
    : CResourceModifierCriteria(resource, built, "Resource", "ConstructionResourceCost")
{
}

// The null resource lifts the resource filter while both modifier types stay required.
CIsAMaintenanceModifierAppliedToCity::CIsAMaintenanceModifierAppliedToCity(bool built)
    : CResourceModifierCriteria(nullptr, built, "Resource", "ConstructionResourceCost")
{
}

CIsAResourceMultiplierAppliedToCity::CIsAResourceMultiplierAppliedToCity(const char* resource, bool built)
    : CResourceModifierCriteria(resource, built, "ResourceMultiplier", nullptr)
{
}

CIsAUsageMultiplierAppliedToCity::CIsAUsageMultiplierAppliedToCity(const char* resource, bool built)
    : CResourceModifierCriteria(resource, built, "UsageMultiplier", nullptr)
{
}

CIsAStorageModifierAppliedToCity::CIsAStorageModifierAppliedToCity(const char* resource, bool built)
    : CResourceModifierCriteria(resource, built, "ResourceStorage", nullptr)
{
}
