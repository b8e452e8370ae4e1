#pragma once

#include <vector>

class CDataDefObject;
class CUnitType;

// What a champion reads of the computer players' definitions: the trait and
// military-strategy definitions a sovereign is given at construction. The
// default answers from the loaded definition lists ("AITraitType",
// "AIMilitaryStrategyType") and the unit type's possible AI traits and
// "AIMilitaryStrategy"; tests install their own.
//
// Every definition handed out carries a reference for the caller.
//
// Threads: the game thread; install before and uninstall after every
// champion that asks.
class IChampionDefinitions
{
public:
    virtual ~IChampionDefinitions() = default;

    // Appends every trait definition, in list order.
    virtual void CollectAITraits(std::vector<CDataDefObject*>& traits) const;
    // Appends the type's possible traits (resolved when it was loaded), in order.
    virtual void CollectPossibleAITraits(const CUnitType* type, std::vector<CDataDefObject*>& traits) const;
    // Appends every military strategy definition, in list order.
    virtual void CollectMilitaryStrategies(std::vector<CDataDefObject*>& strategies) const;
    // The strategy of that internal name, or null (also for null or "").
    virtual CDataDefObject* FindMilitaryStrategy(const char* name) const;
    // The type's "AIMilitaryStrategy" text; never null, "" without one.
    virtual const char* GetUnitTypeMilitaryStrategyName(const CUnitType* type) const;
};

// Borrowed; null restores the default.
void SetChampionDefinitions(IChampionDefinitions* definitions);
// The installed definitions or the default: never null.
const IChampionDefinitions& GetChampionDefinitions();
