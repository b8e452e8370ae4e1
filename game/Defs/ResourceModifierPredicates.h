#pragma once

#include "game/Defs/GameModifierCriteria.h"

// The tests that pick, for one resource and one state of an improvement
// (under construction or built), the game modifiers of its type that change
// its city's resources. The sums over them are CImprovementType's
// (SumHarvestModifiers, ...).
//
// Threads: the caller's; the tests look resource types up in their lists.

// Under construction only the construction costs count, and of those only
// the per-turn ones and those of resources that are not stored (a stored
// resource's one-time cost is paid from the stock, not from the city's
// income); a cost of a resource type that cannot be found never counts.
// Built, the storage, both multipliers and the per-turn "Resource"
// modifiers count as well. A one-time "Resource" modifier never counts.
class CIsResourceModifierAppliedToCity : public GameModifierHelpers::CModifierBaseFunctor
{
public:
    explicit CIsResourceModifierAppliedToCity(bool includeBuiltEffects) : m_IncludeBuiltEffects(includeBuiltEffects)
    {
    }
    bool Test(const COrvaneGameModifier* modifier) const override;

private:
    bool m_IncludeBuiltEffects;
};

// The criteria of one kind of resource effect, with the applied-to-city
// test of the state as its further test. A null resource name accepts every
// resource.
class CResourceModifierCriteria : public GameModifierHelpers::CModifierSatisfiesCriteria
{
protected:
    CResourceModifierCriteria(const char* resource, bool built, const char* modType, const char* secondModType);

private:
    CIsResourceModifierAppliedToCity m_Applied;
};

// "Resource" and "ConstructionResourceCost" modifiers of the resource (the
// sums tell harvests from usages by sign).
class CIsAHarvestModifierAppliedToCity : public CResourceModifierCriteria
{
public:
    CIsAHarvestModifierAppliedToCity(const char* resource, bool built);
};

class CIsAUsageModifierAppliedToCity : public CResourceModifierCriteria
{
public:
    CIsAUsageModifierAppliedToCity(const char* resource, bool built);
};

// The same of every resource.
class CIsAMaintenanceModifierAppliedToCity : public CResourceModifierCriteria
{
public:
    explicit CIsAMaintenanceModifierAppliedToCity(bool built);
};

class CIsAResourceMultiplierAppliedToCity : public CResourceModifierCriteria
{
public:
    CIsAResourceMultiplierAppliedToCity(const char* resource, bool built);
};

class CIsAUsageMultiplierAppliedToCity : public CResourceModifierCriteria
{
public:
    CIsAUsageMultiplierAppliedToCity(const char* resource, bool built);
};

class CIsAStorageModifierAppliedToCity : public CResourceModifierCriteria
{
public:
    CIsAStorageModifierAppliedToCity(const char* resource, bool built);
};
