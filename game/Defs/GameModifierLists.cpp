/*
 * Sums, finds and collects modifiers from lists that the caller lends. The two accumulators pick
 * modifiers in different ways, by texts or by a member predicate, and share one helper that sorts
 * each Value into a sum, a product or a percent. The collectors hand out references that the
 * caller must release, whereas the yes-or-no and name queries leave none behind.
 */
#include "game/Defs/GameModifierLists.h"

#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

namespace
{
// Adds one modifier's Value into the outputs by its operator.
void AddModifierValue(const COrvaneGameModifier& modifier, const char* strVal, float& sum, float& product,
                      float& percent)
{
    // For example, plain values 2 and 3, a percent value of 10 and multiplicative values 1.5 and 2
    // leave sum 5, percent 10 and product 3. Combining the three is left to the caller.
    const float value = modifier.Value;
    // Skipping 0 matters most for a multiplicative modifier, which would otherwise wipe out the
    // whole product.
    if (value == 0.0f) {
        return;
    }
    if (strVal != nullptr && !platform::EqualsNoCase(modifier.StrVal, strVal)) {
        return;
    }
    // Multiplicative is tested first, so a modifier with both flags set goes into the product
    // alone.
    if (modifier.Multiplicative != 0) {
        product *= value;
    } else if (modifier.Percent != 0) {
        percent += value;
    } else {
        sum += value;
    }
}

// Judges the totals, not the number of matches: values of 3 and -3 cancel to a sum of 0 and count
// as nothing accumulated.
bool HasAccumulatedAnything(float sum, float product, float percent)
{
    return sum != 0.0f || product != 1.0f || percent != 0.0f;
}
} // namespace

bool AccumulateModifierValues(const GameModifierList& modifiers, const char* modType, const char* attribute,
                              float& sum, float& product, float& percent, const char* strVal)
{
    if (modType == nullptr || attribute == nullptr) {
        return false;
    }
    sum = 0.0f;
    product = 1.0f;
    percent = 0.0f;
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, modType) &&
            platform::EqualsNoCase(modifier->Attribute, attribute)) {
            AddModifierValue(*modifier, strVal, sum, product, percent);
        }
    }
    return HasAccumulatedAnything(sum, product, percent);
}

bool AccumulateModifierValuesIf(const GameModifierList& modifiers, GameModifierPredicate predicate, float& sum,
                                float& product, float& percent, const char* strVal)
{
    if (predicate == nullptr) {
        return false;
    }
    // The outputs are not reset here, so the caller must start them (0, 1 and 0 for a fresh total)
    // and can chain several lists. The result covers the passed-in values too: a sum that comes in
    // as 4 gives true even when no modifier is accepted.
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (modifier != nullptr && (modifier->*predicate)()) {
            AddModifierValue(*modifier, strVal, sum, product, percent);
        }
    }
    return HasAccumulatedAnything(sum, product, percent);
}

bool HasModifierOfType(const GameModifierList& modifiers, const char* modType, const char* attribute)
{
    if (modType == nullptr || attribute == nullptr) {
        return false;
    }
    for (const COrvaneGameModifier* modifier : modifiers) {
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, modType) &&
            platform::EqualsNoCase(modifier->Attribute, attribute)) {
            return true;
        }
    }
    return false;
}

bool CollectModifiersOfModType(const char* modType, GameModifierList& out, const GameModifierList& modifiers)
{
    if (modType == nullptr) {
        return false;
    }
    bool appended = false;
    for (COrvaneGameModifier* modifier : modifiers) {
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, modType)) {
            // The list in modifiers keeps its own reference; this one belongs to the new entry in
            // out.
            modifier->AddRef();
            out.push_back(modifier);
            appended = true;
        }
    }
    return appended;
}

bool CollectInstanceModifiersOfModType(const char* modType, GameModifierList& out,
                                       const GameModifierInstanceList& instances)
{
    if (modType == nullptr) {
        return false;
    }
    bool appended = false;
    for (COrvaneGameModifierInstance* instance : instances) {
        // GetModifier hands over a reference, so each path below must either pass it on to out or
        // release it.
        COrvaneGameModifier* modifier = instance != nullptr ? instance->GetModifier() : nullptr;
        if (modifier == nullptr) {
            continue;
        }
        if (platform::EqualsNoCase(modifier->ModType, modType)) {
            out.push_back(modifier);   // GetModifier's reference
            appended = true;
        } else {
            modifier->Release();
        }
    }
    return appended;
}

bool FindModifierInstanceSourceName(const GameModifierInstanceList& instances, const char* modType,
                                    const char* attribute, std::string& sourceName)
{
    if (modType == nullptr || attribute == nullptr) {
        return false;
    }
    for (const COrvaneGameModifierInstance* instance : instances) {
        // PeekModifier is used because the modifier is only looked at; unlike GetModifier it
        // leaves nothing to release.
        const COrvaneGameModifier* modifier = instance != nullptr ? instance->PeekModifier() : nullptr;
        if (modifier != nullptr && platform::EqualsNoCase(modifier->ModType, modType) &&
            platform::EqualsNoCase(modifier->Attribute, attribute)) {
            // The first match in list order ends the search. Without a match sourceName keeps what
            // the caller put there.
            sourceName = instance->GetSourceDisplayName();
            return true;
        }
    }
    return false;
}
