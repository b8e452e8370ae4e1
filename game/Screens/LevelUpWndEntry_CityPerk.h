#pragma once

#include "game/Screens/LevelUpWndEntry_LargePerk.h"

#include <cstdint>
#include <string>

class CAbilityBonusOption;

// A city perk row of the city level-up window: a large perk row built
// without a unit (its icon, name and card), plus the perk's text for the
// city's level and, for a perk that unlocks a building, that building's
// card in place of the perk's. The row's own button is hidden: the
// window's Accept takes the choice.
//
// The perk text: the option's description used as a format with one
// number, (value - 1) x 100, when its first modifier has value formulas
// (evaluated with "CityLevel" of "TargetCity" set to the city's level);
// else the description as it stands. A description that does not take one
// number is shown as it stands, with one warning.
//
// Ownership: as the large row (a reference on the option).
//
// Threads: main thread.
class CLevelUpWndEntry_CityPerk : public CLevelUpWndEntry_LargePerk
{
public:
    // The row layout loaded at once; a missing layout leaves an empty row
    // (LoadRowLayout says why). option may be null (a row that applies
    // nothing); cityLevel is the level the city reached.
    CLevelUpWndEntry_CityPerk(CCustomListBox* list, CAbilityBonusOption* option, int32_t cityLevel);
    ~CLevelUpWndEntry_CityPerk() override;

    // Borrowed; the row keeps it alive.
    CAbilityBonusOption* GetOption() const { return GetPerk(); }
    // The option with a reference for the caller; null without one.
    CAbilityBonusOption* AcquireOption() const;
    int32_t GetCityLevel() const { return m_CityLevel; }
    // The option's display name (its internal name when it has no display
    // name); "" without an option.
    const char* GetDisplayName() const;
    // "" without an option.
    const std::string& GetDescriptionText() const { return m_Description; }
    // Whether the row shows the card of the building its perk unlocks.
    bool HasImprovementCard() const { return m_ImprovementCard; }

private:
    void MakePerkText();
    void AttachImprovementCard();

    int32_t m_CityLevel = 0;
    std::string m_Description;
    bool m_ImprovementCard = false;
};
