/*
 * Totals what one improvement type's modifiers do to a city's resources. Five sums share one
 * template and differ in the predicate that picks modifiers and in the term applied to each value
 * before adding. The collecting methods walk the same m_GameModifiers list but add to a container
 * the caller owns, so results from several types can build up in it. The built flag is handed
 * unchanged to the predicate, and the type itself is never altered.
 */
#include "game/Defs/ImprovementType.h"

#include "platform/os/AsciiText.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceModifierPredicates.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"

namespace
{
// The values of the accepted modifiers, each first passed through term.
template <class Term>
float SumImprovementModifiers(const std::vector<COrvaneGameModifier*>& modifiers,
                              const GameModifierHelpers::CModifierBaseFunctor& test, Term term)
{
    // Null entries are skipped before the predicate sees them; an empty list, or one with no
    // match, sums to 0.
    float sum = 0.0f;
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (modifier != nullptr && test.Test(modifier)) {
            sum += term(modifier->Value);
        }
    }
    return sum;
}
} // namespace

float CImprovementType::SumHarvestModifiers(const char* resource, bool built) const
{
    // Negative values count as 0 here and SumUsageModifiers keeps only those, so no value enters
    // both sums: accepted values 3 and -2 give 3 here.
    return SumImprovementModifiers(m_GameModifiers, CIsAHarvestModifierAppliedToCity(resource, built),
                                   [](float value) { return value >= 0.0f ? value : 0.0f; });
}

float CImprovementType::SumUsageModifiers(const char* resource, bool built) const
{
    return SumImprovementModifiers(m_GameModifiers, CIsAUsageModifierAppliedToCity(resource, built),
                                   [](float value) { return value < 0.0f ? value : 0.0f; });
}

float CImprovementType::SumResourceMultipliers(const char* resource, bool built) const
{
    // Each multiplier counts as its distance from 1, so 1.25 and 1.5 give 0.25 + 0.5 = 0.75, and a
    // sum of 0 means no change.
    return SumImprovementModifiers(m_GameModifiers, CIsAResourceMultiplierAppliedToCity(resource, built),
                                   [](float value) { return value - 1.0f; });
}

float CImprovementType::SumUsageMultipliers(const char* resource, bool built) const
{
    // Unlike the resource multipliers, the values are added as they stand, without taking 1 off: a
    // single 1.25 gives 1.25.
    return SumImprovementModifiers(m_GameModifiers, CIsAUsageMultiplierAppliedToCity(resource, built),
                                   [](float value) { return value; });
}

float CImprovementType::SumStorageModifiers(const char* resource, bool built) const
{
    return SumImprovementModifiers(m_GameModifiers, CIsAStorageModifierAppliedToCity(resource, built),
                                   [](float value) { return value; });
}

void CImprovementType::CollectMaintenanceCosts(std::map<std::string, float>& costs, bool built) const
{
    const CIsAMaintenanceModifierAppliedToCity test(built);
    for (const COrvaneGameModifier* modifier : m_GameModifiers) {
        // Costs stay negative in the map, and repeated attributes add up: -2 and -3 under one key
        // give -5. The key is the attribute text as written, so spellings that differ in letter
        // case get separate entries.
        if (modifier != nullptr && modifier->Value < 0.0f && test.Test(modifier)) {
            costs[modifier->Attribute] += modifier->Value;
        }
    }
}

void CImprovementType::CollectModifiedResourceTypes(std::set<CResourceType*>& types, bool built) const
{
    const CIsResourceModifierAppliedToCity test(built);
    for (const COrvaneGameModifier* modifier : m_GameModifiers) {
        if (modifier == nullptr || !test.Test(modifier)) {
            continue;
        }
        CResourceType* resource = FindResourceType(modifier->Attribute.c_str());
        // The look-up's reference passes to the set when the type is new to it, so whoever owns
        // the set must release each member. When the type is already there, the extra reference is
        // given back at once, leaving one per member.
        if (resource != nullptr && !types.insert(resource).second) {
            resource->Release();
        }
    }
}

bool CImprovementType::HasModifier(const char* modType, const char* attribute) const
{
    for (const COrvaneGameModifier* modifier : m_GameModifiers) {
        if (modifier == nullptr) {
            continue;
        }
        // A null argument matches anything: with both null, the first non-null modifier gives
        // true.
        if ((modType == nullptr || platform::EqualsNoCase(modifier->ModType, modType)) &&
            (attribute == nullptr || platform::EqualsNoCase(modifier->Attribute, attribute))) {
            return true;
        }
    }
    return false;
}
