#include "game/Player/PlayerActionNames.h"

#include "platform/os/AsciiText.h"

namespace
{
struct SNamedCode
{
    int32_t code;
    const char* name;
};

const SNamedCode UNIT_ACTIONS[] = {
    {1, "BuildTown"}, {3, "BuildRoad"}, {12, "BuildImprovement"}, {14, "LaySiege"}, {16, "Fortify"},
};

const SNamedCode CITY_ACTIONS[] = {
    {3, "RushProduction"},
    {9, "Raze"},
};

const SNamedCode DIPLOMACY_ABILITIES[] = {
    {0, "SeeRelations"},
    {1, "TradeChampions"},
    {2, "ArrangeMarriages"},
};

template <size_t N>
const SNamedCode* FindByName(const SNamedCode (&table)[N], const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    for (const SNamedCode& entry : table) {
        if (platform::EqualsNoCase(entry.name, name)) {
            return &entry;
        }
    }
    return nullptr;
}

template <size_t N>
const char* FindByCode(const SNamedCode (&table)[N], int32_t code)
{
    for (const SNamedCode& entry : table) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return nullptr;
}
} // namespace

int32_t GetUnitActionFromName(const char* name)
{
    const SNamedCode* entry = FindByName(UNIT_ACTIONS, name);
    return entry != nullptr ? entry->code : 0;
}

const char* GetUnitActionName(int32_t action)
{
    return FindByCode(UNIT_ACTIONS, action);
}

int32_t GetCityActionFromName(const char* name)
{
    const SNamedCode* entry = FindByName(CITY_ACTIONS, name);
    return entry != nullptr ? entry->code : 0;
}

const char* GetCityActionName(int32_t action)
{
    return FindByCode(CITY_ACTIONS, action);
}

int32_t GetDiplomacyWndAbilityEnumFromModifierString(const char* text)
{
    const SNamedCode* entry = FindByName(DIPLOMACY_ABILITIES, text);
    return entry != nullptr ? entry->code : -1;
}

int32_t GetDiplomacyWndAbilityModifierStringFromEnum(int32_t ability, const char*& text)
{
    const char* name = FindByCode(DIPLOMACY_ABILITIES, ability);
    if (name == nullptr) {
        return 0;
    }
    text = name;
    return 1;
}
