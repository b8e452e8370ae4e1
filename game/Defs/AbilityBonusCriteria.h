#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAbilityBonus;
class CAbilityBonusOption;
class CCity;
class CPlayer;
class CUnit;

// Which ability bonuses and which of their options a caller may choose
// from. The base accepts every option of the bonuses of one kind (-1: of
// any kind); a screen, a city or a unit derives its own test of an option.
//
// Threads: the caller's; the bonus list's lock is taken by the collection.
class CAbilityBonusMeetsCriteria
{
public:
    explicit CAbilityBonusMeetsCriteria(int32_t kind = -1) : m_Kind(kind) {}
    virtual ~CAbilityBonusMeetsCriteria() = default;

    // Any option that exists.
    virtual bool AcceptsOption(const CAbilityBonusOption* option) const;
    // A bonus that exists and carries the kind, or any bonus for kind -1.
    virtual bool AcceptsBonus(const CAbilityBonus* bonus) const;

    int32_t GetKind() const { return m_Kind; }

private:
    int32_t m_Kind;
};

// The perks a unit design may take: the player (when given) has a positive
// "A_Traits" value, the option's prerequisites hold for the player alone,
// and the option supports the design's model type.
class CIsAvailableUnitDesignPerk : public CAbilityBonusMeetsCriteria
{
public:
    // The player is borrowed for the collection and may be null.
    CIsAvailableUnitDesignPerk(int32_t kind, const CPlayer* player, const char* modelTypeName);

    bool AcceptsOption(const CAbilityBonusOption* option) const override;

private:
    const CPlayer* m_Player;
    std::string m_ModelTypeName;
    bool m_HasModelType;
};

// A city's level-up perks: an option without a RequiredLevel (-1), or one
// whose RequiredLevel is the given city's level; its prerequisites hold
// for the player and the city. Both are borrowed and may be null.
class CIsAvailableCityLevelPerk : public CAbilityBonusMeetsCriteria
{
public:
    CIsAvailableCityLevelPerk(int32_t kind, const CCity* city, const CPlayer* player);

    bool AcceptsOption(const CAbilityBonusOption* option) const override;

private:
    const CCity* m_City;
    const CPlayer* m_Player;
};

// A unit's level-up perks at a level: an option without a MinimumLevel
// (-1) or one not above the level; its prerequisites hold for the unit and
// the player; the unit does not have it yet. Both are borrowed and may be
// null.
class CIsAvailableUnitLevelPerk : public CAbilityBonusMeetsCriteria
{
public:
    CIsAvailableUnitLevelPerk(int32_t kind, const CUnit* unit, const CPlayer* player, int32_t level);

    bool AcceptsOption(const CAbilityBonusOption* option) const override;

private:
    const CUnit* m_Unit;
    const CPlayer* m_Player;
    int32_t m_Level;
};

// The injuries a unit may suffer: the prerequisites hold for the unit and
// the player, and the unit does not have the injury yet.
class CIsAvailableUnitInjury : public CAbilityBonusMeetsCriteria
{
public:
    CIsAvailableUnitInjury(int32_t kind, const CUnit* unit, const CPlayer* player);

    bool AcceptsOption(const CAbilityBonusOption* option) const override;

private:
    const CUnit* m_Unit;
    const CPlayer* m_Player;
};

// Appends, with a reference each, every bonus of the list carrying the kind,
// in list order.
void GetAbilityBonusesOfType(int32_t kind, std::vector<CAbilityBonus*>& out);
// For each bonus of the list, in order, that the criteria accept, the
// options they accept, lowest Cost first, with a reference each.
void CollectAbilityBonusOptions(std::vector<CAbilityBonusOption*>& out, const CAbilityBonusMeetsCriteria& criteria);
