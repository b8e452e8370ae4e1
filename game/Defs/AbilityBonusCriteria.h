#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAbilityBonus;
class CAbilityBonusOption;
class CPlayer;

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

// Appends, with a reference each, every bonus of the list carrying the kind,
// in list order.
void GetAbilityBonusesOfType(int32_t kind, std::vector<CAbilityBonus*>& out);
// For each bonus of the list, in order, that the criteria accept, the
// options they accept, lowest Cost first, with a reference each.
void CollectAbilityBonusOptions(std::vector<CAbilityBonusOption*>& out, const CAbilityBonusMeetsCriteria& criteria);
