#pragma once

#include <string>
#include <vector>

class COrvaneGameModifier;
class COrvaneGameModifierInstance;

// Queries over lists of game modifiers and of modifier instances: the sums
// that units, cities and players take of their modifiers, and the
// collectors by ModType. Null entries are skipped; texts are compared
// without regard to case.
//
// Threads: the caller's; the lists are borrowed for the call.

using GameModifierList = std::vector<COrvaneGameModifier*>;
using GameModifierInstanceList = std::vector<COrvaneGameModifierInstance*>;
// A member query of the modifier, such as &COrvaneGameModifier::IsUnitStatModifier.
using GameModifierPredicate = bool (COrvaneGameModifier::*)() const;

// Sets sum 0, product 1, percent 0, then takes the Value of every modifier
// of that ModType and Attribute (and StrVal, when given): a multiplicative
// one multiplies the product, a percent one adds to percent, any other adds
// to sum; a Value of 0 counts for nothing. true when any output left its
// start. false, outputs untouched, for a null ModType or Attribute.
bool AccumulateModifierValues(const GameModifierList& modifiers, const char* modType, const char* attribute,
                              float& sum, float& product, float& percent, const char* strVal = nullptr);
// The same over the modifiers the predicate accepts, adding into the values
// the caller passes in. false, outputs untouched, for a null predicate.
bool AccumulateModifierValuesIf(const GameModifierList& modifiers, GameModifierPredicate predicate, float& sum,
                                float& product, float& percent, const char* strVal = nullptr);
// false when either text is null.
bool HasModifierOfType(const GameModifierList& modifiers, const char* modType, const char* attribute);
// Appends every modifier of the ModType with a reference added; true when
// any was appended.
bool CollectModifiersOfModType(const char* modType, GameModifierList& out, const GameModifierList& modifiers);
// Appends each matching instance's modifier with the reference
// GetModifier gives; true when any was appended.
bool CollectInstanceModifiersOfModType(const char* modType, GameModifierList& out,
                                       const GameModifierInstanceList& instances);
// The source display name of the first instance whose modifier has that
// ModType and Attribute; false when none or a text is null.
bool FindModifierInstanceSourceName(const GameModifierInstanceList& instances, const char* modType,
                                    const char* attribute, std::string& sourceName);
