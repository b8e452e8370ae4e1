/*
 * Supplies the answers a unit gets while no definitions are installed, and holds the pointer that
 * switches to real ones. The base class methods carry the neutral answers, so an installed object
 * inherits each one it does not override, and the default class needs no code of its own.
 * GetUnitDefinitions picks between the two on each call, so a reference kept from before
 * SetUnitDefinitions goes on naming the former object.
 */
#include "game/Objects/IUnitDefinitions.h"

namespace
{
// Knows no definitions: every unit keeps the values it is constructed with.
class CNoUnitDefinitions : public IUnitDefinitions
{
};

CNoUnitDefinitions g_NoUnitDefinitions;
IUnitDefinitions* g_UnitDefinitions = nullptr;
} // namespace

// The reference methods come in pairs: an implementation that counts in one half has to override
// the other as well, or its counts drift.
void IUnitDefinitions::AddRefUnitType(CUnitType*) const
{
}

void IUnitDefinitions::ReleaseUnitType(CUnitType*) const
{
}

void IUnitDefinitions::AddRefGroupingType(CUnitGroupingType*) const
{
}

void IUnitDefinitions::ReleaseGroupingType(CUnitGroupingType*) const
{
}

void IUnitDefinitions::AddRefFormation(CUnitFormation*) const
{
}

void IUnitDefinitions::ReleaseFormation(CUnitFormation*) const
{
}

// An empty text instead of null lets callers compare or copy the result without a test.
const char* IUnitDefinitions::GetUnitTypeInternalName(const CUnitType*) const
{
    return "";
}

const char* IUnitDefinitions::GetUnitTypeText(const CUnitType*, const char*) const
{
    return "";
}

int32_t IUnitDefinitions::GetUnitTypeFlag(const CUnitType*, const char*) const
{
    return 0;
}

float IUnitDefinitions::GetUnitTypeModelScale(const CUnitType*) const
{
    return 1.0f;
}

int32_t IUnitDefinitions::GetUnitTypeMovementType(const CUnitType*) const
{
    return 0;
}

// The map is left untouched, so values already in it survive.
void IUnitDefinitions::WriteUnitTypeLevelStats(const CUnitType*, int32_t, std::map<std::string, float>&) const
{
}

void IUnitDefinitions::GetUnitTypeNameRecords(const CUnitType*, std::vector<std::string>&) const
{
}

CUnitGroupingType* IUnitDefinitions::FindUnitGroupingType(const char*) const
{
    return nullptr;
}

CUnitGroupingType* IUnitDefinitions::FindUnitGroupingTypeById(int32_t) const
{
    return nullptr;
}

// One rather than zero: a unit without grouping data still has a troop.
int32_t IUnitDefinitions::GetTroopCount(const CUnitGroupingType*) const
{
    return 1;
}

CUnitFormation* IUnitDefinitions::FindUnitFormationForTroopCount(int32_t, int32_t) const
{
    return nullptr;
}

CDataDefObject* IUnitDefinitions::FindSoundPackByName(const char*) const
{
    return nullptr;
}

CDataDefObject* IUnitDefinitions::FindGameItemType(const char*) const
{
    return nullptr;
}

CDataDefObject* IUnitDefinitions::FindAbilityBonusOption(const char*) const
{
    return nullptr;
}

void IUnitDefinitions::CollectUnitTypeModifiers(const CUnitType*, std::vector<COrvaneGameModifier*>&) const {}

void IUnitDefinitions::CollectUnitTypeStatModifiers(const CUnitType*, const char*,
                                                    std::vector<COrvaneGameModifier*>&) const
{
}

void IUnitDefinitions::CollectUnitTypeAbilityOptions(const CUnitType*, std::vector<CAbilityBonusOption*>&) const {}

void SetUnitDefinitions(IUnitDefinitions* definitions)
{
    g_UnitDefinitions = definitions;
}

const IUnitDefinitions& GetUnitDefinitions()
{
    return g_UnitDefinitions != nullptr ? *g_UnitDefinitions : g_NoUnitDefinitions;
}
