#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CAbilityBonusOption;
class CDataDefObject;
class COrvaneGameModifier;
class CUnitFormation;
class CUnitGroupingType;
class CUnitType;

// What a unit reads of its unit type, grouping types, formations and sound
// packs. Those definitions belong to the item and unit definitions; until
// their owner installs an answer, a unit sees no definitions at all: every
// lookup finds nothing, texts are empty, flags and values 0, and holding a
// reference on a definition does nothing.
//
// Lookups return the definition with a reference added for the caller, or
// null. Texts are owned by the definition and never null. Queries take a
// non-null definition.
//
// Threads: any thread may ask; install before and uninstall after every
// unit that asks.
class IUnitDefinitions
{
public:
    virtual ~IUnitDefinitions() = default;

    // ---- References on the opaque definitions ----
    virtual void AddRefUnitType(CUnitType* type) const;
    virtual void ReleaseUnitType(CUnitType* type) const;
    virtual void AddRefGroupingType(CUnitGroupingType* type) const;
    virtual void ReleaseGroupingType(CUnitGroupingType* type) const;
    virtual void AddRefFormation(CUnitFormation* formation) const;
    virtual void ReleaseFormation(CUnitFormation* formation) const;

    // ---- The unit type ----
    virtual const char* GetUnitTypeInternalName(const CUnitType* type) const;
    // A named text of the type: "GroupingType", "SoundPack", "UnitModelType",
    // the four model texts "ModelName", "Texture2", "EyeTexture", "Text4",
    // "Class" and "DisplayName".
    virtual const char* GetUnitTypeText(const CUnitType* type, const char* name) const;
    // A named flag or number of the type: "HasWages", "HasEssence",
    // "CreatureType", "IsQuestUnit", ...
    virtual int32_t GetUnitTypeFlag(const CUnitType* type, const char* name) const;
    // 1 by default.
    virtual float GetUnitTypeModelScale(const CUnitType* type) const;
    // Movement type 0 (land) by default.
    virtual int32_t GetUnitTypeMovementType(const CUnitType* type) const;
    // Writes the type's stat values of that level into the unit's stat map
    // (replacing those of the same names).
    virtual void WriteUnitTypeLevelStats(const CUnitType* type, int32_t level,
                                         std::map<std::string, float>& stats) const;
    // Appends the texts of the type's name-record list, in order.
    virtual void GetUnitTypeNameRecords(const CUnitType* type, std::vector<std::string>& names) const;

    // ---- Grouping types and formations ----
    virtual CUnitGroupingType* FindUnitGroupingType(const char* name) const;
    virtual CUnitGroupingType* FindUnitGroupingTypeById(int32_t id) const;
    virtual int32_t GetTroopCount(const CUnitGroupingType* type) const;
    // randomPick 1 picks at random among several formations for the count.
    virtual CUnitFormation* FindUnitFormationForTroopCount(int32_t troopCount, int32_t randomPick) const;

    // ---- Sound packs, items, ability options ----
    virtual CDataDefObject* FindSoundPackByName(const char* name) const;
    virtual CDataDefObject* FindGameItemType(const char* internalName) const;
    virtual CDataDefObject* FindAbilityBonusOption(const char* internalName) const;
    // Appends the type's own game modifiers, then those of its ability
    // bonus options, a reference each; nothing by default.
    virtual void CollectUnitTypeModifiers(const CUnitType* type, std::vector<COrvaneGameModifier*>& out) const;

    // ---- What the stat calculation reads of the unit type ----
    // Appends the type's own modifiers that adjust the stat, a reference
    // each; nothing by default.
    virtual void CollectUnitTypeStatModifiers(const CUnitType* type, const char* statName,
                                              std::vector<COrvaneGameModifier*>& out) const;
    // Appends the type's selected ability bonus options (its traits), a
    // reference each; nothing by default.
    virtual void CollectUnitTypeAbilityOptions(const CUnitType* type, std::vector<CAbilityBonusOption*>& out) const;
};

// Borrowed: the installer keeps it alive until it installs null, which
// restores the default (no definitions).
void SetUnitDefinitions(IUnitDefinitions* definitions);
// The installed definitions or the default: never null.
const IUnitDefinitions& GetUnitDefinitions();
