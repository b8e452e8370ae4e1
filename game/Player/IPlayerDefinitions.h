#pragma once

#include <cstdint>

class CDataDefObject;

// What the player reads of the resource-type, tax-rate, city-wall-set and
// faction definitions. Those definitions are held through their common base
// until their own classes exist; the definitions' owner installs an
// implementation that answers for them. Until one is installed every lookup
// finds nothing, so a player holds no resources, no tax rate and no wall set.
//
// Lookups return the definition with a reference added for the caller, or
// null. The queries take a non-null definition; text answers are owned by
// the definition and never null.
//
// Threads: any thread may ask; the installer installs before and uninstalls
// after every asker runs.
class IPlayerDefinitions
{
public:
    virtual ~IPlayerDefinitions() = default;

    // By internal name.
    virtual CDataDefObject* FindResourceType(const char* name) const = 0;
    // The name resources are compared under; by default the internal name.
    virtual const char* GetResourceName(const CDataDefObject* type) const;
    virtual const char* GetResourceDisplayName(const CDataDefObject* type) const;
    // The type's "Stored" flag: its stored amount carries from turn to turn.
    virtual int32_t IsResourceStored(const CDataDefObject* type) const = 0;
    virtual int32_t IsGoldResource(const CDataDefObject* type) const = 0;
    // The type's "NeedsToBeUnlocked" flag.
    virtual int32_t DoesResourceNeedUnlock(const CDataDefObject* type) const = 0;

    virtual CDataDefObject* FindTaxRateDefByName(const char* name) const = 0;
    // The rate's "TaxRate" and "Unrest" values.
    virtual float GetTaxRateValue(const CDataDefObject* rate) const = 0;
    virtual float GetTaxRateUnrest(const CDataDefObject* rate) const = 0;
    // The game constants' "DefaultTaxRateDef"; null without game constants.
    virtual const char* GetDefaultTaxRateName() const = 0;

    virtual CDataDefObject* FindCityWallSet(const char* name) const = 0;

    // The unit type whose internal name has that name hash (HashDefName);
    // by default none.
    virtual CDataDefObject* FindUnitTypeByNameHash(int32_t nameHash) const;

    virtual const char* GetFactionShortName(const CDataDefObject* faction) const = 0;
    // 0 standard, 1 "Minor", 2 "Creature", 3 "ChampNPC", 4 "Special".
    virtual int32_t GetFactionKind(const CDataDefObject* faction) const = 0;
    // The faction's crest, with a reference added, or null.
    virtual CDataDefObject* GetFactionLogoType(const CDataDefObject* faction) const = 0;
    // The internal name of the faction's default city wall set; empty for none.
    virtual const char* GetFactionCityWallSetName(const CDataDefObject* faction) const = 0;
};

// Borrowed: the installer keeps it alive until it installs null, which
// restores the default (nothing found).
void SetPlayerDefinitions(IPlayerDefinitions* definitions);
// The installed definitions or the default: never null.
const IPlayerDefinitions& GetPlayerDefinitions();
