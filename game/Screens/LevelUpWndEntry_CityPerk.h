#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CAbilityBonusOption;

// A city perk row of the city level-up window: the perk's icon, name and
// description on the large perk row layout
// ("screens/LevelUpPerksEntryWnd.zudedo"), sized to its back control.
// The row's own button is hidden: the window's Accept takes the choice.
//
// Ownership: holds the option with a reference from the constructor to
// the destructor.
//
// Threads: main thread.
class CLevelUpWndEntry_CityPerk : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_PICTURE = 1;
    static constexpr uint32_t CONTROL_TITLE = 2;
    static constexpr uint32_t CONTROL_BUTTON = 3;
    static constexpr const char* LAYOUT_FILE = "screens/LevelUpPerksEntryWnd.zudedo";

    // The row layout loaded at once; a missing layout leaves an empty row
    // (LoadRowLayout says why). option may be null (a row that applies
    // nothing); cityLevel is the level the city reached.
    CLevelUpWndEntry_CityPerk(CCustomListBox* list, CAbilityBonusOption* option, int32_t cityLevel);
    ~CLevelUpWndEntry_CityPerk() override;

    // Borrowed; the row keeps it alive.
    CAbilityBonusOption* GetOption() const { return m_Option; }
    // The option with a reference for the caller; null without one.
    CAbilityBonusOption* AcquireOption() const;
    int32_t GetCityLevel() const { return m_CityLevel; }
    // The option's icon and display name (its internal name when it has
    // no display name); "" without an option.
    const char* GetIcon() const;
    const char* GetDisplayName() const;
    // "" without an option.
    const std::string& GetDescriptionText() const { return m_Description; }

private:
    CAbilityBonusOption* m_Option = nullptr;   // one reference
    int32_t m_CityLevel = 0;
    std::string m_Description;
};
