#pragma once

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include <cstdint>
#include <string>

// A player ability's value explained by its sources (kind 14, placed below
// its control, ending at its right edge): the value under the ability's
// icon and name, then the faction's base, each champion's share and the
// other bonuses granted, each row only when not 0, and the ability's
// description. Keyed "<player index>_<ability>"; texts from table
// "PlayerAbilityBreakdownInfoCard".
//
// The player is kept by index and looked up when the card is written: a
// card may outlive the world it was made in. The value last written is
// kept, so that an equal card shown while the value has moved is built
// anew.
//
// Made by the main screen's and the battle screen's resource bars.
//
// Threads: main thread.
class CPlayerAbilityBreakdownInfoCard : public CInfoCardToolTipBase
{
public:
    static constexpr int16_t MIN_WIDTH = 200;

    // A null name counts as "".
    CPlayerAbilityBreakdownInfoCard(int32_t playerIndex, const char* abilityName);
    ~CPlayerAbilityBreakdownInfoCard() override;

    // Player -1, no ability, last total 0.
    void Clear() override;
    // Different keys: different. Equal keys: the same, unless the player's
    // value is no longer the one this card last wrote.
    bool IsSameToolTip(const CToolTipData* other) const override;
    // Nothing without a window, a world, a grid or the player; an ability
    // no type declares is logged and writes nothing.
    void SetupInfoCard(CInfoCardWnd* window) override;
    bool HasTitleTint() const override { return false; }
    bool FitWidthToRows() const override { return true; }

    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    const std::string& GetAbilityName() const { return m_AbilityName; }
    float GetLastTotal() const { return m_LastTotal; }

private:
    int32_t m_PlayerIndex;
    std::string m_AbilityName;
    float m_LastTotal = 0.0f;
};
