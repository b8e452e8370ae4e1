#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>

class CAbilityBonusOption;
class COrvaneGameModifier;
class CUnit;

// The card of an ability bonus option (kind 17): a perk, talent, trait or
// special ability. Its name (with an extra text such as the option's cost
// at the right of it), a line for each of its modifiers, the spells a spell
// rank grants the unit it is shown for, and on request its rarity. Keyed by
// the option's internal name.
//
// Made by the level-up and recruit windows' perk rows, the unit design
// rows, the sovereign screens, the main screen's traits and the help pages.
//
// Ownership: a reference on the option and on the unit (either may be
// null); both go when the world clears (DropGameObjects) and on Clear.
//
// Threads: main thread.
class CAbilityBonusOptionInfoCard : public CInfoCardToolTipBase
{
public:
    static constexpr int16_t MIN_WIDTH = 250;
    // The gap between the title and the extra text (pixels).
    static constexpr uint16_t EXTRA_TEXT_GAP = 15;

    CAbilityBonusOptionInfoCard(CAbilityBonusOption* option, CUnit* unit);
    ~CAbilityBonusOptionInfoCard() override;

    // Shown at the right of the title; null or "" for none.
    void SetExtraText(const char* text);
    const std::string& GetExtraText() const { return m_ExtraText; }
    // The option's rarity under its lines (off by default).
    void SetShowRarity(bool show) { m_ShowRarity = show ? 1 : 0; }
    bool GetShowRarity() const { return m_ShowRarity != 0; }

    void DropGameObjects() override;
    // Option and unit released, the extra text emptied, the rarity off.
    void Clear() override;
    // Nothing without a window or a grid; rows removed, nothing more
    // without an option.
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return true; }
    bool FitWidthToRows() const override { return true; }

    CAbilityBonusOption* GetOption() const { return m_Option.Get(); }
    CUnit* GetUnit() const { return m_Unit.Get(); }

    // The line the card shows for one modifier: its "Provides"; else, for a
    // unit stat the stat types know, "%+g <stat>" of its Value, or when the
    // Value is 0 and the Multiplier not 1 "%+g% <stat>" of the change in
    // percent; else its "Attribute".
    static std::string DescribeModifier(const COrvaneGameModifier& modifier);

private:
    SmartPtr<CAbilityBonusOption> m_Option;
    std::string m_ExtraText;
    SmartPtr<CUnit> m_Unit;
    int32_t m_ShowRarity = 0;
};
