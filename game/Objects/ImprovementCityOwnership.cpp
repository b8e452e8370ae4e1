// Whether an improvement's yields are counted by its city or by its owner.
#include "game/Objects/Improvement.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"

// Passing null asks only whether some city holds the improvement; a city under siege or being
// removed fails the test even when it is the one asked about.
bool CImprovement::IsOwnedByCity(const CCity* city) const
{
    SmartPtr<CCity> owner;
    owner.Attach(GetOwnerCity());
    if (!owner || owner->IsBeingRemoved() || owner->IsUnderSiege()) {
        return false;
    }
    return city == nullptr || owner.Get() == city;
}

bool CImprovement::IsCityOwnedAndUnupgradable() const
{
    if (GetOwnerCityID() == -1) {
        return false;
    }
    const CImprovementType* type = GetImprovementType(false);
    // A missing type counts as having no upgrades.
    return type == nullptr || type->GetUpgradesToImprovementCount() == 0;
}
